#pragma once

#include "document/DocumentWindow.h"

#include <QString>
#include <QTimer>
#include <array>

namespace quorta {

// The status bar's one note line and the only writer of DocumentWindow::showStatus. Its rule:
// - A note about the page itself (the encoding refused or not as claimed, a very long line
//   broken or slow, a large page, how a page came back from the journal, a journal that cannot
//   be kept) stays until its cause goes. Each kind has its own slot; its holder sets it and
//   clears it, and the kinds about the page's text go with the page (newPage()).
// - A passing note (a search's "nicht gefunden", a command's result) shows over the page notes
//   for a while and then gives them back; a newer one takes its place.
// - Several page notes are shown together, in the order of Page, joined by kJoin.
class StatusNotes
{
public:
    // The kinds of note about the page, in the order they are shown.
    enum class Page {
        Recovery,  // the journal cannot be written; holder: the recovery keeper
        Restored,  // how the page came back from the journal; holder: the recovery offer
        Encoding,  // the page claims an encoding its bytes are not in; holder: the document
        LongLines, // a line broken at open or still slow; holders: the document, the command
        LargePage, // the text area does without wrapping and colours; holder: the main window
        Spelling,  // no dictionary, or the word list cannot be kept; holder: the spell check
    };
    static constexpr int kPageKinds = int(Page::Spelling) + 1;
    // Long enough to read a sentence, short enough not to hide the page notes for long.
    static constexpr int kPassingMs = 6000;
    static inline const QString kJoin = QStringLiteral(" – ");

    explicit StatusNotes(DocumentWindow &window);
    StatusNotes(const StatusNotes &) = delete;
    StatusNotes &operator=(const StatusNotes &) = delete;

    // Puts text in this kind's slot; an empty text takes the kind's note away.
    void setPage(Page kind, const QString &text);
    // Another page is in place: the notes about the old one's text go. The large-page and the
    // journal's notes stay with their holders, which follow their own state.
    void newPage();
    // Shows text for ms in place of any earlier passing note; an empty text ends it at once.
    void pass(const QString &text, int ms = kPassingMs);
    // The passing note's time is up. Its timer calls this; tests call it to run time on.
    void timeUp();

    // The line as it is shown now.
    QString shown() const { return m_shown; }
    // A passing note is showing.
    bool passing() const { return !m_passing.isEmpty(); }

private:
    void update();

    DocumentWindow &m_window;
    std::array<QString, kPageKinds> m_page;
    QString m_passing;
    QString m_shown;
    QTimer m_timer;
};

} // namespace quorta
