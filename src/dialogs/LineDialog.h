#pragma once

#include "text/Buffer.h"

#include <QString>

namespace quorta {

// The horizontal line dialog "Linie zeichnen": two scroll values shown as captions, and "&OK"
// inserting the matching hr tag as one line. Lives as long as the program, so the values carry
// over from one showing to the next.
class LineDialog
{
public:
    // The scroll bars' ranges and steps (small step for the arrows, large step for track clicks).
    static constexpr int kWidthMin = 0;
    static constexpr int kWidthMax = 100;
    static constexpr int kWidthSmallStep = 1;
    static constexpr int kWidthLargeStep = 10;
    static constexpr int kSizeMin = 0;
    static constexpr int kSizeMax = 10;
    static constexpr int kSizeSmallStep = 1;
    static constexpr int kSizeLargeStep = 2;

    // Both values 0, captions "0%" and "0".
    explicit LineDialog(Buffer &buffer);

    int widthValue() const { return m_width; }
    int sizeValue() const { return m_size; }
    // The captions of the two value labels; "&OK" reads these, not the scroll values.
    QString widthCaption() const { return widthText(m_width); }
    QString sizeCaption() const { return sizeText(m_size); }

    // The width scroll bar moved: its caption becomes the value with a "%" sign.
    void setWidthValue(int value);
    // The size scroll bar moved: its caption becomes the bare value.
    void setSizeValue(int value);

    // Replaces the selection (or inserts at the caret) with the tag and its line end; the caller
    // hides the dialog afterwards.
    void ok();
    // Inserts nothing and keeps both values for the next showing.
    void cancel() {}

    // A value as its label shows it: "40%" for the width, "3" for the size.
    static QString widthText(int value) { return QString::number(value) + QLatin1Char('%'); }
    static QString sizeText(int value) { return QString::number(value); }

    // "<hr width=40% size=3>" and CR LF, the captions taken as they stand.
    static QString tag(const QString &widthCaption, const QString &sizeCaption);

private:
    Buffer &m_buffer;
    int m_width = kWidthMin;
    int m_size = kSizeMin;
};

} // namespace quorta
