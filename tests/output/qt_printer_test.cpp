/*
 * Prints through QtPrinter into PDF files and reads them back with poppler's pdftotext and
 * pdfinfo, which must be installed. The fixture selects PDF output and answers the file name
 * prompt itself, so a test only supplies the source text and compares the lines or pages of the
 * resulting file. The cases cover line ends, wrapping, page breaks, the prompt before each print
 * and a file that cannot be written.
 */
#include "text/MemoryBuffer.h"
#include "output/PrintCommands.h"
#include "platform/qt/QtPrinter.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorta;
using quorta::testing::FakeFileChooser;

namespace {

// The PDF's text as poppler reads it, page breaks as form feeds.
QString pdfText(const QString &pdf)
{
    QProcess p;
    // "-layout" keeps the text in its place on the page, and the final "-" sends it to standard
    // output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A tool that cannot start also ends up here; the marker text then shows in the failed
    // comparison.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives -1 when the tool fails or names no page count, which no expected count equals.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    // The option lets "^" match at the start of every line, as the count is not on the first one.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Drops empty lines and indentation, so the empty line below the heading does not appear in the
// expected lists. Splitting at form feeds keeps the last line of a page apart from the first of
// the next.
QStringList trimmedLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\n\f]"))))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// Removes line breaks and form feeds too, so text that was wrapped reads as one run again. The
// parameter is a copy, so the caller's text stays.
QString withoutSpace(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

class QtPrinterTest : public ::testing::Test
{
protected:
    // As without a printer installed: every print asks for the PDF file, pdf unless told.
    QtPrinterTest()
    {
        printer.printer().setOutputFormat(QPrinter::PdfFormat);
        // The constructor's body runs after all members are built, so the prompt may use them
        // through this.
        printer.setPdfFileNamePrompt([this](const QString &proposal) {
            proposals << proposal;
            // Answers are used up front to back; once none is left, each prompt gets the default
            // file.
            if (answers.empty())
                return pdf;
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }

    bool printAll(const QString &text)
    {
        buffer.setText(text);
        return commands.printall();
    }

    // Declared first because the default path is derived from it. It is also destroyed last, and
    // removes the folder with its files.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("seite.pdf"));
    MemoryBuffer buffer;
    QtPrinter printer;
    // An empty string stands for a cancelled prompt.
    std::deque<QString> answers;
    // The names the prompt was offered, in order, including those of cancelled prints.
    QStringList proposals;
    FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    // Fixed path and date, so the heading reads "/web/start.htm" and "03-15-1997" in every test.
    PrintCommands commands{buffer, printer, dialog, [] { return QStringLiteral("/Web/Start.HTM"); },
                           [] { return QDate(1997, 3, 15); }};
};

TEST_F(QtPrinterTest, PrintsHeadingAndEverySourceLine)
{
    // Mixes CR LF, LF and a lone CR as line ends. The tab before "<body>" is lost to the trimming,
    // so its width is not checked.
    ASSERT_TRUE(printAll(QStringLiteral("<html>\r\n<title>Über uns</title>\n\t<body>\r</html>")));

    EXPECT_EQ(trimmedLines(pdfText(pdf)),
              QStringList({"/web/start.htm", "03-15-1997", "<html>", "<title>Über uns</title>",
                           "<body>", "</html>"}));
    EXPECT_EQ(pdfPages(pdf), 1);
}

TEST_F(QtPrinterTest, WrapsALineWiderThanThePageWithoutLosingAnything)
{
    // 60 pieces of five characters, "Q0001" to "Q0060", make 300 characters with no space to wrap
    // at.
    QString unbroken;
    for (int i = 1; i <= 60; ++i)
        unbroken += QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0'));
    QString words;
    for (int i = 1; i <= 60; ++i)
        words += QStringLiteral("Wort%1 ").arg(i);
    // Without its last space the string splits into exactly 60 words.
    words = words.trimmed();
    ASSERT_TRUE(printAll(QStringLiteral("<p>\r\n") + unbroken + QStringLiteral("\r\n") + words +
                         QStringLiteral("\r\n</p>")));

    const QString text = pdfText(pdf);
    const QStringList lines = trimmedLines(text);
    // Two heading lines, "<p>", at least one line for each long text and "</p>" make six. Stopping
    // here also keeps the access to the last line valid.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 3), QStringList({"/web/start.htm", "03-15-1997", "<p>"}));
    EXPECT_EQ(lines.last(), "</p>");
    // Every printed line kept within the page, and the whole text is there in order.
    for (const QString &line : lines) {
        // A line equal to the whole source text would mean that it was not wrapped.
        EXPECT_NE(line, unbroken);
        EXPECT_NE(line, words);
    }
    // Wrapping may only add white space, so with all of it removed both texts must follow each
    // other without a gap.
    EXPECT_TRUE(withoutSpace(text).contains(unbroken + withoutSpace(words) + "</p>")) << qPrintable(text);
    // Spaces are where the words wrap: no word is split.
    QStringList printedWords;
    for (const QString &line : lines.mid(lines.indexOf(QStringLiteral("<p>")) + 1))
        printedWords << line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Starts at "Wort1" and takes 60 entries, which leaves out the pieces of the unbroken text and
    // "</p>". A word split over two lines would give two entries and break the match.
    EXPECT_EQ(printedWords.mid(printedWords.indexOf(QStringLiteral("Wort1")), 60),
              words.split(QLatin1Char(' ')));
    EXPECT_EQ(pdfPages(pdf), 1);
}

TEST_F(QtPrinterTest, ContinuesOnNewPagesAtTheBottom)
{
    QStringList source;
    for (int i = 1; i <= 250; ++i)
        source << QStringLiteral("<li>Zeile %1</li>").arg(i);
    ASSERT_TRUE(printAll(source.join(QStringLiteral("\r\n"))));

    EXPECT_GT(pdfPages(pdf), 1);
    // The heading is expected once, so the following pages must go on with the source and not
    // repeat it.
    EXPECT_EQ(trimmedLines(pdfText(pdf)),
              QStringList({"/web/start.htm", "03-15-1997"}) + source);
}

TEST_F(QtPrinterTest, AsksForThePdfFileOnEveryPrint)
{
    // The set-up dialog leaves the folder it offered.
    printer.printer().setOutputFileName(dir.path());
    const QString chosen = dir.filePath(QStringLiteral("gewaehlt.pdf"));
    const QString other = dir.filePath(QStringLiteral("andere.pdf"));
    const QStringList page{"/web/start.htm", "03-15-1997", "<html>"};
    // Cancel, a file, cancel, another file: one answer for each of the four prints.
    answers = {QString(), chosen, QString(), other};

    EXPECT_FALSE(printAll(QStringLiteral("<html>")));
    // A cancelled print must not leave even an empty file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

    EXPECT_TRUE(printAll(QStringLiteral("<html>")));
    EXPECT_EQ(trimmedLines(pdfText(chosen)), page);

    // Cancelled again: the last file stays as it was.
    EXPECT_FALSE(printAll(QStringLiteral("<body>")));
    EXPECT_EQ(trimmedLines(pdfText(chosen)), page);

    EXPECT_TRUE(printAll(QStringLiteral("<body>")));
    EXPECT_EQ(trimmedLines(pdfText(other)), QStringList({"/web/start.htm", "03-15-1997", "<body>"}));
    EXPECT_EQ(trimmedLines(pdfText(chosen)), page);

    // The first two prints offer the folder, as the cancelled one changed nothing. The second
    // print makes its file the proposal for the third, and the cancel there keeps it for the
    // fourth.
    EXPECT_EQ(proposals, QStringList({dir.path(), dir.path(), chosen, chosen}));
}

TEST_F(QtPrinterTest, AFileThatCannotBeWrittenFailsTheDocument)
{
    // The folder "fehlt" is never created, so the first file cannot be opened; the second answer
    // is a usable path.
    answers = {dir.filePath(QStringLiteral("fehlt/seite.pdf")), pdf};
    EXPECT_FALSE(printAll(QStringLiteral("<html>")));
    // The printer is usable again afterwards.
    EXPECT_TRUE(printAll(QStringLiteral("<html>")));
    EXPECT_EQ(trimmedLines(pdfText(pdf)), QStringList({"/web/start.htm", "03-15-1997", "<html>"}));
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the application object, which picks its platform plugin on construction. It
    // overrides a value from the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
