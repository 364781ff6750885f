#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace quorta {

class PageSettings;

// The page settings dialog "options": copies between its two tabs' controls and PageSettings.
class OptionsForm final : public QDialog
{
    Q_OBJECT

public:
    // browse is the browser chooser behind "&Durchsuchen...": the chosen path, or nothing.
    OptionsForm(PageSettings &settings, std::function<std::optional<QString>()> browse,
                QWidget *parent = nullptr);

    // Puts the state of the settings into the controls (after the activation, for instance).
    void showState();

    // True when the last showing ended through the window's close box rather than a button.
    bool closedByBox() const { return m_closedByBox; }

    // Abbrechen, also Esc.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void okClicked();
    void browseClicked();

    PageSettings &m_settings;
    std::function<std::optional<QString>()> m_browse;
    bool m_closedByBox = false;

    QTabWidget *m_tabs = nullptr;
    QComboBox *m_background = nullptr;
    QComboBox *m_link = nullptr;
    QCheckBox *m_check = nullptr;
    QLineEdit *m_browser = nullptr;
};

} // namespace quorta
