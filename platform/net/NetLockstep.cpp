// Two programs in turns (setting "adhoc_lockstep"): at each vertical blank a program hands the
// turn to the other over one loopback connection, waits until it comes back, and only then
// reads its sockets. So only one of the two runs at a time, and each reads exactly what the
// other wrote during its last turn: runs with a live peer repeat frame for frame.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/net/NetState.h"
#include "platform/utility/SystemParam.h"

namespace net {

namespace {

// How long a program waits, in real time, for the other to start or to hand the turn back.
constexpr int kMeetMs = 60000;
constexpr int kTurnMs = 60000;

struct Lockstep {
    int fd = -1;
    bool configured = false;  // this run takes turns (even once the other has gone)
    bool linked = false;      // the other is still there
    bool first = false;       // the lower MAC takes the first turn
    bool started = false;
    uint64_t generation = 0;
};

// Never destroyed: the vertical-blank listener may outlive a reset.
Lockstep& L() {
    static Lockstep* l = ::new (host::hostAlloc(sizeof(Lockstep))) Lockstep();
    return *l;
}

void sleepMs(long ms) {
    const timespec t{0, ms * 1000000};
    nanosleep(&t, nullptr);
}

// Sends or receives all `size` bytes; false when the other end went or, receiving, was silent
// for `limitMs`.
bool transfer(int fd, void* data, size_t size, bool receive, int limitMs) {
    uint8_t* p = static_cast<uint8_t*>(data);
    while (size > 0) {
        pollfd pfd{fd, static_cast<short>(receive ? POLLIN : POLLOUT), 0};
        const int r = poll(&pfd, 1, limitMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        const ssize_t n = receive ? recv(fd, p, size, 0) : ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, size_t size) {
    // Only read from: the send side never writes the buffer.
    return transfer(fd, const_cast<void*>(data), size, false, kTurnMs);
}

bool readAll(int fd, void* data, size_t size, int limitMs) {
    return transfer(fd, data, size, true, limitMs);
}

// Connects to the other program on the port, or listens there when it is not up yet.
int meet(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    for (int waited = 0; waited < kMeetMs; waited += 10) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0)
            return fd;
        close(fd);
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 && listen(fd, 1) == 0) {
            pollfd pfd{fd, POLLIN, 0};
            const int r = poll(&pfd, 1, kMeetMs - waited);
            const int conn = r > 0 ? accept4(fd, nullptr, nullptr, SOCK_CLOEXEC) : -1;
            close(fd);
            return conn;
        }
        close(fd);
        sleepMs(10);
    }
    return -1;
}

void leave(const char* why, uint64_t vcount) {
    Lockstep& l = L();
    if (l.linked)
        host::log(host::LogLevel::Warning, "ad hoc lockstep: %s at frame %llu; running on alone",
                  why, static_cast<unsigned long long>(vcount));
    l.linked = false;
    if (l.fd >= 0)
        close(l.fd);
    l.fd = -1;
}

// The turn as the other hands it over: its vertical-blank count, which must be ours (the
// first program's turn comes one count ahead for the second).
bool takeTurn(uint64_t vcount) {
    Lockstep& l = L();
    uint64_t theirs = 0;
    if (!readAll(l.fd, &theirs, sizeof(theirs), kTurnMs)) {
        leave("the other program left", vcount);
        return false;
    }
    if (theirs != (l.first ? vcount : vcount + 1)) {
        leave("the other program is out of step", vcount);
        return false;
    }
    return true;
}

void onVblank(uint64_t vcount) {
    Lockstep& l = L();
    if (l.linked) {
        if (!l.started) {
            l.started = true;
            if (!l.first)
                takeTurn(vcount);
        } else if (!writeAll(l.fd, &vcount, sizeof(vcount))) {
            leave("the other program left", vcount);
        } else {
            takeTurn(vcount);
        }
    }
    serviceNow();
}

}  // namespace

bool lockstep() {
    return L().configured;
}

void resetLockstep() {
    Lockstep& l = L();
    if (l.fd >= 0)
        close(l.fd);
    const uint64_t generation = l.generation + 1;
    l = Lockstep{};
    l.generation = generation;
}

}  // namespace net

namespace host {

bool startNetLockstep(std::string& error) {
    const std::string text = setting("adhoc_lockstep");
    if (text.empty())
        return true;
    uint16_t port = 0;
    if (!parseAdhocLockstepPort(text, port)) {
        error = "bad setting adhoc_lockstep=" + text;
        return false;
    }
    net::resetLockstep();
    net::Lockstep& l = net::L();
    l.fd = net::meet(port);
    if (l.fd < 0) {
        error = "ad hoc lockstep: no other program on port " + text + " within 60 s";
        return false;
    }
    const int on = 1;
    setsockopt(l.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    uint8_t own[6], other[6];
    systemMacAddress(own);
    if (!net::writeAll(l.fd, own, 6) || !net::readAll(l.fd, other, 6, net::kMeetMs)) {
        net::resetLockstep();
        error = "ad hoc lockstep: the other program left before the first turn";
        return false;
    }
    if (std::memcmp(own, other, 6) == 0) {
        net::resetLockstep();
        error = "ad hoc lockstep: both programs have the same MAC address";
        return false;
    }
    l.configured = true;
    l.linked = true;
    l.first = std::memcmp(own, other, 6) < 0;
    const uint64_t generation = l.generation;
    addVblankListener([generation](uint64_t vcount) {
        if (net::L().generation == generation)
            net::onVblank(vcount);
    });
    log(LogLevel::Info, "ad hoc lockstep: on port %u, taking the %s turn", port,
        l.first ? "first" : "second");
    return true;
}

}  // namespace host
