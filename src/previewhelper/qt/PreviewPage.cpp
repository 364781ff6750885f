/*
 * Narrows a web engine page to showing what the preview hands it: scripts start switched off,
 * requests for permissions, full screen, protocol handlers and file access are turned down, and
 * the main frame may go only to an address announced by show. That address is kept in m_expected,
 * and acceptNavigationRequest uses it up when the load asks for leave. Clicked links are not
 * followed but reported through linkClicked.
 */
#include "PreviewPage.h"

#include "previewhelper/PreviewAddress.h"

#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

namespace quorta {

PreviewPage::PreviewPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    // The editor keeps the focus while the preview renders.
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);

    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

void PreviewPage::show(const QUrl &url)
{
    // Set before load, because acceptNavigationRequest compares the request with it and would
    // refuse the page otherwise.
    m_expected = url;
    load(url);
}

void PreviewPage::setScripts(bool on)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
}

void PreviewPage::javaScriptAlert(const QUrl &origin, const QString &text)
{
    // When refused, the alert returns at once and the script goes on as if it had been closed.
    if (!m_dialogsRefused)
        QWebEnginePage::javaScriptAlert(origin, text);
}

bool PreviewPage::javaScriptConfirm(const QUrl &origin, const QString &text)
{
    // A refusal gives the script false, just as Cancel would, and no dialog opens.
    return !m_dialogsRefused && QWebEnginePage::javaScriptConfirm(origin, text);
}

bool PreviewPage::javaScriptPrompt(const QUrl &origin, const QString &text, const QString &value, QString *result)
{
    // On refusal result is left untouched, and the script gets null as for a cancelled prompt.
    return !m_dialogsRefused && QWebEnginePage::javaScriptPrompt(origin, text, value, result);
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Tested before the frame rule, so a link clicked inside a frame is reported too, and even one
    // to the expected address is not followed.
    if (type == NavigationTypeLinkClicked) {
        emit linkClicked(url);
        return false;
    }
    // A frame may show a page of the folder, which our scheme serves under the folder's rules.
    if (!isMainFrame)
        return PreviewAddress::isOurs(url) && type != NavigationTypeFormSubmitted;
    // Once: a refresh or a script's navigation to the same address is not ours.
    if (!m_expected.isEmpty() && url == m_expected) {
        // From here on a second request for the same address finds m_expected empty and is
        // refused, until show names an address again.
        m_expected.clear();
        return true;
    }
    return false;
}

} // namespace quorta
