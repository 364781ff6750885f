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
#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QProcess>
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
        qunsetenv("QUORTA_VORSCHAU_FILTER");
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

    // The helper and every process of the engine below it run off the network: in a network
    // namespace of their own or under the socket filter; the engine still renders through its
    // own pipes and local sockets.
    void theHelperAndItsEngineHaveNoNetwork_data()
    {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QByteArray>("fence");
        QTest::newRow("namespace where the kernel allows it") << QByteArray() << QByteArray("Netzwerk-Namensraum");
        // What a kernel without user namespaces for users gives.
        QTest::newRow("the socket filter") << QByteArray("1") << QByteArray("Seccomp-Filter");
    }
    void theHelperAndItsEngineHaveNoNetwork()
    {
        QFETCH(QByteArray, filter);
        QFETCH(QByteArray, fence);
        if (!filter.isEmpty())
            qputenv("QUORTA_VORSCHAU_FILTER", filter);
        QProcess probe;
        probe.start(QString::fromLocal8Bit(qgetenv("QUORTA_HELPER_FILE")), {QStringLiteral("--pruefe-netz")});
        QVERIFY(probe.waitForFinished(20000));
        const QByteArray said = probe.readAllStandardOutput();
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(said.endsWith("kein Netz\n"), said.constData());
        // A kernel without user namespaces for users gives the filter in their place.
        const QByteArray got = said.split('\n').value(0);
        qInfo("fence: %s", got.constData());
        QVERIFY(got == fence || (filter.isEmpty() && got == "Seccomp-Filter"));

        qputenv("QUORTA_PREVIEW_PROGRAM", qgetenv("QUORTA_HELPER_FILE"));
        m_window->textArea().setFocus();
        QTest::keyClicks(&m_window->textArea(), QStringLiteral("<p>Ohne Netz"));
        m_window->entry(QStringLiteral("preview"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(state().text, QStringLiteral("Ohne Netz"), 20000);
        const QList<qint64> tree = processTree(pane()->processId());
        QVERIFY(tree.size() > 1);
        const QByteArray ours = netNamespace(QCoreApplication::applicationPid());
        for (const qint64 pid : tree) {
            const bool apart = netNamespace(pid) != ours;
            const bool filtered = status(pid).contains("\nSeccomp:\t2");
            QVERIFY2(apart || filtered, qPrintable(QStringLiteral("process %1 is on the network").arg(pid)));
        }
    }
#endif

private:
    static QByteArray netNamespace(qint64 pid)
    {
        return QFile::symLinkTarget(QStringLiteral("/proc/%1/ns/net").arg(pid)).toLatin1();
    }
    static QByteArray status(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/status").arg(pid));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The process and all below it, from /proc.
    static QList<qint64> processTree(qint64 root)
    {
        QMultiHash<qint64, qint64> children;
        for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            if (close > 0)
                children.insert(line.mid(close + 2).split(' ').value(1).toLongLong(), name.toLongLong());
        }
        QList<qint64> tree{root};
        for (qsizetype i = 0; i < tree.size(); ++i)
            tree += children.values(tree[i]);
        return tree;
    }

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
