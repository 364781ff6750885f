/*
 * Turns PaneMessages into length-prefixed frames for a pipe and back again. PaneWire::write builds
 * the frame and encode joins its pieces, while PaneReader gathers bytes with feed and cuts whole
 * frames out of them in next. Both sides share kMaxFrame, and next checks the field count against
 * fieldCount. After a feed, next is to be called until it gives nothing, since one feed may bring
 * several frames.
 */
#include "PaneWire.h"

#include <QtEndian>

namespace quorta {
namespace {

QByteArray number32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

quint32 read32(const char *at)
{
    return qFromBigEndian<quint32>(at);
}

} // namespace

int PaneWire::fieldCount(quint8 kind)
{
    switch (kind) {
    case PaneMessage::Place:
    case PaneMessage::Page:
        return 3;
    case PaneMessage::Element:
    case PaneMessage::Audit:
        return 2;
    case PaneMessage::Audited:
        return 3;
    case PaneMessage::Note:
    case PaneMessage::Rendered:
    case PaneMessage::Key:
    case PaneMessage::Source:
        return 1;
    case PaneMessage::Show:
    case PaneMessage::Hide:
    case PaneMessage::Top:
    case PaneMessage::Ask:
    case PaneMessage::Forget:
    case PaneMessage::Closed:
    case PaneMessage::Refresh:
    case PaneMessage::UnsavedAsked:
        return 0;
    case PaneMessage::State:
        return 5;
    case PaneMessage::Keys:
        // Any number of keys, up to what the count byte holds.
        return 255;
    default:
        return -1;
    }
}

void PaneWire::write(const PaneMessage &message, const std::function<void(const QByteArray &)> &sink)
{
    // Starts at 2 for the kind and count bytes; the length's own four bytes are not counted. A
    // Note holding "abc" has length 2 + 4 + 3 = 9 and takes 13 bytes on the pipe.
    qsizetype length = 2;
    for (const QByteArray &field : message.fields)
        length += 4 + field.size();
    Q_ASSERT(length <= kMaxFrame && message.fields.size() <= 255);
    QByteArray head = number32(quint32(length));
    head += char(message.kind);
    head += char(quint8(message.fields.size()));
    for (const QByteArray &field : message.fields) {
        head += number32(quint32(field.size()));
        // Small fields go with the head; a large one (the page) is handed on shared.
        if (field.size() <= 4096) {
            head += field;
            continue;
        }
        sink(head);
        sink(field);
        head.clear();
    }
    if (!head.isEmpty())
        sink(head);
}

QByteArray PaneWire::encode(const PaneMessage &message)
{
    QByteArray bytes;
    write(message, [&](const QByteArray &piece) { bytes += piece; });
    return bytes;
}

void PaneReader::feed(const QByteArray &bytes)
{
    if (!m_broken)
        m_buffer += bytes;
}

std::optional<PaneMessage> PaneReader::next()
{
    // The caller sees nullopt both here and for an unfinished frame; only broken() tells them
    // apart.
    const auto breakOff = [this] {
        m_broken = true;
        m_buffer.clear();
        return std::nullopt;
    };
    if (m_broken || m_buffer.size() < 4)
        return std::nullopt;
    const quint32 length = read32(m_buffer.constData());
    if (length < 2 || length > quint32(PaneWire::kMaxFrame))
        return breakOff();
    if (m_buffer.size() - 4 < qsizetype(length))
        return std::nullopt;
    const char *frame = m_buffer.constData() + 4;
    const quint8 kind = quint8(frame[0]);
    const int count = quint8(frame[1]);
    const int expected = PaneWire::fieldCount(kind);
    // Keys takes 0 to 255 fields, other kinds exactly their count; -1 refuses an unknown kind.
    bool ok = expected >= 0 && (kind == PaneMessage::Keys ? count <= expected : count == expected);
    PaneMessage message{PaneMessage::Kind(kind), {}};
    qsizetype at = 2;
    for (int i = 0; ok && i < count; ++i) {
        if (qsizetype(length) - at < 4) {
            ok = false;
            break;
        }
        const quint32 size = read32(frame + at);
        at += 4;
        // The check above keeps length - at from going negative, so the cast holds. With length 9
        // and at 6, a size of 4 exceeds the 3 bytes left.
        if (size > quint32(qsizetype(length) - at)) {
            ok = false;
            break;
        }
        // Copies the bytes, because frame points into m_buffer, which is cut below.
        message.fields << QByteArray(frame + at, qsizetype(size));
        at += qsizetype(size);
    }
    if (!ok || at != qsizetype(length))
        return breakOff();
    m_buffer.remove(0, 4 + qsizetype(length));
    return message;
}

} // namespace quorta
