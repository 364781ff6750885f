#include "NetworkFence.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorta {
namespace {

bool writeFile(const char *path, const char *text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const size_t length = std::char_traits<char>::length(text);
    const bool ok = ::write(fd, text, length) == ssize_t(length);
    ::close(fd);
    return ok;
}

} // namespace

// A user namespace in which we keep our own ids (the display's and the buses' authentication
// send them), with a network namespace of its own: no device but a loopback that is down.
bool NetworkFence::enterNamespace()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return false;
    char map[64];
    std::snprintf(map, sizeof map, "%u %u 1\n", unsigned(uid), unsigned(uid));
    if (!writeFile("/proc/self/uid_map", map))
        return false;
    // Needed before an unprivileged gid_map; a missing file (old kernels) is no failure.
    writeFile("/proc/self/setgroups", "deny");
    std::snprintf(map, sizeof map, "%u %u 1\n", unsigned(gid), unsigned(gid));
    return writeFile("/proc/self/gid_map", map);
}

// socket() and socketpair() for anything but AF_UNIX answer EAFNOSUPPORT, as on a machine
// without those families; every other call goes on. Filters are inherited across fork and exec
// and cannot be lifted.
bool NetworkFence::installFilter()
{
#if defined(__x86_64__)
    constexpr quint32 arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr quint32 arch = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
    constexpr quint32 arch = AUDIT_ARCH_I386;
#else
    return false;
#endif
    constexpr quint32 refuse = SECCOMP_RET_ERRNO | (EAFNOSUPPORT & SECCOMP_RET_DATA);
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        // Another architecture's calls (x32, a 32-bit program) are not ours to let through.
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socketpair, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The family is the first argument; its low 32 bits are what the kernel reads.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, refuse),
    };
    sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

NetworkFence::Kind NetworkFence::raise(bool withNamespace)
{
    if (withNamespace && enterNamespace())
        return Kind::Namespace;
    if (installFilter())
        return Kind::Filter;
    return Kind::None;
}

bool NetworkFence::reachesNetwork()
{
    for (const int family : {AF_INET, AF_INET6}) {
        for (const int type : {SOCK_STREAM, SOCK_DGRAM}) {
            const int fd = ::socket(family, type | SOCK_CLOEXEC, 0);
            if (fd < 0)
                continue;
            // A socket alone reaches nothing in an empty namespace: a datagram must find a route.
            sockaddr_storage to{};
            socklen_t size = 0;
            if (family == AF_INET) {
                auto *in = reinterpret_cast<sockaddr_in *>(&to);
                in->sin_family = AF_INET;
                in->sin_port = htons(9);
                in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                size = sizeof *in;
            } else {
                auto *in6 = reinterpret_cast<sockaddr_in6 *>(&to);
                in6->sin6_family = AF_INET6;
                in6->sin6_port = htons(9);
                in6->sin6_addr = in6addr_loopback;
                size = sizeof *in6;
            }
            const int flags = ::fcntl(fd, F_GETFL);
            ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
            const int got = ::connect(fd, reinterpret_cast<sockaddr *>(&to), size);
            const bool reached = got == 0 || errno == EINPROGRESS;
            ::close(fd);
            if (reached)
                return true;
        }
    }
    return false;
}

QString NetworkFence::name(Kind kind)
{
    switch (kind) {
    case Kind::Namespace:
        return QStringLiteral("Netzwerk-Namensraum");
    case Kind::Filter:
        return QStringLiteral("Seccomp-Filter");
    case Kind::None:
        break;
    }
    return QStringLiteral("keiner");
}

} // namespace quorta
