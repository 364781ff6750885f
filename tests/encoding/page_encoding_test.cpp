// Pages are read in the encoding their mark, declaration or bytes show, and saved the same way.

#include "text/buffer_kinds.h"

#include "document/DocumentCommands.h"
#include "encoding/EncodingDetection.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

namespace quorta::test {
namespace {

using encoding::Declared;


// The UTF-8 byte order mark, kept as a QByteArray so that the cases can join it to other bytes
// with a plus sign.
const QByteArray kBom = "\xEF\xBB\xBF";

// One file on its way through open, type and save: the bytes put on disk, what the program must
// make of them, and the bytes that must be there afterwards.
struct FileCase
{
    const char *name;
    QByteArray bytes;
    PageEncoding encoding;
    QString startsWith; // the text from position 0
    QString typed;      // typed at the caret (position 0) after opening
    QByteArray saved;   // the file after Save
    // True where a mark or declaration says UTF-8 but the bytes are not valid UTF-8. The page is
    // then read as Windows-1252 and the status line must carry a note; in the other cases it must
    // stay empty.
    bool refused = false;
    friend void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }
};

// Blanks that push a declaration out of reach: with 1100 of them it starts behind the first 1024
// bytes and no longer counts.
QByteArray padding(int n)
{
    return QByteArray(n, ' ');
}

// Each expected file is the original with the typed character in front, behind a mark if there is
// one, and a line end added by saving. Typing ä tells the encodings apart even in pure ASCII: it
// is saved as C3 A4 in UTF-8 and as E4 in Windows-1252.
std::vector<FileCase> fileCases()
{
    const QByteArray crlf = "\r\n";
    const QByteArray fuerUtf8 = "<p>f\xC3\xBCr</p>";
    // The single byte FC can't occur in valid UTF-8, so a page with this text must end up as
    // Windows-1252 whatever it declares.
    const QByteArray fuer1252 = "<p>f\xFCr</p>";
    const QString fuer = QStringLiteral("<p>für</p>");
    // A declaration of another charset wins over bytes that happen to be valid UTF-8, while
    // without any declaration such bytes decide for UTF-8, provided they are not pure ASCII. Some
    // literals are split, as after \xDF, because a hex escape would otherwise swallow a following
    // letter such as e as one more digit.
    return {
        {"byte order mark", kBom + fuerUtf8, PageEncoding::Utf8WithBom, fuer, "ä",
         kBom + "\xC3\xA4" + fuerUtf8 + crlf},
        {"meta charset", "<meta charset=utf-8>" + fuerUtf8, PageEncoding::Utf8, "<meta charset=utf-8><p>für", "ä",
         "\xC3\xA4<meta charset=utf-8>" + fuerUtf8 + crlf},
        {"meta charset upper case, ASCII only", "<META CHARSET=\"UTF-8\"><p>Hallo", PageEncoding::Utf8,
         "<META", "ä", "\xC3\xA4<META CHARSET=\"UTF-8\"><p>Hallo" + crlf},
        {"meta charset another spelling", "<meta charset='utf8'>x", PageEncoding::Utf8, "<meta", "ä",
         "\xC3\xA4<meta charset='utf8'>x" + crlf},
        {"http-equiv content type", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">x",
         PageEncoding::Utf8, "<meta", "→",
         "\xE2\x86\x92<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">x" + crlf},
        {"content without http-equiv declares nothing", "<meta content=\"text/html; charset=utf-8\">" + fuer1252,
         PageEncoding::Windows1252, "<meta", "ä", "\xE4<meta content=\"text/html; charset=utf-8\">" + fuer1252 + crlf},
        {"valid UTF-8 without declaration", fuerUtf8, PageEncoding::Utf8, fuer, "ä", "\xC3\xA4" + fuerUtf8 + crlf},
        {"invalid UTF-8 declared as UTF-8", "<meta charset=\"utf-8\">" + fuer1252, PageEncoding::Windows1252,
         "<meta charset=\"utf-8\"><p>für", "ä", "\xE4<meta charset=\"utf-8\">" + fuer1252 + crlf, true},
        {"mark before invalid UTF-8", kBom + fuer1252, PageEncoding::Windows1252, "\u00EF\u00BB\u00BF<p>für", "ä",
         "\xE4" + kBom + fuer1252 + crlf, true},
        {"pure ASCII", "<p>Hallo</p>", PageEncoding::Windows1252, "<p>Hallo", "ä", "\xE4<p>Hallo</p>" + crlf},
        {"pure ASCII, typed beyond the code page", "<p>Hallo</p>", PageEncoding::Windows1252, "<p>", "→",
         "&#8594;<p>Hallo</p>" + crlf},
        {"Windows-1252 with umlauts", "<p>f\xFCr Gr\xF6\xDF" "e \x80</p>", PageEncoding::Windows1252,
         "<p>für Größe €", "ä", "\xE4<p>f\xFCr Gr\xF6\xDF" "e \x80</p>" + crlf},
        {"declared Latin-1 with UTF-8 bytes", "<meta charset=\"iso-8859-1\">f\xC3\xBCr", PageEncoding::Windows1252,
         "<meta charset=\"iso-8859-1\">fÃ¼r", "ä", "\xE4<meta charset=\"iso-8859-1\">f\xC3\xBCr" + crlf},
        {"declaration inside a comment", "<!-- <meta charset=\"utf-8\"> -->" + fuer1252, PageEncoding::Windows1252,
         "<!--", "ä", "\xE4<!-- <meta charset=\"utf-8\"> -->" + fuer1252 + crlf},
        {"declaration after the first 1024 bytes", padding(1100) + "<meta charset=utf-8>x", PageEncoding::Windows1252,
         "  ", "ä", "\xE4" + padding(1100) + "<meta charset=utf-8>x" + crlf},
        {"character cut off at the end", "f\xC3", PageEncoding::Windows1252, "fÃ", "ä", "\xE4" "f\xC3" + crlf},
        {"outside the BMP", "<p>\xF0\x9F\x98\x80</p>", PageEncoding::Utf8, "<p>\U0001F600</p>", "ä",
         "\xC3\xA4<p>\xF0\x9F\x98\x80</p>" + crlf},
        {"a second mark is text", kBom + kBom + "x", PageEncoding::Utf8WithBom, QStringLiteral("\uFEFFx"), "ä",
         kBom + "\xC3\xA4" + kBom + "x" + crlf},
        {"encoded surrogate is not UTF-8", "<p>\xED\xA0\x80</p>", PageEncoding::Windows1252, "<p>\u00ED\u00A0\u20AC",
         "ä", "\xE4<p>\xED\xA0\x80</p>" + crlf},
    };
}

// A buffer of the given kind with the fakes the document commands talk to.
struct PageSession
{
    explicit PageSession(const BufferKind &kind) : under(kind.make()) {}

    // Reads without text mode, so line ends arrive as they are on disk. A file that can't be
    // opened gives a text of its own, so that it isn't mistaken for an empty one.
    QByteArray saved(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // Owns the buffer the commands work on. The tests make their DocumentCommands as a local,
    // which is gone before the fixture and all it was given.
    std::unique_ptr<BufferUnderTest> under;
    // Must stay above the dialog, which is built from it; members are made in the order they are
    // declared.
    testing::FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    testing::FakeMessageBox messages;
    testing::FakeWindow window;
    // Deletes the directory and the files in it at the end of each test.
    QTemporaryDir dir;
};

// Pairs one kind of buffer with one file. The session is a base class, so the tests reach its
// fakes by their plain names.
class PageFiles : public ::testing::TestWithParam<std::tuple<BufferKind, FileCase>>, protected PageSession
{
protected:
    PageFiles() : PageSession(std::get<0>(GetParam())) {}
};

TEST_P(PageFiles, OpenEditSaveKeepsTheEncoding)
{
    const FileCase &c = std::get<1>(GetParam());
    Buffer &buffer = under->buffer();
    DocumentCommands doc(buffer, dialog, messages, window);
    const QString path = dir.filePath("seite.htm");
    {
        // The inner scope closes the file, so its bytes are on disk before the page is opened.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    // The answer has to wait in the chooser before opendoc asks for a path.
    chooser.answers.push_back(path);
    doc.opendoc();
    EXPECT_EQ(doc.encoding(), c.encoding);
    EXPECT_EQ(window.encoding, encodingName(c.encoding));
    EXPECT_EQ(window.status.isEmpty(), !c.refused) << window.status.toStdString();
    // Lengths count UTF-16 units as QString does, so the character outside the BMP takes two
    // positions, and both kinds of buffer must agree on that.
    EXPECT_EQ(buffer.textRange(0, c.startsWith.size()), c.startsWith);
    EXPECT_EQ(buffer.selStart(), 0);

    // The caret is at 0 with nothing selected, so this inserts. A byte order mark that was
    // recognised is not part of the text, and the typed character therefore lands behind it in the
    // file.
    buffer.setSelText(c.typed);
    EXPECT_EQ(buffer.selStart(), c.typed.size());
    EXPECT_EQ(buffer.selLength(), 0);
    ASSERT_TRUE(doc.savedoc());
    EXPECT_EQ(saved(path), c.saved);
    // Neither a refused UTF-8 nor a character beyond the code page may bring up a message box.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Runs every file on both buffers, so a difference between the memory buffer and the real text
// area shows as one failing half of a pair.
INSTANTIATE_TEST_SUITE_P(All, PageFiles, ::testing::Combine(::testing::Values(kMemory, kScintilla),
                                                            ::testing::ValuesIn(fileCases())));

class PageEncodingOnBoth : public ::testing::TestWithParam<BufferKind>, protected PageSession
{
protected:
    PageEncodingOnBoth() : PageSession(GetParam()) {}
};

// Save As puts a line end before the text as well as after it, unlike the plain save above. The
// mark must still be the very first bytes: EF BB BF, then CR LF, then the page.
TEST_P(PageEncodingOnBoth, SaveAsWritesTheMarkFirstThenTheLineEnds)
{
    DocumentCommands doc(under->buffer(), dialog, messages, window);
    const QString from = dir.filePath("alt.htm");
    {
        QFile f(from);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kBom + "<p>\xC3\xA4</p>");
    }
    chooser.answers.push_back(from);
    doc.opendoc();
    const QString to = dir.filePath("neu.htm");
    chooser.answers.push_back(to);
    ASSERT_TRUE(doc.saveasdoc());
    EXPECT_EQ(saved(to), kBom + "\r\n<p>\xC3\xA4</p>\r\n");
    // The new name must not change the encoding the page was opened with.
    EXPECT_EQ(doc.encoding(), PageEncoding::Utf8WithBom);
}

TEST_P(PageEncodingOnBoth, NewPagesAreWindows1252AndClosingTakesTheNameAway)
{
    DocumentCommands doc(under->buffer(), dialog, messages, window);
    const QString utf8 = dir.filePath("utf8.htm");
    {
        QFile f(utf8);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Declared as UTF-8 but holding the byte FC, so opening it leaves a note for the new page
        // to clear.
        f.write("<meta charset=\"utf-8\"><p>f\xFCr");
    }
    chooser.answers.push_back(utf8);
    doc.opendoc();
    EXPECT_FALSE(window.status.isEmpty());

    doc.newdoc();
    EXPECT_EQ(doc.encoding(), PageEncoding::Windows1252);
    EXPECT_EQ(window.encoding, "Windows-1252");
    EXPECT_TRUE(window.status.isEmpty()); // the note belonged to the page before
    under->buffer().setSelText(QStringLiteral("ä"));
    // Given without an extension; the file is looked for under neu.htm, so saving has to add it.
    const QString path = dir.filePath("neu");
    chooser.answers.push_back(path);
    ASSERT_TRUE(doc.savedoc());
    QFile f(path + ".htm");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first save of a page without a name writes like Save As, with a line end in front.
    EXPECT_EQ(f.readAll().mid(0, 3), QByteArray("\r\n<"));
    // Reading moved the position to the end, so it is set back: 2 bytes for the leading line end
    // and 88 of the page before the caret. What is left must be the typed ä as one byte and the
    // closing line end.
    f.seek(2 + 88);
    EXPECT_EQ(f.readAll(), QByteArray("\xE4\r\n"));

    doc.closedoc();
    EXPECT_EQ(window.encoding, QString());
}

// U+FEFF is a mark only at the start of a file. A conversion from UTF-8 that drops it at the start
// of any piece of text would lose it whenever a range begins with it, so the selection and the
// range here both start on it.
TEST_P(PageEncodingOnBoth, AZeroWidthNoBreakSpaceAtTheStartOfARangeStays)
{
    Buffer &buffer = under->buffer();
    buffer.setText(QStringLiteral("a\uFEFFb"));
    buffer.setSelStart(1);
    buffer.setSelLength(2);
    EXPECT_EQ(buffer.selText(), QStringLiteral("\uFEFFb"));
    EXPECT_EQ(buffer.textRange(1, 1), QStringLiteral("\uFEFF"));
    buffer.setSelText(QStringLiteral("<b>") + buffer.selText() + QStringLiteral("</b>"));
    EXPECT_EQ(buffer.text(), QStringLiteral("a<b>\uFEFFb</b>"));
    // One for the a, three for the opening tag, two for the selected text and four for the closing
    // tag make 10.
    EXPECT_EQ(buffer.selStart(), 10);
    // Here the character is the whole text, so dropping it would leave the buffer empty.
    buffer.setText(QStringLiteral("\uFEFF"));
    EXPECT_EQ(buffer.text(), QStringLiteral("\uFEFF"));
}

INSTANTIATE_TEST_SUITE_P(All, PageEncodingOnBoth, ::testing::Values(kMemory, kScintilla));

// The first bytes of a page and what they declare. None means no usable declaration, while Other
// means that a charset was named and is not to be read as UTF-8.
struct PrescanCase
{
    const char *name;
    QByteArray head;
    Declared declared;
    friend void PrintTo(const PrescanCase &c, std::ostream *os) { *os << c.name; }
};

class Prescan : public ::testing::TestWithParam<PrescanCase>
{
};

// Works on bytes alone, without file or buffer, so a failure here points to the search for the
// declaration and not to reading or decoding.
TEST_P(Prescan, FindsTheDeclarationAsBrowsersDo)
{
    EXPECT_EQ(encoding::prescan(GetParam().head), GetParam().declared);
}

// The first usable declaration wins. A declared utf-16 counts as UTF-8, since a tag that can be
// read byte by byte can't stand in a UTF-16 page. A tag cut off before its end, an empty charset,
// and a meta inside a comment or an attribute all declare nothing, but the five characters of the
// shortest comment already close it.
INSTANTIATE_TEST_SUITE_P(
    Heads, Prescan,
    ::testing::Values(
        PrescanCase{"nothing", "<html><p>Hallo", Declared::None},
        PrescanCase{"charset unquoted", "<meta charset=utf-8>", Declared::Utf8},
        PrescanCase{"charset with blanks", "<meta  charset = \" UTF-8 \" >", Declared::Utf8},
        PrescanCase{"self-closing", "<meta charset=\"utf-8\"/>", Declared::Utf8},
        PrescanCase{"other charset", "<meta charset=\"windows-1252\">", Declared::Other},
        PrescanCase{"utf-16 read as UTF-8", "<meta charset=\"utf-16\">", Declared::Utf8},
        PrescanCase{"pragma after content", "<meta content='text/html;charset=utf-8' http-equiv=content-type>",
                    Declared::Utf8},
        PrescanCase{"pragma with another charset", "<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-1\">",
                    Declared::Other},
        PrescanCase{"content without charset", "<meta http-equiv=\"content-type\" content=\"text/html\">", Declared::None},
        PrescanCase{"first of two metas", "<meta charset=utf-8><meta charset=latin1>", Declared::Utf8},
        PrescanCase{"inside an attribute of another tag", "<p title=\"<meta charset=utf-8>\">", Declared::None},
        PrescanCase{"after a comment", "<!-- x --><meta charset=utf-8>", Declared::Utf8},
        PrescanCase{"shortest comment", "<!--><meta charset=utf-8>", Declared::Utf8},
        PrescanCase{"unclosed comment", "<!-- <meta charset=utf-8>", Declared::None},
        PrescanCase{"metadata is not meta", "<metadata charset=utf-8>", Declared::None},
        PrescanCase{"cut off", "<meta charset=\"utf-8", Declared::None},
        PrescanCase{"empty charset", "<meta charset=\"\">", Declared::None}));

} // namespace
} // namespace quorta::test

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform when it is made; with offscreen
    // the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The real text area is a widget, and Qt allows none before the application exists.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
