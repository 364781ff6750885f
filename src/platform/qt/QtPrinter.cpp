#include "QtPrinter.h"

#include "QtFileChooser.h"
#include "platform/Quoted.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QFontMetricsF>
#include <QPrintDialog>

#include <cups/cups.h>

namespace quorta {

namespace {

constexpr int kTabWidth = 8;

QString askPdfFileName(QWidget *parent, const QString &proposal)
{
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = QStringLiteral("Als PDF drucken");
    request.filters = {QStringLiteral("PDF-Dateien (*.pdf)")};
    request.fileName = proposal;
    request.confirmOverwrite = true;
    request.defaultSuffix = QStringLiteral("pdf");
    return QtFileChooser(parent).choose(request).value_or(QString());
}

// How many leading characters of text fit into width, never splitting a surrogate pair.
qsizetype fittingLength(const QFontMetricsF &metrics, const QString &text, double width)
{
    // Grow the window first so that a very long line is not measured whole at every step.
    qsizetype low = 0, high = qMin<qsizetype>(64, text.size());
    while (high < text.size() && metrics.horizontalAdvance(text.left(high)) <= width) {
        low = high;
        high = qMin(high * 2, text.size());
    }
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && low < text.size() && text[low - 1].isHighSurrogate())
        --low;
    return low;
}

constexpr auto kTitle = "Drucken";

} // namespace

QtPrinter::QtPrinter(QWidget *parent)
    : m_parent(parent), m_printer(QPrinter::HighResolution), m_ownMessages(parent), m_messages(&m_ownMessages)
{
    m_askPdfFile = [this](const QString &proposal) { return askPdfFileName(m_parent, proposal); };
}

QtPrinter::~QtPrinter()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool QtPrinter::setup()
{
    QPrintDialog dialog(&m_printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    // The commands print whole texts; a page range or copies would not be honoured.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Setting up prints nothing yet, so the button does not say "Drucken".
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

void QtPrinter::setFontSize(int points)
{
    m_points = points > 0 ? points : 1;
    if (m_begun && !m_failed)
        applyFont();
}

void QtPrinter::setBold(bool on)
{
    m_bold = on;
    if (m_begun && !m_failed)
        applyFont();
}

bool QtPrinter::begin()
{
    if (m_begun)
        return !m_failed;
    m_begun = true;
    // Without a printer installed Qt prints to PDF. The file is asked for on every print, so that
    // an earlier one (or the bare folder the set-up dialog leaves) is never written unasked.
    if (m_printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = m_askPdfFile ? m_askPdfFile(m_printer.outputFileName()) : QString();
        if (file.isEmpty()) {
            m_failed = true;
            return false;
        }
        m_printer.setOutputFileName(file);
    }
    if (m_printer.outputFormat() == QPrinter::NativeFormat && !queueTakesJobs()) {
        m_failed = true;
        return false;
    }
    if (!m_painter.begin(&m_printer)) {
        m_failed = true;
        return false;
    }
    const QRectF area = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    m_width = area.width();
    m_height = area.height();
    m_font = m_painter.font();
    m_x = m_y = m_lineHeight = 0;
    m_column = 0;
    applyFont();
    return true;
}

void QtPrinter::tell(const QString &text, bool stop)
{
    m_messages->show(text, MessageBox::OkOnly + (stop ? MessageBox::StopIcon : MessageBox::ExclamationIcon),
                     QString::fromLatin1(kTitle));
}

bool QtPrinter::queueTakesJobs()
{
    // Asked of CUPS itself: Qt's list of printers is read once and would still hold a queue that
    // was removed while its dialog was open.
    const QString name = m_printer.printerName();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toLocal8Bit().constData(), nullptr);
    if (!dest) {
        tell(QStringLiteral("Der Drucker %1 ist nicht mehr vorhanden. Es wurde nichts gedruckt; wählen Sie "
                            "unter Datei \u203A Drucker einrichten... einen anderen Drucker.")
                 .arg(quoted(name)),
             true);
        return false;
    }
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool takes = !accepting || qstrcmp(accepting, "false") != 0;
    // 5: stopped; the job waits in the queue until the printer goes on.
    m_queueStopped = state && qstrcmp(state, "5") == 0;
    cupsFreeDests(1, dest);
    if (!takes) {
        tell(QStringLiteral("Der Drucker %1 nimmt zurzeit keine Aufträge an. Es wurde nichts gedruckt; die Seite "
                            "bleibt unverändert. Versuchen Sie es später noch einmal oder wählen Sie unter "
                            "Datei \u203A Drucker einrichten... einen anderen Drucker.")
                 .arg(quoted(name)),
             true);
        return false;
    }
    return true;
}

void QtPrinter::applyFont()
{
    m_font.setPointSize(m_points);
    m_font.setBold(m_bold);
    m_painter.setFont(m_font);
}

void QtPrinter::newLine()
{
    m_y += m_lineHeight > 0 ? m_lineHeight : QFontMetricsF(m_font, &m_printer).lineSpacing();
    m_x = 0;
    m_lineHeight = 0;
}

void QtPrinter::breakPageIfFull()
{
    const double spacing = QFontMetricsF(m_font, &m_printer).lineSpacing();
    if (m_x == 0 && m_y > 0 && m_y + spacing > m_height) {
        m_printer.newPage();
        m_y = 0;
    }
}

QString QtPrinter::expandTabs(const QString &piece)
{
    QString out;
    out.reserve(piece.size());
    for (const QChar c : piece) {
        if (c == QLatin1Char('\t')) {
            const int spaces = kTabWidth - m_column % kTabWidth;
            out.append(QString(spaces, QLatin1Char(' ')));
            m_column += spaces;
        } else {
            out.append(c);
            ++m_column;
        }
    }
    return out;
}

void QtPrinter::writeText(const QString &piece)
{
    if (!begin() || piece.isEmpty())
        return;
    QString rest = expandTabs(piece);
    const QFontMetricsF metrics(m_font, &m_printer);
    while (!rest.isEmpty()) {
        breakPageIfFull();
        qsizetype fit = fittingLength(metrics, rest, m_width - m_x);
        if (fit < rest.size()) {
            // Break after the last space that fits, else inside the word; a line that already
            // holds text moves the word to the next line before it splits it.
            const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), fit > 0 ? fit - 1 : 0);
            if (fit > 0 && space >= 0 && space < fit)
                fit = space + 1;
            else if (m_x > 0)
                fit = 0;
            else if (fit == 0)
                fit = rest.size() > 1 && rest[0].isHighSurrogate() ? 2 : 1;
        }
        if (fit > 0) {
            const QString part = rest.left(fit);
            m_painter.drawText(QPointF(m_x, m_y + metrics.ascent()), part);
            m_x += metrics.horizontalAdvance(part);
            m_lineHeight = qMax(m_lineHeight, metrics.lineSpacing());
            rest.remove(0, fit);
        }
        if (!rest.isEmpty())
            newLine();
    }
}

void QtPrinter::endLine()
{
    if (!begin())
        return;
    newLine();
    m_column = 0;
}

bool QtPrinter::endDocument()
{
    bool ok = !m_failed;
    const bool toQueue = m_painter.isActive() && m_printer.outputFormat() == QPrinter::NativeFormat;
    if (m_painter.isActive())
        ok = m_painter.end() && ok;
    if (toQueue) {
        // Qt hands the job to CUPS as the painter ends and keeps CUPS's answer to itself; it is
        // the last call Qt made, so CUPS still holds it.
        const QString name = m_printer.printerName();
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            tell(QStringLiteral("Der Auftrag konnte nicht an den Drucker %1 übergeben werden. Es wurde nichts "
                                "gedruckt; die Seite bleibt unverändert.")
                     .arg(quoted(name)),
                 true);
            ok = false;
        } else if (m_queueStopped) {
            tell(QStringLiteral("Der Drucker %1 ist angehalten. Der Auftrag wartet in der Warteschlange und wird "
                                "gedruckt, sobald der Drucker fortgesetzt wird.")
                     .arg(quoted(name)),
                 false);
        }
    }
    m_begun = m_failed = m_queueStopped = false;
    return ok;
}

} // namespace quorta
