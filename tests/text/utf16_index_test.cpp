#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "text/qt/Utf16Index.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorta::test {
namespace {

QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

class Utf16IndexTest : public testing::Test
{
protected:
    long send(unsigned int msg, unsigned long w = 0, long l = 0) { return area.SendScintilla(msg, w, l); }
    long send(unsigned int msg, unsigned long w, const char *l) { return area.SendScintilla(msg, w, l); }
    long send(unsigned int msg, unsigned long w, char *l) { return area.SendScintilla(msg, w, l); }
    // The text as Scintilla holds it, read in one piece.
    QString content()
    {
        QByteArray bytes(send(QsciScintillaBase::SCI_GETLENGTH) + 1, '\0');
        send(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
        bytes.chop(1);
        return QString::fromUtf8(bytes);
    }

    // Every UTF-16 offset of the text area's text, both ways, and a few ranges of it.
    void expectIndexMatchesText(const char *what)
    {
        SCOPED_TRACE(what);
        const QString s = content();
        Utf16Index &index = area.index();
        ASSERT_EQ(index.length(), s.size());
        ASSERT_EQ(index.byteLength(), s.toUtf8().size());
        // Bytes before each UTF-16 offset, counted one character at a time.
        std::vector<long> before(size_t(s.size()) + 1, 0);
        for (int units = 0; units < s.size(); ++units) {
            const bool pair = s[units].isHighSurrogate() && units + 1 < s.size();
            const long width = long(s.mid(units, pair ? 2 : 1).toUtf8().size());
            before[size_t(units) + 1] = before[size_t(units)] + (pair ? 0 : width);
            if (pair) {
                before[size_t(units) + 2] = before[size_t(units)] + width;
                ++units;
            }
        }
        for (int units = 0; units <= s.size(); ++units) {
            const bool inPair = units > 0 && units < s.size() && s[units - 1].isHighSurrogate();
            const long down = before[size_t(inPair ? units - 1 : units)];
            const long up = before[size_t(inPair ? units + 1 : units)];
            ASSERT_EQ(index.bytesOf(units), down) << "units " << units;
            ASSERT_EQ(index.bytesOf(units, true), up) << "units " << units;
            if (!inPair)
                ASSERT_EQ(index.unitsOf(down), units) << "units " << units;
        }
        for (int start = 0; start < s.size(); start += 1 + s.size() / 7)
            EXPECT_EQ(index.text(start, start + 5), s.mid(start, 5));
    }

    TextArea area;
};

struct Page
{
    const char *name;
    QString text;
};

class Utf16IndexEdits : public Utf16IndexTest, public testing::WithParamInterface<Page>
{
};

// Edits through Scintilla at the start, middle and end, typed over and undone, each followed by
// every translation against the text itself: the index follows the text area's edits.
TEST_P(Utf16IndexEdits, FollowsEveryEdit)
{
    area.setText(GetParam().text);
    expectIndexMatchesText("set");
    const char *const inserts[] = {"x", "\xC3\xA4", "\xF0\x9F\x98\x80", "\r\n", "\n", "\r"};
    for (const char *insert : inserts) {
        for (int where = 0; where < 3; ++where) {
            const long size = send(QsciScintillaBase::SCI_GETLENGTH);
            long at = where == 0 ? 0 : where == 1 ? size / 2 : size;
            at = send(QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<unsigned long>(
                          send(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(at))));
            if (where == 2)
                at = size;
            send(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(at), insert);
            expectIndexMatchesText(("insert " + std::to_string(where)).c_str());
            send(QsciScintillaBase::SCI_UNDO);
            expectIndexMatchesText("undone");
            send(QsciScintillaBase::SCI_REDO);
            const long after = send(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(at));
            send(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(at), after);
            send(QsciScintillaBase::SCI_REPLACETARGET, 2UL, "\xC3\x9F");
            expectIndexMatchesText("typed over");
            send(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(at),
                 send(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(at)) - at);
            expectIndexMatchesText("removed");
        }
    }
}

QString longLine()
{
    QString line;
    while (line.size() < 8000)
        line += u(u"<b>Gr\u00FC\u00DFe \u20AC \U0001F600</b>");
    return line;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Utf16IndexEdits,
    testing::Values(Page{"Empty", {}}, Page{"Ascii", "<p>Hallo Welt</p>"},
                    Page{"Umlauts", u(u"Gr\u00FC\u00DFe \u00E4\u00F6\u00FC \u20AC\r\n").repeated(40)},
                    Page{"Emoji", u(u"a\U0001F600b\U0001F30D").repeated(30)},
                    Page{"CrLf", u(u"<p>\r\n\r\n\r").repeated(20)},
                    // A minified page: one line of many of the index's gaps.
                    Page{"LongLine", longLine()}),
    [](const testing::TestParamInfo<Page> &info) { return std::string(info.param.name); });

// An edit that joins a CR and an LF into one line end, or splits one, counts like any other.
TEST_F(Utf16IndexTest, JoiningAndSplittingLineEndsKeepsTheCount)
{
    area.setText(u(u"a\r\u00E4b\r\nc\U0001F600").repeated(500));
    for (int k = 0; k < 3; ++k) {
        const QByteArray bytes = content().toUtf8();
        const long cr = long(bytes.indexOf("a\r", bytes.size() / 2 + k * 300)) + 1;
        send(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(cr + 1), "\n");
        expectIndexMatchesText("joined");
        send(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(cr + 1), "x");
        expectIndexMatchesText("split");
    }
}

// A loaded page is not counted on load; a question far into it counts up to there, and idle time
// counts the rest.
TEST_F(Utf16IndexTest, LoadedPageIsCountedOnDemandAndInIdleTime)
{
    ScintillaBuffer buffer(area);
    QString page;
    while (page.size() < (6 << 20))
        page += u(u"<p>Gr\u00FC\u00DFe \u20AC \U0001F600</p>\r\n").repeated(1000);
    buffer.setText(page);
    Utf16Index &index = area.index();
    EXPECT_EQ(index.countedBytes(), 0);
    const QByteArray utf8 = page.toUtf8();
    EXPECT_EQ(index.unitsOf(utf8.size() / 2), QString::fromUtf8(utf8.left(utf8.size() / 2)).size());
    EXPECT_LT(index.countedBytes(), utf8.size());
    QElapsedTimer waited;
    waited.start();
    while (index.countedBytes() < utf8.size() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(index.countedBytes(), utf8.size());
    EXPECT_EQ(index.length(), page.size());
    // Typing at the end then reads only around the key.
    area.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(utf8.size()), "\xE2\x82\xAC");
    EXPECT_EQ(index.length(), page.size() + 1);
    EXPECT_EQ(index.bytesOf(page.size()), utf8.size());
}

// A page loaded in pieces (as a file is opened) is counted while it loads, on the loader's thread:
// complete and right when it is there, with pieces that cut characters and invalid bytes.
TEST_F(Utf16IndexTest, LoadedPageIsCountedWhileItLoads)
{
    ScintillaBuffer buffer(area);
    QByteArray page;
    while (page.size() < (3 << 20))
        page += QByteArray("<p>Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xE2\x82</p>\r\n").repeated(500);
    for (const qsizetype pieceSize : {qsizetype(7), qsizetype(65537), page.size()}) {
        qsizetype at = 0;
        ASSERT_TRUE(buffer.loadContent(
            [&](QByteArray &piece) {
                piece = page.mid(at, pieceSize);
                at += piece.size();
                return true;
            },
            page.size()));
        Utf16Index &index = area.index();
        EXPECT_EQ(index.countedBytes(), page.size()) << pieceSize;
        EXPECT_EQ(index.length(), QString::fromUtf8(page).size()) << pieceSize;
        const qsizetype middle = page.indexOf("<p>", page.size() / 2);
        EXPECT_EQ(index.unitsOf(middle), QString::fromUtf8(page.left(middle)).size()) << pieceSize;
        EXPECT_EQ(index.bytesOf(int(QString::fromUtf8(page.left(middle)).size())), middle) << pieceSize;
    }
    // A failed load leaves the page before, and its count, as they were.
    const int before = area.index().length();
    ASSERT_FALSE(buffer.loadContent([](QByteArray &piece) { piece = "<p>"; return piece.isEmpty(); }, 3));
    EXPECT_EQ(area.index().length(), before);
    EXPECT_EQ(area.index().byteLength(), page.size());
}

} // namespace
} // namespace quorta::test

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
