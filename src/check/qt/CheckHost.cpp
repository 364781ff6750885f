#include "check/qt/CheckHost.h"

#include "check/PageChecker.h"
#include "check/qt/CheckWindow.h"
#include "text/qt/TextArea.h"

#include <QAction>
#include <QLabel>
#include <QLocale>

namespace quorta {
namespace {

// The status bar's label, which opens the list when clicked.
class ClickLabel final : public QLabel
{
public:
    explicit ClickLabel(std::function<void()> clicked) : m_clicked(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

CheckHost::CheckHost(TextArea &area, Buffer &buffer, QWidget *mainWindow, Profile &profile,
                     std::function<PageEncoding()> encoding, QAction *running)
    : m_area(area), m_buffer(buffer), m_mainWindow(mainWindow), m_profile(profile), m_running(running),
      m_marks(area), m_check(buffer, m_marks, std::move(encoding)),
      m_label(new ClickLabel([this] { openList(); }))
{
    m_label->setObjectName(QStringLiteral("check"));
    m_label->setToolTip(QStringLiteral("Klicken öffnet die Fehlerliste"));
    const bool on = kRunningSwitch.read(m_profile);
    m_check.setEnabled(on);
    if (m_running)
        m_running->setChecked(on);
    connect(&m_check, &PageCheck::updated, this, [this] { update(); });
    m_area.addToolTipProvider(this, [this](int position) { return m_check.messageAt(position); });
    update();
}

CheckHost::~CheckHost()
{
    m_area.removeHooks(this);
    delete m_window.data();
    // The main window's status bar may still hold the label; it goes with it otherwise.
    if (!m_label->parent())
        delete m_label;
}

void CheckHost::toggleRunning()
{
    const bool on = !m_check.isEnabled();
    m_check.setEnabled(on);
    kRunningSwitch.write(m_profile, on);
    if (m_running)
        m_running->setChecked(on);
}

void CheckHost::openList()
{
    if (!m_window) {
        m_window = new CheckWindow(m_mainWindow, [this](int index) { jump(index); });
        if (m_spellingRows)
            m_window->setSpellingRows(m_spellingRows, m_spellingJump);
        m_listed = 0;
    }
    update();
    m_window->open(m_mainWindow);
    m_check.checkNow();
}

QString CheckHost::note() const
{
    if (!m_check.isEnabled())
        return QStringLiteral("Die laufende Prüfung ist ausgeschaltet (Ansicht › Seite laufend prüfen).");
    const CheckResult &result = m_check.result();
    if (result.tooDeep)
        return pageChecker::tooDeepText() + u'.';
    QStringList lines;
    if (m_check.isStale())
        lines << QStringLiteral("Die Seite ist groß: nach Änderungen prüft F8 sie neu.");
    if (result.cut)
        lines << (result.beyond.empty()
                      ? QStringLiteral("Es gab mehr als %1 Meldungen; die übrigen sind abgeschnitten.")
                      : QStringLiteral("Es gab mehr als %1 Meldungen; die übrigen stehen nicht in der Liste, "
                                       "sind aber im Text markiert."))
                     .arg(QLocale(QLocale::German).toString(CheckResult::kMaxMessages));
    if (!result.keysWithoutText.isEmpty())
        lines << QStringLiteral("Ohne deutschen Text: %1").arg(result.keysWithoutText.join(QStringLiteral(", ")));
    // A note about the page as a whole (why its links wait) is said here, whether notes are listed or not.
    for (const CheckMessage &message : result.messages) {
        if (message.line == 0 && message.level == CheckLevel::Note)
            lines << message.text + u'.';
    }
    return lines.join(u'\n');
}

void CheckHost::update()
{
    const QString text = m_check.label();
    m_label->setText(text);
    // Without a page the text area is hidden, and there is nothing to count.
    m_label->setVisible(!text.isEmpty() && m_buffer.isVisible());
    if (!m_window)
        return;
    // Refilling a thousand rows is milliseconds: only for a new result, not for the first key
    // on a large page, which only changes the note.
    if (m_listed != m_check.resultSerial()) {
        m_window->setMessages(m_check.messages(), note());
        m_listed = m_check.resultSerial();
    } else {
        m_window->setNote(note());
    }
}

void CheckHost::jump(int index)
{
    if (index < 0 || index >= int(m_check.messages().size()))
        return;
    m_buffer.setSelStart(m_check.place(index).start);
    // In the middle: at the lower edge it would stand behind the list.
    m_area.centreCaretLine();
    m_mainWindow->activateWindow();
    m_buffer.setFocus();
}

} // namespace quorta
