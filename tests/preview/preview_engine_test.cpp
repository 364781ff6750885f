// The web engine's library is loaded at the preview's first showing, never with the program: the
// program links it not at all (this test does not either), and where it is missing the preview
// says so and the editor goes on.
#include "app/MainWindow.h"
#include "text/qt/TextArea.h"
#include "preview/qt/PreviewEngine.h"
#include "preview/qt/PreviewPane.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace quorta;

namespace {

// Whether a library whose file name contains part is mapped into this process.
bool mapped(const char *part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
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
    void cleanup() { m_window.reset(); }

    void startingAndTypingLoadNoEngine()
    {
        QTest::keyClicks(&m_window->textArea(), QStringLiteral("<p>Hallo"));
        QTest::qWait(2 * 300);
        QVERIFY(!mapped("libQt6WebEngineCore"));
        QVERIFY(!mapped(PreviewEngine::kLibrary.toLatin1().constData()));
    }

    void aMissingLibrarySaysSoAndTheEditorGoesOn()
    {
        qputenv("QUORTA_PREVIEW_ENGINE", "/nirgends/libquorta_preview_engine.so");
        // Neither beside this test nor installed in its build tree.
        for (const QString &place : PreviewEngine::places())
            QVERIFY2(!QFile::exists(place), qPrintable(place));
        QAction *entry = m_window->entry(QStringLiteral("preview"));
        entry->trigger();
        auto *preview = m_window->findChild<QWidget *>(QStringLiteral("preview"));
        QVERIFY(preview && preview->isVisible());
        QVERIFY(entry->isChecked());
        QCOMPARE(preview->windowTitle(), PreviewPane::kCaption);
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("failure"))->text(),
                 PreviewPane::kFailedText.arg(QStringLiteral("Die Bibliothek %1 fehlt.").arg(PreviewEngine::kLibrary)));
        QVERIFY(preview->close());
        QVERIFY(!entry->isChecked());
        const int before = m_window->buffer().length();
        QTest::keyClicks(&m_window->textArea(), QStringLiteral("x"));
        QCOMPARE(m_window->buffer().length(), before + 1);
        QVERIFY(!mapped("libQt6WebEngineCore"));
        qunsetenv("QUORTA_PREVIEW_ENGINE");
    }

#ifdef QUORTA_ENGINE_RUNS
    // The library from the program's folder (here: named by QUORTA_PREVIEW_ENGINE) renders.
    void theFirstShowingLoadsTheEngine()
    {
        QVERIFY(!qEnvironmentVariableIsEmpty("QUORTA_ENGINE_FILE"));
        qputenv("QUORTA_PREVIEW_ENGINE", qgetenv("QUORTA_ENGINE_FILE"));
        m_window->entry(QStringLiteral("preview"))->trigger();
        QVERIFY(mapped("libQt6WebEngineCore"));
        auto *preview = m_window->findChild<QWidget *>(QStringLiteral("preview"));
        QVERIFY(preview && preview->isVisible());
        QVERIFY(!preview->findChild<QLabel *>(QStringLiteral("failure"))->isVisible());
        qunsetenv("QUORTA_PREVIEW_ENGINE");
    }
#endif

private:
    std::unique_ptr<MainWindow> m_window;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PreviewEngineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preview_engine_test.moc"
