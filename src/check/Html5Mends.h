#pragma once

#include "check/CheckMessage.h"
#include "check/TidyRunner.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace quorta {

// Where tidy reads a page otherwise than HTML5 and the browsers do, our own rules on the one
// tokenizer mend its findings: attributes HTML5 has that tidy does not know (loading, decoding
// and the like), a bare "&name=" in an attribute's value (a URL's query, no reference in HTML5),
// a table's missing summary (obsolete in HTML5), and font, i, em and their kind written around
// whole paragraphs, which browsers keep as written. The page is read once, when a finding asks.
class Html5Mends
{
public:
    explicit Html5Mends(QStringView text) : m_text(text) {}

    // True when the finding at pos (in the text) is none in HTML5.
    bool drops(const TidyReport &report, int pos);
    // The German text of a finding, mended where tidy's argument lost what the page wrote (the
    // ';' of an unknown entity); the text itself otherwise.
    QString mendedText(const TidyReport &report, int pos, const QString &text) const;

    // Our own findings where tidy says nothing or what we dropped: a block inside an inline
    // element is no HTML5 (a warning; a note for the classic font, big, tt and strike), though
    // browsers keep it; a list item straight in the body. Lines and columns as tidy counts them
    // for a page without tabs. Reads the page if no finding did.
    std::vector<CheckMessage> findings();

    // Attributes of HTML5 that tidy 5.6 does not know, for the element (lower case).
    static bool isHtml5Attribute(const QString &element, const QString &attribute);

private:
    void read();
    void place(int pos, CheckMessage &m) const;
    bool insideValue(int pos) const;
    const std::pair<int, int> *wrapperAt(int pos) const;

    QStringView m_text;
    bool m_read = false;
    std::vector<std::pair<int, int>> m_values;   // attribute values, [start, end), in text order
    std::vector<std::pair<int, int>> m_tags;     // start tags with a URL attribute, [start, end)
    std::vector<std::pair<int, int>> m_wrappers; // inline elements around blocks, nested as written
    std::vector<QString> m_wrapperNames;
    std::vector<std::pair<int, QString>> m_wrapperBlocks; // the first block inside: place, name
    std::vector<bool> m_wrapperDropped;
    std::vector<int> m_strayItems; // li start tags outside any list
};

} // namespace quorta
