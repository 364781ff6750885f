// The first pass over a large file goes over stretches of it on several threads: what it decides
// (the encoding, the store's size, the breaks the guard adds) must be what one pass over the whole
// file decides, wherever in the file the bytes that decide it stand.
#include "encoding/Cp1252.h"
#include "files/DocumentFile.h"
#include "files/LineBreaker.h"
#include "files/PageGuard.h"
#include "text/MemoryBuffer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorta;

namespace {

// Large enough to be gone over in stretches.
constexpr qsizetype kLarge = qsizetype(9) << 20;

// Short lines of ASCII up to kLarge bytes, with insert put in at each of the given fractions of
// the page (0 the start, 1 the end).
QByteArray page(const QByteArray &start, const QByteArray &insert, std::initializer_list<double> at)
{
    QByteArray bytes = start;
    while (bytes.size() < kLarge)
        bytes += "<p>Zeile mit Text</p>\r\n";
    for (auto it = std::rbegin(at); it != std::rend(at); ++it)
        bytes.insert(qsizetype(*it * (bytes.size() - 1)), insert);
    return bytes;
}

struct EncodingCase
{
    const char *name;
    QByteArray bytes;
    PageEncoding encoding;
    bool claimRefused;
    friend void PrintTo(const EncodingCase &c, std::ostream *os) { *os << c.name; }
};

class FirstPassTest : public ::testing::TestWithParam<EncodingCase>
{
protected:
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("gross.htm"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }

    QByteArray readBack(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir;
    MemoryBuffer buffer;
};

TEST_P(FirstPassTest, DecidesTheEncodingAsOnePassWouldAndKeepsEveryByte)
{
    const EncodingCase &c = GetParam();
    const QString path = write(c.bytes);
    OpenedPage opened;
    PageGuard guard(path, -1);
    ASSERT_TRUE(readDocument(path, buffer, &opened, &guard)) << guard.refusal().toStdString();
    EXPECT_EQ(opened.encoding, c.encoding);
    EXPECT_EQ(opened.utf8ClaimRefused, c.claimRefused);
    QByteArray utf8;
    if (c.encoding == PageEncoding::Windows1252)
        cp1252::decodeToUtf8(c.bytes, utf8);
    else
        utf8 = c.encoding == PageEncoding::Utf8WithBom ? c.bytes.sliced(3) : c.bytes;
    EXPECT_EQ(buffer.text(), QString::fromUtf8(utf8));
    EXPECT_EQ(buffer.selStart(), 0);
    EXPECT_EQ(buffer.selLength(), 0);
    const QString copy = dir.filePath(QStringLiteral("kopie.htm"));
    ASSERT_TRUE(writeDocument(copy, buffer, {}, {}, opened.encoding));
    EXPECT_EQ(readBack(copy), c.bytes);
}

const QByteArray kUtf8Umlaut = "\xC3\xA4";
const QByteArray kCp1252Umlaut = "\xE4";
const QByteArray kBom = "\xEF\xBB\xBF";
const QByteArray kDeclaresUtf8 = "<meta charset=\"utf-8\">\r\n";

INSTANTIATE_TEST_SUITE_P(
    Stretches, FirstPassTest,
    ::testing::Values(
        EncodingCase{"Utf8OnlyAtTheEnd", page({}, kUtf8Umlaut, {1}), PageEncoding::Utf8, false},
        EncodingCase{"Utf8AtEveryQuarter", page({}, kUtf8Umlaut, {0.25, 0.5, 0.75}), PageEncoding::Utf8, false},
        EncodingCase{"Cp1252OnlyAtTheEnd", page({}, kCp1252Umlaut, {1}), PageEncoding::Windows1252, false},
        // Valid UTF-8 in the first stretches does not outweigh one byte that is not UTF-8 later.
        EncodingCase{"Utf8FirstThenCp1252", page({}, kUtf8Umlaut + "\n", {0, 0.3}) + kCp1252Umlaut,
                     PageEncoding::Windows1252, false},
        // No LF to start a stretch after: the page is gone over in one.
        EncodingCase{"CrLineEndsOnly", page({}, kUtf8Umlaut, {0.9}).replace("\r\n", "\r"), PageEncoding::Utf8, false},
        EncodingCase{"Cp1252AtTheStartUtf8Later", page(kCp1252Umlaut, kUtf8Umlaut, {0.9}), PageEncoding::Windows1252,
                     false},
        EncodingCase{"AsciiOnly", page({}, {}, {}), PageEncoding::Windows1252, false},
        // A character cut off at the very end is no UTF-8 either.
        EncodingCase{"Utf8CutAtTheEnd", page({}, kUtf8Umlaut, {0.5}) + "\xC3", PageEncoding::Windows1252, false},
        // A mark after a line end is a character of the text, not a mark.
        EncodingCase{"MarkWithAMarkAtAQuarter", page(kBom, "\n" + kBom, {0.25}), PageEncoding::Utf8WithBom, false},
        EncodingCase{"MarkThenCp1252AtTheEnd", page(kBom, kCp1252Umlaut, {1}), PageEncoding::Windows1252, true},
        EncodingCase{"DeclaredThenCp1252AtTheEnd", page(kDeclaresUtf8, kCp1252Umlaut, {1}),
                     PageEncoding::Windows1252, true}),
    [](const auto &info) { return std::string(info.param.name); });

// A line too long to lay out, made of tags.
QByteArray tagLine(qsizetype atLeast)
{
    QByteArray line;
    while (line.size() <= atLeast)
        line += "<b>x</b>";
    return line;
}

// The breaks one breaker over the whole page adds, as the guard counted them before the file
// was gone over in stretches.
qsizetype breaksOfOnePass(const QByteArray &bytes)
{
    LineBreaker breaker(PageGuard::kLayoutLimit, PageGuard::kSlowLine);
    QByteArray out;
    breaker.feed(bytes, out);
    return breaker.breaks();
}

TEST_F(FirstPassTest, TheBreaksOfLongLinesInEveryStretchAreCountedBeforeTheBufferChanges)
{
    // Long lines across the quarters, where stretches begin, and one at the end without a line end.
    const QByteArray longLine = tagLine(PageGuard::kLayoutLimit + 10);
    const QByteArray bytes = page({}, "\n" + longLine + "\r\n", {0.249, 0.5, 0.75}) + longLine;
    const qsizetype breaks = breaksOfOnePass(bytes);
    ASSERT_GT(breaks, 0);
    QByteArray broken;
    {
        LineBreaker breaker(PageGuard::kLayoutLimit, PageGuard::kSlowLine);
        breaker.feed(bytes, broken);
        breaker.finish(broken);
    }
    const QString path = write(bytes);
    // The memory check uses the count: one byte less than the page with its breaks needs refuses.
    const qint64 needed = PageGuard::memoryNeeded(bytes.size() + 2 * breaks);
    buffer.setText(QStringLiteral("alt"));
    PageGuard tooLittle(path, needed - 1);
    EXPECT_FALSE(readDocument(path, buffer, nullptr, &tooLittle));
    EXPECT_TRUE(tooLittle.refusal().contains(QStringLiteral("Arbeitsspeicher"))) << tooLittle.refusal().toStdString();
    EXPECT_EQ(buffer.text(), QStringLiteral("alt"));
    PageGuard enough(path, needed);
    ASSERT_TRUE(readDocument(path, buffer, nullptr, &enough)) << enough.refusal().toStdString();
    EXPECT_TRUE(enough.brokeLines());
    EXPECT_EQ(buffer.text().toLatin1(), broken);
    EXPECT_EQ(buffer.selStart(), 0);
    EXPECT_EQ(buffer.selLength(), 0);
}

} // namespace
