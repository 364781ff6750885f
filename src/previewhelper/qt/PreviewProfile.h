#pragma once

#include "previewhelper/PreviewSource.h"

#include <QWebEngineProfile>
#include <functional>
#include <memory>

namespace quorta {

class PreviewInterceptor;
class PreviewSchemeHandler;

// The preview's browser profile: off the record (no cookies, cache, storage or history on disk),
// no downloads, every request refused but our scheme's, and our scheme answered from the page's
// text and its folder.
class PreviewProfile final : public QWebEngineProfile
{
public:
    // Makes our scheme known to the web engine, lets its pages reach the accessibility bus and
    // adds the engine's switches that keep a page's scripts off the network;
    // runs before the first profile is made (again: nothing).
    static void registerScheme();

    explicit PreviewProfile(QObject *parent);
    ~PreviewProfile() override;

    // What our scheme serves.
    PreviewSource &source() { return m_source; }
    // Called when the unsaved page asked for a file of its folder, which it has not yet.
    void setUnsavedAsked(std::function<void()> asked) { m_unsavedAsked = std::move(asked); }

private:
    friend class PreviewSchemeHandler;

    PreviewSource m_source;
    std::function<void()> m_unsavedAsked;
    std::unique_ptr<PreviewInterceptor> m_interceptor;
    std::unique_ptr<PreviewSchemeHandler> m_handler;
};

} // namespace quorta
