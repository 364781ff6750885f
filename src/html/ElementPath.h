#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace quorta::html {

// An element of a rendered page named the way its DOM and its source can both tell it: the tag
// names from the root down, each with its place among the siblings of the same name (1 for the
// first, as XPath counts). The implied html, head, body and tbody are steps like any other.
// Names are lower case, also those of SVG and MathML.
// Its text form is "/html[1]/body[1]/div[2]/p[1]", which is what the preview helper's script
// reports from the DOM.
struct PathStep
{
    QString name;
    int index = 1;
    bool operator==(const PathStep &) const = default;
};
using ElementPath = std::vector<PathStep>;

QString pathText(const ElementPath &path);
// nullopt for a text that is not such a path (an empty text, a step without "[n]", n < 1).
std::optional<ElementPath> parsePath(QStringView text);

// Where an element's start tag stands in the source: from its '<' to after its '>'.
struct TagPlace
{
    int start = -1;
    int end = -1;
    bool found() const { return start >= 0; }
};

// The elements of a page's source as a browser builds its tree of them, for ordinary pages: the
// implied html, head and body, the ends that p, li, dt, dd, option, tr, td and their kin leave
// out, the implied tbody of a table's rows. Not rebuilt: the repairs of misnested formatting
// elements and the content a table pushes out before itself. Built once, asked many times.
class ElementPlaces
{
public:
    explicit ElementPlaces(QStringView source);

    // The start tag of the element at path; not found() for an element the source has no start
    // tag of (an implied one, one a script made, a path that leads nowhere).
    TagPlace place(const ElementPath &path) const;
    TagPlace place(QStringView pathText) const;

private:
    struct Node
    {
        QString name;
        TagPlace tag;
        std::vector<int> children;
    };
    std::vector<Node> m_nodes; // m_nodes[0] is the document; its child is html
};

} // namespace quorta::html
