#include "Toolbar.h"

#include "ToolbarTable.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

// The pictures live in a static library, where nothing else would pull their resource in.
static void initToolbarIcons()
{
    Q_INIT_RESOURCE(icons);
}

namespace quorta {
namespace {

constexpr QSize kIconSize(16, 16);
constexpr QSize kButtonSize(24, 22);
constexpr int kGapWidth = 8;

} // namespace

QToolBar *buildToolbar(QMainWindow *window, std::function<void(const QString &key)> onClick)
{
    initToolbarIcons();
    auto *bar = new QToolBar(window);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(kIconSize);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The buttons are never hidden: no context menu to switch the bar off.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->toggleViewAction()->setEnabled(false);
    bar->toggleViewAction()->setVisible(false);

    for (const ToolbarEntry &entry : toolbarEntries()) {
        const QString key = QString::fromUtf8(entry.key);
        if (key.isEmpty()) {
            // An empty space between groups rather than a drawn line.
            auto *gap = new QWidget(bar);
            gap->setFixedSize(kGapWidth, kButtonSize.height());
            bar->addWidget(gap);
            continue;
        }
        const QString tip = QString::fromUtf8(entry.tip);
        // The text only names the button for screen readers; icon-only buttons show no caption.
        QAction *action = bar->addAction(QIcon(QString::fromLatin1(entry.icon)), tip);
        action->setObjectName(key);
        action->setToolTip(tip);
        if (QWidget *button = bar->widgetForAction(action))
            button->setFixedSize(kButtonSize);
        QObject::connect(action, &QAction::triggered, window, [window, onClick, key] {
            window->repaint();
            if (onClick)
                onClick(key);
        });
    }
    window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

} // namespace quorta
