#pragma once

#include "preview/qt/RemotePane.h"

#include <QTest>

namespace quorta::testing {

// The helper window's state, freshly asked and waited for.
inline RemotePane::State askedState(RemotePane &pane)
{
    const int before = pane.state().answers;
    pane.ask();
    // Without an answer the old state comes back, and the caller's check fails on it.
    (void)QTest::qWaitFor([&] { return pane.state().answers > before; }, 10000);
    return pane.state();
}

} // namespace quorta::testing
