#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace quorta {

// The page's markup as the preview's text browser gets it: an empty named anchor after each
// element start that holds text, so that the preview can find the element the caret is in, and
// nothing the browser's layout cannot handle in bounded time.
struct PreviewMarkup
{
    // Each table level lays out what it holds twice, so a page inside nested tables costs twice
    // as much per level: tables deeper than this lose their tags...
    static constexpr int kMaxTableDepth = 4;
    // ...and larger pages keep fewer levels, so that characters times 2^levels stays below this.
    static constexpr qsizetype kTableBudget = qsizetype(1) << 19;
    // The table levels kept for a page of that many characters, at least one.
    static int tableDepthFor(qsizetype size);
    // Unclosed elements nested deeper than this cost the browser's parser quadratic time.
    static constexpr int kMaxDepth = 100;
    // Each anchor name makes a text format of its own, and the browser compares every new one
    // with all before it: more anchors cost quadratic time. Larger pages get them further apart.
    static constexpr int kMaxMarks = 500;

    // The anchor name of mark i.
    static QString anchorName(int mark);
    // The mark of an anchor name, or -1 for a name the preview did not add.
    static int markOfAnchor(const QString &name);

    // The source made ready: control characters other than tab and line ends become spaces,
    // tags nested beyond the limits are left out, and marks[i] holds the source position of the
    // '<' of the element start that anchorName(i) follows. marks is ascending, with at most
    // kMaxMarks entries at least size / kMaxMarks characters apart.
    static PreviewMarkup prepare(QStringView source);

    QString html;
    std::vector<int> marks;
    // The page shows a picture or a background picture.
    bool pictures = false;
};

} // namespace quorta
