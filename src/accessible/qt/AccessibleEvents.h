#pragma once

#include "text/qt/Utf16Index.h"

#include <QAccessible>
#include <QMetaObject>
#include <QObject>
#include <QString>

class QsciScintillaBase;

namespace quorta {

// Keeps a text area readable by assistive technologies: installs the accessible that answers
// for it and, only while one listens, turns its edits, caret moves and selections into
// accessibility events. No event is computed while none listens; one may start at any time.
class AccessibleEvents final : public QObject, public QAccessible::ActivationObserver
{
    Q_OBJECT

public:
    // Events for changes larger than this carry no text: a screen reader would not read a whole
    // page out, and copying it would cost the user a pause.
    static constexpr long kMaxEventBytes = 64 * 1024;

    // The one instance of that area, made on first use.
    static AccessibleEvents &of(QsciScintillaBase &area);
    ~AccessibleEvents() override;

    Utf16Index &index() { return m_index; }
    bool isListening() const { return m_listening; }

    void accessibilityActiveChanged(bool active) override;

private:
    explicit AccessibleEvents(QsciScintillaBase &area);

    void listen(bool on);
    void modified(int position, int type, int length);
    void updated();
    void noteDocument();
    // Sends the change recorded before it landed, now that it has.
    void flush();
    void sendCaretAndSelection();

    struct Pending
    {
        enum Kind { None, Inserted, Removed } kind = None;
        int offset = 0;
        long position = 0;
        long length = 0;
        QString removed;
        void *document = nullptr;
    };

    QsciScintillaBase &m_area;
    Utf16Index m_index;
    bool m_listening = false;
    bool m_flushQueued = false;
    Pending m_pending;
    int m_caret = -1;
    int m_selStart = -1;
    int m_selEnd = -1;
    void *m_document = nullptr;
    QMetaObject::Connection m_updated;
};

} // namespace quorta
