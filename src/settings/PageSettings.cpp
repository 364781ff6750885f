#include "PageSettings.h"

#include "BodyTag.h"

namespace quorta {

namespace {

// bgstate: 1 while the activation checks the box for a picture found in the page, 2 once the box
// has been handled since the last link command.
constexpr int kFoundInPage = 1;
constexpr int kHandled = 2;

} // namespace

PageSettings::PageSettings(Buffer &buffer, PictureChooser &pictures, CommonDialog &dialog, int &bgstate)
    : m_buffer(buffer), m_pictures(pictures), m_dialog(dialog), m_bgstate(bgstate)
{
}

QStringList PageSettings::linkEntries()
{
    QStringList entries;
    for (const bodytag::Colour &c : bodytag::colours())
        entries << QString::fromUtf16(c.link);
    return entries;
}

void PageSettings::load(const QString &browserpath)
{
    m_browser = browserpath;
    m_background.clear();
    for (const bodytag::Colour &c : bodytag::colours())
        m_background << QString::fromUtf16(c.background);
    m_backgroundIndex = bodytag::kDefaultBackground;
    m_linkIndex = bodytag::kDefaultLink;
    m_backgroundEnabled = true;
    m_checked = false;
    m_tab = 0;
}

bool PageSettings::hasPictureEntry() const
{
    return m_background.size() > bodytag::kColourCount;
}

void PageSettings::removePictureEntry()
{
    if (!hasPictureEntry())
        return;
    if (m_backgroundIndex >= m_background.size() - 1)
        m_backgroundIndex = -1;
    m_background.removeLast();
}

void PageSettings::activate()
{
    while (hasPictureEntry())
        removePictureEntry();

    const QString text = m_buffer.text();
    if (const std::optional<QString> picture = bodytag::backgroundPicture(text)) {
        m_background << *picture;
        m_backgroundIndex = int(m_background.size() - 1);
        m_backgroundEnabled = false;
        m_bgstate = kFoundInPage;
        m_listingPicture = true;
        setChecked(true);
        m_listingPicture = false;
    } else {
        // A box left checked from an earlier page would stand for a picture that is gone.
        setChecked(false);
    }

    // While a picture is the background its entry stays selected, whatever bgcolor= says.
    if (!m_checked) {
        if (const auto index = bodytag::recognisedColour(text, QStringLiteral("bgcolor="), 10))
            m_backgroundIndex = *index;
    }
    if (const auto index = bodytag::recognisedColour(text, QStringLiteral("link="), 7))
        m_linkIndex = *index;
}

void PageSettings::setChecked(bool on)
{
    if (on == m_checked)
        return;
    m_checked = on;
    checkClicked();
}

void PageSettings::clickCheck()
{
    m_checked = !m_checked;
    checkClicked();
}

void PageSettings::checkClicked()
{
    if (m_bgstate != kFoundInPage)
        m_bgstate = kHandled;
    togglebgpicture();
}

void PageSettings::togglebgpicture()
{
    if (!m_checked) {
        m_backgroundEnabled = true;
        removePictureEntry();
        m_backgroundIndex = bodytag::kDefaultBackground;
        m_bgstate = kHandled;
        return;
    }

    m_backgroundEnabled = false;
    if (m_listingPicture) {
        // The activation is checking the box for the picture it has just listed. A 1 that a
        // closed dialog left in bgstate must not keep a later click of the user from choosing.
        m_bgstate = kHandled;
        return;
    }

    m_pictures.setPicmode(PictureChooser::Background);
    const bool chosen = m_pictures.pickpicture();
    const QString title = m_dialog.fileTitle();
    m_bgstate = kHandled;
    if (!chosen) {
        // No picture chosen: the box goes back, and the list with the user's colour with it.
        m_checked = false;
        m_backgroundEnabled = true;
        return;
    }
    m_background << title;
    m_backgroundIndex = int(m_background.size() - 1);
}

void PageSettings::chooseBackground(int index)
{
    if (m_backgroundEnabled && index >= 0 && index < m_background.size())
        m_backgroundIndex = index;
}

void PageSettings::chooseLink(int index)
{
    if (index >= 0 && index < bodytag::kColourCount)
        m_linkIndex = index;
}

void PageSettings::ok()
{
    if (m_backgroundIndex >= 0 && m_backgroundIndex < bodytag::kColourCount)
        m_bgcolor = bodytag::colourValue(m_backgroundIndex);
    if (m_checked && m_backgroundIndex >= 0)
        m_bgcolor = m_background.at(m_backgroundIndex);
    if (m_linkIndex >= 0 && m_linkIndex < bodytag::kColourCount)
        m_linkcolor = bodytag::colourValue(m_linkIndex);
    bodytag::rewriteBody(m_buffer, bodytag::composeBodyTag(m_bgcolor, m_linkcolor, m_checked));
}

void PageSettings::cancel()
{
    setChecked(false);
}

} // namespace quorta
