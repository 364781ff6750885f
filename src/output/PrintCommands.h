#pragma once

#include "text/Buffer.h"
#include "platform/CommonDialog.h"
#include "platform/Printer.h"

#include <QDate>
#include <QString>
#include <functional>

namespace quorta {

// Printing the page or its selection under a heading of file name and date, and the printer
// set-up through the shared dialog.
class PrintCommands
{
public:
    static inline const QString kExcerptPrefix = QStringLiteral("Auszug aus ");

    // docpath gives the open document's file ("" when untitled); today gives the heading's date.
    PrintCommands(Buffer &buffer, Printer &printer, CommonDialog &dialog,
                  std::function<QString()> docpath,
                  std::function<QDate()> today = &QDate::currentDate);

    // False when printing failed or the user called it off.
    bool printall();
    bool printsel();
    void printersetup();

    // Month first whatever the locale: 03-15-1997.
    static QString dateText(QDate date);

private:
    bool printPage(bool selection);

    Buffer &m_buffer;
    Printer &m_printer;
    CommonDialog &m_dialog;
    std::function<QString()> m_docpath;
    std::function<QDate()> m_today;
};

} // namespace quorta
