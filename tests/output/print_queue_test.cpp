// Printing through a real CUPS queue: tests/output/print_queue.sh starts a daemon of the test's
// own with a cups-pdf queue. The job is checked in the queue (it finished, or it waits while the
// queue is paused), the document the queue was sent is read back with poppler, and the PDF that
// cups-pdf wrote at the queue's end has its pages and lines. That PDF went through PostScript,
// which keeps each glyph but not the character it stands for, so its text reads as glyph codes.
#include "text/MemoryBuffer.h"
#include "output/PrintCommands.h"
#include "platform/qt/QtPrinter.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
// Failures show the text, not its UTF-16 units.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace quorta;
using quorta::testing::FakeFileChooser;
using quorta::testing::FakeMessageBox;

namespace {

const QString kQueue = qEnvironmentVariable("QUORTA_PRINT_QUEUE");
const QString kOut = qEnvironmentVariable("QUORTA_PRINT_OUT");
const QString kSpool = qEnvironmentVariable("QUORTA_PRINT_SPOOL");

QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

void admin(const QString &program, const QStringList &arguments)
{
    int code = 0;
    const QString said = run(program, arguments, &code);
    ASSERT_EQ(code, 0) << qPrintable(program + ": " + said);
}

// The queue's jobs in the given state ("completed" or "not-completed"), by id.
QStringList jobs(const char *which)
{
    QStringList ids;
    for (const QString &line : run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QString::fromLatin1(which),
                                                              QStringLiteral("-o"), kQueue})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(kQueue + QLatin1Char('-')))
            ids << line.section(QLatin1Char(' '), 0, 0);
    return ids;
}

QStringList pdfs()
{
    return QDir(kOut).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
}

// A finished job: the document the queue was sent and the PDF it wrote.
struct Job
{
    QString sent;
    QString pdf;
    bool done() const { return !sent.isEmpty() && !pdf.isEmpty(); }
};

// Waits until the queue finished one more job and its PDF is there.
Job waitForJob(const QStringList &doneBefore, const QStringList &pdfsBefore)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        QStringList done = jobs("completed");
        QStringList fresh = pdfs();
        for (const QString &old : pdfsBefore)
            fresh.removeAll(old);
        for (const QString &old : doneBefore)
            done.removeAll(old);
        if (done.size() == 1 && !fresh.isEmpty()) {
            const int id = done.front().section(QLatin1Char('-'), -1).toInt();
            return {QDir(kSpool).filePath(QStringLiteral("d%1-001").arg(id, 5, 10, QLatin1Char('0'))),
                    QDir(kOut).filePath(fresh.last())};
        }
        QTest::qWait(100);
    }
    return {};
}

QString pdfText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int pdfPages(const QString &pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList trimmedLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\n\f]"))))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// The page's characters: umlauts, the euro sign and one outside the BMP (U+1D538, in DejaVu Sans).
const QString kPage = QStringLiteral("<html>\r\n<title>Über Größe</title>\r\n<p>Preis: 12 €</p>\r\n"
                                     "<p>\U0001D538 gut</p>\r\n</html>");

class PrintQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(kQueue.isEmpty()) << "run through tests/output/print_queue.sh";
        printer.setMessageBox(&messages);
        // A PDF file is never asked for while a queue is chosen.
        printer.setPdfFileNamePrompt([this](const QString &) {
            ++pdfPrompts;
            return QString();
        });
        printer.printer().setPrinterName(kQueue);
        buffer.setText(kPage);
    }

    // Prints the page, or its selection, through the queue.
    Job printThroughQueue(bool selection)
    {
        const QStringList done = jobs("completed"), before = pdfs();
        const bool printed = selection ? commands.printsel() : commands.printall();
        EXPECT_TRUE(printed);
        if (!printed)
            return {};
        const Job job = waitForJob(done, before);
        // What came out of the queue has the pages and lines it was sent.
        if (job.done()) {
            EXPECT_EQ(pdfPages(job.pdf), pdfPages(job.sent));
            EXPECT_EQ(trimmedLines(pdfText(job.pdf)).size(), trimmedLines(pdfText(job.sent)).size());
        }
        return job;
    }

    MemoryBuffer buffer;
    QtPrinter printer;
    FakeMessageBox messages;
    int pdfPrompts = 0;
    FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    PrintCommands commands{buffer, printer, dialog, [] { return QStringLiteral("/Web/Über.HTM"); },
                           [] { return QDate(1997, 3, 15); }};
};

TEST_F(PrintQueueTest, AllPrintsTheHeadingAndEveryLineInThePagesCharacters)
{
    const Job job = printThroughQueue(false);
    ASSERT_TRUE(job.done()) << "no finished job with a PDF";
    QStringList lines = trimmedLines(pdfText(job.sent));
    // Qt 6.4's PDF writer draws a character outside the BMP but leaves it out of the font's
    // ToUnicode map, so that poppler reads nothing there; a later Qt names it.
    if (lines.size() > 5 && lines[5] == QStringLiteral("<p> gut</p>"))
        lines[5] = QStringLiteral("<p>\U0001D538 gut</p>");
    EXPECT_EQ(lines, QStringList({"/web/über.htm", "03-15-1997", "<html>", "<title>Über Größe</title>",
                                  "<p>Preis: 12 €</p>", "<p>\U0001D538 gut</p>", "</html>"}));
    EXPECT_EQ(pdfPages(job.pdf), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(pdfPrompts, 0);
}

TEST_F(PrintQueueTest, SelectionPrintsExactlyTheSelection)
{
    // From inside the title to inside the line with the euro sign.
    const int from = int(kPage.indexOf(QStringLiteral("Größe")));
    buffer.setSelStart(from);
    buffer.setSelLength(int(kPage.indexOf(QStringLiteral(" €"))) + 2 - from);
    const Job job = printThroughQueue(true);
    ASSERT_TRUE(job.done()) << "no finished job with a PDF";
    EXPECT_EQ(trimmedLines(pdfText(job.sent)),
              QStringList({"Auszug aus /web/über.htm", "03-15-1997", "Größe</title>", "<p>Preis: 12 €"}));
}

TEST_F(PrintQueueTest, APageOf200LinesFillsItsPagesInOrder)
{
    QStringList source;
    for (int i = 1; i <= 200; ++i)
        source << QStringLiteral("<li>Zeile %1 äöü €</li>").arg(i);
    buffer.setText(source.join(QStringLiteral("\r\n")));
    const Job job = printThroughQueue(false);
    ASSERT_TRUE(job.done()) << "no finished job with a PDF";

    const QStringList pages = pdfText(job.sent).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QStringList printed;
    std::vector<qsizetype> perPage;
    for (const QString &page : pages) {
        const QStringList lines = trimmedLines(page);
        if (lines.isEmpty())
            continue;
        perPage.push_back(lines.size());
        printed << lines;
    }
    EXPECT_EQ(printed, QStringList({"/web/über.htm", "03-15-1997"}) + source);
    // Heading, empty line and 200 lines at the lines a full page holds: every page but the last
    // is full, and there is no page more than the lines need.
    ASSERT_GE(perPage.size(), 2u);
    const qsizetype full = perPage.front() + 1; // the first page's empty line under the heading
    for (size_t i = 1; i + 1 < perPage.size(); ++i)
        EXPECT_EQ(perPage[i], full) << "page " << i + 1;
    EXPECT_EQ(qsizetype(perPage.size()), (203 + full - 1) / full);
    EXPECT_EQ(pdfPages(job.pdf), int(perPage.size()));
}

// Answers the print set-up dialog once it is up: picks the queue and presses OK.
void chooseQueueInSetup(QString *listed, std::function<void()> whileOpen = {})
{
    QTimer::singleShot(0, [listed, whileOpen] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            chooseQueueInSetup(listed, whileOpen);
            return;
        }
        for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
            const int at = box->findText(kQueue);
            if (at < 0)
                continue;
            for (int i = 0; i < box->count(); ++i)
                *listed += box->itemText(i) + QLatin1Char('\n');
            box->setCurrentIndex(at);
        }
        if (whileOpen)
            whileOpen();
        dialog->accept();
    });
}

TEST_F(PrintQueueTest, TheSetUpListsTheQueueAndTheNextPrintUsesIt)
{
    // As without a choice yet: printing would go to a PDF file.
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    QString listed;
    chooseQueueInSetup(&listed);
    ASSERT_TRUE(printer.setup());
    EXPECT_TRUE(listed.split(QLatin1Char('\n')).contains(kQueue)) << qPrintable(listed);
    EXPECT_EQ(printer.printer().printerName(), kQueue);

    const Job job = printThroughQueue(false);
    ASSERT_TRUE(job.done()) << "the print did not go through the queue chosen";
    EXPECT_EQ(trimmedLines(pdfText(job.sent)).mid(0, 3), QStringList({"/web/über.htm", "03-15-1997", "<html>"}));
    EXPECT_EQ(pdfPrompts, 0);
}

TEST_F(PrintQueueTest, APausedQueueKeepsTheJobAndSaysSo)
{
    admin(QStringLiteral("cupsdisable"), {kQueue});
    const QStringList before = pdfs();
    EXPECT_TRUE(commands.printall());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.front().title, "Drucken");
    EXPECT_TRUE(messages.shown.front().text.contains(QStringLiteral("ist angehalten. Der Auftrag wartet in der "
                                                                    "Warteschlange")))
        << qPrintable(messages.shown.front().text);
    QTest::qWait(500);
    EXPECT_EQ(jobs("not-completed").size(), 1);
    EXPECT_EQ(pdfs(), before);

    // Nothing lost: the job prints once the queue goes on.
    const QStringList done = jobs("completed");
    admin(QStringLiteral("cupsenable"), {kQueue});
    const Job job = waitForJob(done, before);
    ASSERT_TRUE(job.done()) << "the held job did not print";
    EXPECT_EQ(trimmedLines(pdfText(job.sent)).last(), "</html>");
}

TEST_F(PrintQueueTest, AQueueThatTakesNoJobsSaysSoAndPrintsNothing)
{
    admin(QStringLiteral("cupsreject"), {kQueue});
    const QStringList before = pdfs();
    EXPECT_FALSE(commands.printall());
    admin(QStringLiteral("cupsaccept"), {kQueue});
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().text.contains(QStringLiteral("nimmt zurzeit keine Aufträge an")))
        << qPrintable(messages.shown.front().text);
    EXPECT_TRUE(jobs("not-completed").isEmpty());
    EXPECT_EQ(pdfs(), before);
    EXPECT_EQ(buffer.text(), kPage);

    // The printer is usable again afterwards.
    messages.shown.clear();
    EXPECT_TRUE(printThroughQueue(false).done());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PrintQueueTest, AQueueRemovedWhileItsDialogWasOpenSaysSoAndPrintsNothing)
{
    const QString lpadmin = QFile::exists(QStringLiteral("/usr/sbin/lpadmin")) ? QStringLiteral("/usr/sbin/lpadmin")
                                                                               : QStringLiteral("lpadmin");
    QString listed;
    chooseQueueInSetup(&listed, [lpadmin] { admin(lpadmin, {QStringLiteral("-x"), kQueue}); });
    printer.setup();
    const QStringList before = pdfs();
    EXPECT_FALSE(commands.printall());
    // Back for the tests after this one, as the script made it.
    admin(lpadmin, {QStringLiteral("-p"), kQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                    qEnvironmentVariable("QUORTA_PRINT_DEVICE"), QStringLiteral("-P"),
                    QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().text.contains(QStringLiteral("ist nicht mehr vorhanden")))
        << qPrintable(messages.shown.front().text);
    EXPECT_EQ(pdfs(), before);
    EXPECT_EQ(pdfPrompts, 0);
    EXPECT_EQ(buffer.text(), kPage);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
