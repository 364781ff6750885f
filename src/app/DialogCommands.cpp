/*
 * Carries out the Insert and Settings menus' dialog commands and the browser preview. The link,
 * list and line dialogs are built on first use, while the table assistant and the settings dialog
 * exist from construction on, since table(), prefs() and the accessors dereference them unchecked.
 * The browser path travels from the profile through m_browserpath to the settings dialog, and from
 * that dialog's browser box back to the profile.
 */
#include "DialogCommands.h"

#include "dialogs/qt/LineForm.h"
#include "dialogs/qt/LinkForm.h"
#include "dialogs/qt/ListForm.h"
#include "dialogs/qt/TableForm.h"
#include "dialogs/qt/TableWindowHost.h"
#include "platform/MessageBox.h"
#include "settings/BrowserPath.h"
#include "settings/qt/OptionsHost.h"

#include <QAction>

namespace quorta {

DialogCommands::DialogCommands(QWidget *window, Buffer &buffer, CommonDialog &dialog,
                               MessageBox &messages, Profile &profile, std::function<QString()> docpath,
                               QAction *tableEntry)
    : m_window(window),
      m_buffer(buffer),
      m_dialog(dialog),
      m_messages(messages),
      m_profile(profile),
      m_docpath(std::move(docpath)),
      m_tableEntry(tableEntry),
      m_pictures(buffer, dialog, m_docpath)
{
    // The mark is set by code only: Qt's own flip on a click is overwritten at once.
    m_tableEntry->setCheckable(true);
    // The host's report is what changes m_tableShown and the mark here, so both stay equal;
    // table() only hands the flag back to toggle().
    m_table = std::make_unique<TableWindowHost>(m_buffer, m_window, [this](bool on) {
        m_tableShown = on;
        m_tableEntry->setChecked(on);
    });
    // The browser callback reads m_options, which is null until make_unique returns, so it may run
    // only after construction.
    m_options = std::make_unique<OptionsHost>(
        m_buffer, m_pictures, m_dialog, m_bgstate, [this] { return m_browserpath; },
        [this] { return chooseBrowser(m_dialog, m_docpath(), m_options->browserBox()); }, m_window);
}

// Defined here because the unique_ptr members need the complete dialog types, which the header
// only forward-declares.
DialogCommands::~DialogCommands() = default;

void DialogCommands::graphic()
{
    m_pictures.pickpicture();
}

void DialogCommands::link()
{
    m_bgstate = 0;
    if (!m_link)
        m_link = std::make_unique<LinkForm>(m_buffer, m_pictures, [this] { return m_bgstate; }, m_window);
    m_link->showModal();
}

void DialogCommands::list()
{
    if (!m_list)
        m_list = std::make_unique<ListForm>(m_buffer, m_messages, m_window);
    m_list->showModal();
}

void DialogCommands::line()
{
    if (!m_line)
        m_line = std::make_unique<LineForm>(m_buffer, m_window);
    m_line->showModal();
}

void DialogCommands::table()
{
    m_table->toggle(m_tableShown);
}

void DialogCommands::prefs()
{
    m_options->showModal();
}

void DialogCommands::view()
{
    if (!previewdoc(*m_starterInUse, m_options->browserBox(), m_docpath()))
        m_messages.show(kPreviewFailedText, kPreviewFailedStyle, kPreviewFailedTitle);
}

void DialogCommands::loadBrowserPath()
{
    // Must precede load(): the settings dialog gets the path through the callback that returns
    // m_browserpath.
    m_browserpath = loadbrowserpath(m_profile);
    m_options->load();
}

void DialogCommands::storeBrowserPath()
{
    storebrowserpath(m_profile, m_options->browserBox());
}

} // namespace quorta
