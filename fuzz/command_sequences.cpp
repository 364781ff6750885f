// Steps of buffer operations and markup commands, each run on the in-memory buffer and on the
// buffer over the real text area: after every step both must hold the same text and selection.

#include "FuzzInput.h"

#include "dialogs/LineDialog.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/ListBuilder.h"
#include "dialogs/PictureChooser.h"
#include "dialogs/TableAssistant.h"
#include "text/MemoryBuffer.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "markup/TextCommands.h"
#include "settings/PageSettings.h"
#include "support/Fakes.h"

#include <QApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace quorta;
using quorta::fuzz::FuzzInput;
using quorta::fuzz::require;
using quorta::fuzz::requireEqual;

namespace {

// What the steps insert: line ends of every kind, NUL, a surrogate pair, non-Latin-1 text and
// the pieces of markup that the font commands look for.
const std::array<QString, 32> kPieces = {
    QString(),
    QStringLiteral("a"),
    QStringLiteral("xyz"),
    QStringLiteral("\r\n"),
    QStringLiteral("\r"),
    QStringLiteral("\n"),
    QString(QChar(0)),
    QStringLiteral("\U0001F600"),
    QStringLiteral("\u00E4\u20AC"),
    QStringLiteral("\u4E2D"),
    QStringLiteral(" "),
    QStringLiteral("\t"),
    QStringLiteral("\""),
    QStringLiteral(">"),
    QStringLiteral("<"),
    QStringLiteral("="),
    QStringLiteral("font"),
    QStringLiteral("FONT"),
    QStringLiteral("size"),
    QStringLiteral("size=3"),
    QStringLiteral("color"),
    QStringLiteral("color=\"#FF0000\""),
    QStringLiteral("color=\"x"),
    QStringLiteral("<font size=3>"),
    QStringLiteral("<font color=\"#000000\">"),
    QStringLiteral("</font>"),
    QStringLiteral("<b>"),
    QStringLiteral("<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">"),
    QStringLiteral("f\U0001F600"),
    QStringLiteral("\r\n\r\n"),
    QStringLiteral("\u0130"), // lower-cases to two characters
    QStringLiteral("\u212A"), // the Kelvin sign lower-cases to 'k'
};

// One to three pieces joined.
QString piece(FuzzInput &in)
{
    QString s;
    const int count = 1 + in.below(3);
    for (int i = 0; i < count; ++i)
        s += kPieces[in.below(int(kPieces.size()))];
    return s;
}

QApplication *application = nullptr;
TextArea *area = nullptr;
ScintillaBuffer *scintilla = nullptr;

// A position within the text (a little past its end too), inside a surrogate pair as well: both
// buffers must move it to the pair's start.
int position(FuzzInput &in, const QString &text)
{
    return in.below(int(text.size()) + 3);
}

// A selection length from start; an end inside a surrogate pair takes the whole character.
int selectionLength(FuzzInput &in, const QString &text, int start)
{
    return in.below(int(text.size()) - start + 3);
}

void compare(const Buffer &memory, const Buffer &real, const char *step)
{
    const QString text = memory.text();
    if (text != real.text() || memory.selStart() != real.selStart() || memory.selLength() != real.selLength()
        || memory.length() != real.length() || memory.selText() != real.selText()) {
        std::fprintf(stderr, "after %s: selection %d+%d in memory, %d+%d in the text area\n", step,
                     memory.selStart(), memory.selLength(), real.selStart(), real.selLength());
        fuzz::showDifference("text", text, real.text());
        require(false, "both buffers agree");
    }
}

// The dialogs' picture choice answers with a file name, or the user cancels.
std::optional<QString> pictureAnswer(FuzzInput &in)
{
    static const std::array<QString, 4> names = {
        QStringLiteral("/home/user/Bild.GIF"), QStringLiteral("/tmp/a b/\u00C4rger.jpg"),
        QStringLiteral("/x/\"quoted\".png"), QStringLiteral("/tmp/\U0001F600.gif")};
    const int pick = in.below(int(names.size()) + 1);
    if (pick == int(names.size()))
        return std::nullopt;
    return names[pick];
}

// The Insert menu's helpers on one buffer, with the file dialog and message boxes answered.
struct Host
{
    explicit Host(Buffer &b) : buffer(b) {}
    Buffer &buffer;
    testing::FakeFileChooser files;
    CommonDialog dialog{files};
    testing::FakeMessageBox messages;
    PictureChooser pictures{buffer, dialog, [] { return QString(); }};
};

// Every step reads its decisions once and applies them to both buffers alike.
class Steps
{
public:
    Steps(FuzzInput &in, Buffer &memory, Buffer &real) : m_in(in), m_memory(memory), m_real(real) {}

    void run()
    {
        for (int n = 0; n < 64 && !m_in.atEnd(); ++n)
            compare(m_memory, m_real, step());
    }

private:
    template<typename F>
    void onBoth(F &&f)
    {
        f(m_memory);
        f(m_real);
    }

    const char *step()
    {
        const QString text = m_memory.text();
        switch (m_in.below(17)) {
        case 0: {
            const int pos = position(m_in, text);
            onBoth([&](Buffer &b) { require(b.setSelStart(pos), "caret set"); });
            return "setSelStart";
        }
        case 1: {
            const int count = selectionLength(m_in, text, m_memory.selStart());
            onBoth([&](Buffer &b) { require(b.setSelLength(count), "selection set"); });
            return "setSelLength";
        }
        case 2:
        case 3: {
            const QString s = piece(m_in);
            onBoth([&](Buffer &b) { b.setSelText(s); });
            return "setSelText";
        }
        case 4: {
            const QString s = piece(m_in) + piece(m_in);
            onBoth([&](Buffer &b) { b.setText(s); });
            return "setText";
        }
        case 5: {
            const int start = m_in.below(int(text.size()) + 3) - 1;
            const int count = m_in.below(int(text.size()) + 3) - 1;
            // Only whole characters are asked for, since the text area widens a split pair.
            const auto inPair = [&](int at) {
                return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
            };
            if (!inPair(start) && !inPair(start + count))
                requireEqual(m_memory.textRange(start, count), m_real.textRange(start, count), "textRange");
            return "textRange";
        }
        case 6:
        case 7: {
            const auto commands = textCommands();
            const TextCommand &command = commands[m_in.below(int(commands.size()))];
            onBoth([&](Buffer &b) { command.run(b); });
            return command.entry;
        }
        case 8:
            return table();
        case 9:
            return list();
        case 10: {
            const int width = m_in.below(121) - 10;
            const int size = m_in.below(15) - 2;
            onBoth([&](Buffer &b) {
                LineDialog line(b);
                line.setWidthValue(width);
                line.setSizeValue(size);
                line.ok();
            });
            return "line";
        }
        case 11:
            return link();
        case 13:
            return content();
        case 14:
            return settings();
        case 15:
        case 16:
            return search(text);
        default: {
            const std::optional<QString> answer = pictureAnswer(m_in);
            onBoth([&](Buffer &b) {
                Host host(b);
                host.files.answers.push_back(answer);
                host.pictures.pickpicture();
            });
            return "picture";
        }
        }
    }

    // The find window's primitives: the same match, or the same replacements, on both.
    const char *search(const QString &text)
    {
        const auto inPair = [&](int at) {
            return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
        };
        // A piece, or a stretch of the text itself so that there is something to find.
        QString what = piece(m_in);
        const int at = position(m_in, text);
        const int count = 1 + m_in.below(4);
        if (m_in.below(2) && !inPair(at) && !inPair(at + count))
            what = text.mid(at, count);
        const int from = position(m_in, text) - 1;
        const int to = position(m_in, text);
        const SearchFlags flags{m_in.below(2) == 1, m_in.below(2) == 1};
        if (inPair(from) || inPair(to))
            return "search";
        if (m_in.below(3) == 0) {
            const QString with = piece(m_in);
            const int memory = m_memory.replaceAll(what, with, from, to, flags);
            const int real = m_real.replaceAll(what, with, from, to, flags);
            require(memory == real, "both replace as often");
            return "replaceAll";
        }
        const bool backwards = m_in.below(2) == 1;
        const TextMatch memory = m_memory.find(what, from, to, flags, backwards);
        const TextMatch real = m_real.find(what, from, to, flags, backwards);
        if (!(memory == real)) {
            std::fprintf(stderr, "find [%d, %d) backwards %d: %d+%d in memory, %d+%d in the text area\n", from, to,
                         int(backwards), memory.start, memory.length, real.start, real.length);
            require(false, "both find the same");
        }
        if (memory.found()) {
            onBoth([&](Buffer &b) {
                b.setSelStart(memory.start);
                b.setSelLength(memory.length);
            });
        }
        return "find";
    }

    // The transfer that files use: both hand out the same UTF-8, and both take it back in
    // pieces of any size that end on whole characters.
    const char *content()
    {
        const auto collect = [](const Buffer &b) {
            QByteArray all;
            require(b.writeContent([&all](QByteArrayView utf8) {
                        all += utf8;
                        return true;
                    }),
                    "the content handed out");
            return all;
        };
        const QByteArray utf8 = collect(m_memory);
        requireEqual(utf8, collect(m_real), "writeContent");
        QList<QByteArray> pieces;
        for (qsizetype at = 0; at < utf8.size();) {
            qsizetype end = std::min(utf8.size(), at + 1 + m_in.below(12));
            while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
                ++end;
            pieces << utf8.mid(at, end - at);
            at = end;
        }
        onBoth([&](Buffer &b) {
            qsizetype next = 0;
            require(b.loadContent(
                        [&](QByteArray &piece) {
                            piece = next < pieces.size() ? pieces[next++] : QByteArray();
                            return true;
                        },
                        utf8.size()),
                    "the content taken back");
        });
        return "loadContent";
    }

    // The page settings read the body tag and rewrite it, the caret back where it was.
    const char *settings()
    {
        const int background = m_in.below(10), link = m_in.below(9);
        const bool picture = m_in.flag();
        const std::optional<QString> answer = pictureAnswer(m_in);
        const bool ok = m_in.flag();
        onBoth([&](Buffer &b) {
            Host host(b);
            int bgstate = 0;
            PageSettings page(b, host.pictures, host.dialog, bgstate);
            page.load(QString());
            page.activate();
            page.chooseBackground(background);
            page.chooseLink(link);
            if (picture) {
                host.files.answers.push_back(answer);
                page.setChecked(!page.checked());
            }
            if (ok)
                page.ok();
            else
                page.cancel();
        });
        return ok ? "page settings ok" : "page settings cancel";
    }

    const char *table()
    {
        const QString height = piece(m_in), width = piece(m_in), colnum = piece(m_in);
        const int border = m_in.below(21) - 5;
        const bool left = m_in.flag(), span = m_in.flag();
        const int button = m_in.below(4);
        onBoth([&](Buffer &b) {
            TableAssistant table(b);
            table.setHeight(height);
            table.setWidth(width);
            table.setColnum(colnum);
            table.setBorder(border);
            if (left)
                table.chooseLeft();
            table.setSpan(span);
            switch (button) {
            case 0: table.beginTable(); break;
            case 1: table.endTable(); break;
            case 2: table.row(); break;
            default: table.cell(); break;
            }
        });
        return "table";
    }

    const char *list()
    {
        struct Entry
        {
            QString text;
            bool link;
        };
        QList<Entry> entries;
        for (int n = m_in.below(4); n > 0; --n) {
            const QString text = piece(m_in);
            entries.push_back({text, m_in.flag()});
        }
        const int removeAt = m_in.below(int(entries.size()) + 2) - 1;
        const bool done = m_in.below(4) != 0;
        onBoth([&](Buffer &b) {
            testing::FakeMessageBox messages;
            ListBuilder list(b, messages);
            list.open();
            for (const Entry &e : entries) {
                list.setText(e.text);
                list.setChecked(e.link);
                list.add();
            }
            list.setSelected(removeAt);
            list.remove();
            if (done)
                list.done();
            else
                list.cancel();
        });
        return "list";
    }

    const char *link()
    {
        const QString name = piece(m_in), text = piece(m_in);
        const bool email = m_in.flag(), picture = m_in.flag(), cancel = m_in.below(8) == 0;
        const std::optional<QString> answer = pictureAnswer(m_in);
        const int bgstate = m_in.below(4) == 0 ? 2 : 0;
        onBoth([&](Buffer &b) {
            Host host(b);
            host.files.answers.push_back(answer);
            LinkDialog link(b, host.pictures, [bgstate] { return bgstate; });
            link.created();
            link.shown();
            link.setLinkname(name);
            link.setLinktext(text);
            if (email)
                link.chooseEmail();
            if (picture)
                link.clickCheck();
            if (cancel)
                link.cancel();
            else
                link.ok();
        });
        return "link";
    }

    FuzzInput &m_in;
    Buffer &m_memory;
    Buffer &m_real;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "command_sequences";
    static char *argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    area = new TextArea;
    scintilla = new ScintillaBuffer(*area);
    // Fonts and line layouts are set up on first use; here, rather than in the first input.
    QString all;
    for (const QString &p : kPieces)
        all += p;
    scintilla->setText(all);
    area->resize(400, 300);
    QApplication::processEvents();
    scintilla->setText(QString());
    // Torn down in order at the end, so that Qt's font caches go too and no leak is reported.
    std::atexit([] {
        delete scintilla;
        delete area;
        delete application;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    MemoryBuffer memory;
    scintilla->setText(QString());
    compare(memory, *scintilla, "the start");
    Steps(in, memory, *scintilla).run();
    // Updates and deferred deletions go with each input, so that none pile up over a run.
    QCoreApplication::sendPostedEvents();
    return 0;
}
