#include "LinkForm.h"

#include "dialogs/qt/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace quorta {

namespace {

QLabel *wrappedLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // The dialog has no default button: Enter leaves it alone.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

LinkForm::LinkForm(Buffer &buffer, PictureChooser &chooser, std::function<int()> bgstate,
                   QWidget *parent)
    : QDialog(parent, form::fixedDialogFlags()), m_logic(buffer, chooser, std::move(bgstate))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Link einfügen"));
    setModal(true);
    form::setOuterSize(this, 4530, 3450);

    QLabel *label1 = wrappedLabel(this, "Label1",
        QStringLiteral("Geben Sie bei der Eingabe einer Adresse das Präfix (z.B. http://) nicht mit ein."));
    m_linkname = new form::LineBox(this);
    m_linkname->setObjectName(QStringLiteral("linkname"));
    QLabel *label2 = wrappedLabel(this, "Label2",
        QStringLiteral("Wenn der Link als Grafik erscheinen soll, wählen Sie das untenstehende Kontrollkästchen."));
    m_linktext = new form::LineBox(this);
    m_linktext->setObjectName(QStringLiteral("linktext"));
    m_check = new QCheckBox(QStringLiteral("Link ist eine &Grafik"), this);
    m_check->setObjectName(QStringLiteral("Check1"));

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_page = new QRadioButton(QStringLiteral("&Web Seiten-Adresse"), this);
    m_page->setObjectName(QStringLiteral("page"));
    m_email = new QRadioButton(QStringLiteral("&E-mail-Adresse"), this);
    m_email->setObjectName(QStringLiteral("email"));
    m_ok = button(this, "Command1", QStringLiteral("&OK"));
    m_cancel = button(this, "Command2", QStringLiteral("&Abbrechen"));

    // The labels span the boxes' width: the platform font is wider than the design's, and at
    // the designed widths their text would need even more lines.
    form::place(label1, 60, 120, 4335, 435);
    form::place(m_linkname, 60, 660, 4335, 285);
    form::place(label2, 60, 1020, 4335, 435);
    form::place(m_linktext, 60, 1560, 4335, 285);
    form::place(m_check, 1380, 1920, 1815, 255);
    line->setGeometry(0, form::twipsY(this, 2340) - 1, 1, 3);
    form::place(m_page, 120, 2460, 1875, 255);
    form::place(m_email, 2640, 2460, 1515, 255);
    form::place(m_ok, 240, 2880, 1455, 435);
    form::place(m_cancel, 2760, 2880, 1455, 435);
    form::fitCaptions(this);
    makeRoomBelow(label1, m_linkname);
    makeRoomBelow(label2, m_linktext);
    form::fitCaptions(this);
    // The rule runs past the right edge in the design: it spans the whole window.
    line->setGeometry(0, line->y(), width(), 3);

    setTabOrder(m_linkname, m_linktext);
    setTabOrder(m_linktext, m_check);
    setTabOrder(m_check, m_page);
    setTabOrder(m_page, m_email);
    setTabOrder(m_email, m_ok);
    setTabOrder(m_ok, m_cancel);

    connect(m_linkname, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_syncing)
            return;
        m_logic.setLinkname(text);
        sync();
    });
    connect(m_linktext, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_syncing)
            return;
        m_logic.setLinktext(text);
        sync();
    });
    // clicked comes from the user only; the state that code sets is the logic's and comes back
    // through sync(), so nothing reacts twice.
    connect(m_check, &QCheckBox::clicked, this, [this](bool on) {
        m_logic.setChecked(on);
        sync();
    });
    connect(m_page, &QRadioButton::clicked, this, [this] {
        m_logic.choosePage();
        sync();
    });
    connect(m_email, &QRadioButton::clicked, this, [this] {
        m_logic.chooseEmail();
        sync();
    });
    connect(m_ok, &QPushButton::clicked, this, &LinkForm::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &LinkForm::reject);

    m_logic.created();
    sync();
}

void LinkForm::makeRoomBelow(QWidget *label, QWidget *box)
{
    // The design leaves 105 twips between a label and the box under it.
    const int shift = label->geometry().bottom() + 1 + form::twipsY(this, 105) - box->y();
    if (shift <= 0)
        return;
    const int top = box->y();
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->y() >= top)
            w->move(w->x(), w->y() + shift);
}

void LinkForm::showModal()
{
    m_logic.shown();
    sync();
    form::centreOnScreen(this);
    if (m_firstShow) {
        m_firstShow = false;
        // Takes effect when the window becomes active; the box then selects its prompt.
        m_linkname->setFocus(Qt::OtherFocusReason);
    }
    exec();
}

void LinkForm::okClicked()
{
    m_logic.ok();
    sync();
    accept();
}

void LinkForm::reject()
{
    m_logic.cancel();
    sync();
    QDialog::reject();
}

void LinkForm::sync()
{
    m_syncing = true;
    // Only a real difference is written back, so that typing keeps its cursor.
    if (m_linkname->text() != m_logic.linkname())
        m_linkname->setText(m_logic.linkname());
    if (m_linktext->text() != m_logic.linktext())
        m_linktext->setText(m_logic.linktext());
    m_check->setChecked(m_logic.checked());
    (m_logic.email() ? m_email : m_page)->setChecked(true);
    m_ok->setEnabled(m_logic.okEnabled());
    m_syncing = false;
}

} // namespace quorta
