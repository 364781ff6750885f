#pragma once

#include "dialogs/PictureChooser.h"
#include "platform/ProcessStarter.h"

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace quorta {

class Buffer;
class CommonDialog;
class LineForm;
class LinkForm;
class ListForm;
class MessageBox;
class OptionsHost;
class Profile;
class TableWindowHost;

// The Insert and Settings menus' commands, the browser path and the preview: each dialog is made
// at its first use and then only hidden and shown, so it keeps its state as the user left it.
class DialogCommands
{
public:
    // tableEntry is the menu entry whose check mark follows the table assistant; the browser path
    // is kept in profile, the main window's one profile for all.
    DialogCommands(QWidget *window, Buffer &buffer, CommonDialog &dialog, MessageBox &messages, Profile &profile,
                   std::function<QString()> docpath, QAction *tableEntry);
    ~DialogCommands();

    void graphic();
    void link();
    void list();
    void line();
    void table();
    void prefs();
    // Starts the browser on the saved document; says so when it cannot.
    void view();

    // Start-up: the browser path from the profile, and the settings dialog loaded with it.
    void loadBrowserPath();
    // Every orderly end: the browser box's text into the profile.
    void storeBrowserPath();

    int bgstate() const { return m_bgstate; }
    PictureChooser &pictures() { return m_pictures; }
    TableWindowHost &tableHost() { return *m_table; }
    OptionsHost &options() { return *m_options; }

    // For tests: a program starter of their own.
    void setStarter(ProgramStarter *starter) { m_starterInUse = starter; }

private:
    QWidget *m_window;
    Buffer &m_buffer;
    CommonDialog &m_dialog;
    MessageBox &m_messages;
    Profile &m_profile;
    std::function<QString()> m_docpath;
    QAction *m_tableEntry;

    PictureChooser m_pictures;
    // Written by the settings dialog; Insert › Link... resets it and the link dialog reads it.
    int m_bgstate = 0;
    bool m_tableShown = false;
    QString m_browserpath;
    ProcessStarter m_starter;
    ProgramStarter *m_starterInUse = &m_starter;

    std::unique_ptr<LinkForm> m_link;
    std::unique_ptr<ListForm> m_list;
    std::unique_ptr<LineForm> m_line;
    std::unique_ptr<TableWindowHost> m_table;
    std::unique_ptr<OptionsHost> m_options;
};

} // namespace quorta
