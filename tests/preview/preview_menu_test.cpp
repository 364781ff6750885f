#include "app/MainWindow.h"
#include "text/Buffer.h"
#include "text/qt/TextArea.h"
#include "preview/qt/PreviewHost.h"
#include "preview/qt/RemotePane.h"
#include "previewwire/PaneWire.h"
#include "AskedState.h"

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

#include <memory>

using namespace quorta;

namespace {

// Stands in for the helper where only what the host tells the pane counts.
class CountingPane final : public PreviewPane
{
public:
    explicit CountingPane(int &forgotten) : m_forgotten(forgotten) {}
    void setHandlers(Handlers) override {}
    void placeBeside(QWidget *) override {}
    void show() override { m_visible = true; }
    void hide() override { m_visible = false; }
    bool isVisible() const override { return m_visible; }
    void showPage(const QString &, const QByteArray &, PageEncoding) override {}
    void showElement(const QString &, int) override {}
    void showTop() override {}
    void setNote(const QString &) override {}
    void audit(quint64, const QByteArray &) override {}
    void forgetPage() override { ++m_forgotten; }

private:
    int &m_forgotten;
    bool m_visible = false;
};

// Answers the next file dialog with name in dir.
void chooseNext(QObject *context, const QString &dir, const QString &name)
{
    auto *timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->deleteLater();
        dialog->setDirectory(dir);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), name);
        static_cast<QDialog *>(dialog)->accept();
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start(20);
}

} // namespace

// View › Vorschaufenster in the main window: the entry, its key and the page's life, with the
// preview in its helper process as the program runs it.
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

    // The helper runs the engine; the program never maps it.
    void theEngineRunsInTheHelperOnly()
    {
        m_window->entry(QStringLiteral("preview"))->trigger();
        QTRY_COMPARE(shown(), QString());
        QVERIFY(preview()->processId() > 0);
        QVERIFY(maps(preview()->processId()).contains("libQt6WebEngineCore"));
        QVERIFY(!maps(QCoreApplication::applicationPid()).contains("libQt6WebEngineCore"));
    }

    void f9ShowsAndHidesThePreviewWithTheCheckMark()
    {
        QAction *entry = m_window->entry(QStringLiteral("preview"));
        QVERIFY(entry->isEnabled() && entry->isCheckable() && !entry->isChecked());
        QTest::keyClick(&m_window->textArea(), Qt::Key_F9);
        QVERIFY(preview() && preview()->isVisible());
        QVERIFY(entry->isChecked());
        QTRY_VERIFY(state().visible);

        // The main window's keys work in its tool window too: the helper names the key pressed
        // there by its place among those it was given (pressing it is the window test's part).
        const int f9 = int(preview()->keys().indexOf(QKeySequence(Qt::Key_F9)));
        QVERIFY(f9 >= 0);
        QVERIFY(!preview()->keys().contains(QKeySequence(Qt::Key_F5)));
        preview()->fromHelper(PaneWire::encode({PaneMessage::Key, {QByteArray::number(f9)}}));
        QTRY_VERIFY(!preview()->isVisible());
        QVERIFY(!entry->isChecked());
        QTRY_VERIFY(!state().visible);
    }

    void f5InThePreviewRendersAndLeavesTheTextAlone()
    {
        Buffer &buffer = m_window->buffer();
        m_window->entry(QStringLiteral("preview"))->trigger();
        buffer.setSelText(QStringLiteral("<p>Hallo</p>"));
        const QString text = buffer.text();
        const int caret = buffer.selStart();
        // What the helper says for F5 inside its window.
        preview()->fromHelper(PaneWire::encode({PaneMessage::Refresh, {}}));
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
        QTRY_VERIFY(state().note.contains(PreviewHost::kUnsavedNote));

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
        QTRY_VERIFY(!state().note.contains(PreviewHost::kUnsavedNote));
    }

    // The page's scripts are ticked for that page only: every other page the document brings
    // makes the host tell the helper, which unticks them (the window test shows that part).
    void theScriptsTickGoesWithItsPage_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("another");
        QTest::newRow("Neu") << "new" << true;
        QTest::newRow("Öffnen") << "open" << true;
        QTest::newRow("Öffnen derselben Datei") << "reopen" << true;
        QTest::newRow("Wiederherstellen") << "restore" << true;
        QTest::newRow("Speichern unter einem anderen Namen") << "save as other" << true;
        QTest::newRow("Speichern unter demselben Namen") << "save as same" << false;
        QTest::newRow("Speichern") << "save" << false;
    }
    void theScriptsTickGoesWithItsPage()
    {
        QFETCH(QString, change);
        QFETCH(bool, another);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("erste.htm"));
        for (const QString &path : {first, dir.filePath(QStringLiteral("zweite.htm"))}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>Seite</p>");
        }
        int forgotten = 0;
        m_window->preview().setPaneMaker([&] { return std::make_unique<CountingPane>(forgotten); });
        m_window->entry(QStringLiteral("preview"))->trigger();
        chooseNext(this, dir.path(), QStringLiteral("erste.htm"));
        m_window->document().opendoc();
        QCOMPARE(m_window->document().docpath(), first);
        const int before = forgotten;
        QVERIFY(before > 0);

        if (change == QLatin1String("new")) {
            m_window->document().newdoc();
        } else if (change == QLatin1String("open") || change == QLatin1String("reopen")) {
            chooseNext(this, dir.path(), change == QLatin1String("open") ? QStringLiteral("zweite.htm") : QStringLiteral("erste.htm"));
            m_window->document().opendoc();
        } else if (change == QLatin1String("restore")) {
            QByteArray text = "<p>wieder da</p>";
            const qsizetype size = text.size();
            QVERIFY(m_window->document().restore({first, PageEncoding::Utf8, std::nullopt, 0, 0},
                                                 [&text](QByteArray &piece) {
                                                     piece.swap(text);
                                                     return true;
                                                 },
                                                 size));
        } else if (change == QLatin1String("save")) {
            QVERIFY(m_window->document().savedoc());
        } else {
            chooseNext(this, dir.path(), change == QLatin1String("save as same") ? QStringLiteral("erste.htm") : QStringLiteral("dritte.htm"));
            // Replacing the same file asks first.
            QTimer replace;
            connect(&replace, &QTimer::timeout, this, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Yes)->click();
            });
            replace.start(20);
            QVERIFY(m_window->document().saveasdoc());
        }
        QCOMPARE(forgotten - before, another ? 1 : 0);
        // No changed page left behind for the recovery journal.
        if (!m_window->document().docpath().isEmpty())
            QVERIFY(m_window->document().savedoc());
    }

private:
    struct Process
    {
        QByteArray pid, parent, name;
    };

    // Every process with its parent and name, from /proc.
    static QList<Process> processes()
    {
        QList<Process> all;
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
            if (open < 0 || close < open)
                continue;
            all.append({pid.toLatin1(), line.mid(close + 2).split(' ').value(1), line.mid(open + 1, close - open - 1)});
        }
        return all;
    }

    // The web engine's processes below this one: the helper's children.
    static int engineProcesses()
    {
        const QList<Process> all = processes();
        const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
        QList<QByteArray> helpers;
        for (const Process &process : all) {
            if (process.parent == self && process.name == "quorta-vorschau")
                helpers << process.pid;
        }
        return int(std::count_if(all.cbegin(), all.cend(), [&](const Process &process) {
            return helpers.contains(process.parent) && process.name.startsWith("QtWebEngineProc");
        }));
    }

    static QByteArray maps(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/maps").arg(pid));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The helper window's state, freshly asked.
    RemotePane::State state() { return testing::askedState(*preview()); }

    // The page's text as the preview shows it.
    QString shown() { return state().text; }

    RemotePane *preview() { return static_cast<RemotePane *>(m_window->preview().window()); }

    std::unique_ptr<MainWindow> m_window;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PreviewMenuTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "preview_menu_test.moc"
