/*
 * Tests the toolbar from its look to the commands its clicks run, and with it the search for
 * runtime files and the system clipboard. Each test gets a new window and bar from init(); a click
 * on a button comes back through the callback given to buildToolbar, which notes the key in
 * m_clicked and the paint count of that moment in m_paintsAtClick. PaintCounter watches the window
 * to supply that count. The dispatch tests call dispatch() directly with their own table of
 * actions, and the file and clipboard tests work without the window as well.
 */
#include "app/RuntimeFiles.h"
#include "app/Toolbar.h"
#include "app/ToolbarTable.h"
#include "document/ClipboardCommands.h"
#include "text/MemoryBuffer.h"
#include "platform/qt/QtClipboard.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

using namespace quorta;

namespace {

// Counts the window's paint events, so a test can tell whether a repaint came before the command.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    // Sees the events of the object it is installed on, here the main window, and not those of its
    // children. Returning false lets each event go on to the window; a paint event held back here
    // would leave it unpainted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QStringList keysOf(std::span<const char *const> keys)
{
    QStringList list;
    for (const char *key : keys)
        list << QString::fromLatin1(key);
    return list;
}

// Creates an empty file with the folders above it, or empties one that is there. A failed mkpath
// needs no check of its own: the open then fails and returns false.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class ToolbarTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_window = new QMainWindow;
        m_window->resize(640, 200);
        m_clicked.clear();
        // Both lists grow together, so the count at an index belongs to the click at that index.
        // The lambda reads m_paints at the time of the click, not of the build.
        m_bar = buildToolbar(m_window, [this](const QString &key) {
            m_clicked << key;
            m_paintsAtClick << m_paints.paints;
        });
        m_window->installEventFilter(&m_paints);
        m_paints.paints = 0;
        m_paintsAtClick.clear();
    }

    void cleanup()
    {
        // Takes the bar and its actions along as children of the window; m_bar is set anew by the
        // next init().
        delete m_window;
        m_window = nullptr;
    }

    void barIsFixedAlongTheTop()
    {
        QCOMPARE(m_bar->objectName(), QStringLiteral("Toolbar1"));
        QCOMPARE(m_window->findChild<QToolBar *>(QStringLiteral("Toolbar1")), m_bar);
        QCOMPARE(m_window->toolBarArea(m_bar), Qt::TopToolBarArea);
        QVERIFY(!m_bar->isMovable());
        QVERIFY(!m_bar->isFloatable());
        // Otherwise the main window's context menu could hide the bar.
        QVERIFY(!m_bar->toggleViewAction()->isEnabled());
        QCOMPARE(m_bar->iconSize(), QSize(16, 16));
        QCOMPARE(m_bar->actions().size(), 18);

        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(m_bar->isVisible());
        QCOMPARE(m_bar->width(), m_window->width());
        QVERIFY(m_bar->y() <= 1);
    }

    void entries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tip");
        const QList<std::pair<const char *, QString>> rows{
            {"new", QStringLiteral("Startet ein neues Dokument")},
            {"open", QStringLiteral("Öffnet ein vorhandenes Dokument")},
            {"save", QStringLiteral("Speichert das aktuelle Dokument")},
            {"", {}},
            {"print", QStringLiteral("Druckt das aktuelle Dokument aus")},
            {"", {}},
            {"cut", QStringLiteral("Löscht Text und kopiert ihn in die Zwischenablage")},
            {"copy", QStringLiteral("Kopiert Text in die Zwischenablage")},
            {"paste", QStringLiteral("Fügt Text aus der Zwischenablage ein")},
            {"", {}},
            {"list", QStringLiteral("Fügt eine Liste ein")},
            {"pic", QStringLiteral("Fügt eine Grafik ein")},
            {"table", QStringLiteral("Blendet den Tabellen-Assistenten ein / aus")},
            {"link", QStringLiteral("Fügt einen Link ein.")},
            {"", {}},
            {"view", QStringLiteral("Zeigt das fertige Dokument an")},
            {"", {}},
            {"showhelp", QStringLiteral("Zeigt die Hilfedatei")},
        };
        for (int i = 0; i < rows.size(); ++i) {
            const QString key = QString::fromLatin1(rows[i].first);
            // The number keeps the names apart, since five rows are gaps: index 3 becomes "4 gap"
            // and index 5 "6 gap".
            const QByteArray name = QByteArray::number(i + 1) + ' ' + (key.isEmpty() ? "gap" : rows[i].first);
            QTest::newRow(name.constData()) << i << key << rows[i].second;
        }
    }

    void entries()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, tip);
        QAction *action = m_bar->actions().at(index);
        QCOMPARE(action->objectName(), key);
        QVERIFY(action->isVisible());
        QVERIFY(action->isEnabled());
        QWidget *widget = m_bar->widgetForAction(action);
        QVERIFY(widget);
        if (key.isEmpty()) {
            // A gap: an empty space, neither a button nor a drawn separator.
            QVERIFY(qobject_cast<QWidgetAction *>(action));
            QVERIFY(!action->isSeparator());
            QVERIFY(action->icon().isNull());
            QVERIFY(action->toolTip().isEmpty());
            QVERIFY(!qobject_cast<QToolButton *>(widget));
            QVERIFY(widget->width() > 0);
            return;
        }
        QCOMPARE(action->toolTip(), tip);
        auto *button = qobject_cast<QToolButton *>(widget);
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(24, 22));
        QCOMPARE(button->iconSize(), QSize(16, 16));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(button->toolTip(), tip);
        QCOMPARE(m_window->findChild<QAction *>(key), action);

        // The picture is drawn (the SVG engine is present) and sharp at 16 x 16 and at twice that.
        for (const int side : {16, 32}) {
            // The ratio of 1.0 asks for exactly side pixels; by the screen's ratio the pixmap
            // could come out larger.
            const QImage image = action->icon().pixmap(QSize(side, side), 1.0).toImage();
            QCOMPARE(image.size(), QSize(side, side));
            int drawn = 0;
            int clear = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    // Each comparison adds 0 or 1. Half-transparent edge pixels with an alpha from
                    // 1 to 127 count in neither sum.
                    drawn += qAlpha(image.pixel(x, y)) >= 128;
                    clear += qAlpha(image.pixel(x, y)) == 0;
                }
            }
            // A tenth in whole numbers: 25 of 256 pixels at 16 x 16, 102 of 1024 at 32 x 32. A
            // picture that failed to render leaves drawn at 0.
            QVERIFY2(drawn >= side * side / 10, qPrintable(key));
            QVERIFY2(clear > 0, qPrintable(key + " has no transparent background"));
        }
    }

    void everyButtonStaysEnabledAndShown()
    {
        // Nothing the window does to its own entries reaches the toolbar's.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        for (QAction *action : m_bar->actions()) {
            QVERIFY(action->isEnabled());
            if (!action->objectName().isEmpty())
                QVERIFY2(m_bar->widgetForAction(action)->isVisible(), qPrintable(action->objectName()));
        }
    }

    void clickRepaintsThenReportsItsKey_data()
    {
        QTest::addColumn<QString>("key");
        // One row per button; a gap's key is the empty string, whose first character is the
        // terminating zero.
        for (const ToolbarEntry &entry : toolbarEntries())
            if (*entry.key)
                QTest::newRow(entry.key) << QString::fromLatin1(entry.key);
    }

    void clickRepaintsThenReportsItsKey()
    {
        QFETCH(QString, key);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        auto *action = m_bar->findChild<QAction *>(key);
        QVERIFY(action);
        // Set back after the window is exposed, because showing it has painted it already.
        m_paints.paints = 0;
        QTest::mouseClick(m_bar->widgetForAction(action), Qt::LeftButton);
        QCOMPARE(m_clicked, QStringList{key});
        QCOMPARE(m_paintsAtClick.size(), 1);
        // 0 would mean that the command was reported before the window was painted again.
        QVERIFY(m_paintsAtClick.first() >= 1);
    }

    // The bar and the dispatch list the same keys in different orders: the bar ends with view and
    // showhelp, the dispatch with table and link. The second half therefore compares sorted
    // copies, in which a key missing or listed twice shows up.
    void keysMatchTheDispatchOrder()
    {
        QStringList barKeys;
        for (const ToolbarEntry &entry : toolbarEntries())
            if (*entry.key)
                barKeys << QString::fromLatin1(entry.key);
        const QStringList order = keysOf(toolbarDispatchOrder());
        QCOMPARE(order, (QStringList{"new", "open", "save", "print", "cut", "copy", "paste", "showhelp",
                                     "view", "pic", "list", "table", "link"}));
        barKeys.sort();
        QStringList sortedOrder = order;
        sortedOrder.sort();
        QCOMPARE(barKeys, sortedOrder);
    }

    void dispatchRunsOnlyTheMatchingAction_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("ran");
        for (const char *key : toolbarDispatchOrder())
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(key);
        // Compared exactly: other spellings and keys outside the order do nothing, even when an
        // action of that name exists.
        QTest::newRow("upper case") << QStringLiteral("Cut") << QString();
        QTest::newRow("all upper") << QStringLiteral("NEW") << QString();
        QTest::newRow("blank around") << QStringLiteral(" new") << QString();
        QTest::newRow("not in the order") << QStringLiteral("saveas") << QString();
        QTest::newRow("gap") << QString() << QString();
    }

    void dispatchRunsOnlyTheMatchingAction()
    {
        QFETCH(QString, key);
        QFETCH(QString, ran);
        QStringList runs;
        QHash<QString, std::function<void()>> actions;
        // The extra names have actions too, so a dispatch that ignored case, trimmed blanks or
        // looked the key up straight in the table would leave a trace in runs.
        for (const QString &name : keysOf(toolbarDispatchOrder()) + QStringList{"Cut", "NEW", " new", "saveas", ""})
            actions.insert(name, [&runs, name] { runs << name; });
        dispatch(key, actions);
        QCOMPARE(runs, ran.isNull() ? QStringList{} : QStringList{ran});
    }

    void dispatchWithoutActionDoesNothing()
    {
        QStringList runs;
        // new is in the dispatch order but has no action here; the call has to pass without
        // effect, and open must still run after it.
        const QHash<QString, std::function<void()>> actions{{"open", [&runs] { runs << "open"; }}};
        dispatch(QStringLiteral("new"), actions);
        dispatch(QStringLiteral("open"), actions);
        QCOMPARE(runs, QStringList{"open"});
    }

    void runtimeFileLooksBesideTheProgramThenInShare()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString own = bin + QStringLiteral("/quorta.qhc");
        const QString shared = prefix.filePath(QStringLiteral("share/quorta/quorta.qhc"));
        // For a program in prefix/bin the second place is prefix/share/quorta. The list is made
        // from paths alone: neither file exists yet.
        QCOMPARE(runtimeFileCandidates(QStringLiteral("quorta.qhc"), bin), (QStringList{own, shared}));

        // With no file in either place the first candidate comes back, not an empty path.
        QCOMPARE(runtimeFile(QStringLiteral("quorta.qhc"), bin), own);
        QVERIFY(touch(shared));
        QCOMPARE(runtimeFile(QStringLiteral("quorta.qhc"), bin), shared);
        QVERIFY(touch(own));
        QCOMPARE(runtimeFile(QStringLiteral("quorta.qhc"), bin), own);
    }

    void runtimeFileOfTheRunningProgram()
    {
        const QString folder = QCoreApplication::applicationDirPath();
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // Without a folder argument the program's own folder is searched, and the test program
        // itself is a file certain to be there.
        QCOMPARE(runtimeFile(self), QDir::cleanPath(folder + QLatin1Char('/') + self));
        QCOMPARE(runtimeFile(QStringLiteral("no-such-file.qhc")),
                 QDir::cleanPath(folder + QStringLiteral("/no-such-file.qhc")));
    }

    void systemClipboardCarriesCutAndPaste()
    {
        QtClipboard clipboard;
        // Umlauts, a CRLF and tags have to come back unchanged, or the test is skipped.
        const QString probe = QStringLiteral("Grüße\r\n<b>zwei</b>");
        clipboard.setText(probe);
        if (clipboard.text() != probe)
            QSKIP("this platform has no usable clipboard");

        MemoryBuffer buffer;
        buffer.setVisible(true);
        buffer.setText(QStringLiteral("<p>abc</p>"));
        // The opening tag takes positions 0 to 2, so start 3 with length 3 selects abc, and
        // cutting it leaves the two tags.
        buffer.setSelStart(3);
        buffer.setSelLength(3);
        ClipboardCommands commands(buffer, clipboard);
        commands.cut();
        QCOMPARE(buffer.text(), QStringLiteral("<p></p>"));
        QCOMPARE(clipboard.text(), QStringLiteral("abc"));
        buffer.setSelStart(0);
        commands.paste();
        QCOMPARE(buffer.text(), QStringLiteral("abc<p></p>"));
        QCOMPARE(buffer.selStart(), 3);
        QCOMPARE(buffer.selLength(), 0);
    }

    void clipboardWithoutPlainTextReadsEmpty()
    {
        QtClipboard clipboard;
        clipboard.setText(QStringLiteral("probe"));
        if (clipboard.text() != QStringLiteral("probe"))
            QSKIP("this platform has no usable clipboard");
        // Not deleted here, as setMimeData() takes ownership.
        auto *data = new QMimeData;
        data->setHtml(QStringLiteral("<b>fett</b>"));
        // Set directly on Qt's clipboard, because setText() would put plain text there, and this
        // test needs HTML without any.
        QGuiApplication::clipboard()->setMimeData(data);
        QCOMPARE(clipboard.text(), QString());

        // So paste deletes the selection and inserts nothing.
        MemoryBuffer buffer;
        buffer.setVisible(true);
        buffer.setText(QStringLiteral("<p>abc</p>"));
        buffer.setSelStart(3);
        buffer.setSelLength(3);
        ClipboardCommands(buffer, clipboard).paste();
        QCOMPARE(buffer.text(), QStringLiteral("<p></p>"));
        QCOMPARE(buffer.selStart(), 3);
    }

private:
    QMainWindow *m_window = nullptr;
    QToolBar *m_bar = nullptr;
    // A member and not a child of the window, so it outlives each window it is installed on.
    PaintCounter m_paints;
    QStringList m_clicked;
    QList<int> m_paintsAtClick;
};

QTEST_MAIN(ToolbarTest)
#include "toolbar_test.moc"
