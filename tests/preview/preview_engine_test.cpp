// The web engine runs in the preview's helper process only, started at the first showing: the
// program never links or maps it (this test does not either). Where the helper is missing or
// ends, the preview says so, the editor goes on, and the next update starts the helper again.
#include "app/MainWindow.h"
#include "text/qt/TextArea.h"
#include "preview/qt/PreviewHost.h"
#include "preview/qt/RemotePane.h"
#include "AskedState.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace quorta;

namespace {

// Whether a library whose file name contains part is mapped into the process.
bool mapped(const char *part, qint64 pid = QCoreApplication::applicationPid())
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(part);
}

} // namespace

class PreviewEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->setEndProgram([] {});
        m_window->load({QStringLiteral("/NEW")});
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        qunsetenv("QUORTA_PREVIEW_PROGRAM");
    }

    void startingAndTypingStartNoEngine()
    {
        QTest::keyClicks(&m_window->textArea(), QStringLiteral("<p>Hallo"));
        QTest::qWait(2 * 300);
        QVERIFY(!mapped("libQt6WebEngineCore"));
        QVERIFY(!m_window->preview().window());
    }

    void aMissingHelperSaysSoAndTheEditorGoesOn()
    {
        qputenv("QUORTA_PREVIEW_PROGRAM", "/nirgends/quorta-vorschau");
        // Neither beside this test nor installed in its build tree.
        for (const QString &place : RemotePane::places())
            QVERIFY2(!QFile::exists(place), qPrintable(place));
        QAction *entry = m_window->entry(QStringLiteral("preview"));
        entry->trigger();
        QWidget *preview = failure();
        QVERIFY(preview && preview->isVisible());
        QVERIFY(entry->isChecked());
        QCOMPARE(preview->windowTitle(), PreviewPane::kCaption);
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("failure"))->text(),
                 PreviewPane::kFailedText.arg(RemotePane::kMissingText.arg(RemotePane::kProgram)));
        QVERIFY(preview->close());
        QVERIFY(!entry->isChecked());
        const int before = m_window->buffer().length();
        QTest::keyClicks(&m_window->textArea(), QStringLiteral("x"));
        QCOMPARE(m_window->buffer().length(), before + 1);
        QVERIFY(!mapped("libQt6WebEngineCore"));
    }

    // A helper that ends at once or says what is no message: the reason, and the editor goes on.
    void aHelperThatFailsSaysHow_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ends") << QByteArray("exit 3") << RemotePane::kEndedText.arg(3);
        QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << RemotePane::kCrashedText;
        QTest::newRow("garbles") << QByteArray("printf 'Hallo, Welt!'; sleep 30") << RemotePane::kGarbledText;
    }
    void aHelperThatFailsSaysHow()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString helper = dir.filePath(RemotePane::kProgram);
        QFile file(helper);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("QUORTA_PREVIEW_PROGRAM", helper.toLocal8Bit());

        m_window->entry(QStringLiteral("preview"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(failure() && failure()->isVisible(), 10000);
        QCOMPARE(failure()->findChild<QLabel *>(QStringLiteral("failure"))->text(), PreviewPane::kFailedText.arg(reason));
        QTRY_COMPARE(pane()->processId(), 0);
        const int before = m_window->buffer().length();
        QTest::keyClicks(&m_window->textArea(), QStringLiteral("x"));
        QCOMPARE(m_window->buffer().length(), before + 1);
    }

#ifdef QUORTA_ENGINE_RUNS
    // The helper from the program's folder (here: named by QUORTA_PREVIEW_PROGRAM) runs the engine;
    // killed, it says so, and the next update starts a new one.
    void anEndedHelperSaysSoAndTheNextUpdateStartsItAgain()
    {
        QVERIFY(!qEnvironmentVariableIsEmpty("QUORTA_HELPER_FILE"));
        qputenv("QUORTA_PREVIEW_PROGRAM", qgetenv("QUORTA_HELPER_FILE"));
        m_window->entry(QStringLiteral("preview"))->trigger();
        const qint64 first = pane()->processId();
        QVERIFY(first > 0);
        QTRY_VERIFY_WITH_TIMEOUT(mapped("libQt6WebEngineCore", first), 20000);
        QVERIFY(!mapped("libQt6WebEngineCore"));

        ::kill(pid_t(first), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(failure() && failure()->isVisible(), 10000);
        QCOMPARE(failure()->findChild<QLabel *>(QStringLiteral("failure"))->text(),
                 PreviewPane::kFailedText.arg(RemotePane::kCrashedText));
        QVERIFY(m_window->entry(QStringLiteral("preview"))->isChecked());

        m_window->textArea().setFocus();
        QTest::keyClicks(&m_window->textArea(), QStringLiteral("<p>Wieder da"));
        QTRY_VERIFY_WITH_TIMEOUT(pane()->processId() > 0, 10000);
        QVERIFY(pane()->processId() != first);
        QVERIFY(!failure()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(state().text, QStringLiteral("Wieder da"), 20000);
        QVERIFY(state().visible);
    }
#endif

private:
    RemotePane *pane() { return static_cast<RemotePane *>(m_window->preview().window()); }
    QWidget *failure() { return pane() ? pane()->failure() : nullptr; }

    RemotePane::State state() { return testing::askedState(*pane()); }

    std::unique_ptr<MainWindow> m_window;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PreviewEngineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preview_engine_test.moc"
