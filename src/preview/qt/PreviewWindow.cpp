/*
 * Shows a rendered page in a text browser and moves it to a wanted element. showPage() replaces
 * the document, puts the scroll position back and empties the anchor table; showMark() has
 * anchorPosition() fill that table at the first need and then scrolls. An event filter on both the
 * browser and the window turns F5 into refreshRequested(), and closing is passed on as closed().
 * F5 renders nothing here by itself: whoever listens has to call showPage().
 */
#include "PreviewWindow.h"

#include "PreviewBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace quorta {
namespace {

bool isRefreshKey(const QEvent *event)
{
    // The cast holds only for key events, so callers test the event's type first. The keypad flag
    // is ignored, but Shift+F5 or Ctrl+F5 does not count.
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F5 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Lays the document out at least down to y: the browser does the rest in steps later, so a
// scroll position further down would otherwise be cut to what is laid out so far.
void layOutTo(QTextDocument *document, qreal y)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const int blocks = document->blockCount();
    for (int step = 64;; step *= 2) {
        const QTextBlock block = step < blocks ? document->findBlockByNumber(step) : document->lastBlock();
        if (step >= blocks || layout->blockBoundingRect(block).bottom() > y)
            return;
    }
}

} // namespace

PreviewWindow::PreviewWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool), m_browser(new PreviewBrowser(this)), m_status(new QStatusBar(this)),
      m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("preview"));
    setWindowTitle(kCaption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_status);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setSizeGripEnabled(false);
    m_note->setObjectName(QStringLiteral("note"));
    m_status->addPermanentWidget(m_note);
    setFocusProxy(m_browser);
    m_browser->installEventFilter(this);
    installEventFilter(this);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        m_status->showMessage(QStringLiteral("Link: ") + url.toString());
    });
    resize(640, 720);
}

void PreviewWindow::placeBeside(const QWidget *mainWindow)
{
    const QScreen *screen = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // A free area of 1920 by 1040 gives 768 by 780; at 2560 by 1440 the limits cut the size to 900
    // by 1000. It is set before the move, which needs the frame's width.
    resize(std::min(room.width() * 2 / 5, 900), std::min(room.height() * 3 / 4, 1000));
    move(room.right() - frameGeometry().width() - 16, room.top() + room.height() / 8);
}

void PreviewWindow::showPage(const PreviewMarkup &page)
{
    QScrollBar *vertical = m_browser->verticalScrollBar();
    QScrollBar *horizontal = m_browser->horizontalScrollBar();
    // Read before setHtml(), which puts the view back to the top.
    const int top = vertical->value();
    const int left = horizontal->value();
    m_browser->setHtml(page.html);
    // The stored positions belong to the document just replaced.
    m_anchors.clear();
    m_anchorsFound = false;
    if (top > 0)
        layOutTo(m_browser->document(), top + m_browser->viewport()->height());
    vertical->setValue(top);
    horizontal->setValue(left);
}

int PreviewWindow::anchorPosition(int mark)
{
    if (!m_anchorsFound) {
        // Set even if the walk finds nothing, so a page without anchors is not walked again at
        // each jump.
        m_anchorsFound = true;
        const QTextDocument *document = m_browser->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                for (const QString &name : fragment.charFormat().anchorNames()) {
                    // A negative number means that the name is not a mark's anchor. If several
                    // fragments carry the same mark, the last one's position stays.
                    const int found = PreviewMarkup::markOfAnchor(name);
                    if (found >= 0)
                        m_anchors.insert(found, fragment.position());
                }
            }
        }
    }
    return m_anchors.value(mark, -1);
}

void PreviewWindow::showMark(int mark)
{
    QScrollBar *vertical = m_browser->verticalScrollBar();
    if (mark < 0) {
        vertical->setValue(0);
        return;
    }
    // An element without text of its own shows the nearest one before it that has some.
    int position = -1;
    // If marks 7 and 6 have no anchor and mark 5 stands at position 120, a call for 7 ends at 120.
    // With none down to 0 the view stays as it is.
    for (int m = mark; m >= 0 && position < 0; --m)
        position = anchorPosition(m);
    if (position < 0)
        return;
    QTextCursor cursor(m_browser->document());
    cursor.setPosition(position);
    // Measured from the viewport's top, not the document's, hence the current scroll value is
    // added below. Scrolled to 1000 in a view 500 high, an element at 900 gives 1000 + 900 - 100 =
    // 1800 and then stands 100 pixels below the upper edge.
    const QRect rect = m_browser->cursorRect(cursor);
    const int height = m_browser->viewport()->height();
    if (rect.top() >= 0 && rect.bottom() < height)
        return;
    // A few lines of what comes before stay in sight above it.
    vertical->setValue(vertical->value() + rect.top() - height / 5);
}

void PreviewWindow::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString PreviewWindow::note() const
{
    return m_note->text();
}

QString PreviewWindow::message() const
{
    return m_status->currentMessage();
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // F5 is a Text menu key in the main window, whose keys work here too; inside the preview it
    // renders the page instead.
    if (event->type() == QEvent::ShortcutOverride && isRefreshKey(event)) {
        // Accepting the override keeps the main window's shortcut from firing; Qt then delivers F5
        // as a plain key press, which the next test handles.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && isRefreshKey(event)) {
        emit refreshRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorta
