/*
 * Drives the dialog that QtFileChooser opens and checks what a user would see in it: the rows each
 * filter entry lists, how sizes and dates read, how the list sorts, and what comes back in the
 * request. initTestCase fills one temporary folder that the later tests only read, so their
 * expected rows depend on it. A test builds a request with inFolder and hands it to lookAt, whose
 * timer calls the test's lambda from inside the dialog's event loop. A failed check in a lambda
 * leaves only the lambda, and lookAt then cancels the dialog.
 */
#include "platform/qt/QtFileChooser.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

using namespace quorta;

namespace {

// Positions matter, as requests name these entries by index: 0 is Programme, 1 is Alle Dateien.
// Both patterns let every name through, so only the request's programFilter can set the two lists
// apart.
const QStringList kBrowserFilters{QStringLiteral("Programme (*)"),
                                  QStringLiteral("Alle Dateien (*.*) (*)")};
const QStringList kHtmlFilters{QStringLiteral("HTML Dateien (*.htm *.html)"),
                               QStringLiteral("Alle Dateien (*.*) (*)")};

// Shows the chooser for request, runs look on its dialog once it is up, then cancels it unless
// look closed it, so a failing look never leaves a modal dialog waiting. The chooser's answer.
std::optional<QString> lookAt(FileRequest &request, const std::function<void(QFileDialog &)> &look)
{
    // look may run an event loop of its own through QTRY_COMPARE, and the timer goes on ticking
    // there. The flag is set before look is called, so a tick inside it cannot start a second
    // look.
    bool looked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || looked)
            return;
        looked = true;
        look(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start(10);
    // Blocks until the dialog closes, so everything look does happens during this call. request
    // goes in by reference and can come back changed.
    const std::optional<QString> chosen = QtFileChooser().choose(request);
    // Without this, a chooser that returned before a tick found its dialog could let a test pass
    // with none of its checks run.
    if (!looked)
        QTest::qFail("no file dialog came up", __FILE__, __LINE__);
    return chosen;
}

// One column of the rows the dialog's detail view lists, in their order.
QStringList column(QFileDialog &dialog, int column)
{
    // Going through the view's own model and root index gives the rows left after filtering, in
    // the order shown. Without a view, the placeholder text makes the caller's comparison fail
    // readably.
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return {QStringLiteral("no detail view")};
    const QAbstractItemModel *model = view->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        texts << model->index(row, column, view->rootIndex()).data().toString();
    return texts;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

QString cell(QFileDialog &dialog, const QString &name, int col)
{
    // "(not listed)" keeps a row that has not loaded yet apart from an empty cell. The folder's
    // size is expected to be empty, so an empty answer for a missing row would pass too early.
    const qsizetype row = column(dialog, 0).indexOf(name);
    return row < 0 ? QStringLiteral("(not listed)") : column(dialog, col).value(row);
}

} // namespace

class FileChooserTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests. One more file in it would break the expected lists and the waits for
    // five rows.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A request that starts in the test's folder.
    FileRequest inFolder(const QStringList &filters, int programFilter, int filterIndex) const
    {
        FileRequest request;
        request.filters = filters;
        request.programFilter = programFilter;
        request.filterIndex = filterIndex;
        request.folder = m_dir.path();
        return request;
    }

    void write(const QString &name, int bytes, QFile::Permissions permissions, const QDateTime &changed)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        // Written out first, or the close would date the file again.
        QVERIFY(file.flush());
        // setFileTime works only on an open file, so it has to come before the close.
        QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(file.setPermissions(permissions));
    }

private slots:
    void initTestCase()
    {
        // Set before a dialog exists, as the expected texts need the German decimal comma and
        // day-first dates.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(m_dir.isValid());
        const auto plain = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        // The execute bits are the only difference from plain, and they decide what Programme
        // lists: browser has them, alt.exe does not.
        const auto runnable = plain | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        write("browser", 12345, runnable, QDateTime(QDate(2026, 12, 20), QTime(12, 0)));
        write("seite.htm", 2048, plain, QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
        // A Windows program's name does not make a file one can run here.
        write("alt.exe", 100, plain, QDateTime(QDate(2025, 2, 28), QTime(23, 59)));
        // Most of /usr/bin is links to programs elsewhere.
        QVERIFY(QFile::link(path("browser"), path("verweis")));
        QVERIFY(QDir(m_dir.path()).mkdir("unter"));
    }

    void filterEntriesListTheirFiles_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<int>("programFilter");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QStringList>("listed");

        // programFilter 0 marks the first entry as the one for programs; -1 marks none. verweis is
        // expected here because the file it links to can run, and unter because folders stay
        // listed in all four rows.
        QTest::newRow("browser chooser, Programme") << kBrowserFilters << 0 << 0
                                                   << QStringList{"browser", "unter", "verweis"};
        QTest::newRow("browser chooser, Alle Dateien")
            << kBrowserFilters << 0 << 1
            << QStringList{"alt.exe", "browser", "seite.htm", "unter", "verweis"};
        QTest::newRow("document chooser, HTML Dateien") << kHtmlFilters << -1 << 0
                                                       << QStringList{"seite.htm", "unter"};
        QTest::newRow("a chooser without a programs entry lists every name")
            << QStringList{"Alle (*)"} << -1 << 0
            << QStringList{"alt.exe", "browser", "seite.htm", "unter", "verweis"};
    }

    void filterEntriesListTheirFiles()
    {
        QFETCH(QStringList, filters);
        QFETCH(int, programFilter);
        QFETCH(int, filterIndex);
        QFETCH(QStringList, listed);
        FileRequest request = inFolder(filters, programFilter, filterIndex);
        lookAt(request, [&](QFileDialog &dialog) {
            QCOMPARE(dialog.directory().absolutePath(), m_dir.path());
            // The dialog's model loads a folder in the background, so the rows are retried.
            // Sorting them keeps the view's own order out of this check.
            QTRY_COMPARE(sorted(column(dialog, 0)), listed);
        });
    }

    void switchingToProgrammeHidesWhatCannotRun()
    {
        FileRequest request = inFolder(kBrowserFilters, 0, 1);
        lookAt(request, [&](QFileDialog &dialog) {
            // Five rows are the whole folder, so the listing is complete before the filter
            // changes.
            QTRY_COMPARE(column(dialog, 0).size(), 5);
            auto *entries = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QVERIFY(entries);
            // A key press counts as the user's choice and emits activated, which a call to
            // setCurrentIndex would not.
            QTest::keyClick(entries, Qt::Key_Up);
            QCOMPARE(entries->currentIndex(), 0);
            QTRY_COMPARE(sorted(column(dialog, 0)), QStringList({"browser", "unter", "verweis"}));
            QTest::keyClick(entries, Qt::Key_Down);
            QTRY_COMPARE(column(dialog, 0).size(), 5);
        });
    }

    void sizesAndDatesReadAsGerman_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("date");

        // 12345 bytes / 1024 = 12.056, shown with two decimals as 12,06 KiB.
        QTest::newRow("program") << "browser" << "12,06 KiB" << "20.12.26 12:00";
        QTest::newRow("page") << "seite.htm" << "2,00 KiB" << "05.03.26 09:07";
        QTest::newRow("small file") << "alt.exe" << "100 Bytes" << "28.02.25 23:59";
        QTest::newRow("folder: no size") << "unter" << "" << "";
    }

    void sizesAndDatesReadAsGerman()
    {
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(QString, date);
        FileRequest request = inFolder(kHtmlFilters, -1, 1);
        lookAt(request, [&](QFileDialog &dialog) {
            QTRY_COMPARE(cell(dialog, name, 1), size);
            // The folder's date is the moment the test made it, so an empty expectation means the
            // date is not checked, not that the cell is blank.
            if (!date.isEmpty())
                QCOMPARE(cell(dialog, name, 3), date);
        });
    }

    void theListSortsByDateAndByNameAsQtsOwnDoes()
    {
        FileRequest request = inFolder(kHtmlFilters, -1, 1);
        lookAt(request, [&](QFileDialog &dialog) {
            QTRY_COMPARE(column(dialog, 0).size(), 5);
            auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
            // By date, not by the text "05.03.26" < "20.12.26" < "28.02.25"; the folder is the
            // newest. The link carries its program's date; left out, the order is unambiguous.
            view->sortByColumn(3, Qt::AscendingOrder);
            // Reads the rows anew at each call, which the retry below needs: a list taken once
            // could never change.
            const auto withoutLink = [&] {
                QStringList names = column(dialog, 0);
                names.removeAll(QStringLiteral("verweis"));
                return names;
            };
            QTRY_COMPARE(withoutLink(), QStringList({"alt.exe", "seite.htm", "browser", "unter"}));
            // By name with folders first.
            view->sortByColumn(0, Qt::AscendingOrder);
            QTRY_COMPARE(column(dialog, 0),
                         QStringList({"unter", "alt.exe", "browser", "seite.htm", "verweis"}));
        });
    }

    void theEntryLeftChosenIsReportedBack_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<int>("programFilter");
        QTest::addColumn<int>("shownFirst");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("reported");

        // Each row presses one key and expects the neighbouring entry: 0 and Down gives 1, 1 and
        // Up gives 0.
        QTest::newRow("HTML Dateien to Alle Dateien") << kHtmlFilters << -1 << 0 << int(Qt::Key_Down)
                                                      << "alt.exe" << 1;
        QTest::newRow("Alle Dateien to Programme") << kBrowserFilters << 0 << 1 << int(Qt::Key_Up)
                                                   << "browser" << 0;
    }

    void theEntryLeftChosenIsReportedBack()
    {
        QFETCH(QStringList, filters);
        QFETCH(int, programFilter);
        QFETCH(int, shownFirst);
        QFETCH(int, key);
        QFETCH(QString, file);
        QFETCH(int, reported);
        FileRequest request = inFolder(filters, programFilter, shownFirst);
        const std::optional<QString> chosen = lookAt(request, [&](QFileDialog &dialog) {
            auto *entries = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QVERIFY(entries);
            QTest::keyClick(entries, Qt::Key(key));
            // alt.exe is not listed under HTML Dateien, so in that row its appearance shows that
            // the new entry has taken effect.
            QTRY_VERIFY(column(dialog, 0).contains(file));
            // Typed, as the dialog keeps what the user types over a selectFile.
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, file);
            QCOMPARE(dialog.selectedFiles(), QStringList{path(file)});
            // QFileDialog declares accept protected; called through the QDialog base, the virtual
            // call still reaches it. The dialog is then hidden, so lookAt does not cancel it.
            static_cast<QDialog &>(dialog).accept();
        });
        QCOMPARE(chosen.value_or("(cancelled)"), path(file));
        QCOMPARE(request.filterIndex, reported);
    }

    void aProposedFileNamesItsOwnFolder()
    {
        FileRequest request = inFolder(kHtmlFilters, -1, 0);
        // neu.htm does not exist, only its folder does. The path given here has to win over
        // request.folder, which names the parent.
        request.fileName = path("unter/neu.htm");
        lookAt(request, [&](QFileDialog &dialog) {
            QCOMPARE(dialog.directory().absolutePath(), path("unter"));
        });
    }
};

QTEST_MAIN(FileChooserTest)
#include "file_chooser_test.moc"
