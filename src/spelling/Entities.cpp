/*
 * Both directions hand the lookup to the html functions; this code only repacks the result or adds
 * the reference's punctuation.
 */
#include "spelling/Entities.h"

#include "html/References.h"

namespace quorta::entities {

Decoded decodeAt(QStringView text, qsizetype at)
{
    const html::Reference r = html::decodeReference(text, at);
    return {r.code, r.length};
}

QString encode(char32_t code)
{
    if (const char *name = html::legacyName(code))
        return QLatin1Char('&') + QLatin1String(name) + QLatin1Char(';');
    // A null name leads here: U+20AC becomes &#8364; in decimal.
    return QStringLiteral("&#%1;").arg(uint(code));
}

} // namespace quorta::entities
