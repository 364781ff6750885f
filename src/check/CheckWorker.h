#pragma once

#include "check/CheckMessage.h"
#include "encoding/PageEncoding.h"

#include <QString>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace quorta {

// The one thread the page check runs tidy on, with a stack large enough for tidy's recursion.
// A job handed in while another waits replaces it; the running one finishes.
class CheckWorker final : public QThread
{
public:
    struct Job
    {
        quint64 generation = 0;
        QString text; // a copy of the page
        PageEncoding encoding = PageEncoding::Windows1252;
    };
    // Called on the worker thread with each job's result.
    using Done = std::function<void(quint64 generation, CheckResult result)>;

    static constexpr uint kStackBytes = 256u << 20;

    explicit CheckWorker(Done done);
    ~CheckWorker() override;

    void submit(Job job);

protected:
    void run() override;

private:
    Done m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;
    bool m_stop = false;
};

} // namespace quorta
