/*
 * Drives a real text area inside a shown window with simulated keys and clicks, then compares the
 * page, caret, marks and colours it ends up with. Pages are written as strings with a '|' for the
 * caret: setPage loads one, and textWithCaret reads the state back in the same form, so one
 * comparison covers text and caret together. Each test starts from the fixture that init builds
 * and cleanup takes down, so switches, marks and notes don't carry over. Direct calls such as
 * markNow and refreshCss give a result at once, while the QTRY checks wait for work that follows a
 * key or a scroll by itself.
 */
#include "tags/CssColouring.h"
#include "tags/qt/TagAssist.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/ScintillaMarks.h"
#include "text/qt/TextArea.h"
#include "tags/closing_cases.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace quorta;

// The tag helps typed through the real text area.
class TagAssistTest : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object. Qt picks its platform plugin
    // while that object is built, so setting the variable in init() would be too late and the
    // tests would need a display.
    static void initMain() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

private slots:
    // Qt Test runs this pair around every test function, and around every row of a data-driven
    // one, so each row gets a new window and a new TagAssist.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row.
    // Rename both together, or QFETCH finds no columns.
    void slashAfterLessThan_data();
    void slashAfterLessThan();
    void closingIsOneUndoStep();
    void offTypesOnlyTheSlash();
    void elementListTakesWithEnter();
    void attributeListWritesQuotesAndOffersValues();
    void referenceListWithTab();
    void escapeAndTypingOnChangeNothing();
    void ctrlSpaceOpensTheFittingList();
    void noListInScriptOrComment();
    void pairIsMarkedAndCtrlMGoes();
    void noListOffEveryScreen();
    void lexerKnowsTodaysNames();
    void wholeEndTagsAreTypedOver_data();
    void wholeEndTagsAreTypedOver();
    void typeOverEndsAtAnotherKeyOrAMove();
    void quoteAfterACompletedAttributeIsTypedOver();
    void blankAfterANameOpensItsAttributes();
    void aKeyInTheBoxedNameRenamesThePair();
    void cssListsInStyleAttributeAndElement();
    void cssIsColouredByItsRoles_data();
    void cssIsColouredByItsRoles();
    void colourValuesGetTheirSwatch_data();
    void colourValuesGetTheirSwatch();
    void cssColoursFollowTypingAndScrolling();
    void largePageHasNoCssColours();

private:
    // Needs a '|' in the string. The first one is taken as the caret and removed, so page text
    // with a bar of its own would have to hold it behind the caret.
    void setPage(const QString &withCaret);
    QString textWithCaret() const;
    // The tag pair's marks as "start+length ...".
    QString marked() const
    {
        // Two marks come out as "1+2 7+2" and no marks as an empty string, so a QTRY_COMPARE can
        // wait for the marks to come or to go.
        QStringList out;
        for (const MarkRange &r : m_marks->ranges(MarkPurpose::MatchingTags))
            out << QStringLiteral("%1+%2").arg(r.start).arg(r.length);
        return out.join(u' ');
    }
    // Asks Scintilla itself whether its list is open, so the answer doesn't rest on what TagAssist
    // believes it has shown.
    bool listShown() { return m_area->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; }

    // The order matters: members are destroyed from the last to the first, so the tag helps go
    // before the marks, the buffer and the window they work on.
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child widget, so it is never deleted here. It may be used between
    // init() and cleanup().
    TextArea *m_area = nullptr;
    std::unique_ptr<ScintillaBuffer> m_buffer;
    std::unique_ptr<ScintillaMarks> m_marks;
    std::unique_ptr<TagAssist> m_tags;
    // Collects what TagAssist reports through the callback given to it in init(), such as
    // kNoPartner.
    QStringList m_notes;
};

void TagAssistTest::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_area = new TextArea(m_window.get());
    layout->addWidget(m_area);
    m_window->resize(500, 300);
    m_window->show();
    m_window->activateWindow();
    // A widget gets the keyboard focus only in an active window, so the wait has to come before
    // setFocus().
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_area->setFocus();
    m_buffer = std::make_unique<ScintillaBuffer>(*m_area);
    m_marks = std::make_unique<ScintillaMarks>(*m_area);
    m_notes.clear();
    m_tags = std::make_unique<TagAssist>(*m_area, *m_buffer, *m_marks, [this](const QString &n) { m_notes << n; });
}

void TagAssistTest::cleanup()
{
    // The tag helps were built on references to the other objects, so they go first. The window
    // goes last because deleting it deletes the text area that the marks and the buffer refer to.
    m_tags.reset();
    m_marks.reset();
    m_buffer.reset();
    m_window.reset();
}

void TagAssistTest::setPage(const QString &withCaret)
{
    QString text = withCaret;
    // The index is taken while the bar is still in the string and stays right once it is gone:
    // "<b>x|" gives 4, the end of "<b>x". The text has to be set before the caret, which needs a
    // text that reaches that far.
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    m_buffer->setText(text);
    m_buffer->setSelStart(caret);
}

QString TagAssistTest::textWithCaret() const
{
    // Works on a copy, so the bar never gets into the page.
    QString text = m_buffer->text();
    text.insert(m_buffer->selStart(), u'|');
    return text;
}

void TagAssistTest::slashAfterLessThan_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("closes") << "<div>a|" << "</" << "<div>a</div>|";
    QTest::newRow("case kept") << "<Div>a|" << "</" << "<Div>a</Div>|";
    // br is a void element and has no end tag, so the slash closes the p around it. The next row
    // has nothing open at all, and the slash stays as typed.
    QTest::newRow("void skipped") << "<p>a<br>|" << "</" << "<p>a<br></p>|";
    QTest::newRow("nothing open") << "a|" << "</" << "a</|";
    QTest::newRow("in script") << "<script>if (a|" << "</" << "<script>if (a</script>|";
    // Inside an open quoted value '<' begins no tag, so nothing is added although the caret stands
    // behind "</".
    QTest::newRow("in a value") << "<a title=\"|" << "</" << "<a title=\"</|";
    // Guards against a help that would write "</div>" as soon as the start tag is finished.
    QTest::newRow("no end tag on >") << "<div|" << ">" << "<div>|";
    QTest::newRow("implied end") << "<ul><li>a<li>b|" << "</" << "<ul><li>a<li>b</li>|";
}

void TagAssistTest::slashAfterLessThan()
{
    QFETCH(QString, page);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    setPage(page);
    QTest::keyClicks(m_area, typed);
    // A list left open by the last key is closed without taking an entry, so that the comparison
    // sees just what the keys wrote.
    if (listShown())
        QTest::keyClick(m_area, Qt::Key_Escape);
    QCOMPARE(textWithCaret(), result);
}

void TagAssistTest::closingIsOneUndoStep()
{
    setPage(QStringLiteral("<b>x|"));
    QTest::keyClicks(m_area, QStringLiteral("<"));
    // The '<' opened the element list. Escape puts it away, so the slash reaches the page as an
    // ordinary key.
    QTest::keyClick(m_area, Qt::Key_Escape);
    QTest::keyClicks(m_area, QStringLiteral("/"));
    QCOMPARE(textWithCaret(), QStringLiteral("<b>x</b>|"));
    // The typed '/' and the "b>" added behind it go together. The '<' was a key of its own before
    // them and stays.
    m_area->undo();
    QCOMPARE(textWithCaret(), QStringLiteral("<b>x<|"));
}

void TagAssistTest::offTypesOnlyTheSlash()
{
    // The switch lives in the TagAssist object, which init() makes anew, so it needs no resetting
    // at the end of the test.
    m_tags->setAutoClose(false);
    setPage(QStringLiteral("<b>x|"));
    QTest::keyClicks(m_area, QStringLiteral("</"));
    QTest::keyClick(m_area, Qt::Key_Escape);
    QCOMPARE(textWithCaret(), QStringLiteral("<b>x</|"));
}

void TagAssistTest::elementListTakesWithEnter()
{
    setPage(QStringLiteral("<body>|"));
    QTest::keyClicks(m_area, QStringLiteral("<"));
    QVERIFY(listShown());
    QTest::keyClicks(m_area, QStringLiteral("secti"));
    QVERIFY(listShown());
    // With the list open, Enter takes the entry and writes no line break. The undo below shows
    // that the completion is a step of its own: it gives back "secti" as typed and not the bare
    // '<'.
    QTest::keyClick(m_area, Qt::Key_Return);
    QVERIFY(!listShown());
    QCOMPARE(textWithCaret(), QStringLiteral("<body><section|"));
    m_area->undo();
    QCOMPARE(textWithCaret(), QStringLiteral("<body><secti|"));
}

void TagAssistTest::attributeListWritesQuotesAndOffersValues()
{
    setPage(QStringLiteral("<a|"));
    QTest::keyClicks(m_area, QStringLiteral(" targ"));
    QVERIFY(listShown());
    QTest::keyClick(m_area, Qt::Key_Return);
    QCOMPARE(textWithCaret(), QStringLiteral("<a target=\"|\""));
    // The list of values may open a little after the attribute has been written, so it is waited
    // for. Typing "_b" at once could otherwise run ahead of it.
    QTRY_VERIFY(listShown());
    QTest::keyClicks(m_area, QStringLiteral("_b"));
    QTest::keyClick(m_area, Qt::Key_Tab);
    QCOMPARE(textWithCaret(), QStringLiteral("<a target=\"_blank|\""));
}

void TagAssistTest::referenceListWithTab()
{
    setPage(QStringLiteral("Gr|"));
    QTest::keyClicks(m_area, QStringLiteral("&uum"));
    QVERIFY(listShown());
    QTest::keyClick(m_area, Qt::Key_Tab);
    // The entry brings its closing ';' along, and the caret ends behind it.
    QCOMPARE(textWithCaret(), QStringLiteral("Gr&uuml;|"));
}

void TagAssistTest::escapeAndTypingOnChangeNothing()
{
    setPage(QStringLiteral("|"));
    QTest::keyClicks(m_area, QStringLiteral("<di"));
    QVERIFY(listShown());
    QTest::keyClick(m_area, Qt::Key_Escape);
    QVERIFY(!listShown());
    QCOMPARE(textWithCaret(), QStringLiteral("<di|"));
    setPage(QStringLiteral("|"));
    // "divx" is longer than the name div that it begins with. Neither the 'x' nor the '>' nor the
    // blank may take an entry from the list, or the typed name would be changed.
    QTest::keyClicks(m_area, QStringLiteral("<divx> text"));
    QCOMPARE(textWithCaret(), QStringLiteral("<divx> text|"));
}

void TagAssistTest::ctrlSpaceOpensTheFittingList()
{
    setPage(QStringLiteral("<p cla|"));
    QTest::keyClick(m_area, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(listShown());
    QTest::keyClick(m_area, Qt::Key_Return);
    QCOMPARE(textWithCaret(), QStringLiteral("<p class=\"|\""));
    // In plain text no list fits. The key must then leave the page alone too and not write a
    // blank.
    setPage(QStringLiteral("plain|"));
    QTest::keyClick(m_area, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!listShown());
    QCOMPARE(textWithCaret(), QStringLiteral("plain|"));
}

void TagAssistTest::noListInScriptOrComment()
{
    for (const QString &page : {QStringLiteral("<script>|"), QStringLiteral("<!-- |"), QStringLiteral("<style>|")}) {
        setPage(page);
        // The keys include '<', '&' and blanks, which open lists in ordinary HTML. The page goes
        // into the failure message because the same check runs for all three.
        QTest::keyClicks(m_area, QStringLiteral("a < b &c "));
        QVERIFY2(!listShown(), qPrintable(page));
    }
}

void TagAssistTest::pairIsMarkedAndCtrlMGoes()
{
    setPage(QStringLiteral("<div><p>x</p></d|iv>"));
    m_tags->markNow();
    // Ranges are start and length of the bare names, without brackets or slash: "div" stands at 1,
    // and again at 15 behind "</".
    const std::vector<MarkRange> expected{{1, 3}, {15, 3}};
    QCOMPARE(m_marks->ranges(MarkPurpose::MatchingTags), expected);
    m_tags->goToPartner();
    QCOMPARE(m_buffer->selStart(), 1);
    QVERIFY(m_notes.isEmpty());
    // br has no partner, so there is nothing to mark. Going to the partner leaves the caret at 2
    // and gives a note instead.
    setPage(QStringLiteral("<b|r>"));
    m_tags->markNow();
    QVERIFY(m_marks->ranges(MarkPurpose::MatchingTags).empty());
    m_tags->goToPartner();
    QCOMPARE(m_notes, QStringList{TagAssist::kNoPartner});
    QCOMPARE(m_buffer->selStart(), 2);
    // Moving the caret marks the pair after a short pause, and moving out takes the marks away.
    setPage(QStringLiteral("<em>a</em>|"));
    // From the end at 10 the two steps lead to 8, between the 'e' and the 'm' of the end tag's
    // name. markNow() is left out on purpose, since the pause itself is under test.
    QTest::keyClick(m_area, Qt::Key_Left);
    QTest::keyClick(m_area, Qt::Key_Left);
    QTRY_COMPARE(marked(), QStringLiteral("1+2 7+2"));
    QTest::keyClick(m_area, Qt::Key_End);
    QTRY_COMPARE(marked(), QString());
}

void TagAssistTest::noListOffEveryScreen()
{
    // Far outside any real screen there is no place for a list. The keys must still write their
    // text as usual.
    m_window->move(20000, 20000);
    setPage(QStringLiteral("<p|"));
    QTest::keyClick(m_area, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!listShown());
    QTest::keyClicks(m_area, QStringLiteral(" <"));
    QVERIFY(!listShown());
    QCOMPARE(textWithCaret(), QStringLiteral("<p <|"));
}

void TagAssistTest::lexerKnowsTodaysNames()
{
    const QString page = QStringLiteral("<header data-x=\"1\" aria-label=\"a\"><my-card>x</my-card><nav bar=\"1\">"
                                        "<foo>");
    m_buffer->setText(page);
    QCoreApplication::processEvents(); // the page's custom elements are read once it has landed
    const auto styleAt = [this, &page](const char *what) {
        const int at = int(page.indexOf(QString::fromLatin1(what)));
        // Scintilla styles text lazily, so the whole page, 0 to -1, is styled before a style is
        // read. The index found in the string serves as Scintilla's byte position, which holds
        // while the page is plain ASCII.
        m_area->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        return int(m_area->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
    };
    // Scintilla's HTML styles: 1 tag, 2 unknown tag, 3 attribute, 4 unknown attribute.
    QCOMPARE(styleAt("header"), 1);
    QCOMPARE(styleAt("nav"), 1);
    QCOMPARE(styleAt("my-card"), 1);
    QCOMPARE(styleAt("data-x"), 3);
    QCOMPARE(styleAt("aria-label"), 3);
    QCOMPARE(styleAt("foo"), 2);
    QCOMPARE(styleAt("bar"), 4);
}

void TagAssistTest::wholeEndTagsAreTypedOver_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("closes");
    // The page doubles as the row's name, so a failure shows the case at once.
    for (const CloseCase &c : kClosingCases)
        QTest::newRow(c.page) << QString::fromUtf8(c.page) << QString::fromUtf8(c.closes);
}

void TagAssistTest::wholeEndTagsAreTypedOver()
{
    // The end tag typed whole by habit ends as it was typed, the help or not, and one undo takes
    // the help's part and what went over it.
    QFETCH(QString, page);
    QFETCH(QString, closes);
    // The table has the '<' already typed, but here it is typed by the keys. For "<div><|" the
    // index is 5, the page becomes "<div>|", and inserting "</div>" at 5 gives the expected
    // "<div></div>|".
    const qsizetype lessThan = page.indexOf(QLatin1String("<|"));
    setPage(page.remove(lessThan, 1));
    // Where the help closes nothing, a name is still needed to type. "</x>" must then come out
    // letter by letter.
    const QString name = closes.isEmpty() ? QStringLiteral("x") : closes;
    QTest::keyClicks(m_area, QStringLiteral("</") + name + u'>');
    if (listShown())
        QTest::keyClick(m_area, Qt::Key_Escape);
    QString expected = page;
    expected.insert(int(lessThan), QStringLiteral("</") + name + u'>');
    QCOMPARE(textWithCaret(), expected);
    // The help added nothing in these rows, so there is no joint undo step to check.
    if (closes.isEmpty())
        return;
    m_area->undo();
    QString before = page;
    before.insert(int(lessThan), u'<');
    QCOMPARE(textWithCaret(), before);
}

void TagAssistTest::typeOverEndsAtAnotherKeyOrAMove()
{
    // Any letter case goes over; another letter is written after the end tag.
    setPage(QStringLiteral("<Div>a|"));
    // After "</" the whole "</Div>" is written and the caret is already behind it. The keys that
    // match are then swallowed, which is why the page keeps "Div" and not the typed "dIV".
    QTest::keyClicks(m_area, QStringLiteral("</dIV>"));
    QCOMPARE(textWithCaret(), QStringLiteral("<Div>a</Div>|"));
    setPage(QStringLiteral("<b>a|"));
    // The 'i' doesn't match the 'b' that is due, so it ends the typing over and is written. The
    // '>' after it is then an ordinary key as well: "</b>" is followed by "i>".
    QTest::keyClicks(m_area, QStringLiteral("</i>"));
    QCOMPARE(textWithCaret(), QStringLiteral("<b>a</b>i>|"));
    // A move and back, or a click, ends it.
    setPage(QStringLiteral("<b>a|"));
    QTest::keyClicks(m_area, QStringLiteral("</"));
    QTest::keyClick(m_area, Qt::Key_Left);
    QTest::keyClick(m_area, Qt::Key_Right);
    QTest::keyClicks(m_area, QStringLiteral("b"));
    QCOMPARE(textWithCaret(), QStringLiteral("<b>a</b>b|"));
    setPage(QStringLiteral("<b>a|"));
    QTest::keyClicks(m_area, QStringLiteral("</"));
    QTest::mouseClick(m_area->viewport(), Qt::LeftButton, {}, QPoint(m_area->viewport()->width() - 5, 5));
    // Puts the caret back where the end tag ends, so the 'b' arrives at the same place as if
    // typing had simply gone on.
    m_buffer->setSelStart(m_buffer->length());
    QTest::keyClicks(m_area, QStringLiteral("b"));
    QCOMPARE(textWithCaret(), QStringLiteral("<b>a</b>b|"));
    // Typed over halfway, undo still takes it all.
    setPage(QStringLiteral("<em>a|"));
    QTest::keyClicks(m_area, QStringLiteral("<"));
    QTest::keyClick(m_area, Qt::Key_Escape);
    QTest::keyClicks(m_area, QStringLiteral("/e"));
    m_area->undo();
    QCOMPARE(textWithCaret(), QStringLiteral("<em>a<|"));
}

void TagAssistTest::quoteAfterACompletedAttributeIsTypedOver()
{
    setPage(QStringLiteral("<a|"));
    QTest::keyClicks(m_area, QStringLiteral(" targ"));
    QTest::keyClick(m_area, Qt::Key_Return);
    QCOMPARE(textWithCaret(), QStringLiteral("<a target=\"|\""));
    // The typed quote goes over the one the completion wrote, so the value gets no second quote.
    // The '>' then lands behind it.
    QTest::keyClicks(m_area, QStringLiteral("_top\">"));
    QCOMPARE(textWithCaret(), QStringLiteral("<a target=\"_top\">|"));
    QVERIFY(!listShown());
    // Once the caret left the value, a quote is a quote.
    setPage(QStringLiteral("<p|>"));
    QTest::keyClicks(m_area, QStringLiteral(" cla"));
    QTest::keyClick(m_area, Qt::Key_Tab);
    QCOMPARE(textWithCaret(), QStringLiteral("<p class=\"|\">"));
    // End goes behind the '>' at 12, and the two steps back lead to 10, between the quotes,
    // exactly where the completion had left the caret. The place is the same, yet the quote is now
    // inserted, because the caret had been away.
    QTest::keyClick(m_area, Qt::Key_End);
    QTest::keyClick(m_area, Qt::Key_Left);
    QTest::keyClick(m_area, Qt::Key_Left);
    QTest::keyClicks(m_area, QStringLiteral("\""));
    QCOMPARE(textWithCaret(), QStringLiteral("<p class=\"\"|\">"));
}

void TagAssistTest::blankAfterANameOpensItsAttributes()
{
    // Typed at any pace: the element list still open at the blank gives way to the attributes'.
    setPage(QStringLiteral("|"));
    QTest::keyClicks(m_area, QStringLiteral("<img"));
    QVERIFY(listShown());
    QTest::keyClicks(m_area, QStringLiteral(" "));
    QVERIFY(listShown());
    // The first entry tells the two lists apart: an open list alone could still be the one of
    // elements.
    QCOMPARE(m_tags->shownEntries().value(0).shown, QStringLiteral("src"));
    QTest::keyClicks(m_area, QStringLiteral("al"));
    QTest::keyClick(m_area, Qt::Key_Tab);
    QCOMPARE(textWithCaret(), QStringLiteral("<img alt=\"|\""));
    // "<im" takes img.
    setPage(QStringLiteral("|"));
    QTest::keyClicks(m_area, QStringLiteral("<im"));
    QTest::keyClick(m_area, Qt::Key_Tab);
    QCOMPARE(textWithCaret(), QStringLiteral("<img|"));
}

void TagAssistTest::aKeyInTheBoxedNameRenamesThePair()
{
    setPage(QStringLiteral("<div>x</div|>"));
    // Marks the pair right away. The renaming needs the marks in place before the first key.
    m_tags->markNow();
    QTest::keyClicks(m_area, QStringLiteral("s"));
    QCOMPARE(textWithCaret(), QStringLiteral("<divs>x</divs|>"));
    // The marks grow with the names. The second one starts at 9 and not 8, because the first name
    // is one letter longer too.
    QCOMPARE(marked(), QStringLiteral("1+4 9+4"));
    QTest::keyClick(m_area, Qt::Key_Backspace);
    QTest::keyClick(m_area, Qt::Key_Backspace);
    QTest::keyClicks(m_area, QStringLiteral("l"));
    QCOMPARE(textWithCaret(), QStringLiteral("<dil>x</dil|>"));
    // One undo step per key, for both names.
    m_area->undo();
    // The keys went divs, div, di, dil. The first undo drops the 'l' from both names, and the next
    // two bring back the 'v' and then the 's'.
    QCOMPARE(m_buffer->text(), QStringLiteral("<di>x</di>"));
    m_area->undo();
    m_area->undo();
    QCOMPARE(m_buffer->text(), QStringLiteral("<divs>x</divs>"));
    // Escape ends it; so does the switch.
    setPage(QStringLiteral("<p|>x</p>"));
    m_tags->markNow();
    QTest::keyClick(m_area, Qt::Key_Escape);
    QTest::keyClicks(m_area, QStringLiteral("re"));
    QCOMPARE(textWithCaret(), QStringLiteral("<pre|>x</p>"));
    // The same switch that stops the closing of tags stops the renaming: without any Escape, just
    // the name at the caret changes and the end tag stays "</p>".
    m_tags->setAutoClose(false);
    setPage(QStringLiteral("<p|>x</p>"));
    m_tags->markNow();
    QTest::keyClicks(m_area, QStringLiteral("re"));
    QCOMPARE(textWithCaret(), QStringLiteral("<pre|>x</p>"));
}

void TagAssistTest::cssListsInStyleAttributeAndElement()
{
    // At a property's first letter, and at a value's; Enter at a line's end stays a line break.
    setPage(QStringLiteral("<p|"));
    QTest::keyClicks(m_area, QStringLiteral(" style=\"t"));
    QVERIFY(listShown());
    QTest::keyClicks(m_area, QStringLiteral("ext-al"));
    QTest::keyClick(m_area, Qt::Key_Tab);
    QTest::keyClicks(m_area, QStringLiteral(": c"));
    QVERIFY(listShown());
    QTest::keyClick(m_area, Qt::Key_Tab);
    QCOMPARE(textWithCaret(), QStringLiteral("<p style=\"text-align: center|"));
    setPage(QStringLiteral("<style>\r\np {|\r\n</style>"));
    // No list is open behind the '{', so Enter writes a line break. The same goes for the Enter
    // after the ';' below.
    QTest::keyClick(m_area, Qt::Key_Return);
    QTest::keyClicks(m_area, QStringLiteral("color: red;"));
    QVERIFY(!listShown());
    QTest::keyClick(m_area, Qt::Key_Return);
    QCOMPARE(textWithCaret(), QStringLiteral("<style>\r\np {\r\ncolor: red;\r\n|\r\n</style>"));
    QTest::keyClicks(m_area, QStringLiteral("backgr"));
    QTest::keyClick(m_area, Qt::Key_Escape);
    // Escape closed the list that came up while typing. Ctrl+Space opens it again for the same
    // unfinished word, and Enter completes that word.
    QTest::keyClick(m_area, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(listShown());
    QCOMPARE(m_tags->shownEntries().isEmpty(), false);
    QTest::keyClick(m_area, Qt::Key_Return);
    QVERIFY(textWithCaret().contains(QStringLiteral("\r\nbackground|")));
}

// The colours of QScintilla's CSS lexer, by role.
constexpr unsigned int kSelector = 0x00007F, kProperty = 0x0040E0, kValue = 0x7F007F, kAtRule = 0x7F7F00,
                       kComment = 0x007F00, kImportant = 0xFF8000, kOperator = 0x000000;

void TagAssistTest::cssIsColouredByItsRoles_data()
{
    QTest::addColumn<QString>("page");
    // The piece whose every character has the colour, and its place among its namesakes.
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("colour"); // -1: not coloured
    const QString sheet = QStringLiteral("<p>color</p><style>\r\n/* Kopf */ @media print {\r\n"
                                         "  div.note > a:hover, #main { color: red !important; "
                                         "background: url(\"a.png\") #fff; }\r\n}\r\n"
                                         "h1 { font: 12px 'Times' }\r\n</style><b>x</b>");
    QTest::newRow("comment") << sheet << "/* Kopf */" << 0 << int(kComment);
    QTest::newRow("at-rule") << sheet << "@media" << 0 << int(kAtRule);
    QTest::newRow("at-rule's prelude") << sheet << "print" << 0 << int(kAtRule);
    QTest::newRow("selector") << sheet << "div.note" << 0 << int(kSelector);
    QTest::newRow("pseudo-class") << sheet << "a:hover" << 0 << int(kSelector);
    QTest::newRow("id selector") << sheet << "#main" << 0 << int(kSelector);
    // Occurrence 0 of "color" is the text of the p element in front, so the property is number 1.
    // The row "HTML text" checks number 0 and expects no colour.
    QTest::newRow("property") << sheet << "color" << 1 << int(kProperty);
    QTest::newRow("value") << sheet << "red" << 0 << int(kValue);
    QTest::newRow("important") << sheet << "!important" << 0 << int(kImportant);
    QTest::newRow("function") << sheet << "url(\"a.png\")" << 0 << int(kValue);
    QTest::newRow("brace") << sheet << "{" << 0 << int(kOperator);
    QTest::newRow("number") << sheet << "12px" << 0 << int(kValue);
    QTest::newRow("string") << sheet << "'Times'" << 0 << int(kValue);
    // The '}' of the inner rule and the one of @media both have to be counted, or h1 would be
    // taken for a property.
    QTest::newRow("after a nested block") << sheet << "h1" << 0 << int(kSelector);
    QTest::newRow("HTML text") << sheet << "color" << 0 << -1;
    QTest::newRow("HTML after") << sheet << "<b>" << 0 << -1;
    QTest::newRow("the style tags") << sheet << "</style>" << 0 << -1;
    const QString attr = QStringLiteral("<p style=\"margin: 0 auto; color:blue\" class=\"x\">margin</p>");
    QTest::newRow("attribute's property") << attr << "margin" << 0 << int(kProperty);
    QTest::newRow("attribute's value") << attr << "auto" << 0 << int(kValue);
    QTest::newRow("attribute's second") << attr << "color" << 0 << int(kProperty);
    QTest::newRow("attribute's quote") << attr << "\"" << 0 << -1;
    QTest::newRow("other attribute") << attr << "x" << 0 << -1;
    QTest::newRow("text after") << attr << "margin" << 1 << -1;
    QTest::newRow("upper case") << "<STYLE>P { COLOR: RED }</STYLE>" << "COLOR" << 0 << int(kProperty);
    // Without an end, the comment runs to the end of the page.
    QTest::newRow("unclosed comment") << "<style>a { /* b: c; }" << "/* b: c; }" << 0 << int(kComment);
    // In a script, in a tag quoted there and in an HTML comment, text that looks like CSS must
    // stay uncoloured.
    QTest::newRow("script") << "<script>a { b: c }</script>" << "b" << 0 << -1;
    QTest::newRow("a tag in a script") << "<script>x = '<p style=\"b: c\">';</script>" << "b" << 0 << -1;
    QTest::newRow("HTML comment") << "<!-- <style> a { b: c } -->" << "b" << 0 << -1;
}

void TagAssistTest::cssIsColouredByItsRoles()
{
    QFETCH(QString, page);
    QFETCH(QString, piece);
    QFETCH(int, nth);
    QFETCH(int, colour);
    setPage(page + u'|');
    m_tags->refreshCss();
    qsizetype at = -1;
    // Each search begins one character behind the last hit: for number 1 of "color" the first hit
    // is at 3 and the second search starts at 4.
    for (int i = 0; i <= nth; ++i)
        at = page.indexOf(piece, at + 1);
    QVERIFY(at >= 0);
    // Goes through every character, so a piece coloured in part fails. -1 stands for no colour and
    // can't be mistaken for one, as the colours are not negative.
    for (qsizetype i = at; i < at + piece.size(); ++i) {
        const std::optional<unsigned int> got = m_marks->colourAt(MarkPurpose::CssText, int(i));
        QCOMPARE(got ? int(*got) : -1, colour);
    }
}

void TagAssistTest::colourValuesGetTheirSwatch_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("colour");
    QTest::newRow("#rrggbb") << "<style>p { color: #FF8000 }</style>" << "#FF8000" << 0xFF8000;
    // Each digit of the short form is doubled: f, 8, 0 become FF, 88, 00.
    QTest::newRow("#rgb") << "<style>p { color: #f80 }</style>" << "#f80" << 0xFF8800;
    QTest::newRow("rgb()") << "<style>p { color: rgb(0, 128, 255) }</style>" << "rgb(0, 128, 255)" << 0x0080FF;
    // 100% counts as 255, and the part behind the slash, the opacity, doesn't change the swatch.
    QTest::newRow("rgb() per cent") << "<p style=\"color: rgb(100% 0% 0% / 50%)\">" << "rgb(100% 0% 0% / 50%)"
                                    << 0xFF0000;
    // Half of 255 is 127.5, rounded up to 128, which is 80 in hex: full saturation at 25%
    // lightness gives green at half strength.
    QTest::newRow("hsl()") << "<style>p { color: hsl(120, 100%, 25%) }</style>" << "hsl(120, 100%, 25%)" << 0x008000;
    QTest::newRow("name") << "<p style=\"background: navy\">" << "navy" << 0x000080;
    QTest::newRow("name in capitals") << "<style>p { color: RebeccaPurple }</style>" << "RebeccaPurple" << 0x663399;
    // The old colour attributes of HTML get a swatch as well, with and without quotes, although
    // they hold no CSS.
    QTest::newRow("color=") << "<font color=\"#00ff00\">x</font>" << "#00ff00" << 0x00FF00;
    QTest::newRow("bgcolor= name") << "<body bgcolor=white>" << "white" << 0xFFFFFF;
    QTest::newRow("light") << "<style>p { background: #ffffe0 }</style>" << "#ffffe0" << 0xFFFFE0;
    QTest::newRow("no colour") << "<style>p { width: 2em; color: #ggg }</style>" << "#ggg" << -1;
    QTest::newRow("a name's text") << "<p>red</p>" << "red" << -1;
    // The same "#fff" would be a colour in a value. As a selector it names an id.
    QTest::newRow("a selector") << "<style>#fff { color: red }</style>" << "#fff" << -1;
}

void TagAssistTest::colourValuesGetTheirSwatch()
{
    QFETCH(QString, page);
    QFETCH(QString, piece);
    QFETCH(int, colour);
    setPage(page + u'|');
    m_tags->refreshCss();
    const qsizetype at = page.indexOf(piece);
    QVERIFY(at >= 0);
    for (qsizetype i = at; i < at + piece.size(); ++i) {
        const std::optional<unsigned int> got = m_marks->colourAt(MarkPurpose::ColourSwatch, int(i));
        QCOMPARE(got ? int(*got) : -1, colour);
    }
    // The neighbours on both sides must be bare, so the swatch covers the value exactly, with its
    // '#' or closing bracket and nothing more.
    QVERIFY(!m_marks->colourAt(MarkPurpose::ColourSwatch, int(at) - 1));
    QVERIFY(!m_marks->colourAt(MarkPurpose::ColourSwatch, int(at + piece.size())));
    // Only a light colour's swatch is framed, so that it shows on the white page.
    const std::vector<MarkRange> framed = m_marks->ranges(MarkPurpose::LightSwatchFrame);
    if (colour >= 0 && CssColouring::isLight(unsigned(colour)))
        QCOMPARE(framed, (std::vector<MarkRange>{{int(at), int(piece.size())}}));
    else
        QVERIFY(framed.empty());
}

void TagAssistTest::cssColoursFollowTypingAndScrolling()
{
    // A style element far longer than the screen, whose end is reached by scrolling.
    QString page = QStringLiteral("<style>\r\n");
    for (int i = 0; i < 3000; ++i)
        page += QStringLiteral(".c%1 { margin: 0 }\r\n").arg(i);
    page += QStringLiteral("p { color: red }\r\n</style>\r\n");
    setPage(u'|' + page);
    // 9 is the first character behind "<style>" and its line break. refreshCss() isn't called, so
    // this waits for the colouring that comes by itself.
    QTRY_VERIFY(m_marks->colourAt(MarkPurpose::CssText, 9).has_value());
    const int last = int(page.indexOf(u"p { color"));
    // Nothing far off the screen is marked.
    QVERIFY(!m_marks->colourAt(MarkPurpose::CssText, last));
    m_buffer->setSelStart(last);
    m_area->ensureCursorVisible();
    QTRY_COMPARE(m_marks->colourAt(MarkPurpose::CssText, last), std::optional<unsigned int>(kSelector));
    // In "p { color: red }" the value starts 11 characters behind the 'p'.
    QTRY_COMPARE(m_marks->colourAt(MarkPurpose::ColourSwatch, last + 11), std::optional<unsigned int>(0xFF0000));
    // Typed text takes its colours after the key.
    m_buffer->setSelStart(last);
    // Typed in front of the old rule, so "top" starts at last + 4 and "blue" at last + 9.
    QTest::keyClicks(m_area, QStringLiteral("a { top: blue }"));
    QTRY_COMPARE(m_marks->colourAt(MarkPurpose::CssText, last + 4), std::optional<unsigned int>(kProperty));
    QTRY_COMPARE(m_marks->colourAt(MarkPurpose::ColourSwatch, last + 9), std::optional<unsigned int>(0x0000FF));
    // A script's text is no CSS, from its start tag on or from where the screen begins in it.
    setPage(QStringLiteral("<script>\r\n") + QStringLiteral("x = a < b ? 'color: red' : '';\r\n").repeated(3000) +
            u'|');
    // The caret is at the end of 3000 lines, so the start tag is far above the screen. The text
    // must still be known as script there.
    m_area->ensureCursorVisible();
    m_tags->refreshCss();
    QVERIFY(m_marks->ranges(MarkPurpose::CssText).empty());
    QVERIFY(m_marks->ranges(MarkPurpose::ColourSwatch).empty());
    setPage(u'|' + page);
    m_buffer->setSelStart(last);
    m_area->ensureCursorVisible();
    QTRY_COMPARE(m_marks->colourAt(MarkPurpose::ColourSwatch, last + 11), std::optional<unsigned int>(0xFF0000));
    // Closing the element before it ends the CSS there.
    m_buffer->setSelStart(last);
    QTest::keyClicks(m_area, QStringLiteral("</style>"));
    // The typed "</style>" is 8 characters long and moves the rule back by as much: "color" goes
    // from 4 to 12 and "red" from 11 to 19.
    QTRY_VERIFY(!m_marks->colourAt(MarkPurpose::CssText, last + 12));
    QTRY_VERIFY(!m_marks->colourAt(MarkPurpose::ColourSwatch, last + 19));
}

void TagAssistTest::largePageHasNoCssColours()
{
    setPage(QStringLiteral("<style>p { color: red }</style>|"));
    m_tags->refreshCss();
    QVERIFY(m_marks->colourAt(MarkPurpose::CssText, 7));
    // 7 is the selector 'p' and 18 the first letter of "red". Switching to large mode takes
    // existing colours away at once, and refreshCss() must not bring them back while it lasts.
    m_area->setLargeDocumentMode(true);
    QVERIFY(!m_marks->colourAt(MarkPurpose::CssText, 7));
    QVERIFY(!m_marks->colourAt(MarkPurpose::ColourSwatch, 18));
    m_tags->refreshCss();
    QVERIFY(!m_marks->colourAt(MarkPurpose::CssText, 7));
    m_area->setLargeDocumentMode(false);
    // Leaving the mode colours the page again with no call to refreshCss().
    QVERIFY(m_marks->colourAt(MarkPurpose::CssText, 7));
}

// The Q_OBJECT class is defined in a .cpp, so its generated moc code is included below, where the
// class is already known. Without it the test slots could not be found and run.
QTEST_MAIN(TagAssistTest)
#include "tag_assist_test.moc"
