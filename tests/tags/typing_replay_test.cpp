// Pages typed letter by letter as a user without help types them, whole end tags and whole
// attribute quotes, with pasting, caret moves, undo and redo between the lines: with the tag helps
// on the text ends as with them off. Typed instead with the helps' completions taken ('</' alone,
// attributes from the list), the page check finds no "Fehler" the plainly typed page does not.
#include "check/PageChecker.h"
#include "tags/qt/TagAssist.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/ScintillaMarks.h"
#include "text/qt/TextArea.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <set>

using namespace quorta;

namespace {

// One piece of a page as a user writes it.
struct Piece
{
    // Start covers the whole start tag with its attributes. LineEnd is more than a line break:
    // type() also makes one of the edits from between() there.
    enum Kind { Text, Start, End, LineEnd } kind;
    QString name;                                 // element, or the text
    QList<std::pair<QString, QString>> attributes; // for Start
};

// A page of closed elements, from a seed: blocks holding paragraphs of inline elements.
class PageWriter
{
public:
    explicit PageWriter(quint32 seed) : m_random(seed) {}

    QList<Piece> page()
    {
        m_pieces.clear();
        add({Piece::Text, QStringLiteral("<!DOCTYPE html>"), {}});
        add({Piece::LineEnd, {}, {}});
        start(QStringLiteral("html"), {{QStringLiteral("lang"), QStringLiteral("de")}});
        start(QStringLiteral("head"));
        start(QStringLiteral("title"));
        text(QStringLiteral("Seite %1").arg(m_random.bounded(100)));
        end(QStringLiteral("title"));
        end(QStringLiteral("head"));
        add({Piece::LineEnd, {}, {}});
        start(QStringLiteral("body"));
        add({Piece::LineEnd, {}, {}});
        // Three to six blocks.
        const int blocks = 3 + int(m_random.bounded(4));
        for (int b = 0; b < blocks; ++b)
            block(0);
        end(QStringLiteral("body"));
        end(QStringLiteral("html"));
        add({Piece::LineEnd, {}, {}});
        return m_pieces;
    }

private:
    void add(Piece p) { m_pieces << std::move(p); }
    void start(const QString &name, QList<std::pair<QString, QString>> attributes = {})
    {
        add({Piece::Start, name, std::move(attributes)});
    }
    void end(const QString &name) { add({Piece::End, name, {}}); }
    void text(const QString &t) { add({Piece::Text, t, {}}); }
    QString word()
    {
        static const QStringList words{"Hallo", "Welt", "Grüße", "aus", "Köln", "mit", "Text", "und", "mehr"};
        return words[int(m_random.bounded(words.size()))];
    }
    void paragraph()
    {
        // About half of the paragraphs get a class, so tags with and without attributes are both
        // typed.
        start(QStringLiteral("p"), m_random.bounded(2) ? QList<std::pair<QString, QString>>{{"class", "a"}}
                                                      : QList<std::pair<QString, QString>>{});
        const int parts = 1 + int(m_random.bounded(4));
        for (int i = 0; i < parts; ++i) {
            text(word() + u' ');
            switch (m_random.bounded(5)) {
            case 0:
                start(QStringLiteral("b"));
                text(word());
                end(QStringLiteral("b"));
                break;
            case 1:
                start(QStringLiteral("a"), {{QStringLiteral("href"), QStringLiteral("seite.htm")},
                                            {QStringLiteral("title"), word()}});
                start(QStringLiteral("em"));
                text(word());
                end(QStringLiteral("em"));
                end(QStringLiteral("a"));
                break;
            case 2:
                // img is void, so no End follows; an end tag here would be a fault in the page
                // itself.
                start(QStringLiteral("img"), {{QStringLiteral("src"), QStringLiteral("bild.png")},
                                              {QStringLiteral("alt"), word()}});
                break;
            case 3:
                add({Piece::Text, QStringLiteral("&amp; "), {}});
                break;
            default:
                // The number is drawn from 0 to 98 without a check for repeats, so an id can come
                // twice on a page. That is one reason to compare faults with the plainly typed
                // page instead of asking for none.
                start(QStringLiteral("span"), {{QStringLiteral("id"), QStringLiteral("s%1").arg(m_random.bounded(99))}});
                text(word());
                end(QStringLiteral("span"));
                break;
            }
        }
        end(QStringLiteral("p"));
        add({Piece::LineEnd, {}, {}});
    }
    void block(int depth)
    {
        // From depth 2 on there are only paragraphs, which ends the recursion: a div may hold two
        // more divs, and those hold two paragraphs each, so one block has at most four.
        switch (depth < 2 ? m_random.bounded(4) : 0) {
        case 0:
            paragraph();
            break;
        case 1:
            start(QStringLiteral("div"), {{QStringLiteral("class"), QStringLiteral("kasten")}});
            add({Piece::LineEnd, {}, {}});
            block(depth + 1);
            block(depth + 1);
            end(QStringLiteral("div"));
            add({Piece::LineEnd, {}, {}});
            break;
        case 2:
            start(QStringLiteral("ul"));
            add({Piece::LineEnd, {}, {}});
            for (int i = 0, n = 1 + int(m_random.bounded(3)); i < n; ++i) {
                start(QStringLiteral("li"));
                text(word());
                end(QStringLiteral("li"));
                add({Piece::LineEnd, {}, {}});
            }
            end(QStringLiteral("ul"));
            add({Piece::LineEnd, {}, {}});
            break;
        default:
            start(QStringLiteral("table"), {{QStringLiteral("border"), QStringLiteral("1")}});
            start(QStringLiteral("tr"));
            for (int i = 0; i < 2; ++i) {
                start(QStringLiteral("td"));
                text(word());
                end(QStringLiteral("td"));
            }
            end(QStringLiteral("tr"));
            end(QStringLiteral("table"));
            add({Piece::LineEnd, {}, {}});
            break;
        }
    }

    QRandomGenerator m_random;
    QList<Piece> m_pieces;
};

// TakingCompletions leaves out what the helps are to write, so it makes sense only with them on.
enum class Way { Plainly, TakingCompletions };

// Letter by letter; QTest's own clicks know ASCII only.
void typeText(QWidget *widget, const QString &text)
{
    // Goes by UTF-16 units, which is enough for the umlauts and the ß in these pages; a character
    // beyond the basic plane would arrive as two halves.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TypingReplayTest : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it builds the application object. Later would be too late, as
    // the platform plugin is chosen then.
    static void initMain() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

private slots:
    void init();
    void cleanup();
    void typedWholeTheHelpsChangeNothing();
    void completionsTakenAddNoFault();

private:
    // Types the page and returns the text; counts the edits between the lines.
    QString type(const QList<Piece> &page, bool helps, Way way, quint32 seed);
    void between(QRandomGenerator &random);
    // A writer's pause: what the helps do once the keys rest (the tag pair boxed, ready to rename).
    void pause()
    {
        QCoreApplication::processEvents();
        if (m_tags)
            m_tags->markNow();
    }

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child widget, so it is valid from init() until cleanup() drops the
    // window.
    TextArea *m_area = nullptr;
    std::unique_ptr<ScintillaBuffer> m_buffer;
    std::unique_ptr<ScintillaMarks> m_marks;
    // Holds the helps while they are on and is null while they are off; pause() relies on that.
    std::unique_ptr<TagAssist> m_tags;
    // Counts the calls of between() over both ways of typing, so the test can tell that enough of
    // them happened.
    int m_edits = 0;
};

void TypingReplayTest::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_area = new TextArea(m_window.get());
    layout->addWidget(m_area);
    m_window->resize(600, 400);
    m_window->show();
    m_window->activateWindow();
    // Setting the focus takes effect only in an active window, so the wait has to come before it.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_area->setFocus();
    m_buffer = std::make_unique<ScintillaBuffer>(*m_area);
    m_marks = std::make_unique<ScintillaMarks>(*m_area);
}

void TypingReplayTest::cleanup()
{
    // Against the order of creation: the helps work on the marks, the buffer and the area, the
    // marks and the buffer on the area, and the window deletes the area.
    m_tags.reset();
    m_marks.reset();
    m_buffer.reset();
    m_window.reset();
}

void TypingReplayTest::between(QRandomGenerator &random)
{
    // What a writer does at a line's end, besides typing on.
    switch (random.bounded(4)) {
    case 0:
        // Ends with its own line break, so the typing goes on at the start of a fresh line.
        QGuiApplication::clipboard()->setText(QStringLiteral("<p>Eingefügt <b>fett</b></p>\r\n"));
        QTest::keyClick(m_area, Qt::Key_V, Qt::ControlModifier);
        break;
    case 1: {
        // One to twelve steps back, which can put the caret inside a tag just typed or pasted. The
        // pause there lets the helps mark a pair before the caret leaves it again.
        const int steps = 1 + int(random.bounded(12));
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(m_area, Qt::Key_Left);
        pause();
        // Back to the end of the text, or the rest of the page would be typed into the middle.
        QTest::keyClick(m_area, Qt::Key_End, Qt::ControlModifier);
        break;
    }
    case 2:
        // Undo and redo at once cancel each other, so the text should be as before, also when the
        // step undone holds something the helps did.
        QTest::keyClick(m_area, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(m_area, Qt::Key_Y, Qt::ControlModifier);
        break;
    default:
        pause();
        break;
    }
    ++m_edits;
}

QString TypingReplayTest::type(const QList<Piece> &page, bool helps, Way way, quint32 seed)
{
    // The old helps go before the text is emptied, so they do not react to it, and a run without
    // helps has none left over from the run before.
    m_tags.reset();
    m_buffer->setText(QString());
    if (helps)
        m_tags = std::make_unique<TagAssist>(*m_area, *m_buffer, *m_marks, [](const QString &) {});
    // Started afresh from the seed for every typing, apart from the generator that wrote the page.
    QRandomGenerator random(seed);
    for (const Piece &p : page) {
        switch (p.kind) {
        case Piece::Text:
            typeText(m_area, p.name);
            break;
        case Piece::Start:
            typeText(m_area, u'<' + p.name);
            for (const auto &[name, value] : p.attributes) {
                if (way == Way::TakingCompletions) {
                    // Only the name is typed and Tab takes the entry. The equals sign and opening
                    // quote must come from the completion, so the value follows directly.
                    typeText(m_area, u' ' + name);
                    QTest::keyClick(m_area, Qt::Key_Tab);
                    QCoreApplication::processEvents();
                    typeText(m_area, value + u'"');
                } else {
                    typeText(m_area, u' ' + name + QStringLiteral("=\"") + value + u'"');
                }
            }
            typeText(m_area, QStringLiteral(">"));
            break;
        case Piece::End:
            // When taking completions only the bracket and the slash are typed; the name and the
            // closing bracket are left to the helps.
            typeText(m_area, way == Way::TakingCompletions ? QStringLiteral("</") : QStringLiteral("</") + p.name + u'>');
            break;
        case Piece::LineEnd:
            QTest::keyClick(m_area, Qt::Key_Return);
            between(random);
            break;
        }
        // Lets work the helps have queued run before the next piece, as it would between a user's
        // keys.
        QCoreApplication::processEvents();
    }
    return m_buffer->text();
}

void TypingReplayTest::typedWholeTheHelpsChangeNothing()
{
    m_edits = 0;
    for (quint32 seed = 1; seed <= 20; ++seed) {
        const QList<Piece> page = PageWriter(seed).page();
        const QString plain = type(page, false, Way::Plainly, seed);
        const QString helped = type(page, true, Way::Plainly, seed);
        QCOMPARE(helped, plain);
        // Shows that the keys really arrived, as two empty texts would be equal as well. It asks
        // for contains and not for the end of the text, because the edit after the last line may
        // have pasted something behind it.
        QVERIFY(plain.contains(QStringLiteral("</body></html>\r\n")));
    }
    // Both typings count, so half is the number for one: at least 200 over the 20 pages, or ten
    // line ends a page on average.
    QVERIFY(m_edits / 2 >= 200);
}

void TypingReplayTest::completionsTakenAddNoFault()
{
    const auto faults = [](const QString &text) {
        // A fault is its line and key, without the column; the same key twice on one line counts
        // once.
        std::set<std::pair<int, QByteArray>> out;
        for (const CheckMessage &m : pageChecker::check(text, PageEncoding::Utf8).messages) {
            // Warnings and hints are left out, so the helps may change those.
            if (m.level == CheckLevel::Error)
                out.insert({m.line, m.key});
        }
        return out;
    };
    for (quint32 seed = 1; seed <= 20; ++seed) {
        const QList<Piece> page = PageWriter(seed).page();
        const QString plain = type(page, false, Way::Plainly, seed);
        const QString taken = type(page, true, Way::TakingCompletions, seed);
        const auto plainFaults = faults(plain);
        // Goes one way only: a fault of the plain page may be missing here, but none may be added.
        // As the line is part of the fault, a known one on another line counts as new.
        for (const auto &fault : faults(taken))
            QVERIFY2(plainFaults.count(fault), qPrintable(QStringLiteral("line %1: %2\n%3")
                                                              .arg(fault.first)
                                                              .arg(QString::fromLatin1(fault.second), taken)));
    }
}

QTEST_MAIN(TypingReplayTest)
#include "typing_replay_test.moc"
