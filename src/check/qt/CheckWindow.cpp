/*
 * Shows check results in a tool window and turns a chosen row back into a jump. Messages are
 * copied in by setMessages, spelling rows are fetched through a callback, and both pass through
 * fill, which rebuilds the tree together with m_rows, the table from visible row to source index.
 * Toggling a box reruns fill, so the filters leave the stored messages untouched. Activating a row
 * or pressing Enter ends in jumpTo, which looks the row up in m_rows and calls the matching
 * callback; tree and m_rows must therefore change together.
 */
#include "check/qt/CheckWindow.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace quorta {

// The widgets are children of the dialog, so Qt deletes them with it and the raw pointers need no
// cleanup.
CheckWindow::CheckWindow(QWidget *mainWindow, std::function<void(int index)> jump)
    // A tool window of the main window stays above it only, never above its dialogs or other programs.
    : QDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint),
      m_jump(std::move(jump)), m_list(new QTreeWidget(this)), m_notes(new QCheckBox(QStringLiteral("Auch &Hinweise zeigen"), this)),
      m_spellingBox(new QCheckBox(QStringLiteral("&Rechtschreibung zeigen"), this)),
      m_accessibilityOnly(new QCheckBox(QStringLiteral("Nur &Barrierefreiheit zeigen"), this)), m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("checklist"));
    setWindowTitle(QStringLiteral("Fehlerliste"));
    setModal(false);
    m_list->setObjectName(QStringLiteral("messages"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QStringLiteral("Zeile"), QStringLiteral("Spalte"), QStringLiteral("Art"),
                             QStringLiteral("Meldung")});
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 60);
    m_list->setColumnWidth(1, 60);
    // Wide enough for the longest kind the page's checks give.
    m_list->setColumnWidth(2, std::max(80, m_list->fontMetrics().horizontalAdvance(QStringLiteral("Barrierefreiheit")) + 24));
    m_notes->setObjectName(QStringLiteral("shownotes"));
    m_spellingBox->setObjectName(QStringLiteral("showspelling"));
    m_spellingBox->setVisible(false);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(m_notes);
    boxes->addWidget(m_spellingBox);
    m_accessibilityOnly->setObjectName(QStringLiteral("accessibilityonly"));
    boxes->addWidget(m_accessibilityOnly);
    boxes->addStretch(1);
    layout->addLayout(boxes);
    layout->addWidget(m_note);
    // toggled also fires when code calls setChecked, so an owner changing a box through its getter
    // refills the list too.
    connect(m_notes, &QCheckBox::toggled, this, [this] { fill(); });
    connect(m_spellingBox, &QCheckBox::toggled, this, [this] { fill(); });
    connect(m_accessibilityOnly, &QCheckBox::toggled, this, [this] { fill(); });
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { jumpTo(m_list->indexOfTopLevelItem(item)); });
    resize(760, 300);
}

void CheckWindow::setMessages(const std::vector<CheckMessage> &messages, const QString &note)
{
    // Until fill has run, m_rows still holds indices into the previous messages, and jumpTo checks
    // only the row, not the index behind it. So fill has to follow this assignment.
    m_messages = messages;
    setNote(note);
    fill();
}

void CheckWindow::setSpellingRows(std::function<std::vector<ExtraRow>()> rows, std::function<void(int index)> jump)
{
    m_spellingRows = std::move(rows);
    m_spellingJump = std::move(jump);
    // An empty function hides the box again; fill tests the function as well, so a box left
    // checked while hidden does no harm.
    m_spellingBox->setVisible(bool(m_spellingRows));
    // The kind's name is the longest in its column.
    const int kindWidth = m_list->fontMetrics().horizontalAdvance(QStringLiteral("Rechtschreibung")) + 24;
    // Only ever widens the column, so a width the user has dragged larger survives.
    m_list->setColumnWidth(2, std::max(m_list->columnWidth(2), kindWidth));
    fill();
}

void CheckWindow::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void CheckWindow::fill()
{
    // Taken before clear, which deletes the items. What is kept is the row's position, not its
    // message: after a filter change the same position may show another message.
    const int current = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    m_list->clear();
    m_rows.clear();
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < int(m_messages.size()); ++i) {
        const CheckMessage &message = m_messages[i];
        if (m_accessibilityOnly->isChecked() && message.level != CheckLevel::Accessibility)
            continue;
        if (message.level == CheckLevel::Note && !m_notes->isChecked())
            continue;
        const QString line = message.line > 0 ? QString::number(message.line) : QString();
        const QString column = message.line > 0 ? QString::number(message.column) : QString();
        auto *item = new QTreeWidgetItem({line, column, levelName(message.level), message.text});
        item->setToolTip(3, message.text);
        items << item;
        m_rows.push_back(i);
    }
    // The callback runs anew on each fill, but only if its rows will be shown; showing
    // accessibility alone leaves the spelling rows out.
    if (m_spellingRows && m_spellingBox->isChecked() && !m_accessibilityOnly->isChecked()) {
        const std::vector<ExtraRow> rows = m_spellingRows();
        for (int k = 0; k < int(rows.size()); ++k) {
            const ExtraRow &row = rows[k];
            auto *item = new QTreeWidgetItem({QString::number(row.line), QString::number(row.column),
                                              QStringLiteral("Rechtschreibung"), row.text});
            item->setToolTip(3, row.text);
            items << item;
            // The offset of one keeps the first spelling row apart from message 0. With messages 0
            // and 2 let through and two spelling rows, m_rows is {0, 2, -1, -2}.
            m_rows.push_back(-1 - k);
        }
    }
    m_list->addTopLevelItems(items);
    // If the list has become too short for the old position, the first row is chosen, so a list
    // with rows has a current one for Enter to use.
    if (current >= 0 && current < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(current));
    else if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void CheckWindow::jumpTo(int row)
{
    // Also catches the -1 that indexOfTopLevelItem returns for an item it doesn't find.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    if (m_rows[row] < 0) {
        // Undoes the encoding from fill: -2 gives -1 - (-2) = 1, the second spelling row.
        if (m_spellingJump)
            m_spellingJump(-1 - m_rows[row]);
        return;
    }
    if (m_jump)
        m_jump(m_rows[row]);
}

void CheckWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter jumps (the list itself reports it as an activation) rather than closing the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With the focus in the list, its own activation has already led to jumpTo; jumping here
        // as well would do it twice.
        if (!m_list->hasFocus() && m_list->currentItem())
            jumpTo(m_list->indexOfTopLevelItem(m_list->currentItem()));
        return;
    }
    QDialog::keyPressEvent(event);
}

void CheckWindow::open(const QWidget *mainWindow)
{
    if (!m_placed && mainWindow) {
        const QRect frame = mainWindow->frameGeometry();
        // Aims at the lower right, 40 pixels in and 120 up, but not past the left or top edge. At
        // width 760, a frame from 100 to 1299 gives x = 499; one from 100 to 699 would give -101
        // and is held at 100.
        move(std::max(frame.left(), frame.right() - width() - 40), std::max(frame.top(), frame.bottom() - height() - 120));
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    m_list->setFocus(Qt::OtherFocusReason);
}

} // namespace quorta
