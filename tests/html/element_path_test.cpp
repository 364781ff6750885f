/*
 * Checks that an element path such as /html[1]/body[1]/p[2] leads to the right start tag in a
 * page's source, including elements the source implies or leaves unclosed. Each table row goes
 * through ElementPlaces, and the place it gives is held against one found by plain text search, so
 * the table needs no hand-counted offsets. The text form of a path is tested apart from any page,
 * through pathText and parsePath.
 */
#include "html/ElementPath.h"

#include <gtest/gtest.h>

using namespace quorta::html;

namespace {

// The place of the start tag that holds marker (an id=... written in the page).
int tagWith(const QString &page, const QString &marker)
{
    // The first occurrence counts, so a marker must not turn up earlier in its page, in text or in
    // another tag.
    const qsizetype at = page.indexOf(marker);
    // The backward search includes the marker's own position, so a marker that itself begins with
    // the bracket yields its own place. In the row for p[2], id=b stands at 7 and the nearest
    // bracket before it at 4.
    return at < 0 ? -1 : int(page.lastIndexOf(u'<', at));
}

struct Case
{
    const char16_t *page;
    const char16_t *path;
    const char16_t *marker; // nullptr: the source has no start tag of that element
};

TEST(ElementPlaces, FindsTheStartTagOfAPathAsTheBrowserBuildsTheTree)
{
    // Indexes count siblings of one name from 1. In the p[3] row the stray end tag makes an empty
    // p of its own, as the HTML standard has it; in the img[3] row the img inside the script is
    // text and isn't counted.
    const Case cases[] = {
        // implied html, head and body
        {u"<title>t</title><img id=a>", u"/html[1]/body[1]/img[1]", u"id=a"},
        {u"<meta charset=utf-8><title>t</title><p id=a>", u"/html[1]/head[1]/title[1]", u"<title"},
        {u"<p>x", u"/html[1]/body[1]", nullptr},
        {u"<html lang=de><body id=b><p>", u"/html[1]", u"lang=de"},
        {u"<html lang=de><body id=b><p>", u"/html[1]/body[1]", u"id=b"},
        {u"<head></head><link id=l><p>", u"/html[1]/head[1]/link[1]", u"id=l"},
        {u"<!DOCTYPE html>\n<html>\n<head>\n<title>x</title>\n</head>\n<body>\n<h1 id=h>Ü</h1>", u"/html[1]/body[1]/h1[1]", u"id=h"},
        // ends left out
        {u"<p>a<p id=b>b", u"/html[1]/body[1]/p[2]", u"id=b"},
        {u"<p>a<div id=d>b</div>", u"/html[1]/body[1]/div[1]", u"id=d"},
        {u"<ul><li>a<li id=b>b</ul>", u"/html[1]/body[1]/ul[1]/li[2]", u"id=b"},
        {u"<ul><li>a<ul><li>b</ul><li id=c>c</ul>", u"/html[1]/body[1]/ul[1]/li[2]", u"id=c"},
        {u"<dl><dt>a<dd>b<dt id=x>c</dl>", u"/html[1]/body[1]/dl[1]/dt[2]", u"id=x"},
        {u"<select><option>a<option id=o>b</select>", u"/html[1]/body[1]/select[1]/option[2]", u"id=o"},
        {u"<h1>a<h2 id=h>b", u"/html[1]/body[1]/h2[1]", u"id=h"},
        {u"<p>a</p></p><p id=x>", u"/html[1]/body[1]/p[3]", u"id=x"},
        {u"<div><span>a</div><p id=p>", u"/html[1]/body[1]/p[1]", u"id=p"},
        // tables: the implied tbody, rows and cells
        {u"<table><tr><td>1<td id=b>2<tr><td id=c>3</table>", u"/html[1]/body[1]/table[1]/tbody[1]/tr[1]/td[2]", u"id=b"},
        {u"<table><tr><td>1<td id=b>2<tr><td id=c>3</table>", u"/html[1]/body[1]/table[1]/tbody[1]/tr[2]/td[1]", u"id=c"},
        {u"<table><thead><tr><th>a<tbody><tr><td id=d>b</table>", u"/html[1]/body[1]/table[1]/tbody[1]/tr[1]/td[1]", u"id=d"},
        {u"<table><td id=d>b</table>", u"/html[1]/body[1]/table[1]/tbody[1]/tr[1]/td[1]", u"id=d"},
        // a table closes an open p, but not in quirks mode
        {u"<p>a<table id=t>", u"/html[1]/body[1]/p[1]/table[1]", u"id=t"},
        {u"<!DOCTYPE html><p>a<table id=t>", u"/html[1]/body[1]/table[1]", u"id=t"},
        // foreign content: self-closing tags, names in any case
        {u"<svg><circle/><circle id=c/></svg>", u"/html[1]/body[1]/svg[1]/circle[2]", u"id=c"},
        {u"<svg><linearGradient id=g/></svg>", u"/html[1]/body[1]/svg[1]/lineargradient[1]", u"id=g"},
        // void elements, raw text
        {u"<br><img><img id=i><script>'<img>'</script><img id=j>", u"/html[1]/body[1]/img[3]", u"id=j"},
        // nothing there, or made by a script
        {u"<p>a", u"/html[1]/body[1]/div[1]", nullptr},
        {u"<p>a", u"/html[1]/body[1]/p[2]", nullptr},
    };
    for (const Case &c : cases) {
        const QString page = QString::fromUtf16(c.page);
        const TagPlace place = ElementPlaces(page).place(QString::fromUtf16(c.path));
        // An element without a start tag in the source must give a start of -1.
        const int expected = c.marker ? tagWith(page, QString::fromUtf16(c.marker)) : -1;
        EXPECT_EQ(place.start, expected) << page.toStdString() << " " << QString::fromUtf16(c.path).toStdString();
        // The end is exclusive, so the tag's closing bracket stands at end - 1; without a tag
        // there is no such character to look at.
        if (c.marker) {
            EXPECT_EQ(page.at(place.end - 1), u'>') << page.toStdString();
        }
    }
}

TEST(ElementPath, ReadsAndWritesItsTextForm)
{
    const ElementPath path{{"html", 1}, {"body", 1}, {"div", 12}};
    EXPECT_EQ(pathText(path), "/html[1]/body[1]/div[12]");
    EXPECT_EQ(parsePath(u"/html[1]/body[1]/div[12]"), path);
    // Names are matched in any case and come back in lower case.
    EXPECT_EQ(parsePath(u"/HTML[1]/Body[1]/DIV[12]"), path);
    for (const char16_t *bad : {u"", u"/", u"html[1]", u"/html", u"/html[0]", u"/html[x]", u"/[1]", u"/html[1]x", u"/a/b[1]"})
        EXPECT_FALSE(parsePath(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

} // namespace
