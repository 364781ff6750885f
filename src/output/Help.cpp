/*
 * Builds the help window from a Qt help collection and answers requests for its contents or its
 * search. The constructor decides once, in m_available, whether the collection can be used, and
 * the later methods that reach the engine's widgets depend on that decision. Contents, index and
 * start page all lead to openPage, which sets the browser's source; the browser then fetches the
 * data from the engine, and its sourceChanged signal moves the contents tree to the same page.
 * When the collection is unusable, the same window shows only an explanation. HelpAccess delays
 * all of this until help is first asked for.
 */
#include "Help.h"

#include <QApplication>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpFilterEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quorta {

// The engine may be null, and then loadResource leaves every address to QTextBrowser. It is not
// owned here.
HelpBrowser::HelpBrowser(QHelpEngine *engine, QWidget *parent)
    : QTextBrowser(parent), m_engine(engine)
{
    // Links to other pages are followed here; there is no outside browser to hand them to.
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

// Called for the page itself and also for the images and style sheets it names, so those come out
// of the collection too.
QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (m_engine && name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(const QString &collectionFile, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Quorta Hilfe"));
    resize(900, 640);

    const bool exists = QFileInfo(collectionFile).isFile();
    if (exists) {
        // The engine is a child of the window and stays non-null even when setup fails below, so
        // later code must test m_available and not m_engine.
        m_engine = new QHelpEngine(collectionFile, this);
        // Never write into the installed collection, and never create one where it is missing.
        m_engine->setReadOnly(true);
        m_engine->setUsesFilterEngine(true);
        // The order matters: the filter engine is asked for its keywords only after setupData has
        // succeeded.
        m_available = m_engine->setupData() && !m_engine->filterEngine()->indices().isEmpty();
    }

    m_browser = new HelpBrowser(m_available ? m_engine : nullptr, this);
    m_tabs = new QTabWidget(this);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Extra width goes to the page while the navigation side keeps its size; the starting sizes
    // 260 and 640 add up to the window's 900.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    auto *indexPage = new QWidget(m_tabs);
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    auto *searchLabel = new QLabel(QStringLiteral("&Suchbegriff eingeben:"), indexPage);
    m_search = new QLineEdit(indexPage);
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    indexLayout->addWidget(searchLabel);
    indexLayout->addWidget(m_search);

    if (!m_available) {
        // An empty label takes the place of the contents tree, so the index page is tab 1 here as
        // well.
        m_tabs->addTab(new QLabel(m_tabs), QStringLiteral("Inhalt"));
        indexLayout->addStretch(1);
        m_tabs->addTab(indexPage, QStringLiteral("Index"));
        // Only the message remains: an empty contents tree would suggest help that is not there.
        m_tabs->hide();
        showMissing(collectionFile);
        return;
    }

    QHelpContentWidget *contents = m_engine->contentWidget();
    QHelpIndexWidget *index = m_engine->indexWidget();
    m_tabs->addTab(contents, QStringLiteral("Inhalt"));
    indexLayout->addWidget(index, 1);
    m_tabs->addTab(indexPage, QStringLiteral("Index"));

    // A single keyword match, a choice among several and a click in the contents all end in
    // openPage.
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::openPage);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &link, const QString &) { openPage(link.url); });
    // A keyword on several pages opens the first; the pages are few and their keywords distinct.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &links, const QString &) {
                if (!links.isEmpty())
                    openPage(links.first().url);
            });
    connect(m_search, &QLineEdit::textChanged, index,
            [index](const QString &text) { index->filterIndices(text); });
    // Enter opens the entry that is current in the narrowed list, so a search can be finished
    // without leaving the field.
    connect(m_search, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    // The index is read in the background; a word typed before it arrived must still narrow it.
    connect(m_engine->indexModel(), &QHelpIndexModel::indexCreated, index, [this, index] {
        if (!m_search->text().isEmpty())
            index->filterIndices(m_search->text());
    });
    // The contents arrive in the background; open the top level so the chapters show at once.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, contents,
            [contents] { contents->expandToDepth(1); });
    // Follows links clicked inside a page too. Changing the current item does not activate it, so
    // this does not load the page a second time; a page without a contents entry leaves the
    // selection as it was.
    connect(m_browser, &QTextBrowser::sourceChanged, contents, [contents](const QUrl &url) {
        const QModelIndex at = contents->indexOf(url);
        if (at.isValid())
            contents->setCurrentIndex(at);
    });
    // Arrow keys in the search field move through the narrowed list.
    m_search->installEventFilter(this);
}

HelpWindow::~HelpWindow() = default;

QString HelpWindow::startPage()
{
    return QStringLiteral("qthelp://org.quorta.help/quorta/index.html");
}

// Null when help is unavailable, even if an engine object exists.
QHelpIndexWidget *HelpWindow::indexWidget() const
{
    return m_available ? m_engine->indexWidget() : nullptr;
}

QHelpContentWidget *HelpWindow::contentWidget() const
{
    return m_available ? m_engine->contentWidget() : nullptr;
}

void HelpWindow::showContents()
{
    if (m_available) {
        m_tabs->setCurrentIndex(0);
        // The start page is loaded only while no page has been shown yet; later calls keep the
        // page the reader was on.
        if (m_browser->source().isEmpty())
            openPage(QUrl(startPage()));
    }
    presentWindow();
    if (m_available)
        m_engine->contentWidget()->setFocus();
}

void HelpWindow::showSearch()
{
    if (m_available) {
        m_tabs->setCurrentIndex(1);
        // Clearing a filled field emits textChanged, which brings the full index back for the new
        // search.
        m_search->clear();
        if (m_browser->source().isEmpty())
            openPage(QUrl(startPage()));
    }
    presentWindow();
    if (m_available)
        m_search->setFocus();
}

void HelpWindow::presentWindow()
{
    // A plain show would leave a minimised window minimised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HelpWindow::openPage(const QUrl &url)
{
    m_browser->setSource(url);
}

void HelpWindow::showMissing(const QString &collectionFile)
{
    // The path is looked at again to tell two cases apart: a file that exists but failed in the
    // constructor, and one that is not there. An empty path has no file name, so the message falls
    // back to the usual one.
    const QFileInfo info(collectionFile);
    const QString name = info.fileName().isEmpty() ? QStringLiteral("quorta.qhc") : info.fileName();
    const QString why = info.isFile()
        ? QStringLiteral("Die Hilfedatei %1 konnte nicht gelesen werden oder enthält keine Stichwörter.")
        : QStringLiteral("Die Hilfedatei %1 wurde nicht gefunden.");
    // Name and path are escaped because they go into HTML. Both values are filled in by one arg
    // call, so a percent sign followed by a digit in the path is not mistaken for a placeholder.
    m_browser->setHtml(QStringLiteral("<h2>Hilfe nicht verfügbar</h2><p>%1</p>"
                                      "<p>Erwartet wurde sie hier:<br><tt>%2</tt></p>"
                                      "<p>Sie gehört in denselben Ordner wie das Programm, "
                                      "zusammen mit der Datei quorta.qch.</p>")
                           .arg(why.arg(name.toHtmlEscaped()),
                                QDir::toNativeSeparators(info.absoluteFilePath()).toHtmlEscaped()));
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed only at the end of a successful setup, so the engine exists whenever
    // m_search is the watched object.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
            || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) {
            // The key goes to the list while the focus stays in the field, so typing can continue;
            // returning true keeps the field from handling it as well.
            QApplication::sendEvent(m_engine->indexWidget(), event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

HelpAccess::HelpAccess(QWidget *owner, std::function<QString()> collectionFile)
    : m_owner(owner), m_collectionFile(std::move(collectionFile))
{
}

HelpWindow *HelpAccess::window()
{
    // The pointer turns null by itself if the window is deleted, and the next call then builds a
    // new one and asks for the collection path again.
    if (!m_window)
        m_window = new HelpWindow(m_collectionFile(), m_owner);
    return m_window;
}

} // namespace quorta
