#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace quorta {

// One message between the program and its preview helper (quorta-vorschau), which runs the web
// engine in a process of its own so that the engine never holds the editor's GUI thread. The
// program writes to the helper's standard input, the helper answers on its standard output.
struct PaneMessage
{
    enum Kind : quint8 {
        // Program to helper.
        Place = 1, // the main window's X window (0 for none), and the centre of its screen: x, y
        Keys,      // the main window's shortcut keys, one portable key sequence each
        Show,
        Hide,
        Page,    // the page's file (empty while unsaved), its text as UTF-8, the file's encoding
        Element, // tag name, ordinal among its namesakes
        Top,
        Note, // the lasting note, empty for none
        Ask,  // the helper answers with State
        Audit, // the accessibility check: a run's number, axe-core's options (JSON); Audited answers
        Forget, // another page came: the scripts' tick goes off, the old page is dropped
        // Helper to program.
        Closed = 64,  // the user closed the window
        Refresh,      // F5 inside it, or its scripts switched
        Rendered,     // ok ("1" or "0")
        UnsavedAsked, // the unsaved page asked for a file of its folder
        Key,          // the index of the main window's key pressed inside the window
        State,        // visible, note, passing message, failure, the rendered text
        Source,       // an element clicked with Ctrl held or twice: its path (html::pathText)
        Audited,      // the run's number, ok ("1" or "0"), axe's result (JSON) or the German reason
    };

    Kind kind;
    QList<QByteArray> fields;

    QString text(qsizetype i) const { return QString::fromUtf8(fields.value(i)); }
    // A field written as a decimal number; 0 where it is none.
    qint64 number(qsizetype i) const { return fields.value(i).toLongLong(); }
};

// The frames on the pipe: a frame's length (4 bytes, big-endian), the kind, the count of fields,
// then each field as its length (4 bytes) and its bytes. Each kind has its count of fields.
class PaneWire
{
public:
    // More than the largest page the editor opens; a longer frame means the stream is broken.
    static constexpr qsizetype kMaxFrame = qsizetype(1) << 30;

    // The message in pieces for sink, which may keep them: a large field is passed on as it is,
    // not copied (QByteArray shares it).
    static void write(const PaneMessage &message, const std::function<void(const QByteArray &)> &sink);
    static QByteArray encode(const PaneMessage &message);

    // The count of fields a kind carries, or -1 for no kind.
    static int fieldCount(quint8 kind);
};

// Collects the bytes read from the pipe and gives the messages in them. A frame that is not one
// (an unknown kind, a wrong count, a field past the frame's end) breaks the stream for good: the
// other side is then out of step and is no longer listened to.
class PaneReader
{
public:
    void feed(const QByteArray &bytes);
    // The next whole message, if one has arrived.
    std::optional<PaneMessage> next();
    bool broken() const { return m_broken; }

private:
    QByteArray m_buffer;
    bool m_broken = false;
};

} // namespace quorta
