#pragma once

#include "check/CheckMessage.h"
#include "check/CheckWorker.h"
#include "check/PageRules.h"
#include "encoding/PageEncoding.h"
#include "schedule/IdleRunner.h"
#include "schedule/Worker.h"
#include "text/Buffer.h"
#include "text/Marks.h"
#include "text/MovingRanges.h"
#include "text/PageLimits.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace quorta {

// Checks the page as it is typed: about kDelayMs after the last change a copy of the text goes
// to the worker, and the newest result that still fits the text (made for the feed's revision
// of now) marks its faults and warnings. The marks, and the places this keeps for the list and
// the tooltips (moving ranges), follow the edits until the next result replaces them. The check
// reads the text only.
class PageCheck final : public QObject, public EditListener
{
    Q_OBJECT

public:
    static constexpr int kDelayMs = 500;
    // A run that takes longer says so in the label.
    static constexpr int kBusyMs = 1000;
    // Larger pages are checked once when they come and then only when asked.
    static constexpr qint64 kLargeBytes = pageLimits::kLiveCheckBytes;
    // Still larger pages wait for F8 or the list from the start.
    static constexpr qint64 kHugeBytes = pageLimits::kOpenCheckBytes;
    // A result's marks go into the text area this many at a time, a slice per turn of the event
    // loop, so that a key never waits for all of them (1,000 take milliseconds on a large page).
    static constexpr int kMarksPerSlice = 128;
    // The page is copied for a run this many bytes per turn of the event loop, so that a key
    // never waits for the copy of a large page.
    static constexpr qint64 kCopyBytesPerSlice = qint64(1) << 20;

    PageCheck(Buffer &buffer, Marks &marks, std::function<PageEncoding()> encoding);
    ~PageCheck() override;

    // "Seite laufend prüfen": off stops the runs and takes the marks and the label away.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // F8 or the list opened: checks now whatever the page's size, when the check is on.
    void checkNow();
    // Rules beyond tidy's for each run, asked on the GUI thread as a run starts (null: none).
    void setRules(std::function<std::shared_ptr<const PageRules>()> rules) { m_rules = std::move(rules); }
    // Something the rules read changed (a file beside the page): a page within the live check's
    // size is checked again soon, a large one waits for F8.
    void refresh();

    // The last result's messages, placed in the text that was checked.
    const std::vector<CheckMessage> &messages() const { return m_result.messages; }
    // Where the message at index is marked as the text stands now; empty for no mark.
    MarkRange place(int index) const { return m_places.range(index); }
    const CheckResult &result() const { return m_result; }
    bool hasResult() const { return m_hasResult; }
    // Changes whenever the result is replaced or taken away (not when its places follow an
    // edit), so that a view of the messages fills again only then.
    quint64 resultSerial() const { return m_resultSerial; }
    // A run is under way.
    bool isRunning() const { return m_running; }
    // The page is being copied for a run that has not gone to the worker yet.
    bool isCopying() const { return m_copying; }
    // A large page changed since its last check.
    bool isStale() const { return m_stale; }
    // A huge page that waits for F8 or the list for its first check.
    bool isWaiting() const { return m_waiting; }
    // The last result's marks are still going into the text area.
    bool isMarking() const { return !m_toMark.empty(); }
    // The status bar's label; empty when there is nothing to say.
    QString label() const;
    // The tooltip for the character at pos: the faults and warnings marked there.
    QString messageAt(int pos) const;

    void changing() override;
    void edited(const Edit &edit) override;
    void replaced() override;

signals:
    // The result, the label or the state changed.
    void updated();

private:
    void start();
    // Copies the next slice of the page for the run and hands the copy to the worker once it is
    // whole; true while more is to copy. An edit meanwhile ends the copy.
    bool copySlice();
    void finished(quint64 revision, CheckResult result);
    void applyMarks();
    // Puts the next slice of the waiting marks in; true while more wait.
    bool markSlice();
    void clearMarks();
    bool isLarge() const;
    // The first run for the page as it stands now, after the delay; a huge page waits.
    void startFirst(int delayMs);
    // The message of a place's index: the listed ones, then those past the list's limit.
    const CheckMessage &placed(int index) const;
    int placedCount() const { return int(m_result.messages.size() + m_result.beyond.size()); }
    // The text's revision as it stands, an edit not told yet included.
    quint64 revisionNow() const;

    Buffer &m_buffer;
    Marks &m_marks;
    std::function<PageEncoding()> m_encoding;
    std::function<std::shared_ptr<const PageRules>()> m_rules;
    bool m_enabled = true;
    bool m_running = false;
    bool m_busy = false;
    bool m_stale = false;
    bool m_waiting = false;
    bool m_hasResult = false;
    CheckResult m_result;
    // The messages' places, one range each in their order (so a message's index is its id), then
    // those of the messages past the list's limit.
    MovingRanges m_places;
    quint64 m_resultSerial = 1;
    // Indices into m_result.messages still to mark, the last one next: the lines on screen first.
    std::vector<int> m_toMark;
    // The copy under way for the next run, of the text as it was at m_copyRevision.
    QByteArray m_copy;
    bool m_copying = false;
    quint64 m_copyRevision = 0;
    IdleRunner m_copyTurns;
    QTimer m_delay;
    QTimer m_busyTimer;
    IdleRunner m_markTurns;
    // On the process's one lane for checks.
    Worker m_worker{CheckWorker::lane()};
};

} // namespace quorta
