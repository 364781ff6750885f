/*
 * Feeds link addresses as written in markup, together with the folder of the page, to resolve()
 * and compares the kind of target, the path below the root and the decoded fragment. A table of
 * cases drives one parameterised test. A second test changes the folder with moveBase() and passes
 * one such result on to resolve(), the order in which a base address takes effect on a page.
 */
#include "site/LinkResolver.h"

#include <gtest/gtest.h>

namespace quorta::site {
namespace {

struct Case
{
    // Decoded as UTF-8 before use, so ü in a row is one character to the resolver.
    const char *address;
    const char *base; // the page's folder below the root, '/' between
    Resolved::Kind kind;
    const char *segments; // Local: '/' between
    const char *fragment;
};

class Resolving : public testing::TestWithParam<Case>
{
};

TEST_P(Resolving, AsABrowserReadsThePageOnDisk)
{
    const Case &c = GetParam();
    BaseFolder base;
    // An empty string means the root and has to stay an empty list: split() would turn it into one
    // empty segment, a folder without a name.
    if (*c.base)
        base.segments = QString::fromUtf8(c.base).split(u'/');
    const Resolved r = resolve(QString::fromUtf8(c.address), base);
    EXPECT_EQ(r.kind, c.kind) << c.address;
    // Compared for Local only, so the empty segments in the other rows demand nothing.
    if (c.kind == Resolved::Local)
        EXPECT_EQ(r.segments.join(u'/').toStdString(), c.segments) << c.address;
    // Checked for each kind: a row with an empty fragment requires that none is reported.
    EXPECT_EQ(r.fragment.toStdString(), c.fragment) << c.address;
}

// From sub, ../a.htm drops that folder and gives a.htm; a second .. climbs above the root and is
// Outside. In a%20b.htm?x=1#Teil%202 the query goes, and path and fragment are decoded separately.
// %ZZ is no hex number and %FF alone is no UTF-8, so both stay as written.
INSTANTIATE_TEST_SUITE_P(
    Addresses, Resolving,
    testing::Values(Case{"bilder/logo.png", "", Resolved::Local, "bilder/logo.png", ""},
                    Case{"  ./a.htm  ", "", Resolved::Local, "a.htm", ""},
                    Case{"../a.htm", "sub", Resolved::Local, "a.htm", ""},
                    Case{"../../privat/x.htm", "sub", Resolved::Outside, "", ""},
                    Case{"a%20b.htm?x=1#Teil%202", "", Resolved::Local, "a b.htm", "Teil 2"},
                    Case{"%C3%BC.htm", "", Resolved::Local, "ü.htm", ""},
                    Case{"%ZZ.htm", "", Resolved::Local, "%ZZ.htm", ""},
                    Case{"%FF.htm", "", Resolved::Local, "%FF.htm", ""},
                    Case{"bilder\\logo.png", "", Resolved::Local, "bilder/logo.png", ""},
                    Case{"/css/a.css", "sub", Resolved::Local, "css/a.css", ""},
                    Case{"#oben", "", Resolved::ThisPage, "", "oben"},
                    Case{"?seite=2", "", Resolved::Skip, "", ""},
                    Case{"", "", Resolved::Skip, "", ""},
                    Case{"https://example.org/a.htm", "", Resolved::External, "", ""},
                    Case{"//example.org/a.htm", "", Resolved::External, "", ""},
                    Case{"MAILTO:a@b.de", "", Resolved::External, "", ""},
                    Case{"javascript:void(0)", "", Resolved::Skip, "", ""},
                    Case{"file:///home/a/x.htm", "", Resolved::OwnDisk, "", ""},
                    Case{"C:\\Bilder\\x.png", "", Resolved::OwnDisk, "", ""},
                    Case{"sub/", "", Resolved::Local, "sub", ""}));

TEST(MovingTheBase, ARelativeBaseMovesTheFolderAnExternalOneTakesItAway)
{
    BaseFolder page;
    page.segments = QStringList{QStringLiteral("sub")};
    EXPECT_EQ(moveBase(page, u"../bilder/").segments, QStringList{QStringLiteral("bilder")});
    // What follows the last slash is a file name and is dropped; .. has already left sub, so the
    // empty list of the root remains.
    EXPECT_EQ(moveBase(page, u"../index.htm").segments, QStringList());
    EXPECT_TRUE(moveBase(page, u"https://example.org/").external);
    EXPECT_EQ(resolve(u"a.htm", moveBase(page, u"https://example.org/")).kind, Resolved::External);
}

} // namespace
} // namespace quorta::site
