/*
 * Puts a real TextArea in a shown window, sends it key, mouse, drop and tooltip events, and
 * compares text, caret, styles and menus with fixed values. A fresh window is built before every
 * test and every data row and destroyed afterwards, so no text, key binding or hook carries over.
 * The tests read state mostly through raw Scintilla messages, whose positions are UTF-8 bytes,
 * while QString sizes and the offsets given to tooltip providers are UTF-16 units. Tests that
 * register hooks or providers identify them by the address of a local variable and remove them by
 * that address before it goes out of scope.
 */
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFontInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <Qsci/qscilexerhtml.h>

#include <memory>

using quorta::TextArea;

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot of the same name, which then runs once for each row.
class TextAreaTest : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object. Qt picks its platform plugin
    // at that moment, so setting the variable in init() would be too late.
    static void initMain() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

private slots:
    void init();
    void cleanup();

    void enterInsertsCrLf();
    void enterWritesThePagesOwnLineEnd_data();
    void enterWritesThePagesOwnLineEnd();
    void pasteConvertsLineEnds();
    void dropConvertsLineEnds();
    void everyStyleHasTheTextFont();
    void wrapsWithoutMarginsOrHorizontalBar();
    void largeDocumentModeSwitchesBack();
    void windowShortcutWins_data();
    void windowShortcutWins();
    void undoStaysOnAltBackspace();
    void undoGroupUndoneInOneStep();
    void neverQScintillasOwnAccessible();
    void firstToolTipThatAnswersShows_data();
    void firstToolTipThatAnswersShows();
    void menuEntriesInProvidersOrder();
    void keyHooksAskedInOrderUntilOneTakesTheKey();

private:
    // Takes number arguments only; messages that fill a buffer, such as SCI_STYLEGETFONT, go
    // straight to SendScintilla with a void pointer.
    long send(unsigned int msg, unsigned long w = 0, long l = 0) { return m_area->SendScintilla(msg, w, l); }
    int caret() { return int(send(QsciScintillaBase::SCI_GETCURRENTPOS)); }
    int anchor() { return int(send(QsciScintillaBase::SCI_GETANCHOR)); }
    // A point inside the character at a byte position, in the viewport.
    QPoint pointAt(long byte)
    {
        // The coordinates Scintilla returns are the top left corner of the character, so the small
        // offsets move the point off the edge and into the glyph. The position goes in the last
        // argument; the first is unused by these two messages.
        return {int(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, byte)) + 2,
                int(send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, byte)) + 4};
    }

    // Owns the text area through Qt's parent and child relation; m_area is a plain pointer into it
    // and must not be deleted separately.
    std::unique_ptr<QWidget> m_window;
    TextArea *m_area = nullptr;
};

void TextAreaTest::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_area = new TextArea(m_window.get());
    layout->addWidget(m_area);
    m_window->resize(400, 300);
    m_window->show();
    m_window->activateWindow();
    // Keyboard focus and window shortcuts depend on an active window, so a test must not start
    // typing before this has succeeded.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_area->setFocus();
    QTRY_VERIFY(m_area->hasFocus());
}

void TextAreaTest::cleanup()
{
    // Deletes the text area along with its window, which leaves m_area dangling until the next
    // line clears it.
    m_window.reset();
    m_area = nullptr;
}

void TextAreaTest::enterInsertsCrLf()
{
    QCOMPARE(m_area->objectName(), QStringLiteral("Text1"));
    m_area->setText("ab");
    send(QsciScintillaBase::SCI_GOTOPOS, 1);
    QTest::keyClick(m_area, Qt::Key_Return);
    QCOMPARE(m_area->text(), QStringLiteral("a\r\nb"));
    // One byte for "a" and two for CR LF put the caret at 3; the equal anchor shows that nothing
    // is left selected.
    QCOMPARE(caret(), 3);
    QCOMPARE(anchor(), 3);
}

void TextAreaTest::enterWritesThePagesOwnLineEnd_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("result");
    QTest::newRow("LF") << "<p>\nab" << "<p>\na\nb";
    QTest::newRow("CR LF") << "<p>\r\nab" << "<p>\r\na\r\nb";
    QTest::newRow("CR") << "<p>\rab" << "<p>\ra\rb";
    // The page opens with a lone LF and has a CR LF after it. Enter follows the first line end
    // found, so "a" and "b" are parted by LF alone.
    QTest::newRow("first one counts") << "<p>\n\r\nab" << "<p>\n\r\na\nb";
    // Without a line end to copy, Enter falls back to CR LF.
    QTest::newRow("none yet") << "<p>ab" << "<p>a\r\nb";
}

void TextAreaTest::enterWritesThePagesOwnLineEnd()
{
    QFETCH(QString, page);
    QFETCH(QString, result);
    m_area->setText(page);
    // Lands between "a" and "b": "<p>\nab" has 6 characters, so the caret goes to 5. Using the
    // QString size as a byte position works because these pages are pure ASCII; a row with umlauts
    // would need a conversion.
    send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(page.size() - 1));
    QTest::keyClick(m_area, Qt::Key_Return);
    QCOMPARE(m_area->text(), result);
    // Pasted text keeps getting CR LF.
    QGuiApplication::clipboard()->setText("x\ny");
    QTest::keyClick(m_area, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(m_area->text().contains(QStringLiteral("x\r\ny")));
}

void TextAreaTest::pasteConvertsLineEnds()
{
    m_area->setText("[]");
    send(QsciScintillaBase::SCI_GOTOPOS, 1);
    QGuiApplication::clipboard()->setText("a\nb\rc\r\nd");
    QTest::keyClick(m_area, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_area->text(), QStringLiteral("[a\r\nb\r\nc\r\nd]"));
    // Starts from 1, behind the bracket, and adds four letters and three two-byte line ends: 1 + 4
    // + 6 = 11.
    QCOMPARE(caret(), 11);
    QCOMPARE(anchor(), 11);
}

void TextAreaTest::dropConvertsLineEnds()
{
    m_area->setText("xy");
    auto *mime = new QMimeData;
    mime->setText("a\nb");
    // Drop at the very start of the text, inside the viewport.
    const QPointF at(1, 1);
    QWidget *target = m_area->viewport();
    // The three events are sent in the order a real drag produces them: enter, move, drop. All of
    // them hold a bare pointer to the same mime data, so it has to outlive the last one.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    delete mime;
    QCOMPARE(m_area->text(), QStringLiteral("a\r\nbxy"));
}

void TextAreaTest::everyStyleHasTheTextFont()
{
    QList<int> styles{QsciScintillaBase::STYLE_DEFAULT};
    // Styles the lexer does not use have an empty description and are skipped; STYLE_DEFAULT is
    // put in by hand above.
    for (int s = 0; s <= QsciScintillaBase::STYLE_MAX; ++s)
        if (!m_area->htmlLexer()->description(s).isEmpty())
            styles.append(s);
    // Guards the loop below: if the descriptions came back empty, it would check next to nothing
    // and still pass.
    QVERIFY(styles.size() > 50);

    const long weight = send(QsciScintillaBase::SCI_STYLEGETWEIGHT, 0);
    for (int s : styles) {
        char face[128] = {};
        m_area->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, static_cast<unsigned long>(s),
                              static_cast<void *>(face));
        QCOMPARE(QByteArray(face), QByteArray("Times New Roman"));
        QCOMPARE(send(QsciScintillaBase::SCI_STYLEGETSIZE, s), 12L);
        QCOMPARE(send(QsciScintillaBase::SCI_STYLEGETWEIGHT, s), weight);
        QCOMPARE(send(QsciScintillaBase::SCI_STYLEGETITALIC, s), 0L);
    }
    const QString family = QFontInfo(m_area->textFont()).family();
    // The styles hold the requested name, but QFontInfo reports the font really found, which on a
    // machine without Times New Roman can be its substitute Liberation Serif.
    QVERIFY2(family == "Times New Roman" || family == "Liberation Serif", qPrintable(family));
    QCOMPARE(m_area->textFont().weight(), QFont::Normal);
}

void TextAreaTest::wrapsWithoutMarginsOrHorizontalBar()
{
    QCOMPARE(m_area->wrapMode(), QsciScintilla::WrapWord);
    QCOMPARE(send(QsciScintillaBase::SCI_GETLAYOUTCACHE), long(QsciScintillaBase::SC_CACHE_PAGE));
    QCOMPARE(send(QsciScintillaBase::SCI_GETHSCROLLBAR), 0L);
    QCOMPARE(m_area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(m_area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const int margins = int(send(QsciScintillaBase::SCI_GETMARGINS));
    for (int m = 0; m < margins; ++m)
        QCOMPARE(m_area->marginWidth(m), 0);
    QCOMPARE(send(QsciScintillaBase::SCI_GETCODEPAGE), long(QsciScintillaBase::SC_CP_UTF8));
    QCOMPARE(send(QsciScintillaBase::SCI_GETPASTECONVERTENDINGS), 1L);
    // Scintilla's own per-line UTF-16 index must stay unallocated; this file translates offsets
    // through the area's index() instead.
    QVERIFY(!(send(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) & QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
}

void TextAreaTest::largeDocumentModeSwitchesBack()
{
    m_area->setText("<p>Text</p>");
    m_area->setLargeDocumentMode(true);
    QCOMPARE(m_area->wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(send(QsciScintillaBase::SCI_GETLEXER), long(QsciScintillaBase::SCLEX_NULL));
    // Scintilla styles text lazily, so the whole text is styled at once here (-1 means up to the
    // end). Otherwise the next check could read a style byte from before the switch.
    send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    QCOMPARE(send(QsciScintillaBase::SCI_GETSTYLEAT, 0), 0L);
    char face[128] = {};
    // Style 0 is what all the text has with the null lexer, so it must keep the text font in this
    // mode as well.
    m_area->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0UL, static_cast<void *>(face));
    QCOMPARE(QByteArray(face), QByteArray("Times New Roman"));

    m_area->setLargeDocumentMode(false);
    QCOMPARE(m_area->wrapMode(), QsciScintilla::WrapWord);
    QCOMPARE(m_area->lexer(), m_area->htmlLexer());
    QCOMPARE(send(QsciScintillaBase::SCI_GETHSCROLLBAR), 0L);
    send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // The "<" at position 0 is styled as a tag again, which shows that the HTML lexer is really at
    // work and not merely set.
    QCOMPARE(send(QsciScintillaBase::SCI_GETSTYLEAT, 0), long(QsciLexerHTML::Tag));
}

void TextAreaTest::windowShortcutWins_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("Ctrl+L") << QKeySequence(Qt::CTRL | Qt::Key_L);
    QTest::newRow("Ctrl+D") << QKeySequence(Qt::CTRL | Qt::Key_D);
    QTest::newRow("Ctrl+U") << QKeySequence(Qt::CTRL | Qt::Key_U);
    QTest::newRow("Shift+Del") << QKeySequence(Qt::SHIFT | Qt::Key_Delete);
    QTest::newRow("Ctrl+Ins") << QKeySequence(Qt::CTRL | Qt::Key_Insert);
    QTest::newRow("F1") << QKeySequence(Qt::Key_F1);
    QTest::newRow("Shift+F1") << QKeySequence(Qt::SHIFT | Qt::Key_F1);
    QTest::newRow("Ctrl+A") << QKeySequence(Qt::CTRL | Qt::Key_A);
}

void TextAreaTest::windowShortcutWins()
{
    QFETCH(QKeySequence, key);
    const QList<QKeySequence> menuKeys{
        QKeySequence(Qt::CTRL | Qt::Key_Z),      QKeySequence(Qt::CTRL | Qt::Key_L),
        QKeySequence(Qt::CTRL | Qt::Key_D),      QKeySequence(Qt::CTRL | Qt::Key_U),
        QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Insert),
        QKeySequence(Qt::Key_F1),                QKeySequence(Qt::SHIFT | Qt::Key_F1),
        QKeySequence(Qt::CTRL | Qt::Key_A),
    };
    // Every row gives up the full set of keys, not just its own, as an area whose window owns all
    // these shortcuts would.
    m_area->removeKeyBindings(menuKeys);

    auto *action = new QAction(m_window.get());
    action->setShortcut(key);
    m_window->addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);

    m_area->setText("erste Zeile\r\nzweite Zeile");
    send(QsciScintillaBase::SCI_SETSEL, 2, 7);
    // Something to undo, so that a swallowed Ctrl+Z would show.
    send(QsciScintillaBase::SCI_GOTOPOS, 0);
    m_area->insert("x");
    send(QsciScintillaBase::SCI_SETSEL, 2, 7);
    const QString before = m_area->text();

    QTest::keyClick(m_area, key[0].key(), key[0].keyboardModifiers());
    // The trigger count is the main proof. Ctrl+Ins, for one, copies without changing text or
    // selection, so the checks below would not notice if the text area had taken it.
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(m_area->text(), before);
    // Catches keys that leave the text alone but move the selection, as Ctrl+A would by selecting
    // everything.
    QCOMPARE(anchor(), 2);
    QCOMPARE(caret(), 7);
}

void TextAreaTest::undoStaysOnAltBackspace()
{
    m_area->removeKeyBindings({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_area->setText("ab");
    send(QsciScintillaBase::SCI_GOTOPOS, 2);
    QTest::keyClicks(m_area, "c");
    QCOMPARE(m_area->text(), QStringLiteral("abc"));
    QTest::keyClick(m_area, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(m_area->text(), QStringLiteral("ab"));
    QCOMPARE(caret(), 2);
    QCOMPARE(anchor(), 2);

    // Ctrl+Y went to the window, so redo had to find another key (none is free by default)
    // while the menu still offers both.
    std::unique_ptr<QMenu> menu(m_area->createStandardContextMenu());
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->text() == QStringLiteral("&Undo"))
            undo = a;
        if (a->text() == QStringLiteral("&Redo"))
            redo = a;
    }
    QVERIFY(undo && redo);
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Backspace));
    QVERIFY(redo->isEnabled());
    // Goes through the menu action, since with Ctrl+Y given away no key is relied on for redo.
    redo->trigger();
    QCOMPARE(m_area->text(), QStringLiteral("abc"));
}

void TextAreaTest::undoGroupUndoneInOneStep()
{
    m_area->removeKeyBindings({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    quorta::ScintillaBuffer buffer(*m_area);
    buffer.setText("Text");
    {
        // The group lasts as long as this object, so the inner braces matter: both insertions fall
        // inside it, and it has ended before the undo key is pressed.
        quorta::UndoGroup group(buffer);
        buffer.setSelStart(0);
        buffer.setSelText("<p>");
        // The length is asked again after the first insertion: "<p>Text" is 7 long, so the closing
        // tag goes in at 7 and not at the old end, 4.
        buffer.setSelStart(buffer.length());
        buffer.setSelText("</p>");
    }
    QCOMPARE(buffer.text(), QStringLiteral("<p>Text</p>"));
    QTest::keyClick(m_area, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(buffer.text(), QStringLiteral("Text"));
    // One undo took back both tags and nothing is left to undo, so loading "Text" did not leave a
    // step of its own.
    QVERIFY(!m_area->isUndoAvailable());
    // Ctrl+Y still works here because this test gave up just Ctrl+Z.
    QTest::keyClick(m_area, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(buffer.text(), QStringLiteral("<p>Text</p>"));
}

void TextAreaTest::neverQScintillasOwnAccessible()
{
    // QScintilla's own accessible counts the characters from the start of the text at every caret
    // move (seconds a key on 100 MB); a text area without the program's accessible gets a plain one.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_area);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    // Without a text interface, assistive tools cannot ask this object for character offsets, so
    // the counting does not happen.
    QVERIFY(!iface->textInterface());
}

void TextAreaTest::firstToolTipThatAnswersShows_data()
{
    QTest::addColumn<int>("hovered");
    QTest::addColumn<QString>("shown");
    // "Fehler" (0..5) is the first provider's, "Wort" (7..10) the second's only; both answer
    // for "Fehler", both stay silent for "ok".
    QTest::newRow("both answer: the first wins") << 2 << QStringLiteral("erster: 2");
    // Offset 8 is the "o" of "Wort" but byte 9, because the umlaut before the word takes two
    // bytes. A provider handed the byte position would answer "zweiter: 9".
    QTest::newRow("the first passes on") << 8 << QStringLiteral("zweiter: 8");
    QTest::newRow("neither answers") << 13 << QString();
    // -1 is this test's mark for "no character": the mouse then points near the right edge of the
    // first line. Both providers would answer for a negative offset, so the row also shows that
    // none reaches them.
    QTest::newRow("past the line's end") << -1 << QString();
}

void TextAreaTest::firstToolTipThatAnswersShows()
{
    QFETCH(int, hovered);
    QFETCH(QString, shown);
    // Two-byte characters before the marks: the providers get buffer units, not bytes.
    m_area->setText(QStringLiteral("Fehler\u00e4Wort\u00e4\u00e4ok\r\nzweite Zeile"));
    // Only the addresses of these variables matter, as owner keys for removeHooks(); their values
    // are not read.
    int first = 0;
    int second = 0;
    m_area->addToolTipProvider(&first, [](int at) {
        return at <= 5 ? QStringLiteral("erster: %1").arg(at) : QString();
    });
    m_area->addToolTipProvider(&second, [](int at) {
        return at <= 10 ? QStringLiteral("zweiter: %1").arg(at) : QString();
    });
    // An old tip is put up first, so the rows with no answer prove that it is taken down and not
    // just that no new one appeared.
    QToolTip::showText(m_area->mapToGlobal(QPoint(5, 5)), QStringLiteral("alt"), m_area);
    QTRY_VERIFY(QToolTip::isVisible());

    const QPoint point = hovered >= 0 ? pointAt(m_area->index().bytesOf(hovered))
                                      : QPoint(m_area->viewport()->width() - 5, pointAt(0).y());
    QHelpEvent event(QEvent::ToolTip, point, m_area->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(m_area->viewport(), &event);
    if (shown.isEmpty()) {
        // Qt hides a tooltip after a short delay, hence the retrying check.
        QTRY_VERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), shown);
    }
    m_area->removeHooks(&first);
    m_area->removeHooks(&second);
}

void TextAreaTest::menuEntriesInProvidersOrder()
{
    m_area->setText("abc");
    QList<int> asked;
    // Builds a provider that notes the position it was asked for and returns one action per text.
    // The actions are children of the menu and go away with it; "asked" is captured by reference
    // and has to outlive the providers.
    const auto entries = [&asked](QStringList texts) {
        return [&asked, texts](QMenu &menu, int position) {
            asked << position;
            QList<QAction *> made;
            for (const QString &text : texts)
                made << new QAction(text, &menu);
            return made;
        };
    };
    int first = 0;
    int silent = 0;
    int second = 0;
    m_area->addMenuProvider(&first, entries({QStringLiteral("eins"), QStringLiteral("zwei")}));
    m_area->addMenuProvider(&silent, entries({}));
    m_area->addMenuProvider(&second, entries({QStringLiteral("drei")}));

    // Cuts the list to six entries so that the comparison ends at "&Undo" and does not depend on
    // the rest of the standard menu.
    const auto texts = [](QMenu &menu) {
        QStringList shown;
        for (QAction *a : menu.actions())
            shown << (a->isSeparator() ? QStringLiteral("--") : a->text());
        return shown.mid(0, 6);
    };
    std::unique_ptr<QMenu> menu(m_area->contextMenuFor(2));
    // A separator follows each group of entries, but the provider that returned none adds no
    // separator, so two never stand side by side.
    QCOMPARE(texts(*menu), (QStringList{"eins", "zwei", "--", "drei", "--", "&Undo"}));
    // The silent provider was asked as well: three providers, one call each, all with position 2.
    QCOMPARE(asked, (QList<int>{2, 2, 2}));

    m_area->removeHooks(&first);
    std::unique_ptr<QMenu> without(m_area->contextMenuFor(1));
    QCOMPARE(texts(*without).mid(0, 3), (QStringList{"drei", "--", "&Undo"}));
    m_area->removeHooks(&second);
    m_area->removeHooks(&silent);
}

void TextAreaTest::keyHooksAskedInOrderUntilOneTakesTheKey()
{
    m_area->setText("ab");
    send(QsciScintillaBase::SCI_GOTOPOS, 2);
    QStringList log;
    // One owner for both key hooks and the watcher, so a single removeHooks() call below drops all
    // three.
    int owner = 0;
    // Added against their order: the order value decides, not the adding.
    m_area->addKeyHook(&owner, quorta::KeyHookOrder::Completion, [&log](const QKeyEvent &key) {
        log << QStringLiteral("completion ") + key.text();
        return false;
    });
    m_area->addKeyHook(&owner, quorta::KeyHookOrder::TagClose, [&log](const QKeyEvent &key) {
        log << QStringLiteral("close ") + key.text();
        // Returning true takes the key: hooks later in the order are not asked and the character
        // is not typed.
        return key.text() == QLatin1String("/");
    });
    // A watcher returns nothing and so cannot hold a key back. It filters by type because only key
    // and mouse presses are of interest in the log.
    m_area->addInputWatcher(&owner, [&log](QEvent::Type type) {
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)
            log << (type == QEvent::KeyPress ? QStringLiteral("key") : QStringLiteral("mouse"));
    });

    QTest::keyClicks(m_area, "c/");
    QCOMPARE(m_area->text(), QStringLiteral("abc"));
    QCOMPARE(caret(), 3);
    // For "c" the watcher comes first, then both hooks decline and the letter is typed. For "/"
    // the tag hook takes the key, so there is no "completion /" entry and the text stays "abc".
    QCOMPARE(log, (QStringList{"key", "close c", "completion c", "key", "close /"}));

    log.clear();
    QTest::mouseClick(m_area->viewport(), Qt::LeftButton, {}, pointAt(0));
    QCOMPARE(log, QStringList{"mouse"});
    QCOMPARE(caret(), 0);

    log.clear();
    m_area->removeHooks(&owner);
    QTest::keyClicks(m_area, "/");
    // The click left the caret at 0, so the slash, no longer taken by a hook, is typed in front of
    // "abc".
    QCOMPARE(m_area->text(), QStringLiteral("/abc"));
    QVERIFY(log.isEmpty());
}

// Generates main(), with a QApplication because widgets are in use. The include after it brings in
// the moc output, needed because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TextAreaTest)
#include "text_area_test.moc"
