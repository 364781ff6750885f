#pragma once

#include <array>

namespace quorta {

// What a mark in the text says. Every feature that marks the text names one of these.
enum class MarkPurpose {
    PageCheckError,   // the page check's "Fehler"
    PageCheckWarning, // the page check's "Warnung"
    MisspeltWord,     // the spell check's unknown word
    MatchingTags,     // the tag pair around the caret
    Accessibility,    // a finding of the accessibility check, at its element's start tag
    CssText,          // the colour of CSS inside the page, by its role (property, value, ...)
    ColourSwatch,     // a box in the colour a colour value writes
    LightSwatchFrame, // a frame that shows a swatch of a light colour on the white page
};

// How the text area draws a mark; only text/qt knows Scintilla's names for these.
enum class IndicatorStyle {
    Squiggle,        // a wavy line under the text
    DottedUnderline, // a dotted line under the text
    Box,             // a filled box behind the text
    TextColour,      // the text itself drawn in the mark's colour
    Frame,           // a thin rectangle around the text
};

// One of the text area's indicators: the look of one purpose's marks.
struct Indicator
{
    MarkPurpose purpose;
    // Scintilla's indicator number: from the container range, which lexers leave alone.
    int number;
    IndicatorStyle style;
    // 0xRRGGBB, as a QRgb holds it (QRgb itself belongs to QtGui).
    unsigned int colour;
    // Opacity 0..255 of a box's fill and of its outline; lines are drawn opaque.
    int fillAlpha;
    int outlineAlpha;
    // Drawn behind the text rather than over it.
    bool underText;
    // What the marks are for, in the user's language (UTF-8).
    const char *text;
    // Each mark carries its colour (ColouredMark), which replaces colour for it.
    bool colourPerMark = false;
};

// Scintilla's indicators that belong to the container, not to a lexer or an input method.
constexpr int kFirstContainerIndicator = 8;
constexpr int kLastContainerIndicator = 31;

// The one table the marking features take their indicators from: no feature picks a number
// of its own. Faults get waves and unknown words dots, so that the two checks are not taken for
// each other; the tag pair is a faint box behind the text that keeps the tag names readable.
// CSS inside the page is coloured by its marks rather than by styles, so that the HTML lexer's
// own styling (and its resumption from the styles before an edit) stays untouched.
inline constexpr std::array<Indicator, 8> kIndicators{{
    {MarkPurpose::PageCheckError, 8, IndicatorStyle::Squiggle, 0xFF0000, 255, 255, false, "Seitenprüfung: Fehler"},
    {MarkPurpose::PageCheckWarning, 9, IndicatorStyle::Squiggle, 0xFFB000, 255, 255, false,
     "Seitenprüfung: Warnung"},
    {MarkPurpose::MisspeltWord, 10, IndicatorStyle::DottedUnderline, 0xE00000, 255, 255, false,
     "Rechtschreibung: unbekanntes Wort"},
    {MarkPurpose::MatchingTags, 11, IndicatorStyle::Box, 0x3070E0, 50, 140, true, "Zusammengehörige Tags"},
    // In the page check's warning style: its findings stand in the same list.
    {MarkPurpose::Accessibility, 12, IndicatorStyle::Squiggle, 0xFFB000, 255, 255, false, "Barrierefreiheit"},
    {MarkPurpose::CssText, 13, IndicatorStyle::TextColour, 0x000000, 255, 255, false, "CSS", true},
    // Strong enough to show the colour, faint enough to leave black text on black readable.
    {MarkPurpose::ColourSwatch, 14, IndicatorStyle::Box, 0x000000, 120, 255, true, "Farbe", true},
    {MarkPurpose::LightSwatchFrame, 15, IndicatorStyle::Frame, 0x909090, 255, 255, true, "Rahmen einer hellen Farbe"},
}};

constexpr const Indicator &indicatorFor(MarkPurpose purpose)
{
    for (const Indicator &indicator : kIndicators) {
        if (indicator.purpose == purpose)
            return indicator;
    }
    // Every purpose has its row (see the test); this is never reached.
    return kIndicators.front();
}

} // namespace quorta
