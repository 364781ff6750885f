#pragma once

#include "platform/Printer.h"
#include "platform/qt/QtMessageBox.h"

#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <functional>

class QWidget;

namespace quorta {

// Lays the printed lines out on a QPrinter, page after page, wrapping what is wider than the
// page. The same QPrinter backs the set-up dialog, so the printer, paper and orientation chosen
// there are what the next print uses.
class QtPrinter final : public Printer
{
public:
    // Asks where a print to PDF goes, proposing the file last printed to or the folder the set-up
    // dialog left; "" calls the print off.
    using PdfFileNamePrompt = std::function<QString(const QString &proposal)>;

    explicit QtPrinter(QWidget *parent = nullptr);
    ~QtPrinter() override;

    QPrinter &printer() { return m_printer; }
    void setPdfFileNamePrompt(PdfFileNamePrompt prompt) { m_askPdfFile = std::move(prompt); }
    // Where a queue that cannot print (or only holds the job) is told; a box over the parent
    // unless set.
    void setMessageBox(MessageBox *messages) { m_messages = messages ? messages : &m_ownMessages; }

    // The printer set-up dialog; false when cancelled.
    bool setup();

    void setFontSize(int points) override;
    void setBold(bool on) override;
    bool endDocument() override;

protected:
    void writeText(const QString &piece) override;
    void endLine() override;

private:
    bool begin();
    // False, with the message shown, when the queue is gone or takes no jobs.
    bool queueTakesJobs();
    void tell(const QString &text, bool stop);
    void applyFont();
    void newLine();
    void breakPageIfFull();
    QString expandTabs(const QString &piece);

    QPointer<QWidget> m_parent;
    QPrinter m_printer;
    PdfFileNamePrompt m_askPdfFile;
    QtMessageBox m_ownMessages;
    MessageBox *m_messages;
    QPainter m_painter;
    int m_points = 10;
    bool m_bold = false;

    // One document's state.
    bool m_begun = false;
    bool m_failed = false;
    bool m_queueStopped = false;
    QFont m_font;
    double m_width = 0;
    double m_height = 0;
    double m_x = 0;
    double m_y = 0;
    double m_lineHeight = 0;
    int m_column = 0;
};

} // namespace quorta
