#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quorta::testing {

// Types text into the widget key by key, one key per character, as a keyboard layout with
// umlauts does (QTest::keyClicks takes ASCII only).
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace quorta::testing
