#pragma once

#include "settings/PageSettings.h"
#include "settings/qt/OptionsForm.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quorta {

// The life of the page settings dialog: loaded hidden at start-up, shown modally by the Settings
// menu, discarded by its close box and then loaded afresh at its next use.
class OptionsHost
{
public:
    // browserpath is the path read at start-up; browse is the browser chooser (nothing: cancelled).
    OptionsHost(Buffer &buffer, PictureChooser &pictures, CommonDialog &dialog, int &bgstate,
                std::function<QString()> browserpath, std::function<std::optional<QString>()> browse,
                QWidget *parent);
    ~OptionsHost();

    // Loads the dialog hidden unless it is loaded already.
    void load();
    // The Settings menu's command: reads the page, shows the dialog and returns when it is gone.
    void showModal();
    // The browser box's text, for the preview and the exit; loads the dialog first if needed.
    QString browserBox();

    // The loaded dialog, or null while it is not loaded.
    OptionsForm *form() const { return m_form; }
    PageSettings *settings() const { return m_settings.get(); }

private:
    void unload();

    Buffer &m_buffer;
    PictureChooser &m_pictures;
    CommonDialog &m_dialog;
    int &m_bgstate;
    std::function<QString()> m_browserpath;
    std::function<std::optional<QString>()> m_browse;
    QPointer<QWidget> m_parent;

    std::unique_ptr<PageSettings> m_settings;
    QPointer<OptionsForm> m_form;
};

} // namespace quorta
