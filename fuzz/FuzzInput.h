#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quorta::fuzz {

// Hands out a fuzzer's bytes as small decisions. Once they run out every answer is 0, so that
// any input, the empty one too, decodes to a complete sequence of steps.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_at >= m_size; }

    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }

    // A value in [0, bound); 0 for a bound of 0.
    int below(int bound)
    {
        if (bound <= 0)
            return 0;
        const unsigned value = bound > 256 ? (unsigned(byte()) << 8) | byte() : byte();
        return int(value % unsigned(bound));
    }

    bool flag() { return byte() & 1; }

    // Up to maxLength bytes, the length coming first.
    QByteArray bytes(int maxLength)
    {
        const int wanted = below(maxLength + 1);
        QByteArray out;
        while (out.size() < wanted && !atEnd())
            out += char(byte());
        return out;
    }

    // Everything not yet read.
    QByteArray rest()
    {
        const auto *from = reinterpret_cast<const char *>(m_data + m_at);
        const qsizetype n = qsizetype(m_size - m_at);
        m_at = m_size;
        return QByteArray(from, n);
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Stops the run where a property fails, so that the fuzzer keeps the input that shows it.
inline void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

// Both texts in a form that shows every control character, for the report before a stop.
inline void showDifference(const char *what, const QString &expected, const QString &actual)
{
    const auto escaped = [](const QString &s) {
        QByteArray out;
        for (const QChar c : s) {
            if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
                out += char(c.unicode());
            else
                out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
        }
        return out;
    };
    std::fprintf(stderr, "%s\n expected: %s\n actual:   %s\n", what, escaped(expected).constData(),
                 escaped(actual).constData());
}

inline void requireEqual(const QString &expected, const QString &actual, const char *what)
{
    if (expected == actual)
        return;
    showDifference(what, expected, actual);
    require(false, what);
}

inline void requireEqual(const QByteArray &expected, const QByteArray &actual, const char *what)
{
    if (expected == actual)
        return;
    showDifference(what, QString::fromLatin1(expected), QString::fromLatin1(actual));
    require(false, what);
}

} // namespace quorta::fuzz
