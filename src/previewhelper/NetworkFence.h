#pragma once

#include <QString>

namespace quorta {

// Keeps the preview helper and every process it starts off the network, whatever the page asks
// of the engine: a network namespace of its own whose only device (loopback) is down, where the
// kernel lets a user make one; else a seccomp filter that refuses every socket but a local
// (AF_UNIX) one. Set before the engine starts, inherited by the engine's processes; the engine's
// own pipes and local sockets, the display's and the buses' connections stay.
class NetworkFence
{
public:
    enum class Kind { Namespace, Filter, None };

    // Raises the fence for this process and those it starts later; once, before any thread.
    // Without withNamespace the filter is taken at once (what a kernel without user namespaces
    // gives; for trying that way on one with them).
    static Kind raise(bool withNamespace = true);
    // Its two ways, each on its own: false where the kernel refuses it.
    static bool enterNamespace();
    static bool installFilter();

    // Whether this process reaches any address over IP now, loopback included (a probe: each
    // family's stream and datagram socket is opened, pointed at loopback and closed at once).
    static bool reachesNetwork();

    // "Netzwerk-Namensraum", "Seccomp-Filter", "keiner", for the helper's report.
    static QString name(Kind kind);
};

} // namespace quorta
