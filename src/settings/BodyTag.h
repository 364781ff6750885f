#pragma once

#include "text/Buffer.h"

#include <QString>
#include <array>
#include <optional>

namespace quorta::bodytag {

// One row of the page's colour choice: the two lists' texts and the value written into the tag.
struct Colour
{
    const char16_t *background;  // entry in the background list
    const char16_t *link;        // entry in the link list
    const char *value;           // "#RRGGBB" as written; the digits alone are what is recognised
};

inline constexpr int kColourCount = 9;
inline constexpr int kDefaultBackground = 0;
inline constexpr int kDefaultLink = 5;

// The nine colours, in list order.
const std::array<Colour, kColourCount> &colours();

// The value written for a list index 0 to 8, e.g. "#C0C0C0".
QString colourValue(int index);

// The name inside the first background="...", or nothing when the text holds none or its closing
// quote is missing.
std::optional<QString> backgroundPicture(const QString &text);

// The list index whose digits stand offset characters after the first attribute (letter case
// significant in both); nothing when the attribute is missing or the digits are unknown.
std::optional<int> recognisedColour(const QString &text, const QString &attribute, int offset);

// The body tag that the dialog writes; a picture name is written in lower case.
QString composeBodyTag(const QString &bgcolor, const QString &linkcolor, bool picture);

// Replaces the first complete "<body ...>" by tag, or puts the title line and the tag at the start
// when there is none; the caret goes back to its old offset and any selection is gone.
void rewriteBody(Buffer &buffer, const QString &tag);

// What goes before the tag when the text has no body tag.
inline const QString kTitleLine = QStringLiteral("<html><title>Your page title here</title>");

} // namespace quorta::bodytag
