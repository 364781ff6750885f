#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <vector>

namespace quorta::site {

// One address a page refers to, with its place in the page's text (UTF-16 units).
struct PageReference
{
    int start = 0;     // the address's first unit in the text
    int length = 0;
    QString address;   // character references read
    QString element;   // lower case: "img", "a", "style" for url() and @import
    QString attribute; // lower case: "src", "srcset", "url" for CSS
};

// What a page holds that the site's check reads: the addresses it refers to, the targets its
// fragments may name (ids and a names), and its base element's href.
struct PageLinks
{
    std::vector<PageReference> references; // in text order
    QSet<QString> anchors;
    bool hasBase = false;
    QString baseHref;
};

// Reads the page through the one tokenizer: href of a, area and link; src of img, script,
// iframe, source, audio, video, track, embed and input type=image; srcset's entries; poster;
// data of object; url() and @import in style elements and style attributes; a form's action.
PageLinks findLinks(QStringView text);

// Only the ids and a names (for a page a link leads to).
QSet<QString> findAnchors(QStringView text);

// The addresses in CSS text (url() and @import), places relative to css's start.
struct CssAddress
{
    int start = 0;
    int length = 0;
};
std::vector<CssAddress> cssAddresses(QStringView css);

// The URLs of a srcset value, places relative to its start.
std::vector<CssAddress> srcsetAddresses(QStringView value);

} // namespace quorta::site
