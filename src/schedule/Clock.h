#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace quorta {

// Milliseconds on a clock that only moves forward; the schedule's classes read time through one,
// so that their tests can move it by hand.
using MsClock = std::function<qint64()>;

// The monotonic clock, counted from the moment it was made.
inline MsClock steadyClock()
{
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [started] { return started->elapsed(); };
}

} // namespace quorta
