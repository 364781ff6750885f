#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace quorta {

// The preview's web page: only the page we load is navigated to, a link click tells its address
// instead, and every permission, pop-up, full screen and protocol handler is refused.
class PreviewPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent);

    // Loads the page at url: the one navigation of the main frame it accepts.
    void show(const QUrl &url);
    // The page's own scripts (ours run in an isolated world either way).
    void setScripts(bool on);
    // While a rendering is watched: a script's alert, confirm or prompt is refused, not shown.
    void setDialogsRefused(bool refused) { m_dialogsRefused = refused; }

signals:
    void linkClicked(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // The page's messages are not ours to print.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl &origin, const QString &text) override;
    bool javaScriptConfirm(const QUrl &origin, const QString &text) override;
    bool javaScriptPrompt(const QUrl &origin, const QString &text, const QString &value, QString *result) override;

private:
    QUrl m_expected;
    bool m_dialogsRefused = false;
};

} // namespace quorta
