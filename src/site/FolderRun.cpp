/*
 * Runs a folder check on the worker and turns its progress and its result into signals. Each start
 * has its own cancel flag, shared between this object and the job.
 */
#include "site/FolderRun.h"

#include <QCoreApplication>
#include <QPointer>

namespace quorta::site {

FolderRun::FolderRun(QObject *parent) : QObject(parent) {}

FolderRun::~FolderRun()
{
    // The worker waits for the job under way, which stops after the pages it is in.
    if (m_cancel)
        m_cancel->store(true);
}

void FolderRun::start(const QString &root, const QString &openPath, const OpenPage &open)
{
    // Stops an earlier run. The new run needs a new flag, since resetting the old one could revive
    // the run just cancelled.
    if (m_cancel)
        m_cancel->store(true);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_running = true;
    QPointer<FolderRun> self(this);
    auto cancel = m_cancel;
    m_worker.run(
        [root, openPath, open, cancel, self]() {
            FolderCheck::Options options;
            // The raw pointer stays valid because the job's lambda holds a shared_ptr to the flag.
            options.cancel = cancel.get();
            options.openPage = [openPath, open](const QString &path) -> std::optional<OpenPage> {
                if (!openPath.isEmpty() && path == openPath)
                    return open;
                return std::nullopt;
            };
            options.progress = [self](int done, int total) {
                // Posted to the application object, the call can arrive after this object is
                // destroyed; self is null then.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, done, total] {
                        if (self)
                            emit self->progressed(done, total);
                    },
                    Qt::QueuedConnection);
            };
            return FolderCheck::checkFolder(root, options);
        },
        [this](FolderReport report) {
            m_running = false;
            emit finished(report);
        });
}

void FolderRun::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

} // namespace quorta::site
