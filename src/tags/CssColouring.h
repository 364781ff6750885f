#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quorta {

class Buffer;
class Marks;

// Colours the CSS inside the page (the style element's content, style attributes' values) by
// its roles, and puts a swatch behind each colour a value writes, there and in the old color=
// and bgcolor= attributes. Only the lines on screen (and a margin) are read and marked, so that
// a key costs the same on any page; refresh() after each edit and scroll.
class CssColouring
{
public:
    // nameColour gives a colour name's 0xRRGGBB (the names' values belong to the GUI's colours).
    CssColouring(const Buffer &buffer, Marks &marks, std::function<std::optional<unsigned int>(const QString &)> nameColour);

    void refresh();
    // Takes every mark away (a large page is not coloured).
    void clear();

    // Lines above and below the screen that are marked too, so that a small scroll finds them.
    static constexpr int kMarginLines = 20;
    // How far back the start of a style element or of a rule is looked for.
    static constexpr int kReach = 1 << 20;
    static constexpr int kRuleReach = 64 << 10;

private:
    const Buffer &m_buffer;
    Marks &m_marks;
    std::function<std::optional<unsigned int>(const QString &)> m_nameColour;
};

} // namespace quorta
