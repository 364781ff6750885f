#include "PrintCommands.h"

namespace quorta {

PrintCommands::PrintCommands(Buffer &buffer, Printer &printer, CommonDialog &dialog,
                             std::function<QString()> docpath, std::function<QDate()> today)
    : m_buffer(buffer), m_printer(printer), m_dialog(dialog), m_docpath(std::move(docpath)),
      m_today(std::move(today))
{
}

QString PrintCommands::dateText(QDate date)
{
    // Format strings are read in the C locale, so the digits and their order never change.
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

bool PrintCommands::printall()
{
    return printPage(false);
}

bool PrintCommands::printsel()
{
    return printPage(true);
}

bool PrintCommands::printPage(bool selection)
{
    m_printer.setFontSize(10);
    m_printer.setBold(true);
    const QString path = m_docpath ? m_docpath() : QString();
    if (!path.isEmpty()) {
        if (selection)
            m_printer.print(kExcerptPrefix);
        m_printer.printLine(path.toLower());
    }
    m_printer.printLine(dateText(m_today()));
    m_printer.setBold(false);
    m_printer.emptyLine();
    m_printer.printLine(selection ? m_buffer.selText() : m_buffer.text());
    return m_printer.endDocument();
}

void PrintCommands::printersetup()
{
    m_dialog.setFlags(CommonDialog::PrintSetup);
    // A cancelled set-up just keeps the old settings; other dialogs expect the cancel error back.
    m_dialog.setCancelError(false);
    m_dialog.setAction(CommonDialog::ShowPrinter);
    m_dialog.setCancelError(true);
}

} // namespace quorta
