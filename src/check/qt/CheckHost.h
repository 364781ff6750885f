#pragma once

#include "check/PageCheck.h"
#include "check/qt/CheckWindow.h"
#include "platform/Profile.h"
#include "platform/ProfileSwitch.h"
#include "text/qt/ScintillaMarks.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;

namespace quorta {

class TextArea;

// The page check in the main window: its marks on the text area, their tooltips, the status
// bar's label, the "Fehlerliste" window and the two Ansicht entries' state in the profile.
class CheckHost final : public QObject
{
    Q_OBJECT

public:
    // Seite laufend prüfen, on unless switched off.
    static inline const ProfileSwitch kRunningSwitch{QStringLiteral("Quorta"), QStringLiteral("SeiteLaufendPruefen"), true};

    // running is the "Seite laufend prüfen" entry, whose check mark this keeps.
    CheckHost(TextArea &area, Buffer &buffer, QWidget *mainWindow, Profile &profile,
              std::function<PageEncoding()> encoding, QAction *running);
    ~CheckHost() override;

    // Fehlerliste (F8): opens the list and checks the page now.
    void openList();
    // Seite laufend prüfen: on or off, remembered in the profile.
    void toggleRunning();

    // The accessibility check's findings, listed beside the page check's and counted apart in the
    // label, placed in the text as it was rendered; failure is its message (empty for none).
    void setAccessibility(std::vector<CheckMessage> findings, const QString &failure);
    const std::vector<CheckMessage> &accessibility() const { return m_accessibility; }

    // The status bar's label; the main window places it, a click on it opens the list.
    QLabel *label() const { return m_label; }
    CheckWindow *window() const { return m_window; }
    // Rows of the spell check for the list window, given to it whenever it is made.
    void setSpellingRows(std::function<std::vector<CheckWindow::ExtraRow>()> rows, std::function<void(int index)> jump)
    {
        m_spellingRows = std::move(rows);
        m_spellingJump = std::move(jump);
        if (m_window)
            m_window->setSpellingRows(m_spellingRows, m_spellingJump);
    }
    PageCheck &check() { return m_check; }

private:
    void update();
    // To the place of the message at index in the check's messages as they stand now.
    void jump(int index);
    QString note() const;
    // The tooltip of an accessibility finding's mark.
    QString accessibilityAt(int position) const;

    TextArea &m_area;
    Buffer &m_buffer;
    QWidget *m_mainWindow;
    Profile &m_profile;
    QPointer<QAction> m_running;
    ScintillaMarks m_marks;
    PageCheck m_check;
    QLabel *m_label;
    QPointer<CheckWindow> m_window;
    std::function<std::vector<CheckWindow::ExtraRow>()> m_spellingRows;
    std::function<void(int index)> m_spellingJump;
    // The result the window lists (0: none yet): a label's change leaves its rows alone.
    quint64 m_listed = 0;
    std::vector<CheckMessage> m_accessibility;
    QString m_accessibilityFailure;
    quint64 m_accessibilitySerial = 0;
    quint64 m_accessibilityListed = 0;
    // The listed rows: the page check's message index, or -1 - an accessibility finding's.
    std::vector<int> m_listedFrom;
};

} // namespace quorta
