#pragma once

#include <functional>
#include <vector>

namespace quorta {

// Translates between byte positions of a UTF-8 text and its UTF-16 offsets. It keeps a place
// (byte position, UTF-16 offset) every few hundred bytes, counted from the start only as far as a
// question needs (or in slices, countSome()), so that opening a page counts nothing and a
// translation reads no more than one gap. An edit recounts only around itself and shifts the
// places after it. Invalid bytes count one unit each, as Scintilla and QString::fromUtf8 count
// them; a character of four bytes counts two.
class Utf16Places
{
public:
    // Copies the bytes [from, to) of the text into `into`, which has room for one byte more.
    using Read = std::function<void(long from, long to, char *into)>;
    static constexpr long kGap = 1024;

    explicit Utf16Places(Read read, long gap = kGap);

    // A new text of this many bytes: nothing of it is counted.
    void reset(long byteLength);
    // After an edit has landed: `removed` bytes at `at` gave way to `inserted` bytes.
    void edited(long at, long removed, long inserted);

    long byteLength() const { return m_length; }
    // UTF-16 length of the whole text.
    long length();
    // UTF-16 offset of a byte position; a character it cuts counts whole.
    long unitsOf(long bytes);
    // Byte position of a UTF-16 offset, clipped to the text; inside a surrogate pair it goes to
    // the pair's start, or its end with roundUp.
    long bytesOf(long units, bool roundUp = false);

    // Counts a text that comes in pieces (a load) without reading it back: each piece is added
    // to the end of the text; the last call has `last` set.
    void append(const char *bytes, long size, bool last);
    // Room for the places of a text of this many bytes, so that they are not copied as they grow.
    void reserveFor(long byteLength);
    // Takes over what another has counted of the text this one translates.
    void adopt(Utf16Places &&counted);

    // Counts on by about `bytes` bytes; false once the whole text is counted.
    bool countSome(long bytes);
    bool isComplete() const { return m_end.bytes >= m_length; }
    long countedBytes() const { return m_end.bytes; }

    // Bytes of the character that starts `text` (`size` bytes readable, at least one).
    static int widthAt(const unsigned char *text, long size);

private:
    struct Place
    {
        long bytes = 0;
        long units = 0;
    };

    // Places at index m_step and after hold their value minus m_shift: an edit shifts them all by
    // moving the step, at a cost that grows with the distance to the edit before.
    Place placeAt(long i) const;
    void moveStep(long to);
    void push(Place p);
    // The last place (or the counted end) at or before a byte position / a UTF-16 offset.
    Place placeBeforeBytes(long bytes) const;
    Place placeBeforeUnits(long units) const;
    // The index of the last place whose field is at most value (-1: none).
    long lastAtOrBefore(long value, long Place::*field) const;
    // Counts until the counted end reaches `bytes` (or the end of the text).
    void countTo(long bytes);
    // Counts the characters that start in [from, to), adding a place to `placed` wherever a gap
    // has passed since lastPlaced; gives where the last of them ends.
    Place countRange(Place from, long lastPlaced, long to, std::vector<Place> &placed);
    // The same over bytes at hand: text[0] is at from, size bytes readable, stopAt relative.
    Place countIn(const unsigned char *text, long size, long stopAt, Place from, long lastPlaced,
                  std::vector<Place> &placed) const;
    void truncateAfter(long index);
    char *readBytes(long from, long to);

    Read m_read;
    long m_gap;
    long m_length = 0;
    std::vector<Place> m_places;
    long m_step = 0;
    Place m_shift;
    // How far the text is counted: a character start, at or after the last place.
    Place m_end;
    std::vector<char> m_buffer;
    // The last bytes of an appended piece that may start a character the next piece ends.
    std::vector<char> m_tail;
};

} // namespace quorta
