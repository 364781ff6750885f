/*
 * Creates the settings and their form as a pair on demand and destroys them as a pair. load() does
 * nothing while a form exists, so showModal() and browserBox() can both call it first. showModal()
 * then reads the page anew before exec().
 */
#include "OptionsHost.h"

#include "dialogs/qt/Form.h"

#include <QWidget>

namespace quorta {

OptionsHost::OptionsHost(Buffer &buffer, PictureChooser &pictures, CommonDialog &dialog, int &bgstate,
                         std::function<QString()> browserpath,
                         std::function<std::optional<QString>()> browse, QWidget *parent)
    : m_buffer(buffer), m_pictures(pictures), m_dialog(dialog), m_bgstate(bgstate),
      m_browserpath(std::move(browserpath)), m_browse(std::move(browse)), m_parent(parent)
{
}

OptionsHost::~OptionsHost()
{
    unload();
}

void OptionsHost::load()
{
    if (m_form)
        return;
    m_settings = std::make_unique<PageSettings>(m_buffer, m_pictures, m_dialog, m_bgstate);
    // The form's constructor shows the settings, so they are loaded before it runs.
    m_settings->load(m_browserpath ? m_browserpath() : QString());
    m_form = new OptionsForm(*m_settings, m_browse, m_parent);
    form::centreOnScreen(m_form);
}

void OptionsHost::showModal()
{
    load();
    m_settings->activate();
    m_form->showState();
    m_form->exec();
    // m_form turns null by itself if the form is deleted during exec().
    if (m_form && m_form->closedByBox())
        unload();
}

QString OptionsHost::browserBox()
{
    load();
    return m_settings->browserBox();
}

void OptionsHost::unload()
{
    // The form refers to the settings, so it goes first.
    delete m_form.data();
    m_settings.reset();
}

} // namespace quorta
