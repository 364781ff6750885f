#pragma once

#include <QString>

namespace quorta {

// How a page's characters are stored in its file. A page is saved the way it was opened, so a
// file never ends up mixing two encodings; new pages are Windows-1252.
enum class PageEncoding {
    Windows1252, // one byte per character; what the code page cannot hold is written as &#N;
    Utf8,
    Utf8WithBom, // UTF-8 whose file starts with the byte-order mark EF BB BF, kept on saving
};

inline bool isUtf8(PageEncoding encoding)
{
    return encoding != PageEncoding::Windows1252;
}

// The name the status bar shows.
inline QString encodingName(PageEncoding encoding)
{
    return isUtf8(encoding) ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

} // namespace quorta
