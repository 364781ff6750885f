#pragma once

#include "document/DocumentObserver.h"
#include "schedule/IdleRunner.h"
#include "schedule/QuietDetector.h"
#include "schedule/Worker.h"
#include "spelling/DictionaryChoice.h"
#include "spelling/RestGate.h"
#include "spelling/SpellChecker.h"
#include "spelling/SuggestionWorker.h"
#include "spelling/WordList.h"
#include "text/EditFeed.h"
#include "text/qt/ScintillaMarks.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QMenu;

namespace quorta {

class TextArea;

// The spell check on the text area: its marks, its slices between keys, the dictionary the
// page's language asks for (opened off the GUI thread), and its entries in the context menu.
class SpellingHost final : public QObject, public DocumentObserver, public EditListener
{
    Q_OBJECT

public:
    using NoteSink = std::function<void(const QString &note)>;
    // How long the menu waits for suggestions before it says there are none.
    static constexpr std::chrono::milliseconds kSuggestionWait{300};
    // A slice of checking on the GUI thread, and the quiet after input before the rest goes on.
    static constexpr int kSliceMs = 10;
    static constexpr int kQuietMs = RestGate::kQuietMs;
    static constexpr int kBeatMs = RestGate::kBeatMs;
    // An edit at the page's start may change its language: read again this long after the last.
    static constexpr int kLanguageMs = 500;

    SpellingHost(TextArea &area, Buffer &buffer, NoteSink note, QString wordListPath = WordList::defaultPath(),
                 QObject *parent = nullptr);
    ~SpellingHost() override;

    void setEnabled(bool on);
    bool isEnabled() const { return m_checker.isEnabled(); }
    // Waits (running the event loop) until the dictionary is open and the page checked; for
    // tests and benchmarks. False when time ran out.
    bool settle(int ms);
    SpellChecker &checker() { return m_checker; }
    QString dictionaryName() const { return m_dictionary; }
    // The longest slice of checking so far, for the benchmark.
    double longestSliceMs() const { return m_longestSliceMs; }
    // The slices so far, for the benchmark.
    int sliceCount() const { return m_slices; }

    // The context menu's entries (children of menu) for the word at position.
    QList<QAction *> menuEntries(QMenu &menu, int position);

    void pageReplaced() override;
    void edited(const Edit &edit) override;

private:
    void heardInput();
    void screenChanged();
    void chooseDictionary();
    void dictionaryReady(std::unique_ptr<SpellEngine> engine);
    void openOtherLanguage(const QString &name);
    void schedule();
    // Whether the rest may go on now (0), after how long a beat, or once the window is active.
    int idleGate(qint64 lateMs);
    // The window became active, inactive or minimised: the rest holds or goes on.
    void windowChanged();
    bool windowActive() const;
    void updateNote();
    bool timedSlice(bool onlyVisible);

    TextArea &m_area;
    Buffer &m_buffer;
    NoteSink m_note;
    ScintillaMarks m_marks;
    WordList m_list;
    SpellChecker m_checker;
    QString m_dictionary;
    bool m_missing = false;
    std::optional<DictionaryFiles> m_files;
    // Opens the dictionary the page asks for.
    Worker m_opening;
    std::unique_ptr<SuggestionWorker> m_suggestions;
    // Opens the dictionaries of other languages than the page's, one worker each on one lane;
    // the lane goes last, waiting for the one being opened.
    WorkLane m_otherLane{QStringLiteral("languages")};
    std::map<QString, std::unique_ptr<Worker>> m_otherOpening;
    // The lines on screen at once, the rest after the quiet.
    IdleRunner m_urgent;
    IdleRunner m_idle;
    QTimer m_language;
    QuietDetector m_quiet;
    RestGate m_rest{m_quiet};
    bool m_windowWatched = false;
    bool m_applicationActive = true;
    double m_longestSliceMs = 0;
    int m_slices = 0;
    std::optional<std::pair<int, int>> m_shown;
};

} // namespace quorta
