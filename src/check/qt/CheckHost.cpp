#include "check/qt/CheckHost.h"

#include "check/PageChecker.h"
#include "check/qt/CheckWindow.h"
#include "text/qt/TextArea.h"

#include <QAction>
#include <algorithm>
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
    m_area.addToolTipProvider(this, [this](int position) {
        const QString text = m_check.messageAt(position);
        return text.isEmpty() ? accessibilityAt(position) : text;
    });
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

void CheckHost::setAccessibility(std::vector<CheckMessage> findings, const QString &failure)
{
    m_accessibility = std::move(findings);
    m_accessibilityFailure = failure;
    ++m_accessibilitySerial;
    m_marks.clear(MarkPurpose::Accessibility);
    for (const CheckMessage &finding : m_accessibility)
        if (finding.length > 0)
            m_marks.mark(MarkPurpose::Accessibility, finding.start, finding.length);
    update();
}

QString CheckHost::accessibilityAt(int position) const
{
    // The marks have moved with the text since; the findings are those that began where the mark does.
    const MarkRange mark = m_marks.rangeAt(MarkPurpose::Accessibility, position);
    if (mark.isEmpty())
        return QString();
    QStringList lines;
    for (const CheckMessage &finding : m_accessibility)
        if (finding.length > 0 && finding.start == mark.start)
            lines << finding.text;
    return lines.join(u'\n');
}

void CheckHost::update()
{
    QString text = m_check.label();
    QString more;
    if (!m_accessibilityFailure.isEmpty())
        more = QStringLiteral("Barrierefreiheit nicht geprüft");
    else if (!m_accessibility.empty())
        more = QStringLiteral("%1 Barrierefreiheit").arg(m_accessibility.size());
    if (!more.isEmpty())
        text = text.isEmpty() ? more : text + QStringLiteral(", ") + more;
    m_label->setText(text);
    // Without a page the text area is hidden, and there is nothing to count.
    m_label->setVisible(!text.isEmpty() && m_buffer.isVisible());
    if (!m_window)
        return;
    // Refilling a thousand rows is milliseconds: only for a new result, not for the first key
    // on a large page, which only changes the note.
    QString lines = note();
    if (!m_accessibilityFailure.isEmpty())
        lines += (lines.isEmpty() ? QString() : QStringLiteral("\n")) + m_accessibilityFailure;
    if (m_listed != m_check.resultSerial() || m_accessibilityListed != m_accessibilitySerial) {
        // Both checks' messages in the text's order.
        std::vector<std::pair<const CheckMessage *, int>> rows;
        for (int i = 0; i < int(m_check.messages().size()); ++i)
            rows.emplace_back(&m_check.messages()[size_t(i)], i);
        for (int i = 0; i < int(m_accessibility.size()); ++i)
            rows.emplace_back(&m_accessibility[size_t(i)], -1 - i);
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
            return std::pair(a.first->line, a.first->column) < std::pair(b.first->line, b.first->column);
        });
        std::vector<CheckMessage> merged;
        m_listedFrom.clear();
        for (const auto &[message, from] : rows) {
            merged.push_back(*message);
            m_listedFrom.push_back(from);
        }
        m_window->setMessages(merged, lines);
        m_listed = m_check.resultSerial();
        m_accessibilityListed = m_accessibilitySerial;
    } else {
        m_window->setNote(lines);
    }
}

void CheckHost::jump(int row)
{
    if (row < 0 || row >= int(m_listedFrom.size()))
        return;
    const int index = m_listedFrom[size_t(row)];
    if (index < 0) {
        // Where the finding's tag stood in the rendered text; the next rendering places it anew.
        const int finding = -1 - index;
        if (finding >= int(m_accessibility.size()))
            return;
        m_buffer.setSelStart(std::min(m_accessibility[size_t(finding)].start, m_buffer.length()));
    } else if (index < int(m_check.messages().size())) {
        m_buffer.setSelStart(m_check.place(index).start);
    } else {
        return;
    }
    // In the middle: at the lower edge it would stand behind the list.
    m_area.centreCaretLine();
    m_mainWindow->activateWindow();
    m_buffer.setFocus();
}

} // namespace quorta
