// Memory over a long session on one document: mixed commands (typing, caret and selection moves,
// the Text menu, table, list, line and link markup, deletions) on the real text area, the
// resident set size read after every 10,000 of them. By default the undo history is emptied
// through the text area after each block, as it is after a fresh load; then memory should stay
// flat. With --keep-undo it is never emptied, for comparison.
//
//   QT_QPA_PLATFORM=offscreen quorta_bench_long_run [COMMANDS] [--keep-undo]
//
// Prints one key=value line per block.
#include "dialogs/LineDialog.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/ListBuilder.h"
#include "dialogs/PictureChooser.h"
#include "dialogs/TableAssistant.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "markup/TextCommands.h"
#include "platform/CommonDialog.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unistd.h>

using namespace quorta;

namespace {

using Clock = std::chrono::steady_clock;
// Commands per reported block, and the interval at which the undo history is emptied.
constexpr int kBlock = 10000;
// Checked before a command runs, not after it, so a single command may carry the text past this
// limit; the next one then cuts it back.
constexpr int kMaxLength = 3000;

// Every dialog is cancelled or answered at once; nothing waits for a person.
class NoFiles final : public FileChooser
{
public:
    std::optional<QString> choose(FileRequest &) override { return std::nullopt; }
};
class NoMessages final : public MessageBox
{
public:
    int show(const QString &, int, const QString &) override { return Ok; }
};

// Returns -1 where /proc/self/statm can't be opened or has too few fields, so a failed reading
// shows up in the output instead of passing for a size.
long residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages, not bytes: with 4096-byte pages, 5000 of them give
    // 5000 * 4 = 20000 kB.
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The single characters take one to four bytes in UTF-8, and the emoji two units in UTF-16, so
// edits keep mixing widths; both line end forms and unfinished pieces of markup are among them.
const QStringList kSnippets = {
    QStringLiteral("a"),     QStringLiteral("Hallo Welt "), QStringLiteral("ä"),     QStringLiteral("€"),
    QStringLiteral("😀"),    QStringLiteral("\r\n"),        QStringLiteral("\n"),    QStringLiteral("<p>"),
    QStringLiteral("font "), QStringLiteral("size=4"),      QStringLiteral("Größe "), QString()};

class Session
{
public:
    // The members are all built by the time the body runs, so the link dialog gets its one
    // created() before any shown() in command().
    explicit Session(ScintillaBuffer &buffer) : m_buffer(buffer) { m_link.created(); }

    void command()
    {
        const int length = m_buffer.length();
        // Cutting takes the place of a drawn command but counts as one. At length 3001 the start
        // is 0 to 1499 and the count 1500, so the cut ends at 2999 at the latest and leaves 1501.
        if (length > kMaxLength) {
            select(below(length / 2), length / 2);
            m_buffer.setSelText(QString());
            return;
        }
        // Each bound closes its group, so the difference to the one before is its share in
        // percent: 35 typing, 15 caret, 12 selection, 13 Text menu, 6 table, 4 list, 4 line, 5
        // link, 6 deletion. Moving one bound changes two shares.
        const int pick = below(100);
        if (pick < 35) {
            m_buffer.setSelText(snippet());
        } else if (pick < 50) {
            // One more than the length, so that the caret can also land behind the last character.
            m_buffer.setSelStart(below(length + 1));
        } else if (pick < 62) {
            select(below(length + 1), below(60));
        } else if (pick < 75) {
            const auto commands = textCommands();
            commands[size_t(below(int(commands.size())))].run(m_buffer);
        } else if (pick < 81) {
            m_table.setBorder(below(11));
            m_table.setSpan(below(2));
            switch (below(4)) {
            case 0: m_table.beginTable(); break;
            case 1: m_table.endTable(); break;
            case 2: m_table.row(); break;
            default: m_table.cell(); break;
            }
        } else if (pick < 85) {
            m_list.open();
            m_list.setText(snippet());
            m_list.add();
            m_list.done();
            // The builder lives as long as the session, so the entry just added is taken out
            // again; otherwise entries could pile up and be mistaken for growth in the text area.
            m_list.setSelected(0);
            m_list.remove();
        } else if (pick < 89) {
            m_line.setWidthValue(below(101));
            m_line.setSizeValue(below(11));
            m_line.ok();
        } else if (pick < 94) {
            m_link.shown();
            m_link.setLinkname(QStringLiteral("www.beispiel.de"));
            // The added letter keeps the link text from being empty, whichever snippet is drawn.
            m_link.setLinktext(snippet() + QLatin1Char('x'));
            m_link.ok();
        } else {
            select(below(length + 1), below(200));
            m_buffer.setSelText(QString());
        }
    }

private:
    // Draws from 0 to n - 1, so below(11) gives 0 to 10. An n of 0 or less is raised to 1 and
    // gives 0, which covers an empty text.
    int below(int n) { return std::uniform_int_distribution<int>(0, std::max(n, 1) - 1)(m_random); }
    QString snippet() { return kSnippets.at(below(int(kSnippets.size()))); }
    void select(int start, int count)
    {
        m_buffer.setSelStart(start);
        m_buffer.setSelLength(count);
    }

    ScintillaBuffer &m_buffer;
    // The fixed seed makes runs of the same build draw the same sequence, so a run with
    // --keep-undo can be set beside one without.
    std::mt19937 m_random{20240611};
    NoFiles m_files;
    // Members are built in the order they are declared, and the later ones take references to the
    // earlier: files before dialog, dialog before pictures, pictures before link.
    CommonDialog m_dialog{m_files};
    NoMessages m_messages;
    PictureChooser m_pictures{m_buffer, m_dialog, [] { return QString(); }};
    LinkDialog m_link{m_buffer, m_pictures, [] { return 0; }};
    ListBuilder m_list{m_buffer, m_messages};
    LineDialog m_line{m_buffer};
    TableAssistant m_table{m_buffer};
};

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is built, which picks its platform from it; a value
    // already given is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int commands = 100000;
    bool keepUndo = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--keep-undo"))
            keepUndo = true;
        else
            commands = std::atoi(argv[i]);
    }

    TextArea area;
    area.resize(640, 480);
    area.show();
    ScintillaBuffer buffer(area);
    buffer.setText(QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n"
                                  "<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">\r\n\r\n</body></html>"));
    Session session(buffer);
    QApplication::processEvents();

    std::printf("block=0 commands=0 rss_kb=%ld undo=%s\n", residentKilobytes(), keepUndo ? "kept" : "emptied");
    const auto start = Clock::now();
    auto blockStart = start;
    for (int done = 1; done <= commands; ++done) {
        session.command();
        // Events are handled only every 64 commands, so posted work and repaints gather up for a
        // while but are still part of the load.
        if (done % 64 == 0)
            QApplication::processEvents();
        // The second condition reports a shorter last block too, when the number of commands is no
        // multiple of kBlock.
        if (done % kBlock == 0 || done == commands) {
            if (!keepUndo)
                area.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            // Pending work is done before memory is read, so that it isn't counted as growth.
            QApplication::processEvents();
            const auto now = Clock::now();
            // The division rounds up: after 25000 commands, (25000 + 9999) / 10000 gives block 3.
            std::printf("block=%d commands=%d rss_kb=%ld length=%d block_s=%.2f total_s=%.2f\n",
                        (done + kBlock - 1) / kBlock, done, residentKilobytes(), buffer.length(),
                        std::chrono::duration<double>(now - blockStart).count(),
                        std::chrono::duration<double>(now - start).count());
            std::fflush(stdout);
            blockStart = now;
        }
    }
    return 0;
}
