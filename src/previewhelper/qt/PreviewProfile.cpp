#include "PreviewProfile.h"

#include "previewhelper/EncodedPage.h"

#include <QFile>
#include <utility>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace quorta {

// Every request of the page passes here before it is made: nothing leaves the machine.
class PreviewInterceptor final : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const PreviewAddress::Decision decision = PreviewAddress::route(info.requestUrl());
        if (decision.route == PreviewAddress::Route::Redirect)
            info.redirect(decision.to);
        else if (decision.route == PreviewAddress::Route::Block)
            info.block(true);
    }
};

// Answers our scheme's requests from the profile's source.
class PreviewSchemeHandler final : public QWebEngineUrlSchemeHandler
{
public:
    explicit PreviewSchemeHandler(PreviewProfile &profile) : m_profile(profile) {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        if (job->requestMethod() != QByteArrayLiteral("GET")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const PreviewSource::Answer answer = m_profile.m_source.answer(job->requestUrl());
        switch (answer.kind) {
        case PreviewSource::Kind::Page: {
            job->reply(answer.mime, new EncodedPage(answer.body, answer.encoding, job));
            return;
        }
        case PreviewSource::Kind::File: {
            auto *file = new QFile(answer.path, job);
            if (!file->open(QIODevice::ReadOnly)) {
                delete file;
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            job->reply(answer.mime, file);
            return;
        }
        case PreviewSource::Kind::Unsaved:
            if (m_profile.m_unsavedAsked)
                m_profile.m_unsavedAsked();
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        case PreviewSource::Kind::Missing:
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        case PreviewSource::Kind::Refused:
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
    }

private:
    PreviewProfile &m_profile;
};

void PreviewProfile::registerScheme()
{
    // Tests register it before their QApplication; the program when it loads the engine.
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    // Qt WebEngine keeps the page's accessibility tree off the desktop's bus on Linux unless this
    // is set; a screen reader could read the editor but not the preview. Chromium builds the tree
    // only while an assistive tool is active, so without one it costs nothing. A user's own
    // setting (0 to switch it off) stays.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QWebEngineUrlScheme scheme(PreviewAddress::kScheme.toLatin1());
    // A host and paths, so that relative addresses resolve as in a folder.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

PreviewProfile::PreviewProfile(QObject *parent)
    : QWebEngineProfile(parent), m_interceptor(std::make_unique<PreviewInterceptor>()),
      m_handler(std::make_unique<PreviewSchemeHandler>(*this))
{
    // A file of the folder changed on disk shows at the next update.
    setHttpCacheType(QWebEngineProfile::NoCache);
    setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    cookieStore()->setCookieFilter([](const QWebEngineCookieStore::FilterRequest &) { return false; });
    setSpellCheckEnabled(false);
    setUrlRequestInterceptor(m_interceptor.get());
    installUrlSchemeHandler(PreviewAddress::kScheme.toLatin1(), m_handler.get());
    connect(this, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
}

PreviewProfile::~PreviewProfile()
{
    removeAllUrlSchemeHandlers();
    setUrlRequestInterceptor(nullptr);
}

} // namespace quorta
