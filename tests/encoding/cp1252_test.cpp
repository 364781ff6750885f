/*
 * Checks that Windows-1252 bytes turn into UTF-8 and back without loss, and what is written for
 * characters the code page lacks. All 256 byte values go through both pairs of conversions and are
 * compared with Qt's own decoder where there is one. A table of short texts and one long page then
 * cover the way back alone, where a character may grow into a numeric reference.
 */
#include "encoding/Cp1252.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace quorta;

TEST(Cp1252, EveryByteRoundTripsThroughUtf8)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    QByteArray utf8;
    cp1252::decodeToUtf8(all, utf8);
    // The length worked out beforehand must be exact: an ASCII byte counts one, while 0x80, the
    // euro sign, counts three.
    EXPECT_EQ(cp1252::utf8Length(all), utf8.size());
    const QString text = QString::fromUtf8(utf8);
    // Each byte must give one QChar, so that the index below equals the byte value; the ASSERT
    // stops the test before a short text is indexed.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    // Windows-1252 has no character for 0x81. It becomes the control character of the same number,
    // which lets it come back as the same byte.
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0xE4], QChar(0x00E4));

    QByteArray back;
    cp1252::encodeFromUtf8(utf8, back);
    EXPECT_EQ(back, all);
    EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
}

// U+0416 is 1046 in decimal. Its two UTF-8 bytes become the seven of &#1046; so 10000 bytes in
// give 35000 out, and the output needs far more room than the input.
TEST(Cp1252, AWholePageOfCyrillicFitsTheRoomItIsWrittenInto)
{
    const QByteArray utf8 = QString(5000, QChar(0x0416)).toUtf8();
    QByteArray out;
    cp1252::encodeFromUtf8(utf8, out);
    EXPECT_EQ(out.size(), 5000 * 7);
    EXPECT_TRUE(out.startsWith("&#1046;&#1046;"));
}

TEST(Cp1252, AgreesWithQtsOwnWindows1252Decoder)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    QStringDecoder qt("windows-1252");
    // Which codecs Qt knows depends on how it was built, so a lacking one skips the comparison
    // rather than failing it.
    if (!qt.isValid())
        GTEST_SKIP() << "Qt has no windows-1252 codec here";
    const QString expected = qt(all);
    EXPECT_EQ(cp1252::decode(all), expected);
}

struct EncodeCase
{
    // Ends at the first zero byte, so a text with a zero inside can't be a case here.
    const char *utf8;
    QByteArray bytes;
};

class Cp1252Encode : public ::testing::TestWithParam<EncodeCase>
{};

TEST_P(Cp1252Encode, WritesOneByteOrAReference)
{
    QByteArray out;
    cp1252::encodeFromUtf8(QByteArrayView(GetParam().utf8), out);
    EXPECT_EQ(out, GetParam().bytes);
}

// A character in the code page gives one byte, as the euro sign gives 0x80; others give a decimal
// reference, as U+2192 gives &#8594;. U+1F600 must give one reference for the whole character, not
// two for its surrogate halves.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cp1252Encode,
    ::testing::Values(EncodeCase{"plain <b>", "plain <b>"}, EncodeCase{"\u00e4\u00f6\u00fc\u00df", "\xE4\xF6\xFC\xDF"},
                      EncodeCase{"\u20ac \u2026", "\x80 \x85"}, EncodeCase{"a\u2192b", "a&#8594;b"},
                      EncodeCase{"\U0001F600", "&#128512;"}, EncodeCase{"\u0100", "&#256;"},
                      // A byte that is no UTF-8 stands for itself rather than vanishing.
                      // Seven bytes out for two in: the widest case.
                      EncodeCase{"\u0416\u0416\u0416", "&#1046;&#1046;&#1046;"},
                      EncodeCase{"x\xC3", "x\xC3"}, EncodeCase{"\x80\x80\x80", "\x80\x80\x80"}));
