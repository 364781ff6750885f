/*
 * Drives the preview as a user would, with a real text area, the host beside it and a real web
 * engine page. An edit or a toggle goes from the host through a RemotePane as bytes to a
 * PaneServer, which drives the PreviewWindow; answers take the same way back. Both ends live in
 * this process, so a test can look into the window and the page. Rendering is asynchronous: the
 * tests wait for the window's rendered signal through a shared spy or poll the page by script.
 * init() builds the whole chain anew for a test and cleanup() takes it down.
 */
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "preview/UpdateSchedule.h"
#include "preview/qt/PreviewHost.h"
#include "preview/qt/RemotePane.h"
#include "previewhelper/RenderWatch.h"
#include "previewhelper/qt/PaneServer.h"
#include "previewhelper/qt/PreviewPage.h"
#include "previewhelper/qt/PreviewProfile.h"
#include "previewhelper/qt/PreviewWindow.h"
#include "support/FormChecks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

using namespace quorta;

// Lets the encoding travel in a QVariant, which the data columns of the encoding test need.
Q_DECLARE_METATYPE(quorta::PageEncoding)

namespace {

// The numbers start at 0, so "Absatz 300" is also index 300 among the page's p elements.
QString paragraphs(int count)
{
    QString page = QStringLiteral("<html><body>\r\n");
    for (int i = 0; i < count; ++i)
        page += QStringLiteral("<p>Absatz %1 mit etwas Text.</p>\r\n").arg(i);
    return page + QStringLiteral("</body></html>\r\n");
}

// The folder must exist already. A failed QVERIFY marks the test as failed but returns only from
// this helper, so the calling test runs on; the same holds for the other helpers that use it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The preview over a real text area, as the main window holds it, on the web engine.
class PreviewWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toggleShowsAToolWindowAndTheCheckMarkFollows();
    void closingClearsTheCheckMarkAndTheWindowComesBackWhereItWas();
    void theMainWindowsKeysWorkInThePreviewAndF5RendersThere();
    void captionsFitWithoutOverlap();
    void showingRendersTheTextAtOnce();
    void typingRendersAfterThePauseNotDuringTheKey();
    void aStylesheetInThePagesFolderIsApplied();
    void thePageIsReadInItsFilesEncoding_data();
    void thePageIsReadInItsFilesEncoding();
    void nothingOutsideTheFolderIsRead_data();
    void nothingOutsideTheFolderIsRead();
    void anUnsavedPageMakesNoRequests_data();
    void anUnsavedPageMakesNoRequests();
    void pageScriptsRunOnlyWhenTicked();
    void aLinkClickShowsItsAddressAndGoesNowhere();
    void aCtrlClickOrDoubleClickFindsTheSource();
    void scrollPositionIsKeptAcrossUpdates();
    void aLongPageShowsNoTopBeforeItsPlace();
    void aCaretJumpBringsItsElementIntoSight();
    void aCrashedRendererSaysSoAndComesBackAtTheNextUpdate();
    void aLargePageWaitsForF5AndSaysSo();
    void junkRenders();
    void aHiddenPreviewCostsNoRendering();
    void aPageRenderedHiddenRunsNoScripts();
    void noScriptReachesTheNetwork_data();
    void noScriptReachesTheNetwork();
    void anotherPageUnticksTheScripts();
    void aStuckPageIsEndedAndTheNextEditRenders_data();
    void aStuckPageIsEndedAndTheNextEditRenders();
    void aScriptsDialogIsRefusedWhileRendering();
    void aFileOfTheFolderIsCheckedOnceOpen_data();
    void aFileOfTheFolderIsCheckedOnceOpen();

private:
    void showPage(const QString &html);
    void tickScripts();
    // Runs one of our scripts in the isolated world and gives its result.
    QVariant ours(const QString &script);
    QString shown() { return ours(QStringLiteral("document.body ? document.body.innerText : ''")).toString(); }
    bool waitRendered(int ms = 20000);
    // Null until the host first asks for a pane, which is at the first toggle.
    PreviewWindow *preview() { return m_window.get(); }

    std::unique_ptr<QWidget> m_main;
    // Owned by m_main, as is m_entry, so neither is deleted by hand.
    TextArea *m_area = nullptr;
    std::unique_ptr<ScintillaBuffer> m_buffer;
    QAction *m_entry = nullptr;
    // The host asks for this through a function, so a test can set it up to the moment the page is
    // shown. Empty means a page that was never saved.
    QString m_docpath;
    PageEncoding m_encoding = PageEncoding::Utf8;
    std::unique_ptr<PreviewHost> m_host;
    // The helper's side, in this process: the window and what drives it from the messages.
    std::unique_ptr<PreviewWindow> m_window;
    // Holds a reference to the window and must go before it.
    std::unique_ptr<PaneServer> m_server;
    // Can exist only once the window does, so showPage() makes it at the first showing. A test
    // that shows the window without showPage() has to make its own before it calls waitRendered().
    std::unique_ptr<QSignalSpy> m_rendered;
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
    m_encoding = PageEncoding::Utf8;
    // Path and encoding are handed over as functions, so the host sees the value a test has set
    // last and not the one from this moment.
    m_host = std::make_unique<PreviewHost>(*m_area, *m_buffer, m_main.get(), [this] { return m_docpath; }, m_entry);
    m_host->setEncoding([this] { return m_encoding; });
    // The same messages as with the helper process, but the window stays here to be looked at.
    m_host->setPaneMaker([this] {
        m_window = std::make_unique<PreviewWindow>();
        // The lambda looks up m_server only when bytes are sent, so the pane may be made before
        // the server. The server in turn gets the bare pointer to the pane, which stays valid when
        // the unique_ptr moves to the host, since the pane itself does not move.
        auto pane = std::make_unique<RemotePane>([this](const QByteArray &bytes) { m_server->feed(bytes); });
        m_server = std::make_unique<PaneServer>(*m_window, [pane = pane.get()](const QByteArray &bytes) {
            pane->fromHelper(bytes);
        });
        return pane;
    });
    m_main->resize(800, 600);
    m_main->show();
}

void PreviewWindowTest::cleanup()
{
    // The order follows who refers to whom. The server goes before the host and the window,
    // because it writes to the host's pane and drives the window. The host goes before the buffer
    // and the text area it was given by reference. m_main comes last and takes its children along.
    m_rendered.reset();
    m_server.reset();
    m_host.reset();
    m_window.reset();
    m_buffer.reset();
    m_main.reset();
}

// Takes one rendering off the spy, or waits for the next, and gives the success flag the signal
// carries. False can therefore mean a rendering that failed, one that did not finish in time, or a
// spy that was never made.
bool PreviewWindowTest::waitRendered(int ms)
{
    if (!m_rendered)
        return false;
    if (m_rendered->isEmpty() && !m_rendered->wait(ms))
        return false;
    // Removing the signal ties each successful wait to one rendering; left in the list, it would
    // satisfy the next wait before the new page is there.
    const bool ok = m_rendered->takeFirst().value(0).toBool();
    return ok;
}

// Brings html into the preview as a new page and returns once it is rendered. A window not made
// yet or hidden is toggled into sight, which renders by itself; one already visible is asked for a
// refresh. A ticked scripts box goes off on the way, because pageReplaced() announces another
// page.
void PreviewWindowTest::showPage(const QString &html)
{
    // What a new page or an opened file does: the text, then the caption.
    m_buffer->setText(html);
    m_host->pageReplaced();
    if (!preview() || !preview()->isVisible()) {
        if (!preview()) {
            m_host->toggle();
            // The spy cannot be attached before toggle() has made the window. That loses nothing
            // as long as the first rendering finishes from the event loop and not inside toggle().
            m_rendered = std::make_unique<QSignalSpy>(preview(), &PreviewWindow::rendered);
            QVERIFY(waitRendered());
            return;
        }
        m_host->toggle();
    } else {
        emit preview()->refreshRequested();
    }
    QVERIFY(preview()->isVisible());
    QVERIFY(waitRendered());
}

// Turns the engine's asynchronous call into a plain one by running the event loop until the answer
// is there, ten seconds at most. Without an answer the result is an invalid QVariant, which a
// caller sees as an empty string or 0. The application world works with the page's own JavaScript
// switched off, as that setting concerns the main world.
QVariant PreviewWindowTest::ours(const QString &script)
{
    QVariant result;
    bool done = false;
    preview()->page().runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("script without answer: %s", qPrintable(script));
    return result;
}

void PreviewWindowTest::toggleShowsAToolWindowAndTheCheckMarkFollows()
{
    // The window is costly and made on demand: before the first toggle there is none.
    QVERIFY(!preview());
    m_host->toggle();
    QVERIFY(preview() && preview()->isVisible());
    QVERIFY(m_entry->isChecked());
    QCOMPARE(preview()->windowTitle(), QStringLiteral("Vorschau"));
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
    // Read back from the window and not taken from the numbers above, so that only a change
    // between hiding and showing can fail the test.
    const QRect where = window->geometry();
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QVERIFY(!m_entry->isChecked());

    m_host->toggle();
    // The same object has to come back; closing hides the window and does not delete it.
    QCOMPARE(preview(), window);
    QVERIFY(m_entry->isChecked());
    QCOMPARE(window->geometry(), where);
}

void PreviewWindowTest::theMainWindowsKeysWorkInThePreviewAndF5RendersThere()
{
    // The main window's entry with its key, as the menus make it, and one more command.
    m_entry->setShortcut(Qt::Key_F9);
    // init() leaves the entry unconnected, so without this line F9 would trigger the action and
    // toggle nothing.
    connect(m_entry, &QAction::triggered, m_host.get(), &PreviewHost::toggle);
    auto *save = new QAction(QStringLiteral("&Speichern"), m_main.get());
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QSignalSpy saved(save, &QAction::triggered);
    showPage(QStringLiteral("<p>Hallo</p>"));
    const QString text = m_buffer->text();
    const int caret = m_buffer->selStart();
    preview()->activateWindow();
    // Shortcuts are looked up for the active window, so keys sent earlier could miss the commands
    // under test.
    QVERIFY(QTest::qWaitForWindowActive(preview()));

    // F5 renders the page here, not the main window's command of that key.
    QTest::keyClick(&preview()->view(), Qt::Key_F5);
    QVERIFY(waitRendered());
    // Neither text nor caret may have moved, which shows that the key did not act on the editor.
    QCOMPARE(m_buffer->text(), text);
    QCOMPARE(m_buffer->selStart(), caret);
    QTest::keyClick(&preview()->view(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(saved.count(), 1);
    QTest::keyClick(&preview()->view(), Qt::Key_F9);
    QTRY_VERIFY(!preview()->isVisible());
    QVERIFY(!m_entry->isChecked());
    // Still one: the key that hid the preview did not trigger the save command a second time.
    QCOMPARE(saved.count(), 1);
}

void PreviewWindowTest::captionsFitWithoutOverlap()
{
    // One character over the live limit brings up the note about rendering on request, so the
    // layout is checked with that extra text in it. No rendering is awaited, as none starts by
    // itself for such a page.
    m_buffer->setText(QString(UpdateSchedule::kLiveLimit + 1, QLatin1Char('x')));
    m_host->pageReplaced();
    m_host->toggle();
    QVERIFY(QTest::qWaitForWindowExposed(preview()));
    QCOMPARE(preview()->note(), PreviewHost::kOnRequestNote);
    QCOMPARE(preview()->findChild<QCheckBox *>(QStringLiteral("scripts"))->text(), PreviewWindow::kScriptsLabel);
    QCOMPARE(testing::cutCaptions(preview()), QStringList());
    QCOMPARE(testing::overlappingControls(preview()), QStringList());
}

void PreviewWindowTest::showingRendersTheTextAtOnce()
{
    showPage(QStringLiteral("<html><body><h1>Titel</h1><table border=1><tr><td>Zelle</td></tr></table>"
                            "<p>Grüße – €</p></body></html>"));
    QVERIFY(shown().contains(QStringLiteral("Titel")));
    QVERIFY(shown().contains(QStringLiteral("Zelle")));
    QVERIFY(shown().contains(QStringLiteral("Grüße – €")));
    // The page is unsaved but names no other file, so there is nothing to note.
    QCOMPARE(preview()->note(), QString());
    QCOMPARE(preview()->failure(), QString());
}

void PreviewWindowTest::typingRendersAfterThePauseNotDuringTheKey()
{
    showPage(QStringLiteral("<p>Anfang</p>"));
    m_area->setFocus();
    // Position 9 is right behind "<p>Anfang", 3 characters of tag and 6 of text; three typed
    // letters then put the caret at 12.
    m_buffer->setSelStart(9);
    QTest::keyClicks(m_area, QStringLiteral("Neu"));
    QCOMPARE(m_buffer->text(), QStringLiteral("<p>AnfangNeu</p>"));
    QCOMPARE(m_buffer->selStart(), 12);
    // The keys have been handled by now, and no rendering may have finished with them. The next
    // line waits for the one after the pause.
    QVERIFY(m_rendered->isEmpty());
    QVERIFY(waitRendered());
    QCOMPARE(shown(), QStringLiteral("AnfangNeu"));
}

void PreviewWindowTest::aStylesheetInThePagesFolderIsApplied()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("seite/css")));
    writeFile(root.filePath(QStringLiteral("seite/css/stil.css")),
              "p { color: rgb(1, 2, 3); } .raster { display: grid; grid-template-columns: 100px 50px; }");
    // The page itself is not on disk: its text comes from the editor's memory.
    m_docpath = root.filePath(QStringLiteral("seite/index.htm"));
    showPage(QStringLiteral("<link rel=\"stylesheet\" href=\"css/stil.css\"><p>Hallo</p>"
                            "<div class=\"raster\"><span>a</span><span id=\"b\">b</span></div>"));
    // The colour can come only from the stylesheet, so it proves that the file was found beside a
    // page that is itself not on disk.
    QCOMPARE(ours(QStringLiteral("getComputedStyle(document.querySelector('p')).color")).toString(),
             QStringLiteral("rgb(1, 2, 3)"));
    // The second grid column is 50px wide. Without grid layout the span would be as wide as its
    // single letter.
    QCOMPARE(ours(QStringLiteral("document.getElementById('b').getBoundingClientRect().width")).toInt(), 50);
}

void PreviewWindowTest::thePageIsReadInItsFilesEncoding_data()
{
    QTest::addColumn<PageEncoding>("encoding");
    QTest::addColumn<QString>("charset");
    QTest::newRow("Windows-1252") << PageEncoding::Windows1252 << "windows-1252";
    QTest::newRow("UTF-8") << PageEncoding::Utf8 << "UTF-8";
}

void PreviewWindowTest::thePageIsReadInItsFilesEncoding()
{
    QFETCH(PageEncoding, encoding);
    QFETCH(QString, charset);
    m_encoding = encoding;
    // The page's own declaration names the file's encoding; the engine reads the bytes in it.
    showPage(QStringLiteral("<meta charset=\"%1\"><p>Grüße für 5 € → Öl</p>").arg(charset));
    // Compared in lower case because the engine reports names in its own spelling, such as
    // "UTF-8".
    QCOMPARE(ours(QStringLiteral("document.characterSet")).toString().toLower(), charset.toLower());
    // Windows-1252 has no arrow, so it travels as a numeric reference there and as plain bytes in
    // UTF-8; what is shown must be the same.
    QCOMPARE(shown(), QStringLiteral("Grüße für 5 € → Öl"));
}

void PreviewWindowTest::nothingOutsideTheFolderIsRead_data()
{
    QTest::addColumn<QString>("href");
    QTest::newRow("beside the folder") << "../aussen.css";
    QTest::newRow("down and out again") << "css/../../aussen.css";
    // ROOT stands for the temporary directory, which is not known until the test itself makes it.
    QTest::newRow("a file address outside") << "file://ROOT/aussen.css";
    QTest::newRow("a link leading out") << "hinaus.css";
    QTest::newRow("the system") << "file:///etc/passwd";
}

void PreviewWindowTest::nothingOutsideTheFolderIsRead()
{
    QFETCH(QString, href);
    QTemporaryDir root;
    const QString base = QDir(root.path()).canonicalPath();
    QVERIFY(QDir(base).mkpath(QStringLiteral("seite/css")));
    writeFile(base + QStringLiteral("/aussen.css"), "p { color: rgb(9, 8, 7); }");
    QVERIFY(QFile::link(base + QStringLiteral("/aussen.css"), base + QStringLiteral("/seite/hinaus.css")));
    m_docpath = base + QStringLiteral("/seite/index.htm");
    href.replace(QStringLiteral("ROOT"), base);
    showPage(QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"><p>Hallo</p>").arg(href));
    // Black is the default text colour. The stylesheet outside would give rgb(9, 8, 7), so its
    // colour showing up means that it was read.
    QCOMPARE(ours(QStringLiteral("getComputedStyle(document.querySelector('p')).color")).toString(),
             QStringLiteral("rgb(0, 0, 0)"));
}

void PreviewWindowTest::anUnsavedPageMakesNoRequests_data()
{
    QTest::addColumn<bool>("scripts");
    QTest::newRow("JavaScript off") << false;
    QTest::newRow("JavaScript on") << true;
}

void PreviewWindowTest::anUnsavedPageMakesNoRequests()
{
    QFETCH(bool, scripts);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    // Every connection is counted and answered with a page, so a request that got through would
    // show twice: in the count and as "vom Netz" in the text.
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++connections;
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>vom Netz</p>");
            socket->disconnectFromHost();
        }
    });
    const QString at = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // The first arg() fills every %1 with the server's address, the second puts the bare port into
    // %2 for the WebSocket. The page tries many ways to load something, and its relative bild.png
    // would need the folder an unsaved page lacks.
    const QString page = QStringLiteral(
        "<html><head><link rel=\"stylesheet\" href=\"%1/a.css\"><script src=\"%1/a.js\"></script>"
        "<style>body { background: url(%1/b.png); } @import url(%1/c.css);</style></head><body>"
        "<p>Seite</p><img src=\"%1/d.png\"><img src=\"bild.png\"><iframe src=\"%1/e.htm\"></iframe>"
        "<object data=\"%1/f.swf\"></object><video src=\"%1/g.webm\" autoplay></video>"
        "<link rel=\"prefetch\" href=\"%1/h\"><link rel=\"dns-prefetch\" href=\"%1\">"
        "<script>fetch('%1/i'); new WebSocket('ws://127.0.0.1:%2/j'); navigator.sendBeacon('%1/k');"
        "var x = new XMLHttpRequest(); x.open('GET', '%1/l'); x.send(); document.title = 'lief';"
        "location.href = '%1/m';</script></body></html>")
                             .arg(at)
                             .arg(server.serverPort());
    showPage(page);
    // Ticked for this page: the tick goes off with every other.
    if (scripts) {
        preview()->findChild<QCheckBox *>(QStringLiteral("scripts"))->setChecked(true);
        QVERIFY(waitRendered());
    }
    // Requests may start after the rendering is reported, so stragglers get a second to arrive.
    QTest::qWait(1000);
    QCOMPARE(connections, 0);
    // The title is set behind the script's request calls, so it proves that they ran with the box
    // ticked and did not run without it.
    QCOMPARE(preview()->page().title() == QStringLiteral("lief"), scripts);
    // The text is still the page's own, so the script's last step, the change of location, led
    // nowhere.
    QCOMPARE(shown(), QStringLiteral("Seite"));
    QCOMPARE(preview()->note(), PreviewHost::kUnsavedNote);
}

void PreviewWindowTest::pageScriptsRunOnlyWhenTicked()
{
    showPage(QStringLiteral("<p id=\"p\">vorher</p><script>document.getElementById('p').textContent = 'nachher';</script>"));
    QCOMPARE(shown(), QStringLiteral("vorher"));
    // Our own scripts see the page from their own world: the page's globals are not theirs.
    QCOMPARE(ours(QStringLiteral("typeof window.quortaMark")).toString(), QStringLiteral("undefined"));
    // Changing the box renders the page again; a rendered document does not get its scripts later.
    preview()->findChild<QCheckBox *>(QStringLiteral("scripts"))->setChecked(true);
    QVERIFY(waitRendered());
    QCOMPARE(shown(), QStringLiteral("nachher"));
    // The script changes the document in the preview, while the editor keeps the text it had.
    QCOMPARE(m_buffer->text().contains(QStringLiteral("vorher")), true);
}

void PreviewWindowTest::aLinkClickShowsItsAddressAndGoesNowhere()
{
    const QString page = QStringLiteral("<p style=\"font-size: 40px\"><a id=\"a\" href=\"http://example.org/seite.htm\">Weiter</a></p>");
    showPage(page);
    QVERIFY(QTest::qWaitForWindowExposed(preview()));
    // The middle of the link in the page's coordinates, which are also the view's as long as the
    // page is not scrolled.
    const QVariantList rect =
        ours(QStringLiteral("(function() { const r = document.getElementById('a').getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
            .toList();
    QCOMPARE(rect.size(), 2);
    const QPoint onLink(rect[0].toInt(), rect[1].toInt());
    // QWebEngineView hands its input to a child widget, so clicks have to go to the focus proxy
    // and not to the view.
    QWidget *target = preview()->view().focusProxy();
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, onLink);
    QTRY_COMPARE(preview()->message(), QStringLiteral("Link: http://example.org/seite.htm"));
    // Gives a navigation time to start; without the wait the address would be compared before
    // anything could have changed.
    QTest::qWait(300);
    QCOMPARE(preview()->page().url(), PreviewAddress::pageUrl(QString()));
    QCOMPARE(shown(), QStringLiteral("Weiter"));
    QCOMPARE(m_buffer->text(), page);
}

void PreviewWindowTest::aCtrlClickOrDoubleClickFindsTheSource()
{
    // The body and the first paragraph's end are left out, as pages often have them.
    const QString page = QStringLiteral("<html><title>t</title>\r\n<p style=\"font-size: 30px\">Eins\r\n"
                                        "<div><p style=\"font-size: 30px\">Zwei</p>"
                                        "<p style=\"font-size: 30px\"><b>Drei</b></p></div>\r\n");
    showPage(page);
    QVERIFY(QTest::qWaitForWindowExposed(preview()));
    // Gives a point on the element's text. The offset of 10 from the left edge is deliberate: a
    // paragraph is as wide as the window, so its middle could lie beside the word. An element that
    // is not found gives the point 0,0.
    const auto centre = [this](const char *selector) {
        const QVariantList r = ours(QStringLiteral("(function() { const r = document.querySelector('%1')"
                                                   ".getBoundingClientRect(); return [r.left + 10, r.top + r.height / 2];"
                                                   " })()")
                                        .arg(QLatin1String(selector)))
                                   .toList();
        return r.size() == 2 ? QPoint(r[0].toInt(), r[1].toInt()) : QPoint();
    };
    QWidget *target = preview()->view().focusProxy();
    QVERIFY(target);
    m_buffer->setSelStart(0);
    QTest::mouseClick(target, Qt::LeftButton, Qt::ControlModifier, centre("div p + p b"));
    QTRY_COMPARE(m_buffer->selStart(), int(page.indexOf(QStringLiteral("<b>"))));
    QTest::mouseDClick(target, Qt::LeftButton, {}, centre("div p"));
    // The source holds several p tags with the same style, so the search goes for "<div><p" and
    // skips the 5 characters of "<div>" to land on the paragraph with "Zwei".
    QTRY_COMPARE(m_buffer->selStart(), int(page.indexOf(QStringLiteral("<div><p")) + 5));
    // A plain click finds nothing.
    m_buffer->setSelStart(0);
    QTest::mouseClick(target, Qt::LeftButton, {}, centre("p"));
    // An event that must not happen cannot be waited for, so the caret is looked at after a fixed
    // time.
    QTest::qWait(300);
    QCOMPARE(m_buffer->selStart(), 0);
    QCOMPARE(m_buffer->text(), page);
}

void PreviewWindowTest::scrollPositionIsKeptAcrossUpdates()
{
    showPage(paragraphs(400));
    ours(QStringLiteral("window.scrollTo(0, 3000)"));
    QTRY_COMPARE(ours(QStringLiteral("window.scrollY")).toInt(), 3000);
    // The engine reports the position to the application some time after the page has scrolled. An
    // edit made before that could be rendered with the old place.
    QTRY_COMPARE(int(preview()->page().scrollPosition().y()), 3000);
    m_buffer->setSelStart(0);
    m_buffer->setSelText(QStringLiteral("x"));
    QVERIFY(waitRendered());
    // Makes sure the new document is there before the position is read; otherwise the old page's
    // 3000 would pass the check.
    QTRY_VERIFY(shown().startsWith(QLatin1Char('x')));
    QTRY_COMPARE(ours(QStringLiteral("window.scrollY")).toInt(), 3000);
}

void PreviewWindowTest::aLongPageShowsNoTopBeforeItsPlace()
{
    // A megabyte of paragraphs, read by the engine in pieces: no frame shows it anywhere but at the
    // place scrolled to.
    const QString page = paragraphs(30000);
    // A line with a five-digit number has 37 characters, so 30000 lines come to about 1.1 million.
    QVERIFY(page.size() > 1000000);
    showPage(page);
    ours(QStringLiteral("window.scrollTo(0, 400000)"));
    QTRY_COMPARE(int(preview()->page().scrollPosition().y()), 400000);
    // Put into the next document before its content, the script notes visibility and position at
    // each animation frame until loading is complete. It runs in the same world as ours(), which
    // is why the list can be read from there afterwards.
    QWebEngineScript watch;
    watch.setWorldId(QWebEngineScript::ApplicationWorld);
    watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watch.setSourceCode(QStringLiteral(
        "window.quortaFrames = [];"
        "(function frame() {"
        "  const root = document.documentElement;"
        "  if (root && document.body && document.body.firstChild)"
        "    window.quortaFrames.push([getComputedStyle(root).visibility, window.scrollY]);"
        "  if (document.readyState !== 'complete') requestAnimationFrame(frame);"
        "})();"));
    preview()->page().scripts().insert(watch);
    m_buffer->setSelStart(0);
    m_buffer->setSelText(QStringLiteral("x"));
    QVERIFY(waitRendered());
    QTRY_COMPARE(ours(QStringLiteral("window.scrollY")).toInt(), 400000);
    const QVariantList frames = ours(QStringLiteral("window.quortaFrames")).toList();
    // A hidden frame may stand anywhere, as nobody sees it. Visible ones must lie between 399940
    // and 400060.
    for (const QVariant &frame : frames) {
        const QVariantList f = frame.toList();
        // Under load the engine may show a frame while the last pieces still move the place by
        // up to a line; what must never show is the top or anywhere far from the place.
        if (f.value(0).toString() == QLatin1String("visible"))
            QVERIFY2(qAbs(f.value(1).toInt() - 400000) <= 60, qPrintable(QString::number(f.value(1).toInt())));
    }
    preview()->page().scripts().remove(watch);
}

void PreviewWindowTest::aCaretJumpBringsItsElementIntoSight()
{
    const QString page = paragraphs(400);
    showPage(page);
    const QString inSight = QStringLiteral(
        "(function() { const r = document.getElementsByTagName('p')[300].getBoundingClientRect();"
        " return r.top >= 0 && r.bottom <= window.innerHeight; })()");
    // Guards the test's premise: if the paragraph were in sight already, the check after the jump
    // would prove nothing.
    QVERIFY(!ours(inSight).toBool());
    // Into the middle of the paragraph's text: its start tag is the nearest before the caret.
    m_buffer->setSelStart(int(page.indexOf(QStringLiteral("Absatz 300 "))) + 9);
    QTRY_VERIFY(ours(inSight).toBool());
    // Bringing the element into sight must not select anything in the editor.
    QCOMPARE(m_buffer->selLength(), 0);

    m_buffer->setSelStart(0);
    QTRY_COMPARE(ours(QStringLiteral("window.scrollY")).toInt(), 0);
}

void PreviewWindowTest::aCrashedRendererSaysSoAndComesBackAtTheNextUpdate()
{
    showPage(QStringLiteral("<p>eins</p>"));
    // Asked for after the page is rendered, as there is a renderer process to end only then.
    const qint64 pid = preview()->page().renderProcessPid();
    QVERIFY(pid > 0);
    // Attached before the kill, so the signal cannot pass unseen.
    QSignalSpy ended(&preview()->page(), &QWebEnginePage::renderProcessTerminated);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QVERIFY(ended.wait(10000));
    QVERIFY(preview()->failure().startsWith(QStringLiteral("Die Vorschau konnte nicht gestartet werden: ")));
    // The editor goes on.
    m_buffer->setSelStart(m_buffer->length());
    m_buffer->setSelText(QStringLiteral("<p>zwei</p>"));
    QCOMPARE(m_buffer->text(), QStringLiteral("<p>eins</p><p>zwei</p>"));
    // Polls the failure text and does not use the spy, since a signal left over from the crash
    // could be taken for the new rendering.
    QTRY_VERIFY_WITH_TIMEOUT(preview()->failure().isEmpty(), 20000);
    // innerText puts a blank line between two paragraphs, hence the two line breaks.
    QCOMPARE(shown(), QStringLiteral("eins\n\nzwei"));
}

void PreviewWindowTest::aLargePageWaitsForF5AndSaysSo()
{
    QString page = QStringLiteral("<p>Anfang</p>\r\n");
    const QString line = QStringLiteral("<p>Eine Zeile mit etwas Text darin.\r\n");
    page.reserve(UpdateSchedule::kLiveLimit + 100);
    // Stops with the first line that takes the page over the limit, so it is too large by less
    // than one line.
    while (page.size() <= UpdateSchedule::kLiveLimit)
        page += line;
    m_buffer->setText(page);
    m_host->pageReplaced();
    m_host->toggle();
    // This test is about F5, not the watchdog: a loaded machine takes long over ten megabytes.
    preview()->setTimeLimit(RenderWatch::kMaxSeconds);
    // Made by hand because showPage() waits for a rendering, and for a page of this size none
    // comes before F5.
    m_rendered = std::make_unique<QSignalSpy>(preview(), &PreviewWindow::rendered);
    // Twice the typing pause, so a rendering wrongly scheduled would have had time to start.
    QTest::qWait(2 * UpdateSchedule::kDelayMs);
    QVERIFY(m_rendered->isEmpty());
    QCOMPARE(preview()->note(), PreviewHost::kOnRequestNote);

    QTest::keyClick(&preview()->view(), Qt::Key_F5);
    QVERIFY(waitRendered(150000));
    QVERIFY(shown().startsWith(QStringLiteral("Anfang")));
    QCOMPARE(preview()->note(), PreviewHost::kOnRequestNote);

    // Position 3 is behind the first "<p>", so the x lands in front of "Anfang". An edit is no
    // request either: the page waits for F5 again.
    m_buffer->setSelStart(3);
    m_buffer->setSelText(QStringLiteral("x"));
    QTest::qWait(2 * UpdateSchedule::kDelayMs);
    QVERIFY(m_rendered->isEmpty());
    QTest::keyClick(&preview()->view(), Qt::Key_F5);
    QVERIFY(waitRendered(150000));
    QVERIFY(shown().startsWith(QStringLiteral("xAnfang")));
}

void PreviewWindowTest::junkRenders()
{
    QString bytes;
    // A fixed seed gives the same junk in each run, so a failure can be repeated.
    quint32 seed = 17;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Uses bits 16 to 23, as the low bits of such a generator repeat after a short period. The
        // unsigned product wraps around as defined. The first round gives 1579902326, whose bits
        // 16 to 23 are 43, a plus sign. Zero and the control characters occur as well.
        bytes += QChar(char16_t((seed >> 16) & 0xFF));
    }
    showPage(QStringLiteral("<p>Anfang</p>"));
    for (const QString &page : {bytes, QStringLiteral("<table><tr><td>x").repeated(3000),
                                QStringLiteral("<b><i><font size=7><center><blockquote>").repeated(3000),
                                QStringLiteral("<p><img src=\"a.gif\" <table <td colspan=\"9999999")}) {
        m_buffer->setText(page);
        m_host->pageReplaced();
        emit preview()->refreshRequested();
        // Whatever the renderer makes of it (it may even end), the rendering finishes...
        QVERIFY(m_rendered->wait(60000));
        m_rendered->clear();
        // The zero characters must not cut the text short: the buffer has to hold the full length.
        QCOMPARE(m_buffer->length(), int(page.size()));
        // Waits out the typing pause that setting the text may have started, then drops its signal
        // too, so the next page's wait cannot be met by this one's rendering.
        QTest::qWait(UpdateSchedule::kDelayMs + 100);
        m_rendered->clear();
    }
    // ...and the next page is shown again.
    showPage(QStringLiteral("<p>Ende</p>"));
    QCOMPARE(preview()->failure(), QString());
    QCOMPARE(shown(), QStringLiteral("Ende"));
}

void PreviewWindowTest::aHiddenPreviewCostsNoRendering()
{
    showPage(QStringLiteral("<p>eins</p>"));
    m_host->toggle();
    m_buffer->setSelStart(m_buffer->length());
    m_buffer->setSelText(QStringLiteral("zwei"));
    QTest::qWait(2 * UpdateSchedule::kDelayMs);
    // Neither the edit nor the empty document put in place of the page may count as a rendering.
    QVERIFY(m_rendered->isEmpty());
    // Hidden, the page is dropped: an empty document stands in, where no script runs.
    QTRY_COMPARE(preview()->page().url(), QUrl(QStringLiteral("about:blank")));
    QCOMPARE(shown(), QString());
    m_host->toggle();
    QVERIFY(waitRendered());
    // The edit made while hidden is there, so showing renders the current text and does not bring
    // back the old document.
    QCOMPARE(shown(), QStringLiteral("eins\n\nzwei"));
}

void PreviewWindowTest::aPageRenderedHiddenRunsNoScripts()
{
    showPage(QStringLiteral("<p>eins</p><script>document.title = 'lief';</script>"));
    tickScripts();
    QTRY_COMPARE(ours(QStringLiteral("document.title")).toString(), QStringLiteral("lief"));
    m_host->toggle();
    QTRY_COMPARE(preview()->page().url(), QUrl(QStringLiteral("about:blank")));
    // The accessibility check renders it while hidden: the ticked scripts wait for a showing.
    m_rendered->clear();
    // Starts a rendering although the window stays hidden, with the box still ticked.
    m_host->setRenderHidden(true);
    QVERIFY(waitRendered());
    QCOMPARE(shown(), QStringLiteral("eins"));
    // The paragraph is there but the title is not, so the page was rendered and its script did not
    // run.
    QCOMPARE(ours(QStringLiteral("document.title")).toString(), QString());
    m_host->setRenderHidden(false);
    m_host->toggle();
    // Asks for the title until it appears instead of counting renderings, as only the one made for
    // the showing runs the script.
    QTRY_COMPARE_WITH_TIMEOUT(ours(QStringLiteral("document.title")).toString(), QStringLiteral("lief"), 20000);
}

// Ticks the box as a user would and waits for the rendering that follows. The window and the spy
// must exist and the box must be off, since ticking it twice would change nothing and the wait
// would run out.
void PreviewWindowTest::tickScripts()
{
    auto *box = preview()->findChild<QCheckBox *>(QStringLiteral("scripts"));
    QVERIFY(!box->isChecked());
    box->setChecked(true);
    QVERIFY(waitRendered());
}

void PreviewWindowTest::noScriptReachesTheNetwork_data()
{
    // %1 is the listener's port, TCP and UDP; each page ends by setting its title, so that the
    // test knows its scripts ran. The window here runs in the test's process, without the
    // helper's network fence: what holds is the engine's own (switches, policy, interceptor).
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("worker"); // w.js in the page's folder
    // Keeps its own %1: put into a page by arg(), it carries the placeholder along for the test to
    // fill with the port. The single quotes let it stand inside a script string in double quotes.
    const QString socket = QStringLiteral("new WebSocket('ws://127.0.0.1:%1/');");
    QTest::newRow("WebSocket in a shared worker from a blob")
        << QStringLiteral("<script>try { new SharedWorker(URL.createObjectURL(new Blob([\"%1\"]))); } catch (e) {}"
                          "document.title = 'lief';</script>").arg(socket)
        << QByteArray();
    QTest::newRow("WebSocket in a shared worker from the folder")
        << QStringLiteral("<script>try { new SharedWorker('w.js'); } catch (e) {} document.title = 'lief';</script>")
        << socket.toUtf8();
    // The two-argument arg() fills both places in one pass, so the "%1" put in for %2 is left
    // alone and the later port reaches both the socket and the fetch.
    QTest::newRow("WebSocket in a worker from a blob")
        << QStringLiteral("<script>new Worker(URL.createObjectURL(new Blob([\"%1 fetch('http://127.0.0.1:%2/');\"])));"
                          "document.title = 'lief';</script>").arg(socket, QStringLiteral("%1"))
        << QByteArray();
    QTest::newRow("WebSocket in a worker from the folder")
        << QStringLiteral("<script>try { new Worker('w.js'); } catch (e) {} document.title = 'lief';</script>")
        << socket.toUtf8();
    // The answer to createOffer is set as the local description because that makes the engine
    // gather candidates, the step in which it would contact the STUN or TURN server.
    const QString rtc = QStringLiteral(
        "<script>const c = new RTCPeerConnection({iceServers: [%1]}); c.createDataChannel('d');"
        "c.createOffer().then(o => c.setLocalDescription(o)); document.title = 'lief';</script>");
    QTest::newRow("WebRTC with STUN") << rtc.arg(QStringLiteral("{urls: 'stun:127.0.0.1:%1'}")) << QByteArray();
    QTest::newRow("WebRTC with TURN over UDP")
        << rtc.arg(QStringLiteral("{urls: 'turn:127.0.0.1:%1?transport=udp', username: 'geheim', credential: 'x'}"))
        << QByteArray();
    QTest::newRow("WebRTC with TURN over TCP")
        << rtc.arg(QStringLiteral("{urls: 'turn:127.0.0.1:%1?transport=tcp', username: 'geheim', credential: 'x'}"))
        << QByteArray();
    QTest::newRow("WebTransport")
        << QStringLiteral("<script>try { new WebTransport('https://127.0.0.1:%1/'); } catch (e) {}"
                          "document.title = 'lief';</script>")
        << QByteArray();
    QTest::newRow("fetch, XHR, EventSource, sendBeacon")
        << QStringLiteral("<script>const at = 'http://127.0.0.1:%1/'; fetch(at).catch(() => {});"
                          "const x = new XMLHttpRequest(); x.open('GET', at); x.send(); new EventSource(at);"
                          "navigator.sendBeacon(at, 'geheim'); document.title = 'lief';</script>")
        << QByteArray();
    // Tries again every 100 ms, so a worker that outlived the page would have about 15 attempts in
    // the time the test waits after hiding.
    QTest::newRow("a worker left running after the preview is hidden")
        << QStringLiteral("<script>new Worker(URL.createObjectURL(new Blob([\"setInterval(() => { try { %1 } catch (e) {} }, 100);\"])));"
                          "document.title = 'lief';</script>").arg(socket)
        << QByteArray();
}

void PreviewWindowTest::noScriptReachesTheNetwork()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, worker);
    // The listener is a process of its own whose first output line is its port. After that it
    // names what reaches it, "udp" or "tcp".
    QProcess listener;
    listener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    listener.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUORTA_NET_LISTENER)});
    QVERIFY(listener.waitForReadyRead(10000));
    const int port = listener.readLine().trimmed().toInt();
    QVERIFY(port > 0);
    QByteArray heard;
    // Waits at most 50 ms for output and then takes all there is, so one call after a longer pause
    // also collects what came during the pause.
    const auto hear = [&] {
        listener.waitForReadyRead(50);
        heard += listener.readAllStandardOutput();
    };
    // The listener hears what comes, both ways.
    QUdpSocket udp;
    udp.writeDatagram("x", QHostAddress::LocalHost, quint16(port));
    QTcpSocket tcp;
    tcp.connectToHost(QHostAddress::LocalHost, quint16(port));
    QVERIFY(tcp.waitForConnected(5000));
    // Proves first that both kinds of contact are reported. Without this, silence at the end could
    // also come from a deaf listener.
    QVERIFY(QTest::qWaitFor([&] {
        hear();
        return heard.count("udp") == 1 && heard.count("tcp") == 1;
    }, 5000));
    // The test's own two contacts are dropped, so whatever is heard from here on comes from the
    // page.
    heard.clear();

    QTemporaryDir dir;
    m_docpath = dir.filePath(QStringLiteral("seite.htm"));
    if (!worker.isEmpty())
        writeFile(dir.filePath(QStringLiteral("w.js")), QString::fromUtf8(worker).arg(port).toUtf8());
    showPage(page.arg(port));
    tickScripts();
    // The title shows that the page's script ran to its end, so the attempts were really made.
    QTRY_COMPARE(preview()->page().title(), QStringLiteral("lief"));
    QTest::qWait(3000);
    // Hidden, the page's scripts end: nothing of them goes on.
    m_host->toggle();
    // Covers what goes on after hiding. The listener is read only afterwards, so one comparison
    // covers both the visible and the hidden time.
    QTest::qWait(1500);
    hear();
    QCOMPARE(heard, QByteArray());
    // Closes the listener's input and gives it five seconds to end; a QProcess destroyed while its
    // program runs kills it.
    listener.closeWriteChannel();
    listener.waitForFinished(5000);
}

void PreviewWindowTest::anotherPageUnticksTheScripts()
{
    showPage(QStringLiteral("<p id=\"p\">vorher</p><script>document.getElementById('p').textContent = 'nachher';</script>"));
    tickScripts();
    QCOMPARE(shown(), QStringLiteral("nachher"));
    auto *box = preview()->findChild<QCheckBox *>(QStringLiteral("scripts"));
    QVERIFY(box->toolTip().contains(QStringLiteral("Gilt nur für die angezeigte Seite")));
    // The host tells the helper of another page (the menu test names which changes are one).
    showPage(QStringLiteral("<p id=\"p\">vorher</p><script>document.getElementById('p').textContent = 'nachher';</script>"));
    QVERIFY(!box->isChecked());
    QCOMPARE(shown(), QStringLiteral("vorher"));
}

void PreviewWindowTest::aStuckPageIsEndedAndTheNextEditRenders_data()
{
    QTest::addColumn<bool>("scripts");
    QTest::addColumn<QString>("page");
    QTest::newRow("an endless script") << true << QStringLiteral("<p>eins</p><script>while (true) {}</script>");
    QString nested = QStringLiteral("<p>eins</p>");
    // Room for the five characters of each "<div>" and the 11 at the start, so a million appends
    // do not copy the string again and again. At about five million characters the page has to
    // stay under the live limit, or the edit in the test would not render by itself.
    nested.reserve(5 * 1000000 + 100);
    for (int i = 0; i < 1000000; ++i)
        nested += QStringLiteral("<div>");
    QTest::newRow("a million nested div elements") << false << nested;
}

void PreviewWindowTest::aStuckPageIsEndedAndTheNextEditRenders()
{
    QFETCH(bool, scripts);
    QFETCH(QString, page);
    showPage(QStringLiteral("<p>eins</p>"));
    if (scripts)
        tickScripts();
    // An edit, not another page: the tick stays.
    m_buffer->setSelStart(0);
    m_buffer->setSelLength(m_buffer->length());
    // Attached before the edit, so the start of the load cannot be missed.
    QSignalSpy started(&preview()->page(), &QWebEnginePage::loadStarted);
    m_buffer->setSelText(page);
    // Within the limit and a second from the rendering's start.
    QVERIFY(started.wait(20000));
    // Counted from the start of the load, so the typing pause before it does not eat into the
    // time: 10 seconds and one more make 11000 ms. A failed rendering and none at all both pass
    // here, and the failure text below tells which it was.
    QVERIFY(!waitRendered(RenderWatch::kDefaultSeconds * 1000 + 1000));
    QCOMPARE(preview()->failure(), RenderWatch::message(RenderWatch::kDefaultSeconds));
    // Spelled out once in full, which also pins the default limit to 10 seconds.
    QCOMPARE(preview()->failure(),
             QStringLiteral("Die Seite braucht zu lange, um angezeigt zu werden (mehr als 10 Sekunden). Die Vorschau "
                            "zeigt sie wieder nach der nächsten Änderung oder mit F5."));
    // The editor took its keys all the while; the next edit renders in a new renderer.
    m_buffer->setSelStart(0);
    m_buffer->setSelLength(m_buffer->length());
    // All text is selected, so the first key replaces the whole stuck page.
    QTest::keyClicks(m_area, QStringLiteral("zwei"));
    QCOMPARE(m_buffer->text(), QStringLiteral("zwei"));
    QVERIFY(waitRendered());
    QCOMPARE(preview()->failure(), QString());
    QCOMPARE(shown(), QStringLiteral("zwei"));
}

void PreviewWindowTest::aScriptsDialogIsRefusedWhileRendering()
{
    showPage(QStringLiteral("<p>eins</p>"));
    tickScripts();
    m_buffer->setSelStart(0);
    m_buffer->setSelLength(m_buffer->length());
    m_buffer->setSelText(QStringLiteral(
        "<p>zwei</p><script>alert('a'); document.title = confirm('b') + ' ' + prompt('c', 'd');</script>"));
    QVERIFY(waitRendered());
    // A refused confirm gives false and a refused prompt gives null, which join to "false null".
    // The title also proves that the script went on past the alert.
    QCOMPARE(preview()->page().title(), QStringLiteral("false null"));
    // Dialogs would be top-level widgets of this process, so looking through those is enough to
    // find one left open.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!(widget->isVisible() && widget->inherits("QDialog")));
}

void PreviewWindowTest::aFileOfTheFolderIsCheckedOnceOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a file") << "file" << true;
    QTest::newRow("a second name of a file outside") << "hard link" << false;
    QTest::newRow("a pipe") << "fifo" << false;
}

void PreviewWindowTest::aFileOfTheFolderIsCheckedOnceOpen()
{
    QFETCH(QString, kind);
    QFETCH(bool, shown);
    // A directory of its own beside the page's. Both are made in the system's temporary place, so
    // the hard link between them stays on one file system.
    QTemporaryDir outside;
    QTemporaryDir dir;
    const QString css = dir.filePath(QStringLiteral("stil.css"));
    const QByteArray rule = "p { color: rgb(0, 128, 0); }";
    if (kind == QLatin1String("fifo")) {
        // A plain open for reading would wait here for a writer that does not exist, and the page
        // would not finish loading.
        QCOMPARE(::mkfifo(QFile::encodeName(css).constData(), 0600), 0);
    } else if (kind == QLatin1String("hard link")) {
        writeFile(outside.filePath(QStringLiteral("geheim.css")), rule);
        QCOMPARE(::link(QFile::encodeName(outside.filePath(QStringLiteral("geheim.css"))).constData(),
                        QFile::encodeName(css).constData()), 0);
    } else {
        writeFile(css, rule);
    }
    m_docpath = dir.filePath(QStringLiteral("seite.htm"));
    showPage(QStringLiteral("<link rel=\"stylesheet\" href=\"stil.css\"><p id=\"p\">Text</p>"));
    // The local flag named shown hides the member function of that name in this test, so the
    // colour is asked for through ours().
    const QString colour = ours(QStringLiteral("getComputedStyle(document.getElementById('p')).color")).toString();
    // Works in both directions: the rule's green must appear for the plain file and must not
    // appear for the hard link or the pipe.
    QCOMPARE(colour == QStringLiteral("rgb(0, 128, 0)"), shown);
}

int main(int argc, char **argv)
{
    // Qt requires custom URL schemes to be registered before the application object is made; moved
    // below it, the preview's own addresses would not work as intended.
    PreviewProfile::registerScheme();
    QApplication app(argc, argv);
    // As the helper chooses.
    PreviewWindow::chooseGraphics();
    PreviewWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preview_window_test.moc"
