#pragma once

#include "tags/Completion.h"
#include "tags/TypeOver.h"
#include "text/EditFeed.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

class QKeyEvent;

namespace quorta {

class Buffer;
class Marks;
class CssColouring;
class PairRename;
class TextArea;

// The tag helps in the text area: '</' closes the open element (and the end tag typed on by habit
// goes over what it wrote), the tag pair around the caret is boxed, the completion list opens
// after '<', a blank in a start tag, '&' and a value's quote, or on Ctrl+Space; a key in the boxed
// name changes its partner's name too.
class TagAssist final : public QObject, private EditListener
{
    Q_OBJECT

public:
    // note shows a passing status bar note.
    TagAssist(TextArea &area, Buffer &buffer, Marks &marks, std::function<void(const QString &)> note);
    ~TagAssist() override;

    // Closing, typing over and renaming pairs, all under one switch.
    void setAutoClose(bool on) { m_autoClose = on; }
    bool autoClose() const { return m_autoClose; }
    // Puts the caret into the partner of the tag under it, or says there is none.
    void goToPartner();
    // Opens the list that fits the caret; false when none does.
    bool complete();
    // Marks the tag pair around the caret now instead of after the pause.
    void markNow();
    // The list shown last, for tests.
    const QList<CompletionEntry> &shownEntries() const { return m_entries; }

    // Colours the CSS and puts the colour swatches on what is on screen now.
    void refreshCss();

    static inline const QString kNoPartner = QStringLiteral("Kein passendes Tag gefunden.");

private:
    void changing() override;
    void replaced() override;
    // Gives the lexer the HTML names and the page's custom elements.
    void updateLexerWords();
    bool closeTag();
    void charAdded(int ch);
    void show(const CompletionContext &context);
    void take(const QString &shown);

    TextArea &m_area;
    Buffer &m_buffer;
    Marks &m_marks;
    std::function<void(const QString &)> m_note;
    bool m_autoClose = true;
    QTimer m_markTimer;
    CompletionContext m_context;
    QList<CompletionEntry> m_entries;
    QSet<QByteArray> m_customElements;
    TypeOver m_typeOver;
    // Held apart: its tag pair is not the Text menu's, which the main window includes beside this.
    std::unique_ptr<PairRename> m_rename;
    bool m_renaming = false; // while the renaming changes both names
    std::unique_ptr<CssColouring> m_css;
    bool renameKey(const QKeyEvent &key);
};

} // namespace quorta
