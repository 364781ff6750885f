#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

#include <functional>

class QHelpEngine;
class QHelpIndexWidget;
class QHelpContentWidget;
class QLineEdit;
class QTabWidget;

namespace quorta {

// Shows pages of the help collection; qthelp:// addresses are read from the engine.
class HelpBrowser final : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HelpBrowser(QHelpEngine *engine, QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHelpEngine *m_engine;
};

// The program's one help window: contents and keyword index on the left, the page on the right.
// It is a separate, non-modal window that stays open beside the editor.
class HelpWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(const QString &collectionFile, QWidget *parent = nullptr);
    ~HelpWindow() override;

    void showContents();
    void showSearch();

    // False when the collection is missing or holds no keywords; the window then only says so.
    bool isAvailable() const { return m_available; }

    static QString startPage();

    QHelpEngine *engine() const { return m_engine; }
    HelpBrowser *browser() const { return m_browser; }
    QTabWidget *tabs() const { return m_tabs; }
    QLineEdit *searchField() const { return m_search; }
    QHelpIndexWidget *indexWidget() const;
    QHelpContentWidget *contentWidget() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void presentWindow();
    void openPage(const QUrl &url);
    void showMissing(const QString &collectionFile);

    QHelpEngine *m_engine = nullptr;
    HelpBrowser *m_browser = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_search = nullptr;
    bool m_available = false;
};

// Creates the help window at its first use and hands out that same window afterwards, so that
// contents and search share one window. The owner's death takes the window with it.
class HelpAccess final
{
public:
    HelpAccess(QWidget *owner, std::function<QString()> collectionFile);

    HelpWindow *window();
    void showContents() { window()->showContents(); }
    void showSearch() { window()->showSearch(); }

private:
    QWidget *m_owner;
    std::function<QString()> m_collectionFile;
    QPointer<HelpWindow> m_window;
};

} // namespace quorta
