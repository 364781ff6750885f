/*
 * Tells from the text alone where an address in a page leads. resolve() trims it, cuts off
 * fragment and query, sorts out schemes and other hosts, and applies the remaining path to the
 * base folder's segments through walk(). moveBase() sends a base element's href through the same
 * resolve(), so its result can serve as the base for the page's other addresses. Both keep one
 * rule: where above is over 0, the segments are empty.
 */
#include "site/LinkResolver.h"

#include <QByteArray>
#include <QStringDecoder>

namespace quorta::site {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if ((u | 0x20) >= 'a' && (u | 0x20) <= 'f')
        return (u | 0x20) - 'a' + 10;
    return -1;
}

// The scheme before the first ':' when the address starts with one ("" for none).
QString schemeOf(QStringView address)
{
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
        if (c == ':')
            return i > 0 ? address.first(i).toString().toLower() : QString();
        // The first character must be a letter; later ones may also be digits, '+', '-' or '.'.
        // Anything else before the ':' means no scheme, so "img/a:b.png" stays a path.
        if (!(letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))))
            return QString();
    }
    return QString();
}

// Applies the path's segments to where, counting steps above the root in above.
void walk(const QStringList &parts, QStringList &where, int &above)
{
    for (const QString &part : parts) {
        if (part == u"." || part.isEmpty())
            continue;
        if (part == u"..") {
            // With no folder left to take back, ".." counts a step above the root instead. From
            // ["docs"], "../../x" leaves where empty and above at 1, and x is passed over.
            if (!where.isEmpty())
                where.removeLast();
            else
                ++above;
            continue;
        }
        if (above > 0)
            continue; // beyond the root: where it leads is not ours to follow
        where << part;
    }
}

} // namespace

QString percentDecoded(QStringView text)
{
    if (!text.contains(u'%'))
        return text.toString();
    QByteArray bytes;
    bytes.reserve(text.size());
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // A '%' without two hex digits after it is copied as it stands while the rest is still
        // decoded: "5%-%41" gives "5%-A".
        if (c == '%' && i + 2 < utf8.size()) {
            const int high = hexValue(QChar(uchar(utf8[i + 1])));
            const int low = hexValue(QChar(uchar(utf8[i + 2])));
            if (high >= 0 && low >= 0) {
                bytes += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += c;
    }
    // Stateless makes a sequence cut off at the end an error: "%C3%A4" gives "ä", but "%C3" alone
    // comes back undecoded. hasError() is read after the conversion to QString, because that
    // conversion is what runs the decoder.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return text.toString();
    return decoded;
}

Resolved resolve(QStringView address, const BaseFolder &base)
{
    Resolved out;
    qsizetype from = 0;
    qsizetype to = address.size();
    while (from < to && isBlank(address[from]))
        ++from;
    while (to > from && isBlank(address[to - 1]))
        --to;
    QString text = address.sliced(from, to - from).toString();
    if (text.isEmpty())
        return out;
    text.replace(u'\\', u'/');
    // The fragment is cut before the query, since a '?' behind the '#' belongs to the fragment.
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0) {
        out.fragment = percentDecoded(QStringView(text).sliced(hash + 1));
        text.truncate(hash);
    }
    const qsizetype query = text.indexOf(u'?');
    if (query >= 0)
        text.truncate(query);
    const QString scheme = schemeOf(text);
    if (scheme.size() == 1 && text.size() > 2 && text[2] == u'/') {
        out.kind = Resolved::OwnDisk; // C:/ or C:\ as Windows writes a path
        return out;
    }
    if (!scheme.isEmpty()) {
        if (scheme == u"file")
            out.kind = Resolved::OwnDisk;
        else if (scheme == u"javascript" || scheme == u"data" || scheme == u"about" || scheme == u"blob")
            out.kind = Resolved::Skip;
        else
            out.kind = Resolved::External;
        return out;
    }
    if (text.startsWith(u"//")) {
        out.kind = Resolved::External;
        return out;
    }
    if (text.isEmpty()) {
        out.kind = hash >= 0 ? Resolved::ThisPage : Resolved::Skip;
        return out;
    }
    if (base.external) {
        out.kind = Resolved::External;
        return out;
    }
    // Decoding before the split lets "%2e%2e" act as "..". From base ["docs", "en"],
    // "../img/a%20b.png" gives ["docs", "img", "a b.png"].
    out.written = percentDecoded(text);
    out.folder = out.written.endsWith(u'/');
    QStringList where;
    int above = 0;
    if (!text.startsWith(u'/')) {
        where = base.segments;
        above = base.above;
    }
    walk(out.written.split(u'/'), where, above);
    if (above > 0) {
        out.kind = Resolved::Outside;
        out.above = above;
        return out;
    }
    out.kind = Resolved::Local;
    out.segments = where;
    // No segment left means the root itself, a folder even without a '/' at the end, as with ".."
    // from ["docs"].
    if (where.isEmpty())
        out.folder = true;
    return out;
}

BaseFolder moveBase(const BaseFolder &pageFolder, QStringView baseHref)
{
    const Resolved resolved = resolve(baseHref, pageFolder);
    BaseFolder out = pageFolder;
    switch (resolved.kind) {
    case Resolved::Local:
        out.segments = resolved.segments;
        // A base names a file or a folder; relative addresses start from the folder it is in.
        if (!resolved.folder && !out.segments.isEmpty())
            out.segments.removeLast();
        out.above = 0;
        break;
    case Resolved::Outside:
        out.segments.clear();
        out.above = resolved.above;
        break;
    case Resolved::External:
    case Resolved::OwnDisk:
        // A base on the own disk counts like one on another server: relative paths then come out
        // External and are not looked up.
        out.external = true;
        break;
    case Resolved::Skip:
    case Resolved::ThisPage:
        break;
    }
    return out;
}

} // namespace quorta::site
