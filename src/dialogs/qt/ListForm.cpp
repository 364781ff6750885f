#include "ListForm.h"

#include "Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace quorta {

namespace {

// Once the user has picked an entry it stays picked until another is picked or it is removed:
// a click below the entries or a Ctrl+click must not leave "Entfernen" without an entry.
class EntryList final : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override
    {
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        return QListWidget::selectionCommand(index, event) & QItemSelectionModel::Deselect
                   ? QItemSelectionModel::ClearAndSelect
                   : QListWidget::selectionCommand(index, event);
    }
};

} // namespace


namespace {

template <typename W>
W *control(W *w, const char *name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    form::place(w, left, top, width, height);
    return w;
}

} // namespace

ListForm::ListForm(Buffer &buffer, MessageBox &messages, QWidget *parent)
    : QDialog(parent, form::fixedDialogFlags()), m_builder(buffer, messages)
{
    setObjectName(QStringLiteral("list_make"));
    setWindowTitle(QStringLiteral("Liste einf\u00FCgen"));
    form::setOuterSize(this, 5655, 2835);

    m_text = control(new form::LineBox(this), "Text1", 2580, 120, 3015, 315);
    m_add = control(new QPushButton(QStringLiteral("&Hinzuf\u00FCgen"), this), "Command1", 2580, 600, 1335, 375);
    m_remove = control(new QPushButton(QStringLiteral("&Entfernen"), this), "Command2", 4260, 600, 1335, 375);
    m_link = control(new QCheckBox(QStringLiteral("Listeneintrag ist ein &Link"), this), "Check1", 2580, 1200, 2175, 255);
    m_hint = control(new QLabel(QStringLiteral("Wenn der Eintrag ein link ist, lassen Sie bei der Eingabe der "
                                               "Adresse das Pr\u00E4fic (z.B. Http://) aus."),
                                this),
                     "Label1", 2640, 1620, 2955, 675);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_done = control(new QPushButton(QStringLiteral("&Fertig"), this), "Command3", 2940, 2400, 1095, 315);
    m_cancel = control(new QPushButton(QStringLiteral("&Abbrechen"), this), "Command4", 4260, 2400, 1095, 315);
    // Made last: the focus chain starts in creation order, and the list's tab position is last.
    m_list = control(new EntryList(this), "List1", 60, 120, 2415, 2595);
    m_list->setSortingEnabled(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_add->setDefault(true);

    setTabOrder(m_text, m_add);
    setTabOrder(m_add, m_remove);
    setTabOrder(m_remove, m_link);
    setTabOrder(m_link, m_done);
    setTabOrder(m_done, m_cancel);
    setTabOrder(m_cancel, m_list);

    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &text) { m_builder.setText(text); });
    connect(m_link, &QCheckBox::clicked, this, [this](bool checked) { m_builder.setChecked(checked); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> picked = m_list->selectedItems();
        m_builder.setSelected(picked.isEmpty() ? -1 : m_list->row(picked.front()));
    });
    connect(m_add, &QPushButton::clicked, this, &ListForm::add);
    connect(m_remove, &QPushButton::clicked, this, &ListForm::remove);
    connect(m_done, &QPushButton::clicked, this, &ListForm::done);
    connect(m_cancel, &QPushButton::clicked, this, &ListForm::reject);

    form::fitCaptions(this);
    // The platform font may wrap the hint onto more lines than the design allows for: move the
    // bottom buttons below it and lengthen the list by as much, so both still end on one line.
    const int below = m_hint->geometry().bottom() + 1 + form::twipsY(this, 60) - m_done->y();
    if (below > 0) {
        for (QWidget *w : {static_cast<QWidget *>(m_done), static_cast<QWidget *>(m_cancel)})
            w->move(w->x(), w->y() + below);
        m_list->resize(m_list->width(), m_list->height() + below);
        form::fitCaptions(this);
    }
    showState();
    // Once only: later showings keep wherever the user moved the form.
    form::centreOnScreen(this);
}

void ListForm::showModal()
{
    m_builder.open();
    showState();
    exec();
}

void ListForm::reject()
{
    m_builder.cancel();
    QDialog::reject();
}

void ListForm::add()
{
    m_builder.add();
    showState();
    // Ready to be overtyped with the next entry.
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->setSelection(0, std::min<int>(99, m_text->text().size()));
    if (QListWidgetItem *last = m_list->item(m_list->count() - 1))
        m_list->scrollToItem(last);
}

void ListForm::remove()
{
    m_builder.remove();
    showState();
}

void ListForm::done()
{
    m_builder.done();
    showState();
    if (!m_builder.isOpen())
        accept();
}

void ListForm::showState()
{
    const QSignalBlocker blockList(m_list);
    const QStringList &entries = m_builder.entries();
    // Item by item rather than afresh, so that the list keeps its scroll position.
    while (m_list->count() > entries.size())
        delete m_list->takeItem(m_list->count() - 1);
    for (int i = 0; i < entries.size(); ++i) {
        if (i < m_list->count()) {
            if (m_list->item(i)->text() != entries[i])
                m_list->item(i)->setText(entries[i]);
        } else {
            m_list->addItem(entries[i]);
        }
    }
    if (m_builder.selected() < 0) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
    } else {
        m_list->setCurrentRow(m_builder.selected());
    }

    if (m_text->text() != m_builder.text())
        m_text->setText(m_builder.text());
    m_link->setChecked(m_builder.isChecked());
    m_done->setEnabled(m_builder.isDoneEnabled());
}

} // namespace quorta
