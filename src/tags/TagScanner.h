#pragma once

#include "html/Tokenizer.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace quorta {

// An element whose start tag was read and whose end has not come yet.
struct OpenElement
{
    QString name; // as written
    int tagStart = 0;
    int nameStart = 0;
    QString lower;
    unsigned kind = 0; // what the tree building knows of it
};

// Where a stretch of the page left off, for the helps that act at its end.
enum class ScanPlace {
    Text,
    Comment,
    Declaration,    // <!DOCTYPE ...>, <?...>
    TagName,        // in the name of a start or end tag, right after its '<' or '</' too
    InTag,          // among a tag's attributes, outside a value
    AttributeValue, // in a quoted or unquoted value
    RawText,        // in the raw text of script, style, xmp, iframe, noembed, noframes, textarea, title, plaintext
};

// Builds the elements still open at the end of one stretch of the page from the tokens of
// html::Tokenizer, with HTML's implied ends of p, li, dt, dd, td, th, tr and option, skipping void
// elements, comments and the raw text of script, style, textarea, title and the like.
// A stretch that does not start at the page's start may begin inside something: an end tag or a
// comment end it cannot place then closes everything it holds, so that it never claims an element
// open that is not.
class TagScanner
{
public:
    explicit TagScanner(bool fromPageStart) : m_fromPageStart(fromPageStart) {}

    // Watches the element the stretch's first start tag opens: watchedEnded() tells how it ended.
    void watchFirst() { m_watching = true; }
    // Reads text, which sits at position base of the page. Stops early once a watched element ended.
    void scan(QStringView text, int base);

    const std::vector<OpenElement> &open() const { return m_open; }
    ScanPlace place() const { return m_place; }
    // For TagName: the name typed so far; for InTag and AttributeValue: the tag's name.
    const QString &tagName() const { return m_tagName; }
    bool isEndTag() const { return m_endTag; }
    int tagStart() const { return m_tagStart; }
    // For InTag: the attributes written so far; the last one may still be typed.
    const QStringList &attributes() const { return m_attributes; }
    // For AttributeValue: whose value, its quote ('\0' unquoted) and where it starts.
    const QString &attribute() const { return m_attribute; }
    QChar quote() const { return m_quote; }
    int valueStart() const { return m_valueStart; }

    // For watchFirst(): whether the element ended, and by its own end tag at endNameStart.
    bool watchedEnded() const { return m_watchedEnded; }
    int endNameStart() const { return m_endNameStart; }

    static bool isVoid(QStringView name);
    static bool isNameChar(QChar c);

private:
    void startTag(const QString &name, int tagStart, int nameStart, bool selfClosing);
    void endTag(const QString &name, int nameStart);
    // Pops down to index (inclusive); endNameStart >= 0 when an end tag does it to its own element.
    void popTo(int index, int endNameStart = -1);
    // The innermost open element of one of kinds, unless one of stops comes first; -1 for none.
    int findOpen(unsigned kinds, unsigned stops) const;
    void clearAll() { popTo(0); }
    // The tag the stretch's end cut off: what the helps at the end need of it.
    void readCut(const html::Tokenizer &tokenizer, const html::Token &t);

    std::vector<OpenElement> m_open;
    bool m_fromPageStart;
    ScanPlace m_place = ScanPlace::Text;
    QString m_tagName;
    bool m_endTag = false;
    int m_tagStart = -1;
    QStringList m_attributes;
    QString m_attribute;
    QChar m_quote;
    int m_valueStart = -1;
    bool m_watching = false;
    bool m_watchedEnded = false;
    int m_endNameStart = -1;
};

} // namespace quorta
