/*
 * Checks three parts of the CSS support: splitting text into tokens, telling what is being typed
 * at the end of a text, and the table of properties and colours. Token lists are compared as one
 * string of kind=text pairs, so a failure shows the whole sequence at once. The typing cases are
 * rows of a table that one test runs through placeAtEnd.
 */
#include "css/CssData.h"
#include "css/CssPlace.h"
#include "css/CssTokenizer.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace quorta;
using namespace quorta::css;

namespace {

std::string kinds(const QString &text)
{
    // Indexed with the number of the token kind, so the order has to be that of TokenKind; a kind
    // added in the middle there shifts the names after it.
    static const char *const names[] = {"ws",    "comment", "string", "ident", "function", "at",
                                        "hash",  "number",  ":",      ";",     ",",        "{",
                                        "}",     "(",       ")",      "delim"};
    QStringList out;
    Tokenizer tokenizer(text);
    Token t;
    qsizetype at = 0;
    while (tokenizer.next(t)) {
        EXPECT_EQ(t.start, at) << text.toStdString(); // every character in one token, in order
        at = t.end;
        // Whitespace is left out of the string but still covered by the position checks, so a lost
        // space does not go unnoticed.
        if (t.kind != TokenKind::Whitespace)
            out << QString::fromLatin1(names[int(t.kind)]) + u'=' + tokenizer.view(t).toString();
    }
    EXPECT_EQ(at, text.size());
    return out.join(u' ').toStdString();
}

TEST(CssTokenizer, ReadsTheTokensOfRulesAndDeclarations)
{
    EXPECT_EQ(kinds(QStringLiteral("p > a.x { color: #fff !important }")), std::string("ident=p delim=> ident=a delim=. ident=x {={ ident=color :=: hash=#fff delim=! "
                             "ident=important }=}"));
    EXPECT_EQ(kinds(QStringLiteral("@media (min-width: 12.5em) {}")), std::string("at=@media (=( ident=min-width :=: number=12.5em )=) {={ }=}"));
    EXPECT_EQ(kinds(QStringLiteral("a{background:rgb(1,2%,-3)url('x.png')}")), std::string("ident=a {={ ident=background :=: function=rgb( number=1 ,=, number=2% ,=, number=-3 )=) "
                             "function=url( string='x.png' )=) }=}"));
    // The brace inside the comment must not become a token, and the escaped quote must not end the
    // string.
    EXPECT_EQ(kinds(QStringLiteral("/* a } b */ --x: \"a\\\"b\";")), std::string("comment=/* a } b */ ident=--x :=: string=\"a\\\"b\" ;=;"));
    // Unclosed at the end, and a string ended by its line.
    EXPECT_EQ(kinds(QStringLiteral("/* open")), std::string("comment=/* open"));
    EXPECT_EQ(kinds(QStringLiteral("'a\nb")), std::string("string='a ident=b"));
}

struct PlaceCase
{
    const char *css;
    bool declarationsOnly;
    Place::Kind kind;
    // Offset where the word being typed begins: in "p { border: 1px so" it is 16, the s of so, and
    // not 12, where the value starts. With nothing typed yet, as in "p { color: ", it is the
    // length of the text, 11.
    int typedStart;
    const char *property;
};

class Places : public testing::TestWithParam<PlaceCase>
{
};

TEST_P(Places, TellWhatIsTyped)
{
    const PlaceCase &c = GetParam();
    const Place place = placeAtEnd(QString::fromUtf8(c.css), c.declarationsOnly);
    EXPECT_EQ(place.kind, c.kind) << c.css;
    // The 0 and the empty name in rows of kind None only fill the fields and are not compared.
    if (c.kind == Place::None)
        return;
    EXPECT_EQ(place.typedStart, c.typedStart) << c.css;
    EXPECT_EQ(place.property, QString::fromLatin1(c.property)) << c.css;
}

INSTANTIATE_TEST_SUITE_P(Cases, Places, testing::Values(
    PlaceCase{"p { col", false, Place::PropertyName, 4, ""},
    PlaceCase{"p { color: red; back", false, Place::PropertyName, 16, ""},
    PlaceCase{"p { color: ", false, Place::Value, 11, "color"},
    PlaceCase{"p { Display: bl", false, Place::Value, 13, "display"},
    PlaceCase{"p { border: 1px so", false, Place::Value, 16, "border"},
    PlaceCase{"@media print { p { fo", false, Place::PropertyName, 19, ""},
    PlaceCase{"col", true, Place::PropertyName, 0, ""},
    PlaceCase{"color: red; mar", true, Place::PropertyName, 12, ""},
    PlaceCase{"", true, Place::PropertyName, 0, ""},
    PlaceCase{"p { color: rgb(1, ", false, Place::None, 0, ""},
    PlaceCase{"p.cla", false, Place::None, 0, ""},
    PlaceCase{"p { /* col", false, Place::None, 0, ""},
    PlaceCase{"p { content: \"a", false, Place::None, 0, ""},
    PlaceCase{"p { } a", false, Place::None, 0, ""},
    PlaceCase{"@import url(x.css); p", false, Place::None, 0, ""}));

TEST(CssData, PropertiesWithTheirKeywordsAndColours)
{
    const auto find = [](const char *name) -> const Property * {
        for (const Property &p : properties()) {
            if (QLatin1String(p.name) == QLatin1String(name))
                return &p;
        }
        return nullptr;
    };
    // Stops the test when the entry is missing, as the next line reads through the pointer.
    ASSERT_TRUE(find("display"));
    // Split into words first, so that flex has to be a keyword of its own and a longer one such as
    // inline-flex would not do.
    EXPECT_TRUE(QString::fromLatin1(find("display")->keywords).split(u' ').contains(QStringLiteral("flex")));
    ASSERT_TRUE(find("color"));
    EXPECT_TRUE(find("color")->colour);
    EXPECT_TRUE(find("background-color")->colour);
    EXPECT_FALSE(find("display")->colour);
    EXPECT_FALSE(find("-webkit-box-shadow"));
    EXPECT_TRUE(QString::fromLatin1(namedColours()).split(u' ').contains(QStringLiteral("rebeccapurple")));
    EXPECT_GT(properties().size(), 300u);
}

} // namespace
