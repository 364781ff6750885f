/*
 * Builds the two-tab settings window and keeps its controls in step with a PageSettings object,
 * which holds the actual state. User actions go from a control's signal into the settings, and
 * where the settings may refuse or change a choice, showState() copies the result back. OK writes
 * the page's tag and Abbrechen unchecks the picture box, while the close box does neither and only
 * sets a flag for the owner to read after exec(). The settings must be loaded before the form is
 * constructed, because the constructor ends by showing their state.
 */
#include "OptionsForm.h"

#include "dialogs/qt/Form.h"
#include "settings/PageSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include <limits>

namespace quorta {

namespace {

constexpr int kWidth = 5625;   // twips
constexpr int kHeight = 3345;  // twips
// In twips as well. The tab control ends at 60 + 2715 = 2775, just above the buttons at 2880.
constexpr int kTabsLeft = 120, kTabsTop = 60;

// The tab control tells where its pages lie before it is first shown, so that the controls can be
// placed relative to the tab control as designed.
class TabControl final : public QTabWidget
{
public:
    using QTabWidget::QTabWidget;

    // initStyleOption() is protected in QTabWidget, hence the subclass. The answer holds only for
    // the tab font and captions set so far.
    QPoint pageOrigin() const
    {
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
    }
};

template<typename W>
W *control(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, bool wrap)
{
    auto *l = control<QLabel>(parent, name);
    l->setText(text);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

OptionsForm::OptionsForm(PageSettings &settings, std::function<std::optional<QString>()> browse,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_settings(settings), m_browse(std::move(browse))
{
    setObjectName(QStringLiteral("options"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    form::setOuterSize(this, kWidth, kHeight);

    auto *tabs = new TabControl(this);
    m_tabs = tabs;
    tabs->setObjectName(QStringLiteral("SSTab1"));
    // The bold font and both captions decide the height of the tab strip, so they are set before
    // pageOrigin() is asked.
    QFont bold = tabs->tabBar()->font();
    bold.setBold(true);
    tabs->tabBar()->setFont(bold);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page0"));
    auto *program = new QWidget;
    program->setObjectName(QStringLiteral("page1"));
    tabs->addTab(page, QStringLiteral("Seiteneinstellungen"));
    tabs->addTab(program, QStringLiteral("Programmeinstellungen"));
    form::place(tabs, kTabsLeft, kTabsTop, 5415, 2715);

    auto *label1 = label(page, "Label1", QStringLiteral("&Hintergrundfarbe:"), false);
    m_background = control<QComboBox>(page, "Combo0");
    m_check = control<QCheckBox>(page, "Check1");
    m_check->setText(QStringLiteral("Hintergrund ist eine &Grafik"));
    auto *label4 = label(page, "Label4",
                         QStringLiteral("Hinweis: Wenn Sie eine Grafik als Hintergrund verwenden, muß Sie "
                                        "sich im selben Verzeichnis wie das HTML Dokument befinden."),
                         true);
    auto *label2 = label(page, "Label2", QStringLiteral("&Linkfarbe:"), false);
    m_link = control<QComboBox>(page, "Combo1");
    label1->setBuddy(m_background);
    label2->setBuddy(m_link);

    auto *label3 = label(program, "Label3",
                         QStringLiteral("Geben Sie den vollen Dateinamen des Browsers an, mit dem Sie das "
                                        "Dokument anzeigen möchten."),
                         true);
    auto *box = control<form::LineBox>(program, "browsename");
    m_browser = box;
    box->setMaxLength(std::numeric_limits<int>::max());  // a browser path of any length
    auto *browseButton = control<QPushButton>(program, "Command1");
    browseButton->setText(QStringLiteral("&Durchsuchen..."));

    // Designed relative to the tab control, whose tab strip lies above the pages.
    const QPoint origin = tabs->pageOrigin();
    // The designed numbers count from the tab control's corner, but a child's position counts from
    // its page. If place() gives y 36 and the pages begin at y 30, the control moves to y 6 in its
    // page.
    auto onTab = [origin](QWidget *w, int left, int top, int width, int height) {
        form::place(w, left, top, width, height);
        w->move(w->pos() - origin);
    };
    onTab(label1, 180, 540, 1635, 255);
    onTab(m_background, 180, 900, 2115, 315);
    onTab(m_check, 2520, 900, 2595, 375);
    onTab(label4, 2520, 1440, 2775, 975);
    onTab(label2, 180, 1560, 1635, 255);
    onTab(m_link, 180, 1920, 2115, 315);
    // As wide as the box and its button together: at the designed width the platform font wraps
    // the text onto the box below.
    onTab(label3, 60, 480, 4275, 675);
    onTab(box, 120, 1200, 2655, 315);
    onTab(browseButton, 2940, 1200, 1395, 315);

    auto *ok = control<QPushButton>(this, "okbutton");
    ok->setText(QStringLiteral("&OK"));
    ok->setDefault(true);
    form::place(ok, 3060, 2880, 1095, 375);
    auto *forget = control<QPushButton>(this, "forgetbutton");
    forget->setText(QStringLiteral("&Abbrechen"));
    form::place(forget, 4380, 2880, 1095, 375);

    // Each call puts its second widget behind its first, so the chain is built from front to back.
    QWidget::setTabOrder(ok, forget);
    QWidget::setTabOrder(forget, tabs);
    QWidget::setTabOrder(tabs, m_background);
    QWidget::setTabOrder(m_background, m_check);
    QWidget::setTabOrder(m_check, m_link);
    QWidget::setTabOrder(m_link, box);
    QWidget::setTabOrder(box, browseButton);
    ok->setFocus();

    form::fitCaptions(this);

    connect(ok, &QPushButton::clicked, this, &OptionsForm::okClicked);
    connect(forget, &QPushButton::clicked, this, &OptionsForm::reject);
    connect(browseButton, &QPushButton::clicked, this, &OptionsForm::browseClicked);
    // setChecked() does not emit clicked, so showState() cannot start this again. The settings may
    // take the check back, as when no picture is chosen, and showState() then clears the box.
    connect(m_check, &QCheckBox::clicked, this, [this] {
        m_settings.clickCheck();
        showState();
    });
    connect(m_background, &QComboBox::activated, this, [this](int index) {
        m_settings.chooseBackground(index);
        showState();
    });
    connect(m_link, &QComboBox::activated, this, [this](int index) { m_settings.chooseLink(index); });
    // Runs for typed text and for a path set by browseClicked() alike, so the settings follow the
    // box in both cases.
    connect(m_browser, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_settings.setBrowserBox(text); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { m_settings.setTab(index); });

    showState();
}

void OptionsForm::showState()
{
    // Copying goes one way here: without the blockers a tab change, for one, would come back
    // through currentChanged into setTab().
    const QSignalBlocker blockBackground(m_background);
    const QSignalBlocker blockLink(m_link);
    const QSignalBlocker blockCheck(m_check);
    const QSignalBlocker blockTabs(m_tabs);

    const QStringList entries = m_settings.backgroundEntries();
    QStringList shown;
    for (int i = 0; i < m_background->count(); ++i)
        shown << m_background->itemText(i);
    // The list is refilled only when it differs, as when a picture entry makes it ten long instead
    // of nine. Refilling moves the current index, so the selection is set afterwards.
    if (shown != entries) {
        m_background->clear();
        m_background->addItems(entries);
    }
    m_background->setCurrentIndex(m_settings.backgroundIndex());
    m_background->setEnabled(m_settings.backgroundEnabled());
    if (m_link->count() == 0)
        m_link->addItems(PageSettings::linkEntries());
    m_link->setCurrentIndex(m_settings.linkIndex());
    m_check->setChecked(m_settings.checked());
    m_tabs->setCurrentIndex(m_settings.tab());
    // setText() moves the cursor to the end and clears the undo history, so an equal text is left
    // alone.
    if (m_browser->text() != m_settings.browserBox()) {
        const QSignalBlocker blockBrowser(m_browser);
        m_browser->setText(m_settings.browserBox());
    }
}

void OptionsForm::reject()
{
    // With a picture checked, this drops the tenth entry, selects colour 0 and enables the list
    // again; the link colour and the browser path stay as chosen.
    m_settings.cancel();
    showState();
    QDialog::reject();
}

void OptionsForm::showEvent(QShowEvent *event)
{
    m_closedByBox = false;
    QDialog::showEvent(event);
}

void OptionsForm::closeEvent(QCloseEvent *event)
{
    // The close box leaves the page and the box's state alone; the host then discards the dialog.
    m_closedByBox = true;
    event->accept();
    // done() ends exec() without passing through reject(), which would uncheck the box in the
    // settings. The base closeEvent() is left out for the same reason, since it calls reject().
    done(QDialog::Rejected);
}

void OptionsForm::okClicked()
{
    m_settings.ok();
    accept();
}

void OptionsForm::browseClicked()
{
    // Calling an empty std::function would throw.
    if (!m_browse)
        return;
    if (const std::optional<QString> path = m_browse())
        m_browser->setText(*path);
}

} // namespace quorta
