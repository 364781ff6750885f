// One document through a long working session: typing, caret and selection moves, the Text menu,
// the table, list, line, link and picture markup, and undo groups, on the real text area and on
// the in-memory buffer side by side. Run under the sanitizers, a memory fault, undefined
// behaviour or a leak anywhere on that path fails it; a difference between the two buffers
// names the first command where they parted.
#include "dialogs/LineDialog.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/ListBuilder.h"
#include "dialogs/PictureChooser.h"
#include "dialogs/TableAssistant.h"
#include "text/MemoryBuffer.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "markup/TextCommands.h"
#include "platform/CommonDialog.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <string>

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace quorta {
namespace {

using testing::FakeFileChooser;
using testing::FakeMessageBox;

constexpr int kCommands = 100000;
// Text beyond this is cut back, so each command stays cheap for the whole run.
constexpr int kMaxLength = 3000;
constexpr int kUndoClearEvery = 10000;
constexpr int kFreshTextEvery = 25000;

// A buffer with the dialog logic that writes into it: every command runs on both sides alike.
struct Side
{
    explicit Side(Buffer &b) : buffer(b) { link.created(); }

    Buffer &buffer;
    FakeFileChooser files;
    CommonDialog dialog{files};
    FakeMessageBox messages;
    PictureChooser pictures{buffer, dialog, [] { return QStringLiteral("/home/anna/seite.htm"); }};
    LinkDialog link{buffer, pictures, [] { return 0; }};
    ListBuilder list{buffer, messages};
    LineDialog line{buffer};
    TableAssistant table{buffer};
};

// One command with its parameters drawn once, to be run on either side.
struct Command
{
    std::string name;
    std::function<void(Side &)> run;
    // The command's edits come back with one undo (it makes its own undo step, or the run wraps it).
    bool ownUndoStep = false;
};

const QStringList &snippets()
{
    static const QStringList list = {
        QStringLiteral("a"), QStringLiteral("Hallo Welt "), QStringLiteral("ä"), QStringLiteral("ß"),
        QStringLiteral("€"), QStringLiteral("😀"), QStringLiteral("x😀y"), QStringLiteral("\r\n"),
        QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\r\n\n"), QStringLiteral("<p>"),
        QStringLiteral("</font>"), QStringLiteral("font "), QStringLiteral("size=4"),
        QStringLiteral("color=\"#00FF00\""), QStringLiteral("\t"), QString(QChar(0)), QString(),
        QStringLiteral("<a href=\"x\">"), QStringLiteral("Größe "), QStringLiteral("\u201E\u2013\u201C")};
    return list;
}

// A position never between the halves of a surrogate pair: the real buffer moves it to the
// pair's start or end, the in-memory one keeps it, and that difference is by design.
int whole(const QString &text, int pos)
{
    if (pos > 0 && pos < text.size() && text.at(pos - 1).isHighSurrogate() && text.at(pos).isLowSurrogate())
        return pos - 1;
    return pos;
}

// Selects count characters from start, both ends moved off the middle of a pair. Done against
// the side's text as it is when the command runs, since a command in a group runs after others.
void placeSelection(Buffer &buffer, int start, int count)
{
    const QString text = buffer.text();
    start = whole(text, start);
    if (start < text.size() && start + count < text.size())
        count = whole(text, start + count) - start;
    buffer.setSelStart(start);
    buffer.setSelLength(count);
}

// Draws the commands; the in-memory buffer's length, which both sides share, bounds the positions.
class CommandMix
{
public:
    explicit CommandMix(unsigned seed) : m_random(seed) {}

    Command next(const MemoryBuffer &state)
    {
        const int length = state.length();
        if (length > kMaxLength)
            return cutBack(length);
        const int pick = below(100);
        if (pick < 30)
            return typing(length);
        if (pick < 42)
            return caret(length);
        if (pick < 54)
            return selection(length);
        if (pick < 66)
            return textCommand();
        if (pick < 72)
            return table();
        if (pick < 77)
            return list();
        if (pick < 82)
            return line();
        if (pick < 88)
            return link();
        if (pick < 91)
            return picture();
        if (pick < 96)
            return undoGroup(length);
        return deletion(length);
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool coin(int percent) { return below(100) < percent; }
    QString snippet() { return snippets().at(below(int(snippets().size()))); }

    // Up to two past the end: both buffers clip it.
    int position(int length) { return below(length + 3); }

    static Command select(std::string name, int start, int length)
    {
        return {std::move(name), [start, length](Side &s) { placeSelection(s.buffer, start, length); }};
    }

    Command typing(int length)
    {
        const QString piece = snippet();
        if (coin(50))
            return {"type", [piece](Side &s) { s.buffer.setSelText(piece); }};
        const int start = position(length);
        const int count = below(13);
        return {"select and type", [start, count, piece](Side &s) {
                    placeSelection(s.buffer, start, count);
                    s.buffer.setSelText(piece);
                }};
    }

    Command caret(int length) { return select("caret", position(length), 0); }

    Command selection(int length) { return select("select", position(length), below(81)); }

    Command deletion(int length)
    {
        const int start = position(length);
        const int count = below(201);
        return {"delete", [start, count](Side &s) {
                    placeSelection(s.buffer, start, count);
                    s.buffer.setSelText(QString());
                }};
    }

    // Keeps the document from growing without bound: about half of it goes.
    Command cutBack(int length)
    {
        const int start = below(length / 2);
        return {"cut back", [start, length](Side &s) {
                    placeSelection(s.buffer, start, length / 2);
                    s.buffer.setSelText(QString());
                }};
    }

    Command textCommand()
    {
        const auto commands = textCommands();
        const TextCommand &command = commands[size_t(below(int(commands.size())))];
        return {std::string("text menu ") + command.entry, [&command](Side &s) { command.run(s.buffer); }, true};
    }

    Command table()
    {
        static const std::array<QString, 4> boxes = {QString(), QStringLiteral("100"), QStringLiteral("50%"),
                                                     QStringLiteral("x\"y")};
        const QString height = boxes[size_t(below(4))];
        const QString width = boxes[size_t(below(4))];
        const QString colnum = boxes[size_t(below(4))];
        const int border = below(11);
        const bool left = coin(50);
        const bool span = coin(30);
        const int button = below(4);
        return {"table button " + std::to_string(button), [=](Side &s) {
                    TableAssistant &t = s.table;
                    t.setHeight(height);
                    t.setWidth(width);
                    t.setColnum(colnum);
                    t.setBorder(border);
                    if (left)
                        t.chooseLeft();
                    else
                        t.chooseRight();
                    t.setSpan(span);
                    switch (button) {
                    case 0: t.beginTable(); break;
                    case 1: t.endTable(); break;
                    case 2: t.row(); break;
                    default: t.cell(); break;
                    }
                }};
    }

    Command list()
    {
        QStringList entries;
        QList<bool> links;
        for (int i = below(4); i > 0; --i) {
            entries << snippet();
            links << coin(30);
        }
        const int remove = below(3) - 1;  // -1: "Entfernen" with nothing selected
        const bool finish = coin(80);
        return {"list", [=](Side &s) {
                    ListBuilder &l = s.list;
                    l.open();
                    for (int i = 0; i < entries.size(); ++i) {
                        l.setText(entries[i]);
                        l.setChecked(links[i]);
                        l.add();
                    }
                    l.setSelected(remove);
                    l.remove();
                    if (finish)
                        l.done();
                    else
                        l.cancel();
                    // The entries carry over between showings; a few are enough.
                    while (l.entries().size() > 4) {
                        l.setSelected(0);
                        l.remove();
                    }
                    s.messages.shown.clear();
                }, finish};
    }

    Command line()
    {
        const int width = below(LineDialog::kWidthMax + 1);
        const int size = below(LineDialog::kSizeMax + 1);
        return {"line", [width, size](Side &s) {
                    s.line.setWidthValue(width);
                    s.line.setSizeValue(size);
                    s.line.ok();
                }};
    }

    Command link()
    {
        const QString address = coin(20) ? QString() : snippet() + QStringLiteral("www.beispiel.de");
        const QString text = snippet();
        const bool email = coin(30);
        const bool picture = coin(25);
        const bool pictureChosen = coin(70);
        const bool ok = coin(85);
        return {"link", [=](Side &s) {
                    LinkDialog &l = s.link;
                    l.shown();
                    if (email)
                        l.chooseEmail();
                    else
                        l.choosePage();
                    l.setLinkname(address);
                    l.setLinktext(text);
                    if (picture) {
                        if (pictureChosen)
                            s.files.answers.push_back(QStringLiteral("/bilder/Foto Nr.1.GIF"));
                        l.clickCheck();
                    }
                    if (ok && l.okEnabled())
                        l.ok();
                    else
                        l.cancel();
                    s.files.answers.clear();
                    s.files.requests.clear();
                }};
    }

    Command picture()
    {
        const bool chosen = coin(80);
        return {"picture", [chosen](Side &s) {
                    if (chosen)
                        s.files.answers.push_back(QStringLiteral("/bilder/Ärger.JPG"));
                    s.pictures.setPicmode(PictureChooser::InsertTag);
                    s.pictures.pickpicture();
                    s.files.answers.clear();
                    s.files.requests.clear();
                }};
    }

    // A few edits in one group, so one undo takes them all back.
    Command undoGroup(int length)
    {
        std::vector<Command> steps;
        for (int i = 1 + below(4); i > 0; --i)
            steps.push_back(coin(50) ? typing(length) : deletion(length));
        return {"undo group", [steps](Side &s) {
                    UndoGroup group(s.buffer);
                    for (const Command &c : steps)
                        c.run(s);
                }, true};
    }

    std::mt19937 m_random;
};

QString fresh()
{
    return QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n"
                          "<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">\r\n\r\n</body></html>");
}

// The text near a position, line ends shown, for a readable failure.
std::string around(const QString &text, qsizetype at)
{
    QString part = text.mid(std::max<qsizetype>(0, at - 30), 60);
    part.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    part.replace(QChar(0), QLatin1String("\\0"));
    return part.toStdString();
}

class LongRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area.resize(640, 480);
        area.show();
        real.setText(fresh());
        memory.setText(fresh());
    }

    // The real buffer's undo and redo, straight through the text area.
    void undo() { area.undo(); }
    void redo() { area.redo(); }

    ::testing::AssertionResult agree(int step, const Command &command) const
    {
        if (real.selStart() != memory.selStart() || real.selLength() != memory.selLength())
            return ::testing::AssertionFailure()
                   << "command " << step << " (" << command.name << "): selection " << real.selStart() << "+"
                   << real.selLength() << " on the text area, " << memory.selStart() << "+" << memory.selLength()
                   << " in memory";
        const QString a = real.text();
        const QString b = memory.text();
        if (real.length() != memory.length() || a != b) {
            qsizetype at = 0;
            while (at < a.size() && at < b.size() && a.at(at) == b.at(at))
                ++at;
            return ::testing::AssertionFailure()
                   << "command " << step << " (" << command.name << "): lengths " << real.length() << " and "
                   << b.size() << ", first difference at " << at << ":\n  " << around(a, at)
                   << "\non the text area, but\n  " << around(b, at) << "\nin memory";
        }
        return ::testing::AssertionSuccess();
    }

    TextArea area;
    ScintillaBuffer real{area};
    MemoryBuffer memory;
    Side realSide{real};
    Side memorySide{memory};
};

TEST_F(LongRunTest, AHundredThousandMixedCommandsKeepBothBuffersAlike)
{
    // Another seed gives another session: QUORTA_LONG_RUN_SEED=n.
    bool given = false;
    const unsigned seed = qEnvironmentVariableIntValue("QUORTA_LONG_RUN_SEED", &given);
    CommandMix mix(given ? seed : 20240611u);
    int undoChecks = 0;
    for (int step = 1; step <= kCommands; ++step) {
        const Command command = mix.next(memory);
        const QString before = memory.text();
        command.run(realSide);
        command.run(memorySide);
        ASSERT_TRUE(agree(step, command));

        // Now and then the command is taken back and done again on the text area.
        const QString after = memory.text();
        if (command.ownUndoStep && before != after && step % 7 == 0) {
            undo();
            ASSERT_EQ(real.text(), before) << "undo of command " << step << " (" << command.name << ")";
            redo();
            ASSERT_EQ(real.text(), after) << "redo of command " << step << " (" << command.name << ")";
            real.setSelStart(memory.selStart());
            real.setSelLength(memory.selLength());
            ASSERT_TRUE(agree(step, command));
            ++undoChecks;
        }

        if (step % kUndoClearEvery == 0)
            area.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        if (step % kFreshTextEvery == 0) {
            real.setText(fresh());
            memory.setText(fresh());
        }
        if (step % 64 == 0)
            QApplication::processEvents();
    }

    // Well formed at the end: whole characters only, and the bytes a save would write are the
    // text's own UTF-8.
    const QString text = real.text();
    EXPECT_EQ(text, memory.text());
    EXPECT_TRUE(QStringView(text).isValidUtf16());
    QByteArray written;
    ASSERT_TRUE(real.writeContent([&written](QByteArrayView piece) {
        written.append(piece);
        return true;
    }));
    EXPECT_EQ(written, text.toUtf8());
    EXPECT_EQ(real.selStart(), memory.selStart());
    EXPECT_EQ(real.selLength(), memory.selLength());
    EXPECT_GT(undoChecks, 100);
    std::printf("%d commands, %d of them undone and redone on the text area\n", kCommands, undoChecks);
}

} // namespace
} // namespace quorta

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
