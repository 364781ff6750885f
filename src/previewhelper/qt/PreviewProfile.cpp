#include "PreviewProfile.h"

#include "previewhelper/EncodedPage.h"
#include "previewhelper/FolderFile.h"
#include "previewhelper/PageFence.h"

#include <QBuffer>
#include <QFile>
#include <utility>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <unistd.h>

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
        case PreviewSource::Kind::File:
            replyFile(job, answer);
            return;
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
    static void replyFile(QWebEngineUrlRequestJob *job, const PreviewSource::Answer &answer)
    {
        const FolderFile::Result opened = FolderFile::open(answer.folder, answer.path, PictureFolder::kMaxPictureBytes);
        if (opened.answer != FolderFile::Answer::File) {
            job->fail(opened.answer == FolderFile::Answer::Missing ? QWebEngineUrlRequestJob::UrlNotFound
                                                                   : QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto *file = new QFile(job);
        if (!file->open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(opened.fd);
            delete file;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        if (answer.mime != QByteArrayLiteral("text/html")) {
            job->reply(answer.mime, file);
            return;
        }
        // A page of the folder in a frame carries the policy as the page does.
        const QByteArray page = file->readAll();
        delete file;
        if (PageFence::isWide(page)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto *fenced = new QBuffer(job);
        fenced->setData(PageFence::fenced(page));
        fenced->open(QIODevice::ReadOnly);
        job->reply(answer.mime, fenced);
    }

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
    // The engine's own switches for what could reach the network around the request interceptor.
    // Qt 6.4 offers no setting that switches peer connections off (WebRTCPublicInterfacesOnly
    // still lets STUN and TURN out): WebRTC is held to no UDP but through a proxy, and every
    // connection that is not our scheme's goes to a proxy on a loopback port where none is,
    // loopback addresses included, so that TURN over TCP reaches nothing either. Shared
    // workers (whose sockets the interceptor never saw) and WebTransport do not exist for the
    // page. Behind all this the process's network fence (NetworkFence) leaves nothing to reach.
    // Added to whatever the environment asks for.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const char *flag : {"--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
                             "--proxy-server=socks5://127.0.0.1:9", "--proxy-bypass-list=<-loopback>",
                             "--disable-shared-workers", "--disable-blink-features=WebTransport"}) {
        if (!flags.contains(flag))
            flags += (flags.isEmpty() ? "" : " ") + QByteArray(flag);
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QWebEngineUrlScheme scheme(PreviewAddress::kScheme.toLatin1());
    // A host and paths, so that relative addresses resolve as in a folder.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure, but without ServiceWorkersAllowed: no service worker registers under it.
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
