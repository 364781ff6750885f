#include "text/Utf16Places.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quorta::test {
namespace {

// The text under the places, read the way the text area is read, with the bytes read counted.
struct Text
{
    std::string bytes;
    long read = 0;
    long largestRead = 0;

    Utf16Places::Read reader()
    {
        return [this](long from, long to, char *into) {
            read += to - from;
            largestRead = std::max(largestRead, to - from);
            bytes.copy(into, size_t(to - from), size_t(from));
            into[to - from] = '\0';
        };
    }
};

// A plain count from the start: the units of the characters that start before each byte.
std::vector<long> unitsByByte(const std::string &s)
{
    std::vector<long> units(s.size() + 1, 0);
    long count = 0;
    size_t i = 0;
    while (i < s.size()) {
        const int w = Utf16Places::widthAt(reinterpret_cast<const unsigned char *>(s.data() + i), long(s.size() - i));
        count += w == 4 ? 2 : 1;
        for (int k = 1; k <= w; ++k)
            units[i + size_t(k)] = count;
        i += size_t(w);
    }
    return units;
}

// Every byte position and every UTF-16 offset translated, both ways, against the plain count.
void expectMatchesPlainCount(Utf16Places &places, const std::string &s, const char *what)
{
    SCOPED_TRACE(what);
    const std::vector<long> units = unitsByByte(s);
    ASSERT_EQ(places.byteLength(), long(s.size()));
    ASSERT_EQ(places.length(), units.back());
    for (size_t b = 0; b <= s.size(); ++b)
        ASSERT_EQ(places.unitsOf(long(b)), units[b]) << "byte " << b;
    // The character starts (and the end), where a UTF-16 offset lands.
    std::vector<size_t> starts{0};
    for (size_t b = 1; b <= s.size(); ++b)
        if (units[b] != units[b - 1]) {
            size_t end = b;
            while (end < s.size() && units[end + 1] == units[b])
                ++end;
            starts.push_back(end);
            b = end;
        }
    size_t k = 0;
    for (long u = 0; u <= units.back(); ++u) {
        while (k + 1 < starts.size() && units[starts[k]] < u)
            ++k;
        const size_t up = starts[k];
        const size_t down = units[up] == u || k == 0 ? up : starts[k - 1];
        ASSERT_EQ(places.bytesOf(u, true), long(up)) << "units " << u;
        ASSERT_EQ(places.bytesOf(u), long(down)) << "units " << u;
    }
}

std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A gap of a few bytes, so that short texts hold many places and lines longer than a gap.
constexpr long kSmallGap = 16;

struct EditCase
{
    const char *name;
    std::string text;
};

const std::string kUmlauts = "Gr\xC3\xBC\xC3\x9F" "e \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC";
const std::string kEmoji = "a\xF0\x9F\x98\x80" "b\xF0\x9F\x8C\x8D";

class Utf16PlacesEdits : public testing::TestWithParam<EditCase>
{
};

// Each text, counted whole first, then edited at its start, middle and end: removals, insertions
// and both at once, each followed by every translation against a plain count.
TEST_P(Utf16PlacesEdits, AnswersLikeAPlainCountAfterEachEdit)
{
    Text text{GetParam().text};
    Utf16Places places(text.reader(), kSmallGap);
    places.reset(long(text.bytes.size()));
    expectMatchesPlainCount(places, text.bytes, "loaded");
    const std::string inserts[] = {"x", "\xC3\xA4", "\xF0\x9F\x98\x80", "\r\n", repeat("\xE2\x82\xAC", 20)};
    for (const std::string &insert : inserts) {
        for (int where = 0; where < 3; ++where) {
            const long size = long(text.bytes.size());
            long at = where == 0 ? 0 : where == 1 ? size / 2 : size;
            // On a character start: the text area never cuts one.
            const std::vector<long> units = unitsByByte(text.bytes);
            while (at > 0 && at < size && units[size_t(at)] == units[size_t(at) - 1])
                --at;
            text.bytes.insert(size_t(at), insert);
            places.edited(at, 0, long(insert.size()));
            expectMatchesPlainCount(places, text.bytes, ("insert " + std::to_string(where)).c_str());
            // Removes what came in and a character behind it, where there is one.
            long removed = long(insert.size());
            if (at + removed < long(text.bytes.size()))
                removed += Utf16Places::widthAt(reinterpret_cast<const unsigned char *>(text.bytes.data() + at + removed),
                                                long(text.bytes.size()) - at - removed);
            text.bytes.erase(size_t(at), size_t(removed));
            places.edited(at, removed, 0);
            expectMatchesPlainCount(places, text.bytes, ("remove " + std::to_string(where)).c_str());
            // A removal and an insertion in one (a selection typed over).
            if (!text.bytes.empty()) {
                const long over = std::min<long>(long(text.bytes.size()) - std::min<long>(at, long(text.bytes.size())), 3);
                const long from = std::min<long>(at, long(text.bytes.size()) - over);
                if (unitsByByte(text.bytes)[size_t(from)] != unitsByByte(text.bytes)[size_t(from + over)]) {
                    text.bytes.replace(size_t(from), size_t(over), "\xC3\x9F");
                    places.edited(from, over, 2);
                    expectMatchesPlainCount(places, text.bytes, ("replace " + std::to_string(where)).c_str());
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16PlacesEdits,
    testing::Values(EditCase{"Empty", ""}, EditCase{"Ascii", "<p>Hallo Welt</p>"},
                    EditCase{"Umlauts", repeat(kUmlauts, 5)}, EditCase{"Emoji", repeat(kEmoji, 8)},
                    EditCase{"CrLf", repeat("<p>\r\n\r\n", 10) + "\r"},
                    // One line many gaps long, as a minified page is.
                    EditCase{"LongLine", repeat("<b>" + kUmlauts + kEmoji + "</b>", 12)},
                    EditCase{"InvalidBytes", "a\xE2\x82z\x80\x80\xFF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80" "b"}),
    [](const testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

// The counting rules agree with QString::fromUtf8, which makes the text the user gets; an edit
// that joins bytes into a character or breaks one counts again around itself.
TEST(Utf16Places, CountsInvalidBytesAsQStringDoes)
{
    const char *const texts[] = {"\xE2\x82", "\xE2\x82z", "\x80\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80",
                                 "\xED\xA0\x80", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
                                 "\xFF\xFE", "\xF0\x9F\x98", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF", "a\r\nb"};
    for (const char *t : texts) {
        Text text{t};
        Utf16Places places(text.reader(), kSmallGap);
        places.reset(long(text.bytes.size()));
        EXPECT_EQ(places.length(), QString::fromUtf8(t).size()) << QByteArray(t).toHex().constData();
    }
    struct Join
    {
        std::string before;
        long at, removed;
        std::string inserted;
    };
    const Join joins[] = {
        {repeat("a", 40) + "\xE2X\x82\xAC" + repeat("b", 40), 41, 1, ""},            // joins into a euro sign
        {repeat("a", 40) + "\xE2\x82\xAC" + repeat("b", 40), 41, 0, "X"},            // breaks it apart
        {repeat("a", 40) + "\xF0" + repeat("b", 40), 41, 0, "\x9F\x98\x80"},         // completes an emoji
        {repeat("\xC3\xA4", 30) + repeat("b", 40), 0, 1, ""},                        // cuts an umlaut
    };
    for (const Join &j : joins) {
        Text text{j.before};
        Utf16Places places(text.reader(), kSmallGap);
        places.reset(long(text.bytes.size()));
        ASSERT_EQ(places.length(), QString::fromStdString(text.bytes).size());
        text.bytes.replace(size_t(j.at), size_t(j.removed), j.inserted);
        places.edited(j.at, j.removed, long(j.inserted.size()));
        EXPECT_EQ(places.length(), QString::fromStdString(text.bytes).size());
        expectMatchesPlainCount(places, text.bytes, "joined");
    }
}

// Random edits of every kind at random byte places (characters cut included), questions in
// between, partly counted and wholly counted texts, against a plain count.
TEST(Utf16Places, RandomEditsAnswerLikeAPlainCount)
{
    const std::string pieces[] = {"a", "<p>", "\r\n", "\n", "\r", "\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                  "\x80", "\xE2", "\xF0\x9F", repeat("xyz", 30)};
    std::mt19937 random(23);
    const auto pick = [&](long n) { return n <= 0 ? 0L : long(random() % unsigned(n)); };
    for (int round = 0; round < 40; ++round) {
        Text text;
        for (int i = 0; i < 80; ++i)
            text.bytes += pieces[size_t(pick(std::size(pieces)))];
        Utf16Places places(text.reader(), kSmallGap + pick(3) * 7);
        places.reset(long(text.bytes.size()));
        for (int step = 0; step < 40; ++step) {
            const long size = long(text.bytes.size());
            const long at = pick(size + 1);
            const long removed = pick(4) == 0 ? pick(size - at + 1) : std::min(size - at, pick(4));
            std::string inserted;
            for (long n = pick(4); n > 0; --n)
                inserted += pieces[size_t(pick(std::size(pieces)))];
            text.bytes.replace(size_t(at), size_t(removed), inserted);
            places.edited(at, removed, long(inserted.size()));
            // Sometimes only partly counted before the next edit.
            const std::vector<long> units = unitsByByte(text.bytes);
            const long probe = pick(long(text.bytes.size()) + 1);
            ASSERT_EQ(places.unitsOf(probe), units[size_t(probe)]) << "round " << round << " step " << step;
            if (pick(3) == 0)
                places.countSome(pick(200));
            if (pick(5) == 0)
                expectMatchesPlainCount(places, text.bytes, "random");
        }
        expectMatchesPlainCount(places, text.bytes, "end of round");
    }
}

// A text counted as it comes in pieces, cut at every byte, even inside characters and between
// bytes that only together make one, answers like a plain count.
TEST(Utf16Places, PiecesCutAnywhereCountLikeTheWhole)
{
    const std::string text = "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80\r\n\xE2\x82z\x80\xF0\x9F" + repeat("b", 40) + "\xC3";
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        for (size_t second = cut; second <= text.size(); second += 3) {
            Utf16Places counted(Utf16Places::Read{}, kSmallGap);
            counted.append(text.data(), long(cut), false);
            counted.append(text.data() + cut, long(second - cut), false);
            counted.append(text.data() + second, long(text.size() - second), false);
            counted.append(nullptr, 0, true);
            ASSERT_TRUE(counted.isComplete());
            Text read{text};
            Utf16Places places(read.reader(), kSmallGap);
            places.adopt(std::move(counted));
            // Nothing of it has to be read again for its length.
            ASSERT_EQ(places.length(), unitsByByte(text).back());
            ASSERT_EQ(read.read, 0) << cut << " " << second;
            expectMatchesPlainCount(places, text, "pieces");
        }
    }
}

std::string bigPage(long bytes)
{
    std::string page;
    while (long(page.size()) < bytes)
        page += "<p>Gr\xC3\xBC\xC3\x9F" "e an alle \xE2\x82\xAC \xF0\x9F\x98\x80</p>\r\n";
    return page;
}

// A new text counts nothing until asked, and then no further than the question needs.
TEST(Utf16Places, CountsOnlyAsFarAsAsked)
{
    Text text{bigPage(4 << 20)};
    Utf16Places places(text.reader());
    places.reset(long(text.bytes.size()));
    EXPECT_EQ(places.countedBytes(), 0);
    EXPECT_EQ(places.unitsOf(1000), QString::fromStdString(text.bytes.substr(0, 1000)).size());
    EXPECT_LT(places.countedBytes(), 128 * 1024);
    EXPECT_LT(text.read, 128 * 1024);
    EXPECT_TRUE(places.countSome(1 << 20));
    while (places.countSome(1 << 20)) {
    }
    EXPECT_TRUE(places.isComplete());
    EXPECT_EQ(places.length(), QString::fromStdString(text.bytes).size());
    // Read in pieces, never as one copy of the whole text.
    EXPECT_LT(text.largestRead, 128 * 1024);
    Text again{text.bytes};
    Utf16Places fresh(again.reader());
    fresh.reset(long(again.bytes.size()));
    EXPECT_EQ(fresh.unitsOf(long(again.bytes.size())), places.length());
    EXPECT_LT(again.largestRead, 128 * 1024);
}

// Once counted, an edit and a question anywhere read no more than a few gaps: a key at the end of
// a big page, or at its start, which moves every place after it.
TEST(Utf16Places, EditOnACountedTextReadsOnlyAroundIt)
{
    Text text{bigPage(4 << 20)};
    Utf16Places places(text.reader());
    places.reset(long(text.bytes.size()));
    const long total = places.length();
    for (const long at : {long(text.bytes.size()), 0L, long(text.bytes.size() / 2)}) {
        text.read = 0;
        text.bytes.insert(size_t(at), "\xC3\xA4");
        places.edited(at, 0, 2);
        EXPECT_EQ(places.length(), total + 1);
        EXPECT_EQ(places.unitsOf(long(text.bytes.size())), total + 1);
        EXPECT_EQ(places.unitsOf(at + 2) - places.unitsOf(at), 1);
        EXPECT_EQ(places.bytesOf(int(places.unitsOf(at)) + 1), at + 2);
        EXPECT_LT(text.read, 8 * Utf16Places::kGap) << "at " << at;
        text.bytes.erase(size_t(at), 2);
        places.edited(at, 2, 0);
        EXPECT_EQ(places.length(), total);
    }
}

} // namespace
} // namespace quorta::test
