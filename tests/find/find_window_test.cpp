/*
 * Drives the find window as a user would, with keys and clicks, over a page held in memory and a
 * plain widget in place of the main window. Each test opens the window through its host and then
 * looks at three places: the window's controls, the buffer's selection and text, and the notes the
 * host passes on to the main window. The controls are looked up by object name in the host's
 * window, so the window has to be opened before they are used. Whether a page is open is played by
 * an action and the buffer's visibility.
 */
#include "text/MemoryBuffer.h"
#include "find/qt/FindForm.h"
#include "find/qt/FindWindowHost.h"
#include "support/FormChecks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace quorta;

class FindWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsAToolWindowAboveTheMainWindow();
    void controlsCarryTheirNamesAndCaptions();
    void captionsFitWithoutOverlap();
    void enterFindsNextWhereverTheFocusIs();
    void escClosesAndTheWindowKeepsItsTextsAndPlace();
    void statusLine_data();
    void statusLine();
    void boxesListTheLastEntries();
    void noPageDisablesEverythingButSchliessen();
    void weitersuchenWithoutTheWindow();

private:
    // Looks the control up anew each time, in the window the host has now, so the host must have
    // opened one. A wrong name or type ends the run at once instead of handing a null pointer to
    // the caller.
    template<typename T> T *child(const char *name) const
    {
        T *w = m_host->window()->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    FindForm *opened();
    void search(const QString &what, const char *button = "findnext");

    std::unique_ptr<MemoryBuffer> m_buffer;
    std::unique_ptr<QWidget> m_main;
    // Its enabled state tells the find window whether there is a page to search.
    std::unique_ptr<QAction> m_pageEntry;
    std::unique_ptr<FindWindowHost> m_host;
    // Collects the notes meant for the main window's status bar, empty ones included, so a test
    // can see both that a note came and that it was taken away.
    QStringList m_status;
};

void FindWindowTest::init()
{
    m_buffer = std::make_unique<MemoryBuffer>();
    m_buffer->setVisible(true);
    // The tests count on these places: "Wort" starts at 3, "wort" at 8 and ends before 12. They
    // differ only in case, which shows whether case is matched.
    m_buffer->setText(QStringLiteral("<p>Wort wort</p>"));
    m_main = std::make_unique<QWidget>();
    // Large enough for the find window to lie inside it, which its place is checked against.
    m_main->setGeometry(50, 50, 900, 600);
    m_main->show();
    m_pageEntry = std::make_unique<QAction>();
    // The test object lives on between tests, so the notes of the one before would still be in the
    // list.
    m_status.clear();
    m_host = std::make_unique<FindWindowHost>(*m_buffer, m_main.get(), m_pageEntry.get(),
                                              [this](const QString &note) { m_status << note; });
}

void FindWindowTest::cleanup()
{
    // The host goes first because it was given the buffer, the main window and the action, and
    // must not outlive them.
    m_host.reset();
    m_pageEntry.reset();
    m_main.reset();
    m_buffer.reset();
}

// Can be called again after the window was closed; it then shows the same window.
FindForm *FindWindowTest::opened()
{
    m_host->open();
    FindForm *form = m_host->window();
    if (!form || !QTest::qWaitForWindowExposed(form))
        qFatal("the find window did not show");
    return form;
}

// Replaces the whole search text and clicks one button. The button must be enabled, or the click
// does nothing.
void FindWindowTest::search(const QString &what, const char *button)
{
    child<QComboBox>("findwhat")->setEditText(what);
    QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
}

void FindWindowTest::windowIsAToolWindowAboveTheMainWindow()
{
    FindForm *form = opened();
    QCOMPARE(form->objectName(), QStringLiteral("findwindow"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Suchen und Ersetzen"));
    QCOMPARE(form->windowType(), Qt::Tool);
    QCOMPARE(form->parentWidget(), m_main.get());
    // The window must stay above the page while the user goes on working there, so it is on top
    // but not modal.
    QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!form->isModal());
    // Equal minimum and maximum mean the user cannot resize the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    // Near the main window's top right corner, inside it.
    QVERIFY(m_main->geometry().contains(form->geometry().topRight() - QPoint(10, 0)));
    // The user can type the search text right after opening.
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>("findwhat"));
}

void FindWindowTest::controlsCarryTheirNamesAndCaptions()
{
    opened();
    // The captions are compared with their "&", so a lost or moved Alt key fails here as well.
    const struct { const char *name; QString caption; } buttons[] = {
        {"findnext", QStringLiteral("&Weitersuchen")},
        {"replace", QStringLiteral("&Ersetzen")},
        {"replaceall", QStringLiteral("&Alle ersetzen")},
        {"close", QStringLiteral("Schlie\u00DFen")},
    };
    for (const auto &b : buttons)
        QCOMPARE(child<QPushButton>(b.name)->text(), b.caption);
    QVERIFY(child<QPushButton>("findnext")->isDefault());
    // In a dialog a button with autoDefault becomes the default once it has the focus, and Enter
    // would press it instead of Weitersuchen.
    for (const char *name : {"findnext", "replace", "replaceall", "close"})
        QVERIFY2(!child<QPushButton>(name)->autoDefault(), name);
    const struct { const char *name; QString caption; } checks[] = {
        {"matchcase", QStringLiteral("&Gro\u00DF-/Kleinschreibung beachten")},
        {"wholeword", QStringLiteral("Nur ganzes &Wort")},
        {"backwards", QStringLiteral("&R\u00FCckw\u00E4rts")},
    };
    for (const auto &c : checks) {
        QCOMPARE(child<QCheckBox>(c.name)->text(), c.caption);
        // A new window starts with the widest search: any case, parts of words, forwards.
        QVERIFY(!child<QCheckBox>(c.name)->isChecked());
    }
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("Suchen nach:"));
    QCOMPARE(child<QLabel>("Label1")->buddy(), child<QComboBox>("findwhat"));
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("Ersetzen durch:"));
    QCOMPARE(child<QLabel>("Label2")->buddy(), child<QComboBox>("replacewith"));
    for (const char *name : {"findwhat", "replacewith"}) {
        QVERIFY(child<QComboBox>(name)->isEditable());
        QVERIFY(child<QComboBox>(name)->currentText().isEmpty());
    }
    QVERIFY(child<QLabel>("status")->text().isEmpty());
}

void FindWindowTest::captionsFitWithoutOverlap()
{
    FindForm *form = opened();
    QVERIFY2(testing::cutCaptions(form).isEmpty(), qPrintable(testing::cutCaptions(form).join("; ")));
    QVERIFY2(testing::overlappingControls(form).isEmpty(), qPrintable(testing::overlappingControls(form).join("; ")));
    // The longest note fits the status line.
    form->showNote(Finder::wrappedAtStart());
    // Shown in full, so this note is not shortened as the long one below is.
    QCOMPARE(child<QLabel>("status")->text(), Finder::wrappedAtStart());
    QVERIFY2(testing::cutCaptions(form).isEmpty(), qPrintable(testing::cutCaptions(form).join("; ")));
    // A long search text's note is shortened; the window keeps its size.
    const QSize size = form->size();
    // The buffer holds no x, so the note quotes all 300 of them and is far wider than the window.
    search(QString(300, QChar('x')));
    // The window would grow with its layout's next pass.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    // note() keeps the full text although the label shows less of it.
    QCOMPARE(form->note(), Finder::notFound(QString(300, QChar('x'))));
    // The cut is made inside the quoted text, so the part that says what happened stays readable.
    QVERIFY2(child<QLabel>("status")->text().endsWith(QStringLiteral("\u201C nicht gefunden.")), qPrintable(child<QLabel>("status")->text()));
    QCOMPARE(child<QLabel>("status")->toolTip(), form->note());
    QCOMPARE(form->size(), size);
    QVERIFY2(testing::cutCaptions(form).isEmpty(), qPrintable(testing::cutCaptions(form).join("; ")));
}

void FindWindowTest::enterFindsNextWhereverTheFocusIs()
{
    opened();
    QTest::keyClicks(child<QComboBox>("findwhat")->lineEdit(), QStringLiteral("wort"));
    QTest::keyClick(child<QComboBox>("findwhat")->lineEdit(), Qt::Key_Return);
    // The first match is "Wort" although "wort" was typed, since case is ignored.
    QCOMPARE(m_buffer->selStart(), 3);
    QCOMPARE(m_buffer->selLength(), 4);
    // On the Ersetzen button, Enter still searches and replaces nothing.
    child<QPushButton>("replace")->setFocus();
    QTest::keyClick(child<QPushButton>("replace"), Qt::Key_Enter);
    QCOMPARE(m_buffer->text(), QStringLiteral("<p>Wort wort</p>"));
    // The search goes on behind the first match and reaches the second, while the text above is
    // unchanged.
    QCOMPARE(m_buffer->selStart(), 8);
    QCOMPARE(m_buffer->selLength(), 4);
}

void FindWindowTest::escClosesAndTheWindowKeepsItsTextsAndPlace()
{
    FindForm *form = opened();
    // Moves the window off the place it opens at, so that keeping its place differs from being
    // placed anew.
    form->move(form->pos() + QPoint(-30, 40));
    const QPoint place = form->pos();
    child<QComboBox>("findwhat")->setEditText(QStringLiteral("Wort"));
    child<QComboBox>("replacewith")->setEditText(QStringLiteral("Satz"));
    child<QCheckBox>("backwards")->setChecked(true);
    QTest::keyClick(child<QComboBox>("findwhat")->lineEdit(), Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    // Nothing is selected: Esc closed the window without searching for the text just entered.
    QCOMPARE(m_buffer->selLength(), 0);

    // The same object comes back, which is how texts, check boxes and place survive.
    QCOMPARE(opened(), form);
    QCOMPARE(form->pos(), place);
    QCOMPARE(child<QComboBox>("findwhat")->currentText(), QStringLiteral("Wort"));
    QCOMPARE(child<QComboBox>("replacewith")->currentText(), QStringLiteral("Satz"));
    QVERIFY(child<QCheckBox>("backwards")->isChecked());
    QTest::mouseClick(child<QPushButton>("close"), Qt::LeftButton);
    QVERIFY(!form->isVisible());
}

void FindWindowTest::statusLine_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("text");

    const QString page = QStringLiteral("<p>Wort wort</p>");
    // A plain match leaves the status line empty.
    QTest::newRow("found") << "wort" << "findnext" << 0 << "" << page;
    QTest::newRow("not found") << "Satz" << "findnext" << 0 << QStringLiteral("\u201ESatz\u201C nicht gefunden.") << page;
    // 12 is just behind the last "wort", so nothing is left before the end and the search starts
    // over.
    QTest::newRow("wrapped") << "wort" << "findnext" << 12 << QStringLiteral("Am Ende angekommen, von vorn gesucht.")
                             << page;
    // Both words are replaced, the capital one too, and the count in the note is 2.
    QTest::newRow("replaced") << "wort" << "replaceall" << 0 << QStringLiteral("2 Stellen ersetzt.")
                              << QStringLiteral("<p>Satz Satz</p>");
    // Search text and replacement are both "Satz", which the page does not hold, so the text stays
    // as it was.
    QTest::newRow("nothing to replace") << "Satz" << "replaceall" << 0
                                        << QStringLiteral("\u201ESatz\u201C nicht gefunden.") << page;
}

void FindWindowTest::statusLine()
{
    QFETCH(QString, what);
    QFETCH(QString, button);
    QFETCH(int, caret);
    QFETCH(QString, note);
    QFETCH(QString, text);
    opened();
    // Set once the window is open and before the search, which starts from here.
    m_buffer->setSelStart(caret);
    child<QComboBox>("replacewith")->setEditText(QStringLiteral("Satz"));
    // The converted name is a temporary that lasts until the end of this statement, long enough
    // for search() to use it.
    search(what, button.toLatin1().constData());
    QCOMPARE(child<QLabel>("status")->text(), note);
    QCOMPARE(m_buffer->text(), text);
    // The window shows its own notes; the main window's status bar is left alone.
    QVERIFY(m_status.isEmpty());
}

void FindWindowTest::boxesListTheLastEntries()
{
    opened();
    child<QComboBox>("replacewith")->setEditText(QStringLiteral("x"));
    search(QStringLiteral("Wort"));
    search(QStringLiteral("p>"));
    // Searching for "Wort" again moves it to the front instead of adding it twice, so the list
    // holds 2 entries after 3 searches.
    search(QStringLiteral("Wort"), "replace");
    auto *what = child<QComboBox>("findwhat");
    QCOMPARE(what->count(), 2);
    QCOMPARE(what->itemText(0), QStringLiteral("Wort"));
    QCOMPARE(what->itemText(1), QStringLiteral("p>"));
    QCOMPARE(child<QComboBox>("replacewith")->count(), 1);
    // Typing is not completed from the list: "Wor" stays "Wor".
    what->setEditText(QString());
    // Only a control in the active window gets the focus, and completion would happen while typing
    // there.
    QApplication::setActiveWindow(m_host->window());
    what->setFocus();
    QTest::keyClicks(what->lineEdit(), QStringLiteral("Wor"));
    QCOMPARE(what->currentText(), QStringLiteral("Wor"));
    // Five more different texts than the list may hold. The last is kHistory + 4, which must come
    // first, while the oldest drop out.
    for (int i = 0; i < FindForm::kHistory + 5; ++i)
        search(QString::number(i));
    QCOMPARE(what->count(), FindForm::kHistory);
    QCOMPARE(what->itemText(0), QString::number(FindForm::kHistory + 4));
}

void FindWindowTest::noPageDisablesEverythingButSchliessen()
{
    FindForm *form = opened();
    child<QComboBox>("findwhat")->setEditText(QStringLiteral("wort"));
    // Both signs of an open page are taken away together, the entry first and then the buffer.
    m_pageEntry->setEnabled(false);
    m_buffer->setVisible(false);
    for (const char *name : {"findwhat", "replacewith", "matchcase", "wholeword", "backwards", "findnext",
                             "replace", "replaceall", "Label1", "Label2"})
        QVERIFY2(!child<QWidget>(name)->isEnabled(), name);
    QVERIFY(child<QPushButton>("close")->isEnabled());
    // Enter must not get round the disabled button and search all the same.
    QTest::keyClick(form, Qt::Key_Return);
    QCOMPARE(m_buffer->selLength(), 0);

    // "wort" is still in the box, so the buttons have something to search for once the page is
    // back.
    m_pageEntry->setEnabled(true);
    m_buffer->setVisible(true);
    for (const char *name : {"findwhat", "matchcase", "findnext", "replaceall"})
        QVERIFY2(child<QWidget>(name)->isEnabled(), name);
    // Without a search text there is nothing to search for.
    child<QComboBox>("findwhat")->setEditText(QString());
    QVERIFY(!child<QPushButton>("findnext")->isEnabled());
    QVERIFY(!child<QPushButton>("replaceall")->isEnabled());
}

void FindWindowTest::weitersuchenWithoutTheWindow()
{
    // No search yet: Weitersuchen opens the window.
    m_host->findNext();
    FindForm *form = m_host->window();
    QVERIFY(form && form->isVisible());
    // With case matched the search passes "Wort" at 3 and stops at 8. That tells later whether the
    // option was kept.
    child<QCheckBox>("matchcase")->setChecked(true);
    search(QStringLiteral("wort"));
    QCOMPARE(m_buffer->selStart(), 8);
    form->hide();
    // The same search again, match case included: it wraps to the same place.
    m_host->findNext();
    QCOMPARE(m_buffer->selStart(), 8);
    // Exactly one note came so far: the search made in the window told the main window nothing,
    // the one made while it was hidden did.
    QCOMPARE(m_status, QStringList{QStringLiteral("Am Ende angekommen, von vorn gesucht.")});
    // From the start the match is found without starting over, so this search has no note of its
    // own.
    m_buffer->setSelStart(0);
    m_host->findNext();
    // Ignoring case would have stopped at 3.
    QCOMPARE(m_buffer->selStart(), 8);
    // The note of a search without a note is taken away.
    QCOMPARE(m_status.last(), QString());
    // Repeating a search must not bring the hidden window back, unlike the first call, which had
    // nothing to repeat.
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(FindWindowTest)
#include "find_window_test.moc"
