/*
 * Shows one folder check at a time, in the order started(), progressed() for each step, show()
 * with the report. Each call resets what the one before left, so the same window serves one check
 * after another. show() stores every finding's place in its row's data, and activate() reads it
 * back and passes it on as placeChosen; the window itself neither runs the check nor opens a page.
 */
#include "site/qt/FolderWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorta::site {
namespace {

// The data behind a row, kept in column 0 whichever column is activated.
enum Role { PathRole = Qt::UserRole, StartRole, LengthRole, LineRole };

QString counted(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// Only the errors have words for zero: counts(0, 1, 3) gives "keine Fehler, 1 Warnung, 3
// Hinweise".
QString counts(int errors, int warnings, int notes)
{
    return (errors ? counted(errors, "Fehler", "Fehler") : QStringLiteral("keine Fehler")) + QStringLiteral(", ")
           + counted(warnings, "Warnung", "Warnungen") + QStringLiteral(", ") + counted(notes, "Hinweis", "Hinweise");
}

} // namespace

QString reportSummary(const FolderReport &report)
{
    int pages = 0;
    // A page with a failure text is not counted as checked: ten pages, two of them failed, give "8
    // Seiten geprüft".
    for (const PageReport &page : report.pages)
        pages += page.failure.isEmpty();
    return counted(pages, "Seite", "Seiten") + QStringLiteral(" geprüft: ")
           + counts(report.count(CheckLevel::Error), report.count(CheckLevel::Warning), report.count(CheckLevel::Note));
}

FolderWindow::FolderWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("folderCheck"));
    setWindowTitle(QStringLiteral("Ordnerprüfung"));
    m_state = new QLabel(this);
    m_state->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_list = new QTreeWidget(this);
    m_list->setHeaderLabels({QStringLiteral("Seite"), QStringLiteral("Zeile"), QStringLiteral("Art"), QStringLiteral("Meldung")});
    m_list->setRootIsDecorated(true);
    m_list->setUniformRowHeights(true);
    m_list->header()->resizeSection(0, 220);
    m_list->header()->resizeSection(1, 60);
    m_list->header()->resizeSection(2, 80);
    m_buttons = new QDialogButtonBox(this);
    m_cancel = m_buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    auto *close = m_buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::AcceptRole);
    close->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    // The button only asks. The window keeps its progress display until show() arrives with the
    // report.
    connect(m_cancel, &QPushButton::clicked, this, &FolderWindow::cancelRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_state);
    layout->addWidget(m_progress);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_buttons);
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { activate(item); });
    resize(960, 520);
}

void FolderWindow::started(const QString &root)
{
    m_list->clear();
    m_state->setText(QStringLiteral("Prüfe die Seiten in %1 …").arg(root));
    // An empty range makes the bar a busy indicator, since the number of pages is not known before
    // progressed() brings a total.
    m_progress->setRange(0, 0);
    m_progress->setVisible(true);
    // show() hid the bar and this button at the end of the check before.
    m_cancel->setVisible(true);
}

void FolderWindow::progressed(int done, int total)
{
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    m_state->setText(QStringLiteral("Seite %1 von %2 geprüft …").arg(done).arg(total));
}

void FolderWindow::show(const FolderReport &report)
{
    m_progress->setVisible(false);
    m_cancel->setVisible(false);
    m_list->clear();
    // A cancelled run leaves the list empty, whatever findings its report already holds.
    if (report.cancelled) {
        m_state->setText(QStringLiteral("Die Prüfung wurde abgebrochen."));
        return;
    }
    m_state->setText(reportSummary(report));
    // Problems of the folder as a whole come first. Their rows get no PathRole, so activating one
    // does nothing.
    if (!report.problems.isEmpty()) {
        auto *folder = new QTreeWidgetItem(m_list, {QStringLiteral("(Ordner)"), QString(), QString(),
                                                    counted(int(report.problems.size()), "Meldung", "Meldungen")});
        for (const QString &problem : report.problems)
            new QTreeWidgetItem(folder, {QString(), QString(), QStringLiteral("Warnung"), problem});
        folder->setExpanded(true);
    }
    // report.unlinked holds indexes into report.pages; the loop below looks each page up by its
    // index.
    QSet<int> unlinked(report.unlinked.begin(), report.unlinked.end());
    for (int i = 0; i < int(report.pages.size()); ++i) {
        const PageReport &page = report.pages[size_t(i)];
        // That nothing links to the page counts as one more note, so that the count agrees with
        // the rows below it: two notes in an unlinked page show as "3 Hinweise".
        const int notes = page.count(CheckLevel::Note) + (unlinked.contains(i) ? 1 : 0);
        // For a page that failed, the reason stands in place of the counts.
        auto *top = new QTreeWidgetItem(
            m_list, {page.relative, QString(), QString(),
                     page.failure.isEmpty() ? counts(page.count(CheckLevel::Error), page.count(CheckLevel::Warning), notes)
                                            : page.failure});
        top->setData(0, PathRole, page.path);
        // No line: activating the page's own row opens the page without selecting anything.
        top->setData(0, LineRole, 0);
        // Adds a finding below the page's row. line is the text shown and lineNo the value goTo()
        // tests; the tooltip repeats the message in full for when the column cuts it short.
        auto add = [&](const QString &line, CheckLevel level, const QString &text, int start, int length, int lineNo) {
            auto *row = new QTreeWidgetItem(top, {QString(), line, levelName(level), text});
            row->setData(0, PathRole, page.path);
            row->setData(0, StartRole, start);
            row->setData(0, LengthRole, length);
            row->setData(0, LineRole, lineNo);
            row->setToolTip(3, text);
        };
        if (unlinked.contains(i))
            add(QString(), CheckLevel::Note, FolderCheck::unlinkedText(page.relative), 0, 0, 0);
        // A message without a line leaves its column empty instead of showing 0.
        for (const CheckMessage &m : page.messages)
            add(m.line > 0 ? QString::number(m.line) : QString(), m.level, m.text, m.start, m.length, m.line);
        // Only pages with an error or a warning are unfolded; one with five notes and nothing else
        // stays closed.
        top->setExpanded(page.count(CheckLevel::Error) + page.count(CheckLevel::Warning) > 0);
    }
    // A current row lets the keyboard work in the list at once. A report without pages and
    // problems has no first row to take.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_list->setFocus();
}

void FolderWindow::activate(QTreeWidgetItem *item)
{
    // Data never set reads as an empty string, which is how the rows without a page are told
    // apart.
    const QString path = item->data(0, PathRole).toString();
    if (path.isEmpty())
        return;
    emit placeChosen(path, item->data(0, StartRole).toInt(), item->data(0, LengthRole).toInt(),
                     item->data(0, LineRole).toInt());
}

// Empty columns keep their separators, so a page's row reads "index.html |  |  | keine Fehler, …".
QString FolderWindow::rowText(const QTreeWidgetItem *item)
{
    QStringList columns;
    for (int c = 0; c < item->columnCount(); ++c)
        columns << item->text(c);
    return columns.join(QStringLiteral(" | "));
}

} // namespace quorta::site
