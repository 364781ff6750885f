#pragma once

#include "encoding/PageEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

#include <vector>

// How an opened page's bytes are read: the byte-order mark, then the page's own declaration,
// then the bytes themselves. Whatever is not certainly UTF-8 stays Windows-1252, where every
// byte is one character, so no byte can be lost.
namespace quorta::encoding {

inline constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
// Browsers look for the declaration in the first 1024 bytes only.
inline constexpr qsizetype kPrescanBytes = 1024;

enum class Declared { None, Utf8, Other };

// The charset that a <meta charset> or <meta http-equiv="content-type" content="...; charset=...">
// in head names, found the way browsers prescan a page before they parse it.
Declared prescan(QByteArrayView head);

// Follows a file piece by piece: whether it is valid UTF-8, and whether any character in it
// takes more than one byte.
class Utf8Check
{
public:
    Utf8Check();
    void add(QByteArrayView piece);
    // True when every piece together is valid UTF-8, ending on a whole character.
    bool valid() const;
    bool hasMultiByte() const { return m_units != m_bytes; }

private:
    QStringDecoder m_decoder;
    std::vector<QChar> m_scratch;
    QByteArray m_tail; // the last bytes seen, up to four
    qsizetype m_bytes = 0;
    qsizetype m_units = 0;
};

struct Decision
{
    PageEncoding encoding = PageEncoding::Windows1252;
    // The page said UTF-8 (mark or declaration) but its bytes are not.
    bool claimRefused = false;
};

Decision decide(bool bom, Declared declared, bool validUtf8, bool multiByte);

} // namespace quorta::encoding
