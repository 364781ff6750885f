// The text area as a screen reader sees it: accessibility switched on after the window exists,
// as the desktop's accessibility bus does, then text, caret, selection and edits read and made
// through the accessible, and the events it sends.
#include "app/MainWindow.h"
#include "files/DocumentFile.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "accessible/qt/AccessibleEvents.h"
#include "accessible/qt/TextAreaAccessible.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>

using namespace quorta;
using Sci = QsciScintillaBase;

namespace {

// <p>Zeile</p> CR LF, then Äpfel und 😀Öl CR LF (the pair at 24 and 25), then Ende; 34 units.
const QString kPage = QStringLiteral("<p>Zeile</p>\r\nÄpfel und \U0001F600Öl\r\nEnde");

// One event cut down to what the tests compare. A selection change carries no text, so its end
// travels in text as a decimal number: 14 to 19 becomes position 14 with text "19".
struct Seen
{
    QAccessible::Event type;
    int position;
    QString text;
    bool operator==(const Seen &o) const { return type == o.type && position == o.position && text == o.text; }
};

// Globals, because QAccessible's update handler is a plain function pointer without an object.
// Entries stay in order of arrival, which the typing test relies on.
QList<Seen> g_seen;
QObject *g_watched = nullptr;

// Installed as Qt's update handler, so updates come here instead of going to the platform. Events
// of objects other than the watched one are dropped first.
void record(QAccessibleEvent *event)
{
    if (event->object() != g_watched)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        g_seen.append({e->type(), e->changePosition(), e->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        g_seen.append({e->type(), e->changePosition(), e->textRemoved()});
        break;
    }
    case QAccessible::TextCaretMoved:
        g_seen.append({event->type(), static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition(), {}});
        break;
    case QAccessible::TextSelectionChanged: {
        auto *e = static_cast<QAccessibleTextSelectionEvent *>(event);
        g_seen.append({e->type(), e->selectionStart(), QString::number(e->selectionEnd())});
        break;
    }
    default:
        break;
    }
}

// What the AT-SPI bridge does when the bus reports a screen reader, or stops reporting one.
void setBusActive(bool on)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

bool seenText()
{
    for (const Seen &s : g_seen)
        if (s.type == QAccessible::TextInserted || s.type == QAccessible::TextRemoved)
            return true;
    return false;
}

// Searches the whole list, since other events may follow the caret's. Positions are UTF-16
// offsets: a caret at byte 29 of kPage is looked for as 26.
bool seenCaretAt(int position)
{
    return g_seen.contains(Seen{QAccessible::TextCaretMoved, position, {}});
}

} // namespace

// QCOMPARE uses this specialization to print a Seen when a comparison fails. It has to stand
// before the first QCOMPARE on a Seen, and the macros reopen Qt's own namespace if Qt was built
// inside one.
QT_BEGIN_NAMESPACE
namespace QTest {
template <>
char *toString(const Seen &s)
{
    // QtTest frees the result with delete[], so it must be a copy made by qstrdup and not the
    // temporary's own buffer.
    return qstrdup(qPrintable(QStringLiteral("%1 at %2 \"%3\"").arg(int(s.type)).arg(s.position).arg(s.text)));
}
} // namespace QTest
QT_END_NAMESPACE

class TextAreaAccessibleTest : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it creates the application object. The platform plugin is
    // chosen at that moment, so setting the variable in initTestCase would come too late.
    static void initMain() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

private slots:
    void initTestCase() { QAccessible::installUpdateHandler(record); }
    void init();
    void cleanup();

    void oursAndReadableBeforeAnythingListens();
    void oursWhenSwitchedOnBeforeTheTextAreaExists();
    void readsOnlyTheRangeAsked_data();
    void readsOnlyTheRangeAsked();
    void everyRangeOfASmallPage();
    void piecesAroundAnOffset_data();
    void piecesAroundAnOffset();
    void caretAndSelection();
    void editsAreOneUndoStepEach_data();
    void editsAreOneUndoStepEach();
    void typingSendsEventsOnlyWhileListening();
    void switchedOnAfterALineEndJoin();
    void wrappedLineIsReadAsItsLinesOnScreen();
    void pointAndRectMeetOnScreen();
    void readableAfterOpening();
    void readableAfterNew();

private:
    // Points the recorder at area and empties the list before the switch, so that events sent by
    // the switching itself are recorded as well.
    void activate(QObject *area)
    {
        g_watched = area;
        g_seen.clear();
        setBusActive(true);
    }
    void typeText(QWidget *w, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Adiaeresis, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
    long send(unsigned int msg, unsigned long w = 0, long l = 0) { return m_area->SendScintilla(msg, w, l); }
    QAccessibleTextInterface *text() { return m_iface->textInterface(); }
    QAccessibleEditableTextInterface *editable() { return m_iface->editableTextInterface(); }
    // Byte position of a UTF-16 offset in kPage, for checking Scintilla's own caret and anchor.
    static long bytes(int units) { return kPage.left(units).toUtf8().size(); }

    // Owns the text area through Qt's parent link. Declared before m_buffer, so that even without
    // cleanup() the buffer, which was built on that area, is destroyed first.
    std::unique_ptr<QWidget> m_window;
    TextArea *m_area = nullptr;
    std::unique_ptr<ScintillaBuffer> m_buffer;
    QAccessibleInterface *m_iface = nullptr;
};

// Builds the same starting point for each test: accessibility off, the events object attached
// before the window is shown, kPage loaded and the interface already asked for. A QVERIFY that
// fails here makes QtTest skip the test function.
void TextAreaAccessibleTest::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_area = new TextArea(m_window.get());
    AccessibleEvents::of(*m_area);
    layout->addWidget(m_area);
    m_window->resize(500, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_buffer = std::make_unique<ScintillaBuffer>(*m_area);
    m_buffer->setText(kPage);
    // Asked for while nothing listens: Qt keeps this first interface for the widget's life.
    m_iface = QAccessible::queryAccessibleInterface(m_area);
    QVERIFY(m_iface);
}

// Listening stops and the recorder lets go of the area before the area is destroyed; the buffer
// goes before the window that owns that area.
void TextAreaAccessibleTest::cleanup()
{
    setBusActive(false);
    g_watched = nullptr;
    g_seen.clear();
    m_buffer.reset();
    m_window.reset();
    m_area = nullptr;
    m_iface = nullptr;
}

// The interface handed out while accessibility was off has to be the program's own class and
// remain the one in use afterwards, because a client that connects later gets the cached pointer.
void TextAreaAccessibleTest::oursAndReadableBeforeAnythingListens()
{
    QVERIFY(dynamic_cast<TextAreaAccessible *>(m_iface));
    QCOMPARE(m_iface->role(), QAccessible::EditableText);
    QVERIFY(text());
    QVERIFY(editable());
    QVERIFY(m_iface->state().editable);
    QVERIFY(m_iface->state().multiLine);
    QCOMPARE(text()->characterCount(), kPage.size());
    activate(m_area);
    QCOMPARE(QAccessible::queryAccessibleInterface(m_area), m_iface);
    QCOMPARE(text()->text(0, kPage.size()), kPage);
}

// The reverse order of init(): accessibility is already on when the area is built, so Qt may ask
// for an interface during construction. A plain widget interface cached at that point would fail
// the cast below.
void TextAreaAccessibleTest::oursWhenSwitchedOnBeforeTheTextAreaExists()
{
    setBusActive(true);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *area = new TextArea(&window);
    AccessibleEvents::of(*area);
    layout->addWidget(area);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    activate(area);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(area);
    QVERIFY(dynamic_cast<TextAreaAccessible *>(iface));
    area->setText(QStringLiteral("Grüße"));
    QCOMPARE(iface->textInterface()->text(0, 5), QStringLiteral("Grüße"));
}

void TextAreaAccessibleTest::readsOnlyTheRangeAsked_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("first line") << 0 << 12;
    QTest::newRow("across CR LF") << 10 << 16;
    QTest::newRow("between CR and LF") << 13 << 14;
    QTest::newRow("umlaut") << 14 << 15;
    QTest::newRow("pair whole") << 24 << 26;
    // Asks for the low surrogate alone and the Ö after it. The answer must hold that half of the
    // pair, neither the whole character nor nothing.
    QTest::newRow("pair's second half") << 25 << 27;
    QTest::newRow("pair's first half") << 23 << 25;
    QTest::newRow("to the end") << 26 << 34;
    QTest::newRow("empty") << 20 << 20;
    QTest::newRow("past the end") << 30 << 99;
}

void TextAreaAccessibleTest::readsOnlyTheRangeAsked()
{
    QFETCH(int, start);
    QFETCH(int, end);
    activate(m_area);
    QCOMPARE(text()->characterCount(), kPage.size());
    QCOMPARE(text()->text(start, end), kPage.mid(start, end - start));
}

// Goes through all 171 ranges of a 17-unit page (18 offsets, start not after end), the empty ones
// included, and puts the caret on each offset too.
void TextAreaAccessibleTest::everyRangeOfASmallPage()
{
    // Pairs at the start and the end of lines, three-byte characters, CR LF: offsets are found
    // from either end of a line, and one inside a pair goes to its start.
    const QString page = QStringLiteral("\U0001F600a€\U0001F601\r\nÄ\r\nxy€z\U0001F602");
    m_buffer->setText(page);
    activate(m_area);
    QCOMPARE(text()->characterCount(), page.size());
    for (int i = 0; i <= page.size(); ++i) {
        for (int j = i; j <= page.size(); ++j)
            QCOMPARE(text()->text(i, j), page.mid(i, j - i));
        text()->setCursorPosition(i);
        // Offset 1 lies inside the first pair, so the caret is expected at 0; likewise 5 gives 4
        // and 16 gives 15. The bound i < size keeps at() from reading past the end on the last
        // round.
        const bool insidePair = i > 0 && i < page.size() && page.at(i).isLowSurrogate();
        QCOMPARE(text()->cursorPosition(), insidePair ? i - 1 : i);
    }
}

// Each row gives a direction, a boundary type and an offset, then the expected piece with its
// range. Where there is no such piece, the text is empty and both ends are -1.
void TextAreaAccessibleTest::piecesAroundAnOffset_data()
{
    QTest::addColumn<int>("where"); // -1 before, 0 at, 1 after
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const int chr = QAccessible::CharBoundary, word = QAccessible::WordBoundary, line = QAccessible::LineBoundary;
    QTest::newRow("char umlaut") << 0 << chr << 14 << "Ä" << 14 << 15;
    QTest::newRow("char pair") << 0 << chr << 24 << "\U0001F600" << 24 << 26;
    QTest::newRow("char inside pair") << 0 << chr << 25 << "\U0001F600" << 24 << 26;
    QTest::newRow("char line end") << 0 << chr << 12 << "\r\n" << 12 << 14;
    QTest::newRow("char at end") << 0 << chr << 34 << "" << -1 << -1;
    QTest::newRow("char after space") << 1 << chr << 23 << "\U0001F600" << 24 << 26;
    QTest::newRow("char before Ö") << -1 << chr << 26 << "\U0001F600" << 24 << 26;
    QTest::newRow("word with umlaut") << 0 << word << 16 << "Äpfel" << 14 << 19;
    QTest::newRow("word space") << 0 << word << 19 << " " << 19 << 20;
    QTest::newRow("word after pair") << 0 << word << 27 << "Öl" << 26 << 28;
    QTest::newRow("word in tag") << 0 << word << 5 << "Zeile" << 3 << 8;
    // Spaces between words are pieces of their own: the piece before "und" is the space at 19, not
    // "Äpfel".
    QTest::newRow("word before und") << -1 << word << 20 << " " << 19 << 20;
    QTest::newRow("word after Äpfel") << 1 << word << 15 << " " << 19 << 20;
    QTest::newRow("line first") << 0 << line << 0 << "<p>Zeile</p>\r\n" << 0 << 14;
    QTest::newRow("line middle") << 0 << line << 20 << "Äpfel und \U0001F600Öl\r\n" << 14 << 30;
    QTest::newRow("line last at end") << 0 << line << 34 << "Ende" << 30 << 34;
    QTest::newRow("line before") << -1 << line << 20 << "<p>Zeile</p>\r\n" << 0 << 14;
    QTest::newRow("line after") << 1 << line << 5 << "Äpfel und \U0001F600Öl\r\n" << 14 << 30;
    QTest::newRow("line after last") << 1 << line << 31 << "" << -1 << -1;
    QTest::newRow("line before first") << -1 << line << 3 << "" << -1 << -1;
}

void TextAreaAccessibleTest::piecesAroundAnOffset()
{
    QFETCH(int, where);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, piece);
    QFETCH(int, start);
    QFETCH(int, end);
    activate(m_area);
    const auto type = QAccessible::TextBoundaryType(boundary);
    // Neither 0 nor -1, so a call that leaves both untouched cannot pass for one that reports -1.
    int s = -2, e = -2;
    const QString got = where < 0   ? text()->textBeforeOffset(offset, type, &s, &e)
                        : where > 0 ? text()->textAfterOffset(offset, type, &s, &e)
                                    : text()->textAtOffset(offset, type, &s, &e);
    QCOMPARE(got, piece);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
}

// Looks at the changes in units through the accessible and in bytes through Scintilla, so that a
// wrong translation on the way in cannot be hidden by the same error on the way out.
void TextAreaAccessibleTest::caretAndSelection()
{
    activate(m_area);
    send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(bytes(26)));
    QCOMPARE(text()->cursorPosition(), 26);
    QCOMPARE(text()->selectionCount(), 0);

    text()->setSelection(0, 14, 19);
    // bytes(14) is 14, as only ASCII comes before it; bytes(19) is 20, because Ä takes two bytes.
    // Anchor at the start and caret at the end make it a forward selection.
    QCOMPARE(send(Sci::SCI_GETANCHOR), bytes(14));
    QCOMPARE(send(Sci::SCI_GETCURRENTPOS), bytes(19));
    QCOMPARE(m_buffer->selStart(), 14);
    QCOMPARE(m_buffer->selText(), QStringLiteral("Äpfel"));
    int s = -1, e = -1;
    text()->selection(0, &s, &e);
    QCOMPARE(QPoint(s, e), QPoint(14, 19));
    QCOMPARE(text()->selectionCount(), 1);
    QCOMPARE(text()->cursorPosition(), 19);
    QTRY_VERIFY(g_seen.contains(Seen{QAccessible::TextSelectionChanged, 14, QStringLiteral("19")}));
    QTRY_VERIFY(seenCaretAt(19));

    // One selection, as in Qt's own text widgets: an added one takes the place of the old.
    text()->addSelection(24, 28);
    QCOMPARE(text()->selectionCount(), 1);
    text()->selection(0, &s, &e);
    QCOMPARE(QPoint(s, e), QPoint(24, 28));
    QCOMPARE(m_buffer->selText(), QStringLiteral("\U0001F600Öl"));

    text()->removeSelection(0);
    QCOMPARE(text()->selectionCount(), 0);
    QCOMPARE(text()->cursorPosition(), 28);
    QCOMPARE(send(Sci::SCI_GETANCHOR), bytes(28));

    text()->setCursorPosition(30);
    QCOMPARE(send(Sci::SCI_GETCURRENTPOS), bytes(30));
    QCOMPARE(send(Sci::SCI_GETANCHOR), bytes(30));
    QTRY_VERIFY(seenCaretAt(30));
}

void TextAreaAccessibleTest::editsAreOneUndoStepEach_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("result");
    // The inserted LF is expected as CR LF, like the page's other line ends, so four units of
    // input add five to the page.
    QTest::newRow("insert with LF") << "insert" << 14 << 14 << "Süß\n"
                                    << "<p>Zeile</p>\r\nSüß\r\nÄpfel und \U0001F600Öl\r\nEnde";
    QTest::newRow("insert at end") << "insert" << 34 << 34 << "!"
                                   << "<p>Zeile</p>\r\nÄpfel und \U0001F600Öl\r\nEnde!";
    QTest::newRow("delete pair") << "delete" << 24 << 26 << ""
                                 << "<p>Zeile</p>\r\nÄpfel und Öl\r\nEnde";
    QTest::newRow("delete across CR LF") << "delete" << 8 << 19 << ""
                                         << "<p>Zeile und \U0001F600Öl\r\nEnde";
    QTest::newRow("replace word") << "replace" << 14 << 19 << "Birnen"
                                  << "<p>Zeile</p>\r\nBirnen und \U0001F600Öl\r\nEnde";
}

// An edit through the accessible must leave the caret alone, be reported as an event and go back
// with one undo, even a replace, which both removes and inserts.
void TextAreaAccessibleTest::editsAreOneUndoStepEach()
{
    QFETCH(QString, op);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, insert);
    QFETCH(QString, result);
    activate(m_area);
    m_buffer->setSelStart(0);
    if (op == QLatin1String("insert"))
        editable()->insertText(start, insert);
    else if (op == QLatin1String("delete"))
        editable()->deleteText(start, end);
    else
        editable()->replaceText(start, end, insert);
    QCOMPARE(m_buffer->text(), result);
    QCOMPARE(text()->characterCount(), result.size());
    QCOMPARE(text()->text(0, result.size()), result);
    QCOMPARE(m_buffer->selStart(), 0);
    QCOMPARE(m_buffer->selLength(), 0);
    QTRY_VERIFY(seenText());

    m_area->undo();
    QCOMPARE(m_buffer->text(), kPage);
    // Nothing more to undo shows two things: the edit was a single step, and the setText in init()
    // left none.
    QVERIFY(!m_area->isUndoAvailable());
    QCOMPARE(text()->text(0, kPage.size()), kPage);
}

// Types at 26, just before Ö: first unheard, then with accessibility on, then off again. The ä
// typed unheard still counts in the positions reported later.
void TextAreaAccessibleTest::typingSendsEventsOnlyWhileListening()
{
    // Set by hand instead of through activate(): the recorder would take events now, so an empty
    // list means that none were sent.
    g_watched = m_area;
    m_area->setFocus();
    m_buffer->setSelStart(26);
    typeText(m_area, QStringLiteral("ä"));
    QTest::qWait(50);
    QVERIFY(!seenText());
    QVERIFY(g_seen.isEmpty());

    activate(m_area);
    typeText(m_area, QStringLiteral("ß"));
    QTRY_VERIFY(seenCaretAt(28));
    // The ä took 26, so ß goes in at 27 and the caret moves to 28. As the first entry, the text
    // event has to come before the caret event.
    QCOMPARE(g_seen.first(), (Seen{QAccessible::TextInserted, 27, QStringLiteral("ß")}));
    g_seen.clear();
    QTest::keyClick(m_area, Qt::Key_Backspace);
    QTRY_VERIFY(seenCaretAt(27));
    QCOMPARE(g_seen.first(), (Seen{QAccessible::TextRemoved, 27, QStringLiteral("ß")}));
    g_seen.clear();
    QTest::keyClick(m_area, Qt::Key_Return);
    QTRY_VERIFY(seenCaretAt(29));
    QCOMPARE(g_seen.first(), (Seen{QAccessible::TextInserted, 27, QStringLiteral("\r\n")}));
    QCOMPARE(text()->text(26, 31), QStringLiteral("ä\r\nÖl"));
    QCOMPARE(text()->cursorPosition(), 29);
    m_buffer->setSelStart(26);
    g_seen.clear();
    // One Backspace from 26 takes out both halves of the pair in a single event, and the caret
    // lands at 24.
    QTest::keyClick(m_area, Qt::Key_Backspace);
    QTRY_VERIFY(seenCaretAt(24));
    QCOMPARE(g_seen.first(), (Seen{QAccessible::TextRemoved, 24, QStringLiteral("\U0001F600")}));

    setBusActive(false);
    g_seen.clear();
    typeText(m_area, QStringLiteral("x"));
    QTest::qWait(50);
    QVERIFY(g_seen.isEmpty());
    QCOMPARE(m_buffer->textRange(24, 6), QStringLiteral("xä\r\nÖl"));
}

// Offsets equal bytes here, the text being ASCII. The LF goes in at byte 2, right after the lone
// CR: both together become one line end, b moves from 2 to 3, and the number of lines stays at
// three.
void TextAreaAccessibleTest::switchedOnAfterALineEndJoin()
{
    // A lone CR joined by an LF while nothing listened: the offsets after it must still be right
    // once something does.
    m_buffer->setText(QStringLiteral("a\rb\r\nc"));
    m_area->SendScintilla(Sci::SCI_INSERTTEXT, 2UL, "\n");
    const QString joined = QStringLiteral("a\r\nb\r\nc");
    activate(m_area);
    QCOMPARE(text()->characterCount(), joined.size());
    QCOMPARE(text()->text(3, 7), joined.mid(3));
    int s = 0, e = 0;
    QCOMPARE(text()->textAtOffset(6, QAccessible::LineBoundary, &s, &e), QStringLiteral("c"));
    QCOMPARE(QPoint(s, e), QPoint(6, 7));
    // And while listening: a lone CR joined by an LF, then split again.
    m_buffer->setText(QStringLiteral("x\ry\r\nz"));
    m_area->SendScintilla(Sci::SCI_INSERTTEXT, 2UL, "\n");
    QCOMPARE(text()->characterCount(), 7);
    QCOMPARE(text()->text(3, 7), QStringLiteral("y\r\nz"));
    send(Sci::SCI_DELETERANGE, 2, 1);
    QCOMPARE(text()->characterCount(), 6);
    QCOMPARE(text()->text(2, 6), QStringLiteral("y\r\nz"));
}

void TextAreaAccessibleTest::wrappedLineIsReadAsItsLinesOnScreen()
{
    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("Wörter%1 ").arg(i);
    const QString page = QStringLiteral("Kurz\r\n") + words + QStringLiteral("\r\nEnde");
    m_buffer->setText(page);
    // Scintilla wraps the visible lines when it paints them: then the line's second piece on
    // screen starts inside it.
    const long lineEnd = send(Sci::SCI_GETLINEENDPOSITION, 1);
    // Position 6 is the start of the long line, after "Kurz" and CR LF; one text height further
    // down is the row below it.
    const long secondRow = send(Sci::SCI_POINTYFROMPOSITION, 0, 6) + send(Sci::SCI_TEXTHEIGHT, 1);
    m_area->viewport()->update();
    // While the line is unwrapped, the row below belongs to "Ende" and gives a position past
    // lineEnd; once wrapped, it lies within the long line.
    QTRY_VERIFY(send(Sci::SCI_POSITIONFROMPOINT, 0, secondRow) < lineEnd);
    activate(m_area);
    // Line by line from the start: the pieces follow each other and make up the page.
    QStringList lines;
    int s = 0, e = 0;
    QString piece = text()->textAtOffset(0, QAccessible::LineBoundary, &s, &e);
    QCOMPARE(s, 0);
    // The guard ends the walk after 100 pieces, should they not run out by themselves.
    for (int guard = 0; !piece.isEmpty() && guard < 100; ++guard) {
        lines << piece;
        const int before = e;
        piece = text()->textAfterOffset(s, QAccessible::LineBoundary, &s, &e);
        if (!piece.isEmpty())
            QCOMPARE(s, before);
    }
    QCOMPARE(lines.join(QString()), page);
    // "Kurz" and "Ende" take one row each, the long line as many as Scintilla counts for it.
    QCOMPARE(lines.size(), 2 + int(send(Sci::SCI_WRAPCOUNT, 1)));
    QCOMPARE(lines.first(), QStringLiteral("Kurz\r\n"));
    QCOMPARE(lines.last(), QStringLiteral("Ende"));
    QVERIFY(lines.at(lines.size() - 2).endsWith(QStringLiteral("\r\n")));
    // The line around an offset in the middle holds it, and the one before ends where it starts.
    const int middle = page.indexOf(QStringLiteral("Wörter20"));
    const QString around = text()->textAtOffset(middle, QAccessible::LineBoundary, &s, &e);
    QVERIFY(s <= middle && middle < e);
    QCOMPARE(around, page.mid(s, e - s));
    QVERIFY(around.size() < words.size());
    int bs = 0, be = 0;
    text()->textBeforeOffset(middle, QAccessible::LineBoundary, &bs, &be);
    QCOMPARE(be, s);
    // A paragraph stays the whole source line.
    QCOMPARE(text()->textAtOffset(middle, QAccessible::ParagraphBoundary, &s, &e), words + QStringLiteral("\r\n"));
}

// The character's rectangle and the hit test have to agree in screen coordinates. Offset 15 is the
// p after the two-byte Ä; 30 is the first letter of "Ende", one line lower.
void TextAreaAccessibleTest::pointAndRectMeetOnScreen()
{
    activate(m_area);
    const QRect rect = text()->characterRect(15);
    QVERIFY(rect.width() > 0 && rect.height() > 0);
    QVERIFY(m_area->viewport()->rect().contains(m_area->viewport()->mapFromGlobal(rect.center())));
    QCOMPARE(text()->offsetAtPoint(rect.center()), 15);
    QVERIFY(text()->characterRect(30).top() > rect.top());
}

// The file is loaded while accessibility is already on: the interface from init() has to show the
// new content, and a caret event at 0 has to follow.
void TextAreaAccessibleTest::readableAfterOpening()
{
    activate(m_area);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seite.htm"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Single-byte ü, ß and Ä, as in Latin-1. The literal is split after the second escape because
    // a hex escape takes in all hex digits that follow, and e is one.
    f.write("<b>Gr\xfc\xdf""e</b>\r\n\xc4rger");
    f.close();
    QVERIFY(readDocument(path, *m_buffer));
    const QString page = QStringLiteral("<b>Grüße</b>\r\nÄrger");
    QCOMPARE(text()->characterCount(), page.size());
    QCOMPARE(text()->text(3, 17), page.mid(3, 14));
    QCOMPARE(text()->cursorPosition(), 0);
    QTRY_VERIFY(seenCaretAt(0));

    g_seen.clear();
    editable()->insertText(14, QStringLiteral("Ö"));
    QCOMPARE(m_buffer->textRange(12, 4), QStringLiteral("\r\nÖÄ"));
    QTRY_VERIFY(g_seen.contains(Seen{QAccessible::TextInserted, 14, QStringLiteral("Ö")}));
    m_area->undo();
    QCOMPARE(m_buffer->text(), page);
}

void TextAreaAccessibleTest::readableAfterNew()
{
    m_window.reset();
    m_buffer.reset();
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TextArea *area = &window.textArea();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(area);
    QVERIFY(iface && iface->textInterface());
    activate(area);
    window.document().newdoc();
    const QString page =
        DocumentCommands::kTemplateLine1 + QStringLiteral("\r\n") + DocumentCommands::kTemplateLine2 + QStringLiteral("\r\n");
    QCOMPARE(iface->textInterface()->characterCount(), page.size());
    QCOMPARE(iface->textInterface()->text(0, page.size()), page);
    QCOMPARE(iface->textInterface()->cursorPosition(), page.size());
    QTRY_VERIFY(seenCaretAt(page.size()));

    g_seen.clear();
    // 7 to 12 is the word "title" inside its tag. The new word has five units too, so what follows
    // keeps its offsets.
    iface->editableTextInterface()->replaceText(7, 12, QStringLiteral("Titel"));
    QCOMPARE(iface->textInterface()->text(0, 18), QStringLiteral("<html><Titel>Hier "));
    QTRY_VERIFY(g_seen.contains(Seen{QAccessible::TextInserted, 7, QStringLiteral("Titel")}));
    // No waiting here: once the insertion has been seen, the removal must have been recorded as
    // well.
    QVERIFY(g_seen.contains(Seen{QAccessible::TextRemoved, 7, QStringLiteral("title")}));
    area->undo();
    QCOMPARE(iface->textInterface()->text(0, page.size()), page);
}

// The .moc include after this line holds the meta-object code that a Q_OBJECT class defined in a
// source file needs to link.
QTEST_MAIN(TextAreaAccessibleTest)
#include "text_area_accessible_test.moc"
