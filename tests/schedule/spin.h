#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace quorta::test {

// Runs the event loop until done() holds; the limit only keeps a fault from hanging the test.
inline bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace quorta::test
