#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace quorta {

// Where the page's elements that hold text start in the source, and how the rendered page finds
// each again without any mark of ours inserted: the element's tag name and its place among the
// page's elements of that name (as document.getElementsByTagName counts them).
struct ElementMarks
{
    struct Mark
    {
        // The source position of the element start's '<'.
        int position;
        // Lower case ASCII letters and digits only.
        QString name;
        int ordinal;
    };

    // Read through html::Tokenizer: comments, declarations, end tags and the raw text of script,
    // style, title, textarea, xmp, iframe, noembed, noframes and plaintext start no element.
    static ElementMarks scan(QStringView source);

    // The marks' positions, ascending.
    std::vector<int> positions() const;

    std::vector<Mark> marks;
};

} // namespace quorta
