#include "LinkDialog.h"

namespace quorta {

LinkDialog::LinkDialog(Buffer &buffer, PictureChooser &chooser, std::function<int()> bgstate)
    : m_buffer(buffer), m_chooser(chooser), m_bgstate(std::move(bgstate))
{
    // The chosen picture's name goes through the box like any other change of its text.
    m_chooser.setLinkTextSink([this](const QString &name) { setLinktext(name); });
}

LinkDialog::~LinkDialog()
{
    m_chooser.setLinkTextSink(nullptr);
}

void LinkDialog::created()
{
    choosePage();
}

void LinkDialog::shown()
{
    m_shown = true;
    setLinkname(kAddressPrompt);
    setLinktext(kTextPrompt);
    // After a picture link this empties the text box again.
    setChecked(false);
}

void LinkDialog::setLinkname(const QString &text)
{
    m_linkname = text;
}

void LinkDialog::setLinktext(const QString &text)
{
    m_linktext = text;
}

void LinkDialog::clickCheck()
{
    setChecked(!m_checked);
}

void LinkDialog::setChecked(bool on)
{
    if (on == m_checked)
        return;
    m_checked = on;
    checkReaction();
}

void LinkDialog::checkReaction()
{
    if (m_checked) {
        // A cancelled choice leaves the box checked and its text as it was.
        m_chooser.setPicmode(PictureChooser::LinkText);
        m_chooser.pickpicture();
    } else {
        setLinktext(QString());
    }
}

void LinkDialog::choosePage()
{
    m_email = false;
}

void LinkDialog::chooseEmail()
{
    m_email = true;
}

void LinkDialog::ok()
{
    // Both texts go in as typed: this is a source editor, the user's markup is markup.
    if (m_bgstate() == 0)
        m_buffer.setSelText(markup(m_linkname, m_linktext, m_email, m_checked));
    m_shown = false;
}

void LinkDialog::cancel()
{
    m_shown = false;
}

QString LinkDialog::markup(const QString &address, const QString &text, bool email, bool picture)
{
    const QString prefix = email ? QStringLiteral("mailto:") : QStringLiteral("http://");
    const QString open = QLatin1String("<a href=\"") + prefix + address + QLatin1String("\">");
    if (picture)
        return open + QLatin1String("<img src=\"") + text + QLatin1String("\"></a>");
    return open + text + QLatin1String("</a>");
}

} // namespace quorta
