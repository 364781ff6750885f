#pragma once

#include "check/CheckMessage.h"
#include "encoding/PageEncoding.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quorta {

// The process's one thread for page checks, with a stack large enough for tidy's recursion, so
// that one check runs at a time. A job handed in while an older one of the same owner waits
// replaces it; the running one finishes. It lives as long as the process: an owner that goes
// never waits for a run over a large page to end.
class CheckWorker final : public QThread
{
public:
    // Called on the worker thread with the job's result.
    // revision: the page's (EditFeed::revision) when it was copied.
    using Done = std::function<void(quint64 revision, CheckResult result)>;
    struct Job
    {
        const void *owner = nullptr;
        quint64 revision = 0;
        // A copy of the page in UTF-8: the GUI thread only copies bytes, the worker decodes them.
        QByteArray utf8;
        PageEncoding encoding = PageEncoding::Windows1252;
        Done done;
    };

    static constexpr uint kStackBytes = 256u << 20;

    static CheckWorker &instance();

    void submit(Job job);
    // The owner's waiting job goes; a running one ends unheard.
    void forget(const void *owner);

protected:
    void run() override;

private:
    CheckWorker();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_pending;
    const void *m_running = nullptr;
};

} // namespace quorta
