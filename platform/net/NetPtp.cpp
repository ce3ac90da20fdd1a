// PTP connections over TCP. Every handheld has one gate (a TCP listener, announced in its
// datagrams); a connection opens with a PtpHeader naming both ends, and the gate answers with
// one byte once a listening PTP socket of that port has taken it. After that the stream carries
// the bytes sent, unframed. Sockets are non-blocking: data is moved between the host sockets and
// each PTP socket's buffers by the socket service, and the calls wait on the virtual clock.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/net/NetState.h"

namespace net {

namespace {

// The pointer holds only until the id is erased from the map. A call that has waited must look its
// id up again, since another guest thread may have closed the socket meanwhile.
PtpSocket* findPtp(int id) {
    auto it = N().ptps.find(id);
    return it == N().ptps.end() ? nullptr : it->second.get();
}

// Setting fd to -1 makes a second call harmless and takes the socket out of both the service round
// and the poll set, which skip negative descriptors.
void closeSocket(PtpSocket& p) {
    if (p.fd >= 0)
        close(p.fd);
    p.fd = -1;
}

// Only the host socket goes. The entry and its unread rx bytes stay, so the guest can still
// receive what came in before the end, and must still close the id.
void disconnect(PtpSocket& p) {
    closeSocket(p);
    p.state = PtpState::Disconnected;
}

PtpSocket& newSocket(PtpKind kind) {
    NetState& s = N();
    auto p = host::makeHostUnique<PtpSocket>();
    p->id = s.nextPtpId++;
    p->kind = kind;
    p->wait = host::makeHostUnique<host::WaitQueue>();
    // The reference is taken before the move empties `p`. It stays good while other sockets come
    // and go, because the map owns a pointer to the object and not the object itself.
    PtpSocket& ref = *p;
    s.ptps.emplace(ref.id, std::move(p));
    return ref;
}

// Writes what the send buffer holds; false when the connection broke.
bool flushTx(PtpSocket& p) {
    while (!p.tx.empty()) {
        // MSG_NOSIGNAL turns a write to a broken connection into an error return; without it
        // SIGPIPE would by default end the process. A short write keeps the rest in order: of 10
        // queued bytes with 6 taken, 4 stay for the next round.
        const ssize_t n = ::send(p.fd, p.tx.data(), p.tx.size(), MSG_NOSIGNAL);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        p.tx.erase(p.tx.begin(), p.tx.begin() + n);
    }
    return true;
}

// Reads while the receive buffer has room; false when the connection ended.
bool fillRx(PtpSocket& p) {
    // Taken bytes are dropped from the front only once they make up at least half of the buffer,
    // so small reads do not each move the whole rest. With 100 bytes stored and rxHead at 50, the
    // last 50 move to the front and rxHead returns to 0.
    if (p.rxHead > 0 && p.rxHead * 2 >= p.rx.size()) {
        p.rx.erase(p.rx.begin(), p.rx.begin() + static_cast<ptrdiff_t>(p.rxHead));
        p.rxHead = 0;
    }
    // Stopping at bufSize is the flow control: what does not fit stays in the host socket, and TCP
    // in turn slows the sender down. With bufSize 8192 and 6000 bytes unread, at most 2192 more
    // are read.
    while (p.rxSize() < p.bufSize) {
        uint8_t buf[4096];
        const size_t room = std::min<size_t>(sizeof(buf), p.bufSize - p.rxSize());
        const ssize_t n = recv(p.fd, buf, room, 0);
        // Zero means the other side has ended its stream, since `room` is never 0 inside this
        // loop.
        if (n == 0)
            return false;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        p.rx.insert(p.rx.end(), buf, buf + n);
    }
    return true;
}

// Moves one socket as far as it can go without waiting: Connecting sends the header, Answering
// reads the gate's byte, Established moves data both ways. It changes the socket's state but never
// adds or erases map entries, which the loop in ptpService relies on.
void serviceOne(PtpSocket& p) {
    switch (p.state) {
        case PtpState::Connecting: {
            int err = 0;
            socklen_t len = sizeof(err);
            // SO_ERROR gives the outcome of the non-blocking connect. It is also 0 while the
            // connect is still under way, so the send below has to tell "not yet" from "ready".
            if (getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
                closeSocket(p);
                p.state = PtpState::Refused;
                return;
            }
            // headerSent survives between rounds, so a header that went out in part continues
            // where it stopped. Sending it again from the start would shift every byte the gate
            // reads.
            while (p.headerSent < sizeof(p.header)) {
                const ssize_t n = ::send(p.fd, p.header + p.headerSent,
                                         sizeof(p.header) - p.headerSent, MSG_NOSIGNAL);
                if (n < 0) {
                    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN)
                        return;
                    closeSocket(p);
                    p.state = PtpState::Refused;
                    return;
                }
                p.headerSent += size_t(n);
            }
            p.state = PtpState::Answering;
            [[fallthrough]];
        }
        case PtpState::Answering: {
            uint8_t answer = 0;
            const ssize_t n = recv(p.fd, &answer, 1, 0);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            // Every outcome but the accepting byte ends in Refused, a stream closed without an
            // answer included. Only a byte that is neither of the two known answers is counted as
            // malformed.
            if (n == 1 && answer == kPtpAccepted) {
                p.state = PtpState::Established;
                return;
            }
            if (n == 1 && answer != kPtpRefused)
                dropPacket("PTP answer");
            closeSocket(p);
            p.state = PtpState::Refused;
            return;
        }
        case PtpState::Established:
            if (!flushTx(p)) {
                disconnect(p);
                return;
            }
            if (!p.tx.empty() && lockstep() && !N().lockstepFullLogged) {
                // What the other reads at its turn then depends on the host's timing.
                N().lockstepFullLogged = true;
                host::log(host::LogLevel::Warning,
                          "ad hoc lockstep: a PTP send buffer could not be written out at once");
            }
            // Sending comes first and reading second; a connection found to have ended while
            // reading keeps the bytes that were read before the end.
            if (!fillRx(p))
                disconnect(p);
            return;
        default:
            return;
    }
}

// Taking turns, what a connection carries must reach the other side within the turn: the host
// may not hold small pieces back for an acknowledgement that comes in its own time.
void sendAtOnce(int fd) {
    if (lockstep()) {
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    }
}

void answer(int fd, uint8_t code) {
    [[maybe_unused]] ssize_t n = ::send(fd, &code, 1, MSG_NOSIGNAL);
}

// A gate connection whose header is complete: hand it to the listener of its port.
void admit(Incoming& in) {
    NetState& s = N();
    PtpHeader h;
    // From here `in.fd` has one owner at a time: each refusing path closes it, and the accepting
    // path hands it to the new Connection socket.
    if (!parsePtpHeader(in.buf, sizeof(in.buf), h)) {
        dropPacket("PTP header");
        close(in.fd);
        return;
    }
    const Mac src = toMac(h.src);
    PtpSocket* listener = nullptr;
    // At most one entry can match, because sceNetAdhocPtpListen refuses a port that another
    // listener holds.
    for (auto& [id, p] : s.ptps) {
        if (p->kind == PtpKind::Listener && p->state == PtpState::Listening &&
            p->srcPort == h.dstPort)
            listener = p.get();
    }
    // Only a peer of the group, to this handheld, to a listener with room.
    if (toMac(h.dst) != s.mac || s.peers.find(src) == s.peers.end() || listener == nullptr ||
        static_cast<int>(listener->accepted.size()) >= std::max(listener->backlog, 1)) {
        answer(in.fd, kPtpRefused);
        close(in.fd);
        return;
    }
    PtpSocket& c = newSocket(PtpKind::Connection);
    c.state = PtpState::Established;
    c.fd = in.fd;
    sendAtOnce(c.fd);
    // The header is written from the client's view, so both ends are swapped here: its destination
    // port becomes our srcPort, and its source address and port become our dst and dstPort.
    // sceNetAdhocPtpAccept reports the peer from those two.
    c.src = s.mac;
    c.srcPort = h.dstPort;
    c.dst = src;
    c.dstPort = h.srcPort;
    c.bufSize = listener->bufSize;
    listener->accepted.push_back(c.id);
    answer(c.fd, kPtpAccepted);
}

// Waits once for a wake-up and returns 0 so that the caller looks at its condition again. Time is
// counted from `startUs`, the start of the whole call, so repeated wake-ups do not lengthen the
// time-out. A time-out of 0 sets no limit. The queue belongs to the socket, so `p` must not be
// used after the wait without a new lookup.
int waitOn(PtpSocket& p, uint64_t startUs, unsigned int timeoutUs) {
    const std::optional<uint64_t> left = remainingUs(startUs, timeoutUs);
    if (left && *left == 0)
        return kErrorAdhocWouldBlock;
    const int r = p.wait->wait(left);
    if (r == kErrorWaitTimeout)
        return kErrorAdhocWouldBlock;
    return r == 0 ? 0 : kErrorAdhocInvalidSocketId;
}

// Whether the call waits: not for non-blocking calls, nor off a guest thread.
bool blocking(int nonblock) {
    return nonblock == 0 && host::onGuestThread();
}

// Starts one attempt. False leaves the state at Closed, so the caller may try again later, for
// example once a datagram has announced the peer's gate port. True means the state has moved on,
// to Refused or to Connecting and beyond.
bool startConnect(PtpSocket& p) {
    NetState& s = N();
    auto peer = s.peers.find(p.dst);
    if (peer == s.peers.end() || peer->second.tcpPort == 0)
        return false;
    p.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (p.fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = peer->second.ip;
    // TCP goes to the peer's single gate port. The PTP port the guest asked for travels only in
    // the header, where the gate uses it to find the listener.
    a.sin_port = htons(peer->second.tcpPort);
    sendAtOnce(p.fd);
    if (connect(p.fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 && errno != EINPROGRESS) {
        closeSocket(p);
        p.state = PtpState::Refused;
        return true;
    }
    PtpHeader h{};
    std::memcpy(h.src, p.src.data(), 6);
    std::memcpy(h.dst, p.dst.data(), 6);
    h.srcPort = p.srcPort;
    h.dstPort = p.dstPort;
    writePtpHeader(h, p.header);
    p.headerSent = 0;
    p.state = PtpState::Connecting;
    // Outside lockstep the header may go out at once instead of at the next service round. In
    // lockstep it waits for the turn, as other sends do.
    if (!lockstep())
        serviceOne(p);
    socketsChanged();
    return true;
}

bool ownAddress(const SceNetEtherAddr* mac) {
    return mac != nullptr && toMac(mac->data) == N().mac;
}

// Ports are counted per kind, so a client and a listener may share a number. Connection sockets
// carry their listener's port and must not block either.
bool portInUse(uint16_t port, PtpKind kind) {
    for (const auto& [id, p] : N().ptps) {
        if (p->kind == kind && p->srcPort == port)
            return true;
    }
    return false;
}

}  // namespace

// Takes ownership of `fd`. The connection gets no PtpSocket until its whole header has come in and
// admit has accepted it.
void ptpGateIncoming(int fd) {
    Incoming in;
    in.fd = fd;
    in.sinceUs = host::nowUs();
    N().incoming.push_back(in);
}

// One service round: first the gate connections still waiting for their header, then the open
// sockets. A connection admitted in the first part is already served in the second.
void ptpService() {
    NetState& s = N();
    for (auto it = s.incoming.begin(); it != s.incoming.end();) {
        // Asks only for the bytes still missing from the 20-byte header, so nothing of the stream
        // after it is swallowed. If 12 bytes came earlier, this reads at most 8.
        const ssize_t n = recv(it->fd, it->buf + it->got, sizeof(it->buf) - it->got, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            ++it;
            continue;
        }
        if (n <= 0) {
            dropPacket("PTP header (cut short)");
            close(it->fd);
            it = s.incoming.erase(it);
            continue;
        }
        it->got += size_t(n);
        if (it->got < sizeof(it->buf)) {
            ++it;
            continue;
        }
        // Copied out first, because the erase destroys the element that `it` points to.
        Incoming done = *it;
        it = s.incoming.erase(it);
        admit(done);
    }
    for (auto& [id, p] : s.ptps) {
        // Listeners have no descriptor of their own, since the gate takes connections for them,
        // and closed or refused sockets have given theirs up.
        if (p->fd >= 0)
            serviceOne(*p);
    }
}

// Asks only for events that the next service round can act on. A full receive buffer drops POLLIN
// and an empty send buffer drops POLLOUT; otherwise a level-triggered poll would return at once,
// again and again, with nothing to do. A socket with neither is left out.
void ptpPollSet(host::HostVector<pollfd>& out) {
    for (const auto& [id, p] : N().ptps) {
        if (p->fd < 0)
            continue;
        short events = 0;
        if (p->state == PtpState::Connecting)
            events = POLLOUT;
        else if (p->state == PtpState::Answering)
            events = POLLIN;
        else if (p->state == PtpState::Established) {
            if (p->rxSize() < p->bufSize)
                events |= POLLIN;
            if (!p->tx.empty())
                events |= POLLOUT;
        }
        if (events != 0)
            out.push_back({p->fd, events, 0});
    }
}

// Wakes every waiting call, whether or not its own socket changed. This works because each call
// loops and checks its condition again after a wake-up.
void wakePtpWaiters() {
    for (auto& [id, p] : N().ptps)
        p->wait->wakeAll();
}

void resetPtp() {
    for (auto& [id, p] : N().ptps) {
        closeSocket(*p);
        // The waiters are woken before the map is cleared, since clearing it destroys their
        // queues.
        p->wait->wakeAll();
    }
    N().ptps.clear();
}

}  // namespace net

using net::N;
using net::PtpKind;
using net::PtpSocket;
using net::PtpState;

// Only records the two ends; no host socket exists until sceNetAdhocPtpConnect starts the attempt.
// All checks come before newSocket, so a failed call leaves no entry behind.
int sceNetAdhocPtpOpen(SceNetEtherAddr* srcMac, uint16_t srcPort, SceNetEtherAddr* dstMac,
                       uint16_t dstPort, unsigned int bufSize, unsigned int /*rexmtIntervalUs*/,
                       int /*rexmtCount*/, int /*flag*/) {
    if (!N().adhocInit)
        return kErrorAdhocNotInitialised;
    if (!net::ownAddress(srcMac) || dstMac == nullptr || !net::unicastAddress(dstMac->data) ||
        net::toMac(dstMac->data) == N().mac)
        return kErrorAdhocInvalidAddr;
    if (dstPort == 0)
        return kErrorAdhocInvalidPort;
    if (bufSize == 0 || bufSize > 0x100000)
        return kErrorAdhocInvalidBufLen;
    // Port 0 asks for a free one, searched upward from 0x4000. With clients on 0x4000 and 0x4001
    // the new socket gets 0x4002.
    if (srcPort == 0) {
        srcPort = 0x4000;
        while (net::portInUse(srcPort, PtpKind::Client))
            ++srcPort;
    } else if (net::portInUse(srcPort, PtpKind::Client)) {
        return kErrorAdhocPortInUse;
    }
    PtpSocket& p = net::newSocket(PtpKind::Client);
    p.src = N().mac;
    p.srcPort = srcPort;
    p.dst = net::toMac(dstMac->data);
    p.dstPort = dstPort;
    p.bufSize = bufSize;
    return p.id;
}

// Opens no host socket: the listener is an entry that admit finds by port. Its bufSize is passed
// on to each connection taken through it.
int sceNetAdhocPtpListen(SceNetEtherAddr* srcMac, uint16_t srcPort, unsigned int bufSize,
                         unsigned int /*rexmtIntervalUs*/, int /*rexmtCount*/, int backlog,
                         int /*flag*/) {
    if (!N().adhocInit)
        return kErrorAdhocNotInitialised;
    if (!net::ownAddress(srcMac))
        return kErrorAdhocInvalidAddr;
    if (srcPort == 0)
        return kErrorAdhocInvalidPort;
    if (bufSize == 0 || bufSize > 0x100000)
        return kErrorAdhocInvalidBufLen;
    if (backlog < 0)
        return kErrorAdhocInvalidArg;
    if (net::portInUse(srcPort, PtpKind::Listener))
        return kErrorAdhocPortInUse;
    PtpSocket& p = net::newSocket(PtpKind::Listener);
    p.state = PtpState::Listening;
    p.src = N().mac;
    p.srcPort = srcPort;
    p.bufSize = bufSize;
    p.backlog = backlog;
    return p.id;
}

int sceNetAdhocPtpAccept(int id, SceNetEtherAddr* peerMac, uint16_t* peerPort,
                         unsigned int timeoutUs, int nonblock) {
    PtpSocket* p = net::findPtp(id);
    if (p == nullptr || p->kind != PtpKind::Listener)
        return kErrorAdhocInvalidSocketId;
    const uint64_t start = host::nowUs();
    for (;;) {
        p = net::findPtp(id);
        if (p == nullptr)
            return kErrorAdhocInvalidSocketId;
        if (!p->accepted.empty()) {
            const int cid = p->accepted.front();
            p->accepted.pop_front();
            PtpSocket* c = net::findPtp(cid);
            // The connection was closed by its id before it was accepted; go on to the next one in
            // the queue.
            if (c == nullptr)
                continue;
            if (peerMac != nullptr)
                std::memcpy(peerMac->data, c->dst.data(), 6);
            if (peerPort != nullptr)
                *peerPort = c->dstPort;
            // A connection whose peer has already left is handed out as well, so that the guest
            // can read what arrived before the end.
            return cid;
        }
        if (!net::blocking(nonblock))
            return kErrorAdhocWouldBlock;
        if (const int r = net::waitOn(*p, start, timeoutUs); r != 0)
            return r;
    }
}

// Drives the state machine from the guest's side. A non-blocking caller repeats the call: the
// first one starts the attempt, the service rounds carry it on, and a later call reports the
// result.
int sceNetAdhocPtpConnect(int id, unsigned int timeoutUs, int nonblock) {
    PtpSocket* p = net::findPtp(id);
    if (p == nullptr || p->kind != PtpKind::Client)
        return kErrorAdhocInvalidSocketId;
    const uint64_t start = host::nowUs();
    for (;;) {
        p = net::findPtp(id);
        if (p == nullptr)
            return kErrorAdhocInvalidSocketId;
        switch (p->state) {
            case PtpState::Established:
                return 0;
            case PtpState::Refused:
                // Back to Closed, so the refusal is reported once and the next call makes a fresh
                // attempt.
                p->state = PtpState::Closed;
                return kErrorAdhocConnectionRefused;
            case PtpState::Disconnected:
                return kErrorAdhocDisconnected;
            case PtpState::Closed:
                // Not heard of the peer yet: keep trying until the time-out.
                net::startConnect(*p);
                // The attempt may already be settled; going round again reports Established or
                // Refused at once instead of waiting for a wake-up.
                if (p->state != PtpState::Closed)
                    continue;
                break;
            default:
                break;
        }
        if (!net::blocking(nonblock))
            return kErrorAdhocWouldBlock;
        if (const int r = net::waitOn(*p, start, timeoutUs); r != 0)
            return r;
    }
}

// Queues bytes in tx and stores the count taken in `*len`. Success means buffered, not delivered.
int sceNetAdhocPtpSend(int id, const void* data, int* len, unsigned int timeoutUs, int nonblock) {
    PtpSocket* p = net::findPtp(id);
    if (p == nullptr || p->kind == PtpKind::Listener)
        return kErrorAdhocInvalidSocketId;
    if (len == nullptr || *len <= 0 || data == nullptr)
        return kErrorAdhocInvalidArg;
    const uint64_t start = host::nowUs();
    for (;;) {
        p = net::findPtp(id);
        if (p == nullptr)
            return kErrorAdhocInvalidSocketId;
        if (p->state == PtpState::Disconnected)
            return kErrorAdhocDisconnected;
        if (p->state != PtpState::Established)
            return kErrorAdhocNotConnected;
        // With bufSize 8192 and 3000 bytes queued, room is 5192. A block of 6000 waits, since it
        // will fit whole later; a block of 10000 never could, so 5192 bytes are taken and `*len`
        // tells the caller to send the rest.
        const size_t room = p->bufSize - std::min<size_t>(p->bufSize, p->tx.size());
        const size_t want = static_cast<size_t>(*len);
        // All at once when it fits the buffer; a larger block in pieces of what has room.
        if (room >= want || (want > p->bufSize && room > 0)) {
            const size_t n = std::min(room, want);
            const uint8_t* b = static_cast<const uint8_t*>(data);
            p->tx.insert(p->tx.end(), b, b + n);
            *len = static_cast<int>(n);
            // A break found here does not change this call's result; the next send reports it from
            // the Disconnected state.
            if (!net::lockstep() && !net::flushTx(*p))
                net::disconnect(*p);
            net::socketsChanged();
            return 0;
        }
        if (!net::blocking(nonblock))
            return kErrorAdhocWouldBlock;
        if (const int r = net::waitOn(*p, start, timeoutUs); r != 0)
            return r;
    }
}

int sceNetAdhocPtpRecv(int id, void* buf, int* len, unsigned int timeoutUs, int nonblock) {
    PtpSocket* p = net::findPtp(id);
    if (p == nullptr || p->kind == PtpKind::Listener)
        return kErrorAdhocInvalidSocketId;
    if (len == nullptr || *len <= 0 || buf == nullptr)
        return kErrorAdhocInvalidArg;
    const uint64_t start = host::nowUs();
    for (;;) {
        p = net::findPtp(id);
        if (p == nullptr)
            return kErrorAdhocInvalidSocketId;
        // Buffered data is looked at before the state, so bytes received ahead of a disconnect are
        // still delivered and the error comes only once they are used up.
        if (p->rxSize() > 0) {
            // Returns what is there instead of waiting for `*len` bytes. With 100 buffered and 30
            // asked for, 30 are copied and rxHead moves on by 30, leaving 70.
            const size_t n = std::min<size_t>(p->rxSize(), static_cast<size_t>(*len));
            std::memcpy(buf, p->rx.data() + p->rxHead, n);
            p->rxHead += n;
            if (p->rxHead == p->rx.size()) {
                p->rx.clear();
                p->rxHead = 0;
            }
            *len = static_cast<int>(n);
            // Room again: read on what waits in the host socket (in turns, at the next turn).
            if (p->fd >= 0 && !net::lockstep() && !net::fillRx(*p))
                net::disconnect(*p);
            // The room just made may put POLLIN back into the poll set for this socket.
            net::socketsChanged();
            return 0;
        }
        if (p->state == PtpState::Disconnected)
            return kErrorAdhocDisconnected;
        if (p->state != PtpState::Established)
            return kErrorAdhocNotConnected;
        if (!net::blocking(nonblock))
            return kErrorAdhocWouldBlock;
        if (const int r = net::waitOn(*p, start, timeoutUs); r != 0)
            return r;
    }
}

// Writes nothing itself: it waits until the socket service has emptied tx. An empty tx means the
// host's TCP has the bytes, not that the peer has read them.
int sceNetAdhocPtpFlush(int id, unsigned int timeoutUs, int nonblock) {
    PtpSocket* p = net::findPtp(id);
    if (p == nullptr || p->kind == PtpKind::Listener)
        return kErrorAdhocInvalidSocketId;
    const uint64_t start = host::nowUs();
    for (;;) {
        p = net::findPtp(id);
        if (p == nullptr)
            return kErrorAdhocInvalidSocketId;
        if (p->state == PtpState::Disconnected)
            return kErrorAdhocDisconnected;
        if (p->state != PtpState::Established)
            return kErrorAdhocNotConnected;
        if (p->tx.empty())
            return 0;
        if (!net::blocking(nonblock))
            return kErrorAdhocWouldBlock;
        if (const int r = net::waitOn(*p, start, timeoutUs); r != 0)
            return r;
    }
}

int sceNetAdhocPtpClose(int id, int /*flag*/) {
    PtpSocket* p = net::findPtp(id);
    if (p == nullptr)
        return kErrorAdhocInvalidSocketId;
    // A listener's connections not yet taken go with it.
    host::HostDeque<int> pending = std::move(p->accepted);
    net::closeSocket(*p);
    // Waiters must be woken before the erase, which destroys the queue. They then fail to find the
    // id and return kErrorAdhocInvalidSocketId.
    p->wait->wakeAll();
    N().ptps.erase(id);
    for (int cid : pending) {
        // The lookup skips connections that are already gone. Those the guest has accepted are no
        // longer in this list and outlive the listener.
        if (PtpSocket* c = net::findPtp(cid)) {
            net::closeSocket(*c);
            N().ptps.erase(cid);
        }
    }
    net::socketsChanged();
    return 0;
}
