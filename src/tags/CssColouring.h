#pragma once

#include "text/EditFeed.h"

#include <QString>

#include <climits>
#include <functional>
#include <optional>

namespace quorta {

class Buffer;
class Marks;

// Colours the CSS inside the page (the style element's content, style attributes' values) by
// its roles, and puts a swatch behind each colour a value writes, there and in the old color=
// and bgcolor= attributes. Only the lines on screen (and a margin) are read and marked, so that
// a key costs the same on any page; refresh() after each edit and scroll.
class CssColouring final : private EditListener
{
public:
    // nameColour gives a colour name's 0xRRGGBB (the names' values belong to the GUI's colours).
    CssColouring(Buffer &buffer, Marks &marks, std::function<std::optional<unsigned int>(const QString &)> nameColour);
    ~CssColouring() override;

    // shownStart and shownEnd: the first and the end place on screen, which on a long line of
    // wrapped text keep the reading to the part shown.
    void refresh(int shownStart = 0, int shownEnd = INT_MAX);
    // A colour whose swatch gets a frame.
    static bool isLight(unsigned int rgb);
    // Takes every mark away (a large page is not coloured).
    void clear();

    // Lines above and below the screen that are marked too, so that a small scroll finds them.
    static constexpr int kMarginLines = 5;
    // How far back the start of a style element or of a rule is looked for.
    static constexpr int kReach = 1 << 20;
    static constexpr int kRuleReach = 64 << 10;
    // Code units before and after the shown part of a long line that are read and marked.
    static constexpr int kMarginUnits = 8 << 10;

private:
    void edited(const Edit &edit) override;
    void replaced() override { m_known = false; }
    // The nearest tag-like '<' before pos, or -1.
    int tagBefore(int pos);

    Buffer &m_buffer;
    Marks &m_marks;
    std::function<std::optional<unsigned int>(const QString &)> m_nameColour;
    // The tag found last before the window, so that a key at the end of a long style element
    // does not look a megabyte back for it again: (m_tag, m_clean) holds no tag, as far as no
    // edit has touched it since (at m_dirtyLine or later; one on the tag's line forgets it).
    bool m_known = false;
    int m_tag = 0;
    int m_tagLine = 0;
    int m_clean = 0;
    int m_dirtyLine = INT_MAX;
};

} // namespace quorta
