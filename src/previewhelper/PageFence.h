#pragma once

#include <QByteArray>

namespace quorta {

// The content security policy every page our scheme serves carries, as a meta element written
// in front of the page's own markup: no connection of any kind from a script (fetch, XHR,
// WebSocket, EventSource, beacons, WebTransport), workers only from the page's own blobs (which
// inherit the policy), no forms sent, no prefetching. A page can add policies of its own, which
// only narrow it; none loosens it, and removing the element later changes nothing.
class PageFence
{
public:
    static const QByteArray kPolicy;

    // The meta element.
    static QByteArray tag();

    // Where the element goes in a page's bytes (UTF-8, Windows-1252 or another encoding that keeps
    // ASCII): after a byte order mark, and after a leading doctype with the comments and blanks
    // before it, so that the page keeps its rendering mode; else at the start.
    static qsizetype insertionPoint(const QByteArray &page);

    // Whether the bytes are UTF-16 or UTF-32 (by their byte order mark), where the element
    // cannot be written in front.
    static bool isWide(const QByteArray &page);

    // The page with the element in its place.
    static QByteArray fenced(const QByteArray &page);
};

} // namespace quorta
