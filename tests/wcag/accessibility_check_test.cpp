// axe-core on the rendered page through the helper's side of the wire: each page of the corpus in
// tests/accessibility/ (one known fault each) gives its fault at its line, each clean page gives
// nothing, and the kinds no automatic check finds stay unfound, so that the table says so
// honestly. axe runs in our scripts' world with the page's JavaScript off.
#include "previewhelper/RenderWatch.h"
#include "previewhelper/qt/AxeRunner.h"
#include "previewhelper/qt/PaneServer.h"
#include "previewhelper/qt/PreviewPage.h"
#include "previewhelper/qt/PreviewWindow.h"
#include "wcag/AxeFindings.h"
#include "wcag/AxeRules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QCheckBox>
#include <QTest>
#include <QWebEngineScript>

#include <memory>

using namespace quorta;

namespace {

const QString kCorpus = QStringLiteral(QUORTA_ACCESSIBILITY_CORPUS);

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class AccessibilityCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!AxeRunner::axeFolder().isEmpty(), "axe-core beside the test: scripts/setup.sh fetches it");
        m_window = std::make_unique<PreviewWindow>();
        m_server = std::make_unique<PaneServer>(*m_window, [this](const QByteArray &bytes) { m_reader.feed(bytes); });
    }
    void cleanupTestCase()
    {
        m_server.reset();
        m_window.reset();
    }

    void eachFaultIsFoundAtItsLineAndTheCleanPageHasNone_data();
    void eachFaultIsFoundAtItsLineAndTheCleanPageHasNone();
    void itRunsInOurWorldWithThePagesScriptsOff();
    void aCheckOvertakenByANewRenderingSaysWhy();
    void aCheckThatTakesTooLongSaysWhyAndThePreviewGoesOn();
    void aPageAskedForWhileTheCheckHoldsTheRendererIsShown();
    void theCheckMakesNoRequest();

private:
    bool render(const QString &docpath, const QByteArray &page)
    {
        QSignalSpy rendered(m_window.get(), &PreviewWindow::rendered);
        m_window->showPage(docpath, page);
        return rendered.wait(20000) && rendered.first().first().toBool();
    }
    // A run through the wire: the Audit message in, the Audited message out.
    PaneMessage audit(int timeoutMs = 20000)
    {
        const QByteArray run = QByteArray::number(++m_run);
        m_server->feed(PaneWire::encode({PaneMessage::Audit, {run, wcag::runOptions()}}));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            QTest::qWait(10);
            while (const auto message = m_reader.next())
                if (message->kind == PaneMessage::Audited && message->fields.value(0) == run)
                    return *message;
        }
        return {PaneMessage::Audited, {run, "0", "no answer"}};
    }
    std::vector<wcag::PlacedFinding> check(const QString &file, QString *failure)
    {
        const QByteArray page = readFile(kCorpus + u'/' + file);
        if (page.isEmpty() || !render(kCorpus + u'/' + file, page)) {
            *failure = QStringLiteral("not rendered");
            return {};
        }
        const PaneMessage answer = audit();
        if (answer.fields.value(1) != "1") {
            *failure = answer.text(2);
            return {};
        }
        const wcag::AxeOutcome outcome = wcag::parseAxeResult(answer.fields.value(2));
        if (!outcome.ok)
            *failure = outcome.reason;
        return wcag::placeFindings(QString::fromUtf8(page), outcome.findings);
    }
    static QString listed(const std::vector<wcag::PlacedFinding> &findings)
    {
        QStringList lines;
        for (const wcag::PlacedFinding &f : findings)
            lines << QStringLiteral("%1 Zeile %2: %3").arg(f.finding.rule).arg(f.line).arg(f.finding.text);
        return lines.join(u'\n');
    }

    std::unique_ptr<PreviewWindow> m_window;
    std::unique_ptr<PaneServer> m_server;
    PaneReader m_reader;
    int m_run = 0;
};

void AccessibilityCheckTest::eachFaultIsFoundAtItsLineAndTheCleanPageHasNone_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("result");
    const QList<QByteArray> rows = readFile(kCorpus + QStringLiteral("/kinds.tsv")).split('\n');
    int kinds = 0;
    for (const QByteArray &row : rows) {
        if (row.isEmpty() || row.startsWith('#'))
            continue;
        const QList<QByteArray> cells = row.split('\t');
        QVERIFY(cells.size() == 5);
        QTest::newRow(cells[0].constData()) << QString::fromUtf8(cells[1]) << cells[2].toInt() << QString::fromUtf8(cells[3]);
        ++kinds;
    }
    QVERIFY(kinds >= 25);
}

void AccessibilityCheckTest::eachFaultIsFoundAtItsLineAndTheCleanPageHasNone()
{
    QFETCH(QString, rule);
    QFETCH(int, line);
    QFETCH(QString, result);
    const auto expected = result == u"Selbst prüfen" ? wcag::Finding::Kind::Review : wcag::Finding::Kind::Fault;
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    QString failure;
    const std::vector<wcag::PlacedFinding> faulty = check(name + QStringLiteral(".htm"), &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    bool found = false;
    for (const wcag::PlacedFinding &f : faulty)
        found |= f.finding.rule == rule && f.line == line && f.finding.kind == expected;
    if (result == u"-") {
        // No rule finds it: nothing at its line.
        for (const wcag::PlacedFinding &f : faulty)
            QVERIFY2(f.line != line || f.finding.kind != wcag::Finding::Kind::Fault, qPrintable(listed(faulty)));
    } else {
        QVERIFY2(found, qPrintable(listed(faulty)));
    }
    const std::vector<wcag::PlacedFinding> clean = check(name + QStringLiteral(".ok.htm"), &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(clean.empty(), qPrintable(listed(clean)));
}

void AccessibilityCheckTest::itRunsInOurWorldWithThePagesScriptsOff()
{
    // The page's script would have given the picture its alt text, and would have seen axe.
    const QByteArray page = "<!DOCTYPE html><html lang=\"de\"><title>T</title><main><h1>T</h1><img src=\"a.png\" id=\"i\">"
                            "<script>document.getElementById('i').alt = 'Bild'; document.title = typeof axe;</script></main>";
    QVERIFY(render(QString(), page));
    const PaneMessage answer = audit();
    QCOMPARE(answer.fields.value(1), QByteArray("1"));
    const wcag::AxeOutcome outcome = wcag::parseAxeResult(answer.fields.value(2));
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.findings.size(), size_t(1));
    QCOMPARE(outcome.findings[0].rule, QStringLiteral("image-alt"));
    QCOMPARE(m_window->page().title(), QStringLiteral("T"));
    // The hidden preview rendered the page off screen for the check, and is not shown.
    QVERIFY(m_window->testAttribute(Qt::WA_DontShowOnScreen));
    // The page's own world never sees axe: with scripts on, the page asks and finds none. A page
    // rendered off screen runs none of its scripts, so the window is on screen for this.
    m_window->setAttribute(Qt::WA_DontShowOnScreen, false);
    m_window->show();
    {
        auto *box = m_window->findChild<QCheckBox *>(QStringLiteral("scripts"));
        QVERIFY(box);
        const QSignalBlocker quiet(box);
        box->setChecked(true);
    }
    QVERIFY(render(QString(), page));
    QVERIFY(audit().fields.value(1) == "1");
    QVERIFY(render(QString(), "<title>x</title><p id=p></p><script>setTimeout(() => document.title = typeof axe, 0)</script>"));
    QVERIFY(audit().fields.value(1) == "1");
    QTRY_COMPARE(m_window->page().title(), QStringLiteral("undefined"));
    {
        const QSignalBlocker quiet(m_window->findChild<QCheckBox *>(QStringLiteral("scripts")));
        m_window->findChild<QCheckBox *>(QStringLiteral("scripts"))->setChecked(false);
    }
}

void AccessibilityCheckTest::aCheckOvertakenByANewRenderingSaysWhy()
{
    // A page rendered anew while its check runs: the check says so, and the next one runs.
    QVERIFY(render(QString(), "<title>T</title><p>a"));
    const QByteArray run = QByteArray::number(++m_run);
    m_server->feed(PaneWire::encode({PaneMessage::Audit, {run, wcag::runOptions()}}));
    m_server->feed(PaneWire::encode({PaneMessage::Page, {"", "<title>T</title><p>b", "0"}}));
    QElapsedTimer clock;
    clock.start();
    std::optional<PaneMessage> answer;
    while (!answer && clock.elapsed() < 20000) {
        QTest::qWait(10);
        while (const auto message = m_reader.next())
            if (message->kind == PaneMessage::Audited && message->fields.value(0) == run)
                answer = message;
    }
    QVERIFY(answer);
    QCOMPARE(answer->fields.value(1), QByteArray("0"));
    QCOMPARE(wcag::failureText(answer->text(2)), QStringLiteral("Barrierefreiheit konnte nicht geprüft werden: Die Seite wurde inzwischen neu dargestellt."));
    QSignalSpy rendered(m_window.get(), &PreviewWindow::rendered);
    QVERIFY(rendered.wait(20000));
    QCOMPARE(audit().fields.value(1), QByteArray("1"));
}

void AccessibilityCheckTest::aCheckThatTakesTooLongSaysWhyAndThePreviewGoesOn()
{
    // A cycle of aria-owns is checked like any page.
    QVERIFY(render(QString(), "<!DOCTYPE html><html lang=\"de\"><title>T</title><main><h1>T</h1>"
                              "<div id=\"a\" aria-owns=\"b\">a</div><div id=\"b\" aria-owns=\"a\">b</div></main>"));
    QCOMPARE(audit().fields.value(1), QByteArray("1"));
    // A run that takes longer than the check waits is given up and stops at its next pause, so
    // that the renderer is free again (a page far larger than this one with the check's own time).
    QByteArray large = "<!DOCTYPE html><html lang=\"de\"><title>T</title><main><h1>T</h1>";
    for (int i = 0; i < 3000; ++i)
        large += "<p><a href=\"#\"><span>x</span></a> <img src=\"a.png\"></p>";
    QVERIFY(render(QString(), large));
    m_server->axe().setTimeoutMs(100);
    const PaneMessage answer = audit();
    m_server->axe().setTimeoutMs(AxeRunner::kTimeoutMs);
    QCOMPARE(answer.fields.value(1), QByteArray("0"));
    QCOMPARE(wcag::failureText(answer.text(2)),
             QStringLiteral("Barrierefreiheit konnte nicht geprüft werden: Die Prüfung dauerte länger als 0,1 Sekunden."));
    // The preview renders the next page and checks it.
    QVERIFY(render(QString(), "<!DOCTYPE html><html lang=\"de\"><title>T</title><main><h1>T</h1><img src=\"a.png\"></main>"));
    const PaneMessage next = audit();
    QCOMPARE(next.fields.value(1), QByteArray("1"));
    QCOMPARE(wcag::parseAxeResult(next.fields.value(2)).findings.size(), size_t(1));
}

void AccessibilityCheckTest::aPageAskedForWhileTheCheckHoldsTheRendererIsShown()
{
    // One of axe's steps over a page this long keeps the renderer longer than the preview's
    // limit, here two seconds: the next page must not be taken for the one that hangs.
    QByteArray large = "<!DOCTYPE html><html lang=\"de\"><title>T</title><style>.b{color:#999}</style><main><h1>T</h1>";
    for (int i = 0; i < 12000; ++i)
        large += "<p class=\"b\">Text <a href=\"#\">mehr</a> <em>x</em></p>";
    QVERIFY(render(QString(), large));
    m_window->setTimeLimit(2);
    const QByteArray run = QByteArray::number(++m_run);
    m_server->feed(PaneWire::encode({PaneMessage::Audit, {run, wcag::runOptions()}}));
    QTest::qWait(1500);
    QSignalSpy rendered(m_window.get(), &PreviewWindow::rendered);
    m_server->feed(PaneWire::encode({PaneMessage::Page, {"", "<!DOCTYPE html><html lang=\"de\"><title>T</title><main><h1>Neu</h1>"
                                                             "<img src=\"a.png\"></main>", "0"}}));
    const bool ok = rendered.wait(30000);
    m_window->setTimeLimit(RenderWatch::kDefaultSeconds);
    QVERIFY(ok);
    QCOMPARE(rendered.first().first().toBool(), true);
    QCOMPARE(m_window->failure(), QString());
    const PaneMessage next = audit();
    QCOMPARE(next.fields.value(1), QByteArray("1"));
    QCOMPARE(wcag::parseAxeResult(next.fields.value(2)).findings.size(), size_t(1));
}

void AccessibilityCheckTest::theCheckMakesNoRequest()
{
    // A server on loopback that the page names in every way axe might follow.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        ++connections;
        delete server.nextPendingConnection();
    });
    const QByteArray at = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    QVERIFY(render(QString(), "<!DOCTYPE html><html lang=\"de\"><head><title>T</title><link rel=\"stylesheet\" href=\"" + at
                                  + "/s.css\"></head><body><main><h1>T</h1><img src=\"" + at + "/a.png\"><iframe src=\"" + at
                                  + "/f.htm\" title=\"f\"></iframe><video src=\"" + at + "/v.mp4\"></video><a href=\"" + at
                                  + "/\">Link</a></main></body></html>"));
    QCOMPARE(audit().fields.value(1), QByteArray("1"));
    QTest::qWait(500);
    QCOMPARE(connections, 0);
}

QTEST_MAIN(AccessibilityCheckTest)
#include "accessibility_check_test.moc"
