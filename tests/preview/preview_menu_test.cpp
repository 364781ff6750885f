#include "app/MainWindow.h"
#include "text/Buffer.h"
#include "text/qt/TextArea.h"
#include "preview/qt/PreviewProfile.h"
#include "preview/qt/PreviewPage.h"
#include "preview/qt/PreviewHost.h"
#include "preview/qt/PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QDir>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

using namespace quorta;

// View › Vorschaufenster in the main window: the entry, its key and the page's life.
class PreviewMenuTest : public QObject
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

    // Starting and typing never load the web engine while the preview is not shown.
    void theEngineStartsOnlyWithThePreview()
    {
        m_window->textArea().setFocus();
        // "</" would be closed by the tag help: the end tag is left out.
        QTest::keyClicks(&m_window->textArea(), QStringLiteral("<p>Hallo"));
        QTest::qWait(2 * 300);
        QVERIFY(!preview());
        QCOMPARE(engineProcesses(), 0);
        m_window->entry(QStringLiteral("preview"))->trigger();
        QTRY_COMPARE(shown(), QStringLiteral("Hallo"));
        QVERIFY(engineProcesses() > 0);
    }

    void f9ShowsAndHidesThePreviewWithTheCheckMark()
    {
        QAction *entry = m_window->entry(QStringLiteral("preview"));
        QVERIFY(entry->isEnabled() && entry->isCheckable() && !entry->isChecked());
        QTest::keyClick(&m_window->textArea(), Qt::Key_F9);
        PreviewWindow *window = preview();
        QVERIFY(window && window->isVisible());
        QVERIFY(entry->isChecked());
        QCOMPARE(window->parentWidget(), m_window.get());

        // The main window's keys work in its tool window too.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(&window->view(), Qt::Key_F9);
        QVERIFY(!window->isVisible());
        QVERIFY(!entry->isChecked());
    }

    void f5InThePreviewRendersAndLeavesTheTextAlone()
    {
        Buffer &buffer = m_window->buffer();
        m_window->entry(QStringLiteral("preview"))->trigger();
        buffer.setSelText(QStringLiteral("<p>Hallo</p>"));
        const QString text = buffer.text();
        const int caret = buffer.selStart();
        preview()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(preview()));
        QTest::keyClick(&preview()->view(), Qt::Key_F5);
        QTRY_COMPARE(shown(), QStringLiteral("Hallo"));
        QCOMPARE(buffer.text(), text);
        QCOMPARE(buffer.selStart(), caret);
        QCOMPARE(buffer.selLength(), 0);
    }

    void aNewPageAndAClosedOneAreShown()
    {
        Buffer &buffer = m_window->buffer();
        buffer.setSelText(QStringLiteral("<p>alt</p>"));
        m_window->entry(QStringLiteral("preview"))->trigger();
        QTRY_COMPARE(shown(), QStringLiteral("alt"));
        // The unsaved-changes prompt: "Nein" drops the page.
        bool answered = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::No)->click();
                answered = true;
            }
        });
        answer.start(20);
        m_window->document().closedoc();
        QVERIFY(answered);
        QCOMPARE(buffer.text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(shown(), QString(), 10000);
        QVERIFY(!m_window->entry(QStringLiteral("display"))->isEnabled());
    }

    // Save As changes no text, only where the page's pictures come from: the preview hears of it
    // from the document.
    void saveAsGivesThePicturesTheirFolder()
    {
        Buffer &buffer = m_window->buffer();
        buffer.setSelText(QStringLiteral("<p>Bild</p><img src=\"bild.png\">"));
        m_window->entry(QStringLiteral("preview"))->trigger();
        QTRY_VERIFY(preview()->note().contains(PreviewHost::kUnsavedNote));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seite.htm"));
        bool chosen = false;
        QTimer choose;
        connect(&choose, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || chosen)
                return;
            chosen = true;
            dialog->setDirectory(dir.path());
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), QStringLiteral("seite.htm"));
            static_cast<QDialog *>(dialog)->accept();
            // Never left waiting when the name did not take.
            if (dialog->isVisible())
                dialog->reject();
        });
        choose.start(20);
        QVERIFY(m_window->document().saveasdoc());
        choose.stop();
        QVERIFY(chosen);
        QCOMPARE(m_window->document().docpath(), path);
        QTRY_VERIFY(!preview()->note().contains(PreviewHost::kUnsavedNote));
    }

private:
    // The web engine's processes below this one.
    static int engineProcesses()
    {
        int found = 0;
        const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.value(1) == self && line.contains("(QtWebEngineProc"))
                ++found;
        }
        return found;
    }

    // The page's text as the preview shows it.
    QString shown()
    {
        QString result;
        bool done = false;
        preview()->page().runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                        QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
                                            result = v.toString();
                                            done = true;
                                        });
        QTest::qWaitFor([&] { return done; }, 10000);
        return result;
    }

    PreviewWindow *preview() { return m_window->findChild<PreviewWindow *>(QStringLiteral("preview")); }

    std::unique_ptr<MainWindow> m_window;
};

int main(int argc, char **argv)
{
    PreviewProfile::registerScheme();
    QApplication app(argc, argv);
    PreviewMenuTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "preview_menu_test.moc"
