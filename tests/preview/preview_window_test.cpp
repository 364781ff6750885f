/*
 * Drives a preview host, its window and its browser over a real text area, and checks what a user
 * would see and what must stay untouched. Each test puts text into the buffer, reports it to the
 * host, shows the window through the host's toggle and then reads the browser's document, the note
 * or the message. Plain checks right after a call expect the rendering to be done already, while
 * the QTRY checks run the event loop so that timers can fire. The document path is shared state:
 * the host asks for it through a callback, so a test sets it before it shows the page.
 */
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "preview/UpdateSchedule.h"
#include "preview/qt/PreviewBrowser.h"
#include "preview/qt/PreviewHost.h"
#include "preview/qt/PreviewWindow.h"
#include "support/FormChecks.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

using namespace quorta;

namespace {

// The paragraphs are numbered from 0, so paragraphs(400) ends with "Absatz 399". Every number is
// followed by a space, which lets a search for "Absatz 300 " match the whole number.
QString paragraphs(int count)
{
    QString page = QStringLiteral("<html><body bgcolor=\"#FFFFFF\">\r\n");
    for (int i = 0; i < count; ++i)
        page += QStringLiteral("<p>Absatz %1 mit etwas Text.</p>\r\n").arg(i);
    return page + QStringLiteral("</body></html>\r\n");
}

} // namespace

// The preview over a real text area, as the main window holds it.
class PreviewWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after each test function, and again for every data row,
    // so no window or text carries over.
    void init();
    void cleanup();

    void toggleShowsAToolWindowAndTheCheckMarkFollows();
    void closingClearsTheCheckMarkAndTheWindowComesBackWhereItWas();
    void captionsFitWithoutOverlap();
    void showingRendersTheTextAtOnce();
    void typingRendersAfterThePauseNotDuringTheKey();
    void scrollPositionIsKeptAcrossUpdates();
    void aCaretJumpBringsItsElementIntoSight();
    void typingFarDownDoesNotMoveThePreview();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row.
    void picturesComeOnlyFromThePagesFolder_data();
    void picturesComeOnlyFromThePagesFolder();
    void anUnsavedPageShowsNoPicturesAndSaysWhy();
    void aLinkClickShowsItsAddressAndGoesNowhere();
    void aLargePageWaitsForF5AndSaysSo();
    void junkAndBrokenMarkupRender_data();
    void junkAndBrokenMarkupRender();
    void aHiddenPreviewCostsNoRendering();

private:
    void showPage(const QString &html);
    QString shown() { return preview()->browser().toPlainText(); }
    // Null until the first toggle, as the first test checks. The helpers that go through it
    // dereference it unchecked, so show the page before calling them.
    PreviewWindow *preview() { return m_host->window(); }
    int documentPosition(const QString &text) { return preview()->browser().document()->find(text).position(); }
    bool inSight(const QString &text);

    // Parent of the text area and the menu entry, so the raw pointers to those two are valid only
    // while this widget lives.
    std::unique_ptr<QWidget> m_main;
    TextArea *m_area = nullptr;
    std::unique_ptr<ScintillaBuffer> m_buffer;
    QAction *m_entry = nullptr;
    // Empty stands for a page that was never saved. The host reads it through the callback given
    // in init, so a later change reaches it without rebuilding the host.
    QString m_docpath;
    // Declared last because it is built on references to the area and the buffer. Members are
    // destroyed in reverse order, so it also goes first if cleanup did not run.
    std::unique_ptr<PreviewHost> m_host;
};

void PreviewWindowTest::init()
{
    m_main = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_main.get());
    m_area = new TextArea(m_main.get());
    layout->addWidget(m_area);
    m_buffer = std::make_unique<ScintillaBuffer>(*m_area);
    m_entry = new QAction(QStringLiteral("&Vorschaufenster"), m_main.get());
    m_entry->setCheckable(true);
    m_docpath.clear();
    m_host = std::make_unique<PreviewHost>(*m_area, *m_buffer, m_main.get(), [this] { return m_docpath; }, m_entry);
    m_main->resize(800, 600);
    m_main->show();
}

// Takes things down in the reverse order of init: the host refers to the buffer and the area, the
// buffer refers to the area, and the area dies with its parent widget.
void PreviewWindowTest::cleanup()
{
    m_host.reset();
    m_buffer.reset();
    m_main.reset();
}

// Toggles only when the window is missing or hidden, since toggling a visible preview would close
// it. A failed QVERIFY in here leaves just this helper; the calling test goes on.
void PreviewWindowTest::showPage(const QString &html)
{
    // What a new page or an opened file does: the text, then the caption.
    m_buffer->setText(html);
    m_host->pageReplaced();
    if (!preview() || !preview()->isVisible())
        m_host->toggle();
    QVERIFY(preview()->isVisible());
}

bool PreviewWindowTest::inSight(const QString &text)
{
    PreviewBrowser &browser = preview()->browser();
    QTextCursor cursor(browser.document());
    // find() returns a cursor that selects the match, and its position is the end of it. The
    // rectangle checked is therefore the caret's place right after the text.
    cursor.setPosition(documentPosition(text));
    // cursorRect() is in viewport coordinates: a negative top means the text is scrolled off
    // above, a bottom at or past the viewport's height means it is below or cut off.
    const QRect rect = browser.cursorRect(cursor);
    return rect.top() >= 0 && rect.bottom() < browser.viewport()->height();
}

void PreviewWindowTest::toggleShowsAToolWindowAndTheCheckMarkFollows()
{
    // The window is not made with the host but at the first toggle.
    QVERIFY(!preview());
    m_host->toggle();
    QVERIFY(preview() && preview()->isVisible());
    QVERIFY(m_entry->isChecked());
    QCOMPARE(preview()->windowTitle(), QStringLiteral("Vorschau"));
    QCOMPARE(preview()->parentWidget(), m_main.get());
    QVERIFY(preview()->windowFlags() & Qt::Tool);
    QVERIFY(!preview()->isModal());

    m_host->toggle();
    QVERIFY(!preview()->isVisible());
    QVERIFY(!m_entry->isChecked());
}

void PreviewWindowTest::closingClearsTheCheckMarkAndTheWindowComesBackWhereItWas()
{
    m_host->toggle();
    PreviewWindow *window = preview();
    window->setGeometry(130, 90, 420, 380);
    const QRect where = window->geometry();
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QVERIFY(!m_entry->isChecked());

    m_host->toggle();
    // The same object has to come back: closing hides the window and must not delete it, otherwise
    // the pointer kept above would dangle.
    QCOMPARE(preview(), window);
    QVERIFY(m_entry->isChecked());
    QCOMPARE(window->geometry(), where);
}

void PreviewWindowTest::captionsFitWithoutOverlap()
{
    // One character over the limit is the shortest text that is not rendered live, so the window
    // has a note to lay out and the caption checks measure it with text in it.
    m_buffer->setText(QString(UpdateSchedule::kLiveLimit + 1, QLatin1Char('x')));
    m_host->pageReplaced();
    m_host->toggle();
    QVERIFY(QTest::qWaitForWindowExposed(preview()));
    QCOMPARE(preview()->note(), PreviewHost::kOnRequestNote);
    QCOMPARE(testing::cutCaptions(preview()), QStringList());
    QCOMPARE(testing::overlappingControls(preview()), QStringList());
}

void PreviewWindowTest::showingRendersTheTextAtOnce()
{
    showPage(QStringLiteral("<html><body><h1>Titel</h1><table border=1><tr><td>Zelle</td></tr></table></body></html>"));
    QVERIFY(shown().contains(QStringLiteral("Titel")));
    QVERIFY(shown().contains(QStringLiteral("Zelle")));
    QCOMPARE(preview()->note(), QString());
}

void PreviewWindowTest::typingRendersAfterThePauseNotDuringTheKey()
{
    showPage(QStringLiteral("<p>Anfang</p>"));
    m_area->setFocus();
    // "<p>" is 3 characters and "Anfang" 6, so 9 is just before "</p>". The three keys then leave
    // the caret at 12.
    m_buffer->setSelStart(9);
    QTest::keyClicks(m_area, QStringLiteral("Neu"));
    QCOMPARE(m_buffer->text(), QStringLiteral("<p>AnfangNeu</p>"));
    QCOMPARE(m_buffer->selStart(), 12);
    // Nothing has run since the keys: the page shown is the old one.
    QVERIFY(!shown().contains(QStringLiteral("Neu")));
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains(QStringLiteral("AnfangNeu")), 5000);
}

void PreviewWindowTest::scrollPositionIsKeptAcrossUpdates()
{
    showPage(paragraphs(400));
    QScrollBar *bar = preview()->browser().verticalScrollBar();
    // The scroll range has to be long before a middle position means anything; a short range would
    // let the final comparison pass at 0.
    QTRY_VERIFY(bar->maximum() > 2000);
    bar->setValue(bar->maximum() / 2);
    const int before = bar->value();
    m_buffer->setSelStart(0);
    // Inserted before the opening tag, the "x" becomes the first text of the page. That shows when
    // the new rendering has arrived, and only then is the scroll position compared.
    m_buffer->setSelText(QStringLiteral("x"));
    QTRY_VERIFY_WITH_TIMEOUT(shown().startsWith(QLatin1Char('x')), 5000);
    QCOMPARE(bar->value(), before);
}

void PreviewWindowTest::aCaretJumpBringsItsElementIntoSight()
{
    const QString page = paragraphs(400);
    showPage(page);
    QVERIFY(!inSight(QStringLiteral("Absatz 300 ")));
    // Into the middle of the paragraph's text: its start tag is the nearest before the caret.
    m_buffer->setSelStart(int(page.indexOf(QStringLiteral("Absatz 300 "))) + 9);
    QTRY_VERIFY(inSight(QStringLiteral("Absatz 300 ")));
    // Following the caret must be a one-way matter: the preview scrolls, while the caret and the
    // selection in the text area stay as they were.
    QCOMPARE(m_buffer->selStart(), int(page.indexOf(QStringLiteral("Absatz 300 "))) + 9);
    QCOMPARE(m_buffer->selLength(), 0);

    m_buffer->setSelStart(0);
    QTRY_COMPARE(preview()->browser().verticalScrollBar()->value(), 0);
}

void PreviewWindowTest::typingFarDownDoesNotMoveThePreview()
{
    const QString page = paragraphs(400);
    showPage(page);
    QScrollBar *bar = preview()->browser().verticalScrollBar();
    // A paste far down: the caret lands there, the preview stays where the user is.
    m_buffer->setSelStart(int(page.indexOf(QStringLiteral("Absatz 350 "))));
    QTRY_VERIFY(bar->value() > 0);
    // Plays the user scrolling back to the top after the caret jump has been followed. Without the
    // wait before it, the late jump could undo this.
    bar->setValue(0);
    m_buffer->setSelText(QStringLiteral("eingefügt "));
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains(QStringLiteral("eingefügt")), 5000);
    // Gives a scroll that comes after the rendering time to happen; checked at once, the position
    // could still be 0 by chance of timing.
    QTest::qWait(50);
    QCOMPARE(bar->value(), 0);
}

void PreviewWindowTest::picturesComeOnlyFromThePagesFolder_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("besides the page") << "rot.png" << true;
    QTest::newRow("below it") << "bilder/rot.png" << true;
    QTest::newRow("Windows separators") << "bilder\\rot.png" << true;
    QTest::newRow("beside the folder") << "../rot.png" << false;
    QTest::newRow("the network") << "http://127.0.0.1:9/rot.png" << false;
    QTest::newRow("missing") << "fehlt.png" << false;
    QTest::newRow("not a picture") << "kaputt.png" << false;
}

void PreviewWindowTest::picturesComeOnlyFromThePagesFolder()
{
    QFETCH(QString, src);
    QFETCH(bool, loaded);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("seite/bilder")));
    QImage red(12, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The same picture is also put beside the page's folder, so "../rot.png" names a file that
    // exists and is refused for its place, not for being absent.
    for (const char *name : {"seite/rot.png", "seite/bilder/rot.png", "rot.png"})
        QVERIFY(red.save(root.filePath(QString::fromLatin1(name))));
    QFile junk(root.filePath(QStringLiteral("seite/kaputt.png")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, '\x89'));
    junk.close();
    m_docpath = root.filePath(QStringLiteral("seite/index.htm"));

    // arg() replaces both "%1", so each address is tried as a background and as an image in one
    // page.
    showPage(QStringLiteral("<body background=\"%1\"><p><img src=\"%1\"></p></body>").arg(src));
    const QVariant picture =
        preview()->browser().document()->resource(QTextDocument::ImageResource, QUrl(src));
    QCOMPARE(picture.typeId() == QMetaType::QImage, loaded);
    if (loaded)
        QCOMPARE(picture.value<QImage>().size(), QSize(12, 8));
    // Refused, missing or undecodable pictures of a saved page leave the note empty; the note is
    // not a list of picture errors.
    QCOMPARE(preview()->note(), QString());
}

void PreviewWindowTest::anUnsavedPageShowsNoPicturesAndSaysWhy()
{
    QTemporaryDir root;
    QImage red(12, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = root.filePath(QStringLiteral("rot.png"));
    QVERIFY(red.save(file));
    // The picture exists and is named by its full address, so the empty document path is the only
    // reason left for not loading it.
    showPage(QStringLiteral("<p><img src=\"%1\"></p>").arg(QUrl::fromLocalFile(file).toString()));
    QCOMPARE(preview()->note(), PreviewHost::kUnsavedNote);
    const QVariant picture =
        preview()->browser().document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(file));
    QVERIFY(picture.typeId() != QMetaType::QImage);
}

void PreviewWindowTest::aLinkClickShowsItsAddressAndGoesNowhere()
{
    const QString page = QStringLiteral("<p><a href=\"http://example.org/seite.htm\">Weiter</a></p>");
    showPage(page);
    PreviewBrowser &browser = preview()->browser();
    QVERIFY(QTest::qWaitForWindowExposed(preview()));
    QTextCursor cursor(browser.document());
    cursor.setPosition(documentPosition(QStringLiteral("Weiter")) + 2);
    const QPoint onLink = browser.cursorRect(cursor).center();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, onLink);
    QCOMPARE(preview()->message(), QStringLiteral("Link: http://example.org/seite.htm"));
    // An empty source shows the browser did not navigate; the checks after it make sure that page
    // and text survived the click too.
    QCOMPARE(browser.source(), QUrl());
    QCOMPARE(shown(), QStringLiteral("Weiter"));
    QCOMPARE(m_buffer->text(), page);
}

void PreviewWindowTest::aLargePageWaitsForF5AndSaysSo()
{
    QString page = QStringLiteral("<p>Anfang</p>\r\n");
    const QString line = QStringLiteral("<br>Eine Zeile mit etwas Text darin.\r\n");
    // Stops at the first length above the limit, because a page of exactly the limit is still
    // rendered live.
    while (page.size() <= UpdateSchedule::kLiveLimit)
        page += line;
    showPage(page);
    QCOMPARE(shown(), QString());
    QCOMPARE(preview()->note(), PreviewHost::kOnRequestNote);

    QTest::keyClick(&preview()->browser(), Qt::Key_F5);
    QVERIFY(shown().startsWith(QStringLiteral("Anfang")));
    QCOMPARE(preview()->note(), PreviewHost::kOnRequestNote);

    m_buffer->setSelStart(3);
    m_buffer->setSelText(QStringLiteral("x"));
    // Twice the quiet time is enough for a live page to be rendered, so the old text still being
    // there means the timer left this page alone.
    QTest::qWait(2 * UpdateSchedule::kDelayMs);
    QVERIFY(shown().startsWith(QStringLiteral("Anfang")));
    QTest::keyClick(&preview()->browser(), Qt::Key_F5);
    QVERIFY(shown().startsWith(QStringLiteral("xAnfang")));
}

void PreviewWindowTest::junkAndBrokenMarkupRender_data()
{
    QTest::addColumn<QString>("page");
    QString bytes;
    quint32 seed = 17;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps at 32 bits and the seed is fixed, so every run gets the same
        // junk. The first step gives 1579902326; shifted by 16 that is 24107, and its low byte is
        // 43, a "+".
        seed = seed * 1103515245u + 12345u;
        bytes += QChar(char16_t((seed >> 16) & 0xFF));
    }
    QTest::newRow("every byte value") << bytes;
    QTest::newRow("tables nested deep") << QStringLiteral("<table><tr><td>x").repeated(60);
    QTest::newRow("lists nested deep") << QStringLiteral("<ul><li>x").repeated(5000);
    QTest::newRow("unclosed everything") << QStringLiteral("<b><i><font size=7><center><blockquote>").repeated(3000);
    QTest::newRow("tags cut off") << QStringLiteral("<p><img src=\"a.gif\" <table <td colspan=\"9999999");
    QTest::newRow("huge attributes") << QStringLiteral("<table width=99999999 border=99999><tr><td colspan=99999 rowspan=99999>x<font size=99999>y");
}

void PreviewWindowTest::junkAndBrokenMarkupRender()
{
    QFETCH(QString, page);
    showPage(page);
    QVERIFY(preview()->isVisible());
    // Laid out to the end, as scrolling down would need it.
    QTextDocument *document = preview()->browser().document();
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    // The buffer must count as QString does, in UTF-16 units, and keep the junk at full length.
    QCOMPARE(m_buffer->length(), int(page.size()));
}

void PreviewWindowTest::aHiddenPreviewCostsNoRendering()
{
    showPage(QStringLiteral("<p>eins</p>"));
    m_host->toggle();
    m_buffer->setSelStart(m_buffer->length());
    m_buffer->setSelText(QStringLiteral("zwei"));
    QTest::qWait(2 * UpdateSchedule::kDelayMs);
    QCOMPARE(shown(), QStringLiteral("eins"));
    m_host->toggle();
    // Showing again renders the text that changed meanwhile, without a wait. "zwei" stands after
    // "</p>", so it becomes a block of its own and toPlainText() puts a line break before it.
    QCOMPARE(shown(), QStringLiteral("eins\nzwei"));
}

// Q_OBJECT is used in a source file here, so the moc output has to be included after the class;
// without it the program does not link.
QTEST_MAIN(PreviewWindowTest)
#include "preview_window_test.moc"
