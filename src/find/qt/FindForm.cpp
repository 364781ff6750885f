#include "FindForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quorta {

FindForm::FindForm(Finder &finder, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_finder(finder)
{
    setObjectName(QStringLiteral("findwindow"));
    setWindowTitle(kCaption);
    setModal(false);

    m_what = addBox("findwhat");
    m_with = addBox("replacewith");
    auto *whatLabel = new QLabel(QStringLiteral("Suchen nach:"), this);
    whatLabel->setObjectName(QStringLiteral("Label1"));
    whatLabel->setBuddy(m_what);
    auto *withLabel = new QLabel(QStringLiteral("Ersetzen durch:"), this);
    withLabel->setObjectName(QStringLiteral("Label2"));
    withLabel->setBuddy(m_with);
    m_matchCase = addCheck("matchcase", QStringLiteral("&Gro\u00DF-/Kleinschreibung beachten"));
    m_wholeWord = addCheck("wholeword", QStringLiteral("Nur ganzes &Wort"));
    m_backwards = addCheck("backwards", QStringLiteral("&R\u00FCckw\u00E4rts"));
    m_findNext = addButton("findnext", QStringLiteral("&Weitersuchen"));
    m_replace = addButton("replace", QStringLiteral("&Ersetzen"));
    m_replaceAll = addButton("replaceall", QStringLiteral("&Alle ersetzen"));
    m_close = addButton("close", QStringLiteral("Schlie\u00DFen"));
    // Enter runs Weitersuchen wherever the focus is; Esc closes (QDialog's reject).
    m_findNext->setDefault(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setTextFormat(Qt::PlainText);

    auto *grid = new QGridLayout(this);
    grid->addWidget(whatLabel, 0, 0);
    grid->addWidget(m_what, 0, 1);
    grid->addWidget(withLabel, 1, 0);
    grid->addWidget(m_with, 1, 1);
    auto *options = new QVBoxLayout;
    options->addWidget(m_matchCase);
    options->addWidget(m_wholeWord);
    options->addWidget(m_backwards);
    options->addStretch();
    grid->addLayout(options, 2, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(m_replace);
    buttons->addWidget(m_replaceAll);
    buttons->addSpacing(8);
    buttons->addWidget(m_close);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->addWidget(m_status, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // The status line's longest note must not make the window jump.
    m_status->setMinimumWidth(fontMetrics().horizontalAdvance(Finder::wrappedAtStart()) + 12);
    m_status->setMinimumHeight(fontMetrics().height() + 8);
    // A long search text makes a long note; it is shortened rather than widen the window.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    connect(m_findNext, &QPushButton::clicked, this,
            [this] { run([this] { return m_finder.findNext(request()); }, false); });
    connect(m_replace, &QPushButton::clicked, this,
            [this] { run([this] { return m_finder.replace(request(), m_with->currentText()); }, true); });
    connect(m_replaceAll, &QPushButton::clicked, this,
            [this] { run([this] { return m_finder.replaceAll(request(), m_with->currentText()); }, true); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_what, &QComboBox::currentTextChanged, this, [this] { updateButtons(); });
    updateButtons();
}

QPushButton *FindForm::addButton(const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Only the default button takes Enter, whichever button has the focus.
    button->setAutoDefault(false);
    return button;
}

QCheckBox *FindForm::addCheck(const char *name, const QString &caption)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

QComboBox *FindForm::addBox(const char *name)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // The list is kept by remember(), newest first.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxCount(kHistory);
    box->setDuplicatesEnabled(false);
    // The text exactly as typed: completing "Wort" to an older "Wortlaut" would search for that.
    box->setCompleter(nullptr);
    // As wide as about 30 characters, whatever the list holds: a long entry must not widen the
    // window.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(30);
    return box;
}

FindRequest FindForm::request() const
{
    return {m_what->currentText(), m_matchCase->isChecked(), m_wholeWord->isChecked(), m_backwards->isChecked()};
}

void FindForm::remember(QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    const int old = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (old == 0)
        return;
    if (old > 0)
        box->removeItem(old);
    if (box->count() >= kHistory)
        box->removeItem(box->count() - 1);
    box->insertItem(0, text);
    box->setCurrentIndex(0);
}

void FindForm::run(const std::function<QString()> &command, bool withReplacement)
{
    if (!m_pageOpen || m_what->currentText().isEmpty())
        return;
    remember(m_what);
    if (withReplacement)
        remember(m_with);
    // A search over a very large page takes a moment; the pointer says so.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString note = command();
    QGuiApplication::restoreOverrideCursor();
    showNote(note);
}

void FindForm::updateButtons()
{
    const bool canSearch = m_pageOpen && !m_what->currentText().isEmpty();
    m_findNext->setEnabled(canSearch);
    m_replace->setEnabled(canSearch);
    m_replaceAll->setEnabled(canSearch);
}

void FindForm::setPageOpen(bool open)
{
    m_pageOpen = open;
    for (QWidget *w : std::initializer_list<QWidget *>{m_what, m_with, m_matchCase, m_wholeWord, m_backwards,
                                                       findChild<QLabel *>(QStringLiteral("Label1")),
                                                       findChild<QLabel *>(QStringLiteral("Label2"))})
        w->setEnabled(open);
    if (!open)
        showNote(QString());
    updateButtons();
}

void FindForm::showNote(const QString &note)
{
    m_note = note;
    // A framed label indents its text by half an x.
    const int room = m_status->contentsRect().width() - 2 * m_status->margin()
                     - m_status->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    m_status->setText(m_status->fontMetrics().elidedText(note, Qt::ElideMiddle, room));
    m_status->setToolTip(m_status->text() == note ? QString() : note);
}

QString FindForm::note() const
{
    return m_note;
}

void FindForm::open(const QWidget *mainWindow)
{
    if (!m_placed) {
        adjustSize();
        const QRect main = mainWindow ? mainWindow->geometry() : QRect();
        const QScreen *screen = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : main;
        // Near the top right corner of the text, where it hides the least of a page's start.
        QPoint at(main.right() - width() - 24, main.top() + 72);
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
        m_place = at;
        m_placed = true;
    }
    move(m_place);
    show();
    raise();
    activateWindow();
    m_what->setFocus(Qt::OtherFocusReason);
    m_what->lineEdit()->selectAll();
}

QList<QAbstractButton *> FindForm::mnemonicTargets(const QKeyEvent *event) const
{
    QList<QAbstractButton *> targets;
    if (!(event->modifiers() & Qt::AltModifier) || event->key() == Qt::Key_Alt)
        return targets;
    const QKeySequence pressed(event->keyCombination());
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             m_findNext, m_replace, m_replaceAll, m_close, m_matchCase, m_wholeWord, m_backwards}) {
        if (b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed)
            targets << b;
    }
    return targets;
}

bool FindForm::eventFilter(QObject *watched, QEvent *event)
{
    // The main window's menu bar would take Alt+A and Alt+E (a tool window shares its parent's
    // shortcuts); the window's own controls come first. The key goes to the control that has
    // the focus, which may not pass it on, so it is taken here.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const QList<QAbstractButton *> targets = mnemonicTargets(static_cast<QKeyEvent *>(event));
    if (targets.isEmpty())
        return QDialog::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    // One control: it acts. Several (Weitersuchen and Nur ganzes Wort share the W): the focus
    // moves on among them, as with any shared mnemonic.
    if (targets.size() == 1) {
        targets.front()->setFocus(Qt::ShortcutFocusReason);
        targets.front()->animateClick();
        return true;
    }
    const qsizetype at = targets.indexOf(qobject_cast<QAbstractButton *>(focusWidget()));
    targets[(at + 1) % targets.size()]->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void FindForm::hideEvent(QHideEvent *event)
{
    m_place = pos();
    QDialog::hideEvent(event);
}

} // namespace quorta
