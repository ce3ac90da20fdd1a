// Peer matching: hellos announce a handheld, a request asks a peer, accept and complete
// establish the link both ways, cancel / deny / leave undo it, bye ends the matching, and
// keep-alives keep linked peers. Requests and accepts are sent again every retransmission
// interval until answered; a peer silent for (initCount + 1) intervals times out. Events are
// queued and run on the matching's own event thread.
#include <cstring>

#include "platform/base/Log.h"
#include "platform/net/NetState.h"

namespace net {

namespace {

// Null for an id that was never given out or is deleted by now. The map owns each Matching through
// a pointer, so the result stays good while other matchings come and go, until this one is erased.
Matching* findMatching(int id) {
    auto it = N().matchings.find(id);
    return it == N().matchings.end() ? nullptr : it->second.get();
}

// Events the event thread has not taken yet, at most: hellos (which come again) give way
// first.
constexpr size_t kMaxQueuedHellos = 256;
constexpr size_t kMaxQueuedEvents = 1024;

// Queues an event for the matching's event thread and wakes it; the handler is not called from
// here. A full queue refuses the new event and keeps the older ones. Hellos are refused from 256
// entries on, which leaves at least 768 of the 1024 places for events that do not come again. With
// 300 waiting, a hello is dropped but a request still goes in.
void pushEvent(Matching& m, int event, const Mac& mac, const void* opt = nullptr, size_t len = 0) {
    if (m.events.size() >= kMaxQueuedEvents ||
        (event == PSP_ADHOC_MATCHING_EVENT_HELLO && m.events.size() >= kMaxQueuedHellos)) {
        // Logged for the first drop; the flag keeps later ones quiet, as a stalled handler could
        // drop events at every hello.
        if (!m.eventsFullLogged)
            host::log(host::LogLevel::Warning,
                      "ad hoc: matching %d: event thread behind, events dropped", m.id);
        m.eventsFullLogged = true;
        return;
    }
    MatchEvent e{event, mac, {}};
    // The event owns a copy of the data, since it is read later on another thread, when the
    // datagram it came from may be gone.
    if (len > 0)
        e.opt.assign(static_cast<const uint8_t*>(opt), static_cast<const uint8_t*>(opt) + len);
    m.events.push_back(std::move(e));
    if (m.eventWait)
        m.eventWait->wakeAll();
}

// A null `peer` addresses every handheld in reach (hello, bye) rather than one. The matching's
// port goes along so that the receiver can find its own matching on that port. False means the
// datagram could not go out, which matchingTick turns into an error event.
bool send(Matching& m, Kind kind, const Mac* peer, const void* opt = nullptr, size_t len = 0) {
    return sendDatagram(kind, peer, static_cast<uint16_t>(m.port), opt, len);
}

bool anyEstablished(const Matching& m) {
    for (const auto& [mac, p] : m.peers) {
        if (p.link == Link::Established)
            return true;
    }
    return false;
}

// The peer's entry, made when there is room.
MatchPeer* peerEntry(Matching& m, const Mac& mac, bool add) {
    auto it = m.peers.find(mac);
    if (it != m.peers.end())
        return &it->second;
    // Peers that have merely said hello count towards maxPeers too. With maxPeers 1, the first
    // handheld heard takes the place, and messages from a second are ignored until the first one's
    // entry is removed.
    if (!add || static_cast<int>(m.peers.size()) >= m.maxPeers)
        return nullptr;
    return &m.peers[mac];
}

// Body of the event thread: takes one event at a time and runs the handler with it. It holds an id
// and a generation rather than a pointer, because the matching may be stopped, deleted or started
// again while the thread waits or the handler runs. If Start made the generation 1, Stop makes it
// 2 and the next Start 3, so a thread still holding 1 returns instead of taking the new thread's
// events.
int eventThreadBody(int id, uint64_t generation) {
    for (;;) {
        Matching* m = findMatching(id);
        if (m == nullptr || m->generation != generation || !m->eventWait)
            return 0;
        if (m->events.empty()) {
            m->eventWait->wait();
            continue;
        }
        // Moved out of the queue before the call: the handler may stop the matching, which clears
        // the queue, and the data must last until the handler returns.
        MatchEvent e = std::move(m->events.front());
        m->events.pop_front();
        SceNetEtherAddr addr;
        std::memcpy(addr.data, e.mac.data(), 6);
        if (m->handler != nullptr)
            m->handler(id, e.event, &addr, static_cast<int>(e.opt.size()),
                       e.opt.empty() ? nullptr : e.opt.data());
    }
}

// Does nothing on a stopped matching, so Delete and Term can call it in either state. Peers and
// events still queued are discarded: the handler hears nothing of them. The matching itself stays
// in the map with its port and can be started again.
void stopMatching(Matching& m) {
    if (!m.running)
        return;
    // Tells the peers at once; without the bye they would find out through their own time-out.
    send(m, Kind::Bye, nullptr);
    m.running = false;
    m.peers.clear();
    m.events.clear();
    // The new generation makes the event thread return when it next looks. The wake comes before
    // the queue is released, as a thread waiting on an empty queue would otherwise not look again.
    ++m.generation;
    if (m.eventWait)
        m.eventWait->wakeAll();
    m.eventWait.reset();
    m.eventThread = -1;
}

}  // namespace

// Feeds one received datagram into the matching on its port and moves the sender's link on. A
// message that does not fit the link's present state changes nothing and raises no event, so
// repeated or late datagrams are harmless to the state. Handlers do not run here; events are
// queued.
void matchingDatagram(const Datagram& d, const Mac& src) {
    Matching* found = nullptr;
    // Create refuses a port already taken, so at most one matching fits.
    for (auto& [id, m] : N().matchings) {
        if (m->running && m->port == d.header.matchPort)
            found = m.get();
    }
    if (found == nullptr)
        return;
    Matching& m = *found;
    // Checked before the peer is looked up, so an oversized message neither adds a peer nor counts
    // as a sign of life.
    if (d.header.optLen > m.bufSize) {
        dropPacket("matching message (data over the receive buffer)");
        return;
    }
    const uint64_t now = host::nowUs();
    const Kind kind = d.kind();
    // A hello or a request can introduce a new peer. The other kinds make sense only for one
    // already listed, and from a stranger they are ignored.
    MatchPeer* p = peerEntry(m, src, kind == Kind::Hello || kind == Kind::Request);
    if (p == nullptr)
        return;
    // Whatever its kind, a message puts off the peer's time-out in matchingTick.
    p->lastHeardUs = now;
    switch (kind) {
        case Kind::Hello:
            // A host waits to be asked, so it lists the sender without an event. Hellos from a
            // peer with a request or link under way are not reported either.
            if (m.mode != PSP_ADHOC_MATCHING_MODE_HOST && p->link == Link::None)
                pushEvent(m, PSP_ADHOC_MATCHING_EVENT_HELLO, src, d.opt, d.header.optLen);
            break;
        case Kind::Request:
            // Both sides have asked each other. Between addresses ending 01 and 02, the handheld
            // 01 ignores this request and stays Requesting, while 02 drops its own, becomes
            // Requested and gets the request event. Without this rule both would wait to be
            // accepted, or both would turn into the accepting side.
            if (p->link == Link::Requesting && N().mac < src)
                break;  // crossing requests: the lower address's request stands
            if (p->link == Link::None || p->link == Link::Requesting) {
                p->link = Link::Requested;
                pushEvent(m, PSP_ADHOC_MATCHING_EVENT_REQUEST, src, d.opt, d.header.optLen);
            } else if (p->link == Link::Accepting) {
                // The peer is still asking, so our accept has not reached it; it is sent again
                // without waiting for the next tick. A request repeated in state Requested raises
                // no second event.
                send(m, Kind::Accept, &src);
            }
            break;
        case Kind::Accept:
            if (p->link == Link::Requesting) {
                p->link = Link::Established;
                // From here on nextSendUs times the keep-alives instead of the retransmissions.
                p->nextSendUs = now + m.keepAliveUs;
                pushEvent(m, PSP_ADHOC_MATCHING_EVENT_ACCEPT, src, d.opt, d.header.optLen);
                send(m, Kind::Complete, &src);
                pushEvent(m, PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, src);
            } else if (p->link == Link::Established) {
                // The accept came again, so our complete was probably lost. It is repeated without
                // new events; otherwise the peer would stay in Accepting.
                send(m, Kind::Complete, &src);
            }
            break;
        case Kind::Complete:
            if (p->link == Link::Accepting) {
                p->link = Link::Established;
                p->nextSendUs = now + m.keepAliveUs;
                pushEvent(m, PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, src);
            }
            break;
        case Kind::Cancel:
            // Cancel withdraws a request the peer made, so it matters on the side that was asked.
            // Deny is the counterpart for the side that asked, and Leave is for an established
            // link. All three keep the entry, so the peer can be selected again.
            if (p->link == Link::Requested || p->link == Link::Accepting) {
                p->link = Link::None;
                pushEvent(m, PSP_ADHOC_MATCHING_EVENT_CANCEL, src);
            }
            break;
        case Kind::Deny:
            if (p->link == Link::Requesting) {
                p->link = Link::None;
                pushEvent(m, PSP_ADHOC_MATCHING_EVENT_DENY, src);
            }
            break;
        case Kind::Leave:
            if (p->link == Link::Established) {
                p->link = Link::None;
                pushEvent(m, PSP_ADHOC_MATCHING_EVENT_LEAVE, src);
            }
            break;
        case Kind::Bye:
            // Unlike a leave, a bye removes the entry and frees its place; `p` is not valid after
            // this.
            m.peers.erase(src);
            pushEvent(m, PSP_ADHOC_MATCHING_EVENT_BYE, src);
            break;
        default:
            // A keep-alive has no more to do: the time it was heard is already noted.
            break;
    }
}

// Periodic work of the running matchings: sends the hellos that are due, removes silent peers and
// repeats requests, accepts and keep-alives. Intervals count from the `now` passed in, so nothing
// is sent more often than this is called.
void matchingTick(uint64_t now) {
    for (auto& [id, mp] : N().matchings) {
        Matching& m = *mp;
        if (!m.running)
            continue;
        // Clients do not announce themselves, and in PTP mode hellos pause while a link is
        // established. They resume on the first due tick after it ends.
        if (m.mode != PSP_ADHOC_MATCHING_MODE_CLIENT && now >= m.nextHelloUs &&
            !(m.mode == PSP_ADHOC_MATCHING_MODE_PTP && anyEstablished(m))) {
            send(m, Kind::Hello, nullptr, m.hello.data(), m.hello.size());
            m.nextHelloUs = now + m.helloUs;
        }
        for (auto it = m.peers.begin(); it != m.peers.end();) {
            // A copy, because erasing the entry destroys the key while the event still needs it.
            const Mac mac = it->first;
            MatchPeer& p = it->second;
            const uint64_t interval = p.link == Link::None ? m.helloUs : m.keepAliveUs;
            // With a keep-alive interval of 1,000,000 and an initCount of 3, a linked peer is
            // removed once it has been silent for more than 4,000,000 microseconds. An unlinked
            // peer is measured against the hello interval instead.
            if (now - p.lastHeardUs > interval * uint64_t(m.initCount + 1)) {
                it = m.peers.erase(it);
                pushEvent(m, PSP_ADHOC_MATCHING_EVENT_TIMEOUT, mac);
                continue;
            }
            if (p.link != Link::None && now >= p.nextSendUs) {
                bool sent;
                if (p.link == Link::Requesting) {
                    sent = send(m, Kind::Request, &mac, m.requestOpt.data(), m.requestOpt.size());
                    p.nextSendUs = now + m.rexmtUs;
                } else if (p.link == Link::Accepting) {
                    sent = send(m, Kind::Accept, &mac);
                    p.nextSendUs = now + m.rexmtUs;
                } else {
                    // Requested and Established both come here, so a peer whose request awaits the
                    // program's answer keeps hearing from us.
                    sent = send(m, Kind::KeepAlive, &mac);
                    p.nextSendUs = now + m.keepAliveUs;
                }
                // The link cannot reach the peer any more.
                if (!sent) {
                    it = m.peers.erase(it);
                    pushEvent(m, PSP_ADHOC_MATCHING_EVENT_ERROR, mac);
                    continue;
                }
            }
            ++it;
        }
    }
}

// Drops a peer that is known to be gone from each running matching that lists it, with the event
// the caller chose. Matchings that do not list it get no event, and nothing is sent to the peer.
void matchingPeerGone(const Mac& mac, int event) {
    for (auto& [id, m] : N().matchings) {
        if (m->running && m->peers.erase(mac) > 0)
            pushEvent(*m, event, mac);
    }
}

// Stopped before the map is cleared, so that byes go out and the event threads are woken before
// their matchings are destroyed.
void resetMatchings() {
    for (auto& [id, m] : N().matchings)
        stopMatching(*m);
    N().matchings.clear();
}

}  // namespace net

using net::N;

int sceNetAdhocMatchingInit(int poolSize) {
    net::NetState& s = N();
    // The ad hoc library has to be up first; this error is from its own set, not from the matching
    // errors.
    if (!s.adhocInit)
        return kErrorAdhocNotInitialised;
    if (s.matchingInit)
        return kErrorMatchingAlreadyInitialised;
    if (poolSize <= 0)
        return kErrorMatchingInvalidArg;
    s.matchingInit = true;
    return 0;
}

// Also stops and deletes matchings the program left behind, so their ids are invalid afterwards.
int sceNetAdhocMatchingTerm() {
    net::NetState& s = N();
    if (!s.matchingInit)
        return kErrorMatchingNotInitialised;
    net::resetMatchings();
    s.matchingInit = false;
    return 0;
}

int sceNetAdhocMatchingCreate(int mode, int maxPeers, int port, int bufSize,
                              unsigned int helloIntervalUs, unsigned int keepAliveIntervalUs,
                              int initCount, unsigned int rexmtIntervalUs,
                              SceNetAdhocMatchingHandler handler) {
    net::NetState& s = N();
    if (!s.matchingInit)
        return kErrorMatchingNotInitialised;
    // The port must fit the 16 bits it is sent in. The retransmission and keep-alive intervals
    // must not be zero, or matchingTick would send again on each call.
    if (mode < PSP_ADHOC_MATCHING_MODE_HOST || mode > PSP_ADHOC_MATCHING_MODE_PTP || maxPeers < 1 ||
        maxPeers > 16 || port < 1 || port > 65535 || bufSize <= 0 ||
        (mode != PSP_ADHOC_MATCHING_MODE_CLIENT && helloIntervalUs == 0) ||
        keepAliveIntervalUs == 0 || initCount < 1 || rexmtIntervalUs == 0)
        return kErrorMatchingInvalidArg;
    // A stopped matching still holds its port; it is free again after Delete or Term.
    for (const auto& [id, m] : s.matchings) {
        if (m->port == port)
            return kErrorMatchingPortInUse;
    }
    auto m = host::makeHostUnique<net::Matching>();
    m->id = s.nextMatchingId++;
    m->mode = mode;
    m->maxPeers = maxPeers;
    m->port = port;
    m->bufSize = bufSize;
    m->helloUs = helloIntervalUs;
    m->keepAliveUs = keepAliveIntervalUs;
    m->initCount = initCount;
    m->rexmtUs = rexmtIntervalUs;
    m->handler = handler;
    const int id = m->id;
    s.matchings.emplace(id, std::move(m));
    return id;
}

int sceNetAdhocMatchingStart(int id, int eventPriority, int eventStack, int /*inputPriority*/,
                             int /*inputStack*/, int helloLen, const void* helloData) {
    if (!N().matchingInit)
        return kErrorMatchingNotInitialised;
    net::Matching* m = net::findMatching(id);
    if (m == nullptr)
        return kErrorMatchingInvalidId;
    if (m->running)
        return kErrorMatchingIsRunning;
    // The hello must fit both this matching's buffer and the largest datagram. Empty hello data is
    // allowed, and the pointer may then be null.
    if (helloLen < 0 || helloLen > m->bufSize || helloLen > static_cast<int>(net::kMaxOptLen) ||
        (helloLen > 0 && helloData == nullptr))
        return kErrorMatchingInvalidArg;
    m->hello.assign(static_cast<const uint8_t*>(helloData),
                    static_cast<const uint8_t*>(helloData) + helloLen);
    // The queue and the new generation must be in place before the thread starts: its body returns
    // at once when either does not match.
    m->eventWait = host::makeHostUnique<host::WaitQueue>();
    const uint64_t generation = ++m->generation;
    const SceUID thread = host::startGuestThread(
        "SceNetAdhocMatchingEvent",
        [id, generation] { return net::eventThreadBody(id, generation); }, eventPriority,
        eventStack);
    // The matching stays stopped, and Start can be tried again.
    if (thread < 0) {
        m->eventWait.reset();
        return thread;
    }
    m->eventThread = thread;
    m->running = true;
    // Makes the first hello due on the next tick.
    m->nextHelloUs = 0;
    return 0;
}

int sceNetAdhocMatchingStop(int id) {
    if (!N().matchingInit)
        return kErrorMatchingNotInitialised;
    net::Matching* m = net::findMatching(id);
    if (m == nullptr)
        return kErrorMatchingInvalidId;
    if (!m->running)
        return kErrorMatchingNotRunning;
    net::stopMatching(*m);
    return 0;
}

int sceNetAdhocMatchingDelete(int id) {
    if (!N().matchingInit)
        return kErrorMatchingNotInitialised;
    net::Matching* m = net::findMatching(id);
    if (m == nullptr)
        return kErrorMatchingInvalidId;
    net::stopMatching(*m);
    N().matchings.erase(id);
    return 0;
}

int sceNetAdhocMatchingSelectTarget(int id, SceNetEtherAddr* peer, int optLen,
                                    const void* optData) {
    if (!N().matchingInit)
        return kErrorMatchingNotInitialised;
    net::Matching* m = net::findMatching(id);
    if (m == nullptr)
        return kErrorMatchingInvalidId;
    if (!m->running)
        return kErrorMatchingNotRunning;
    if (peer == nullptr || optLen < 0 || optLen > m->bufSize ||
        optLen > static_cast<int>(net::kMaxOptLen) || (optLen > 0 && optData == nullptr))
        return kErrorMatchingInvalidArg;
    const net::Mac mac = net::toMac(peer->data);
    // Selecting does not add a peer: it must have been heard through a hello or a request and not
    // have timed out since.
    net::MatchPeer* p = net::peerEntry(*m, mac, false);
    if (p == nullptr)
        return kErrorMatchingUnknownTarget;
    const uint64_t now = host::nowUs();
    // The same call accepts or asks, depending on whether the peer's request is waiting. In the
    // other states (Requesting, Accepting, Established) it succeeds without sending anything.
    if (p->link == net::Link::Requested) {
        p->link = net::Link::Accepting;
        net::send(*m, net::Kind::Accept, &mac, optData, size_t(optLen));
        p->nextSendUs = now + m->rexmtUs;
    } else if (p->link == net::Link::None) {
        p->link = net::Link::Requesting;
        // Kept because matchingTick sends the request again after this call has returned.
        m->requestOpt.assign(static_cast<const uint8_t*>(optData),
                             static_cast<const uint8_t*>(optData) + optLen);
        // A failed send is not reported here; the link is already Requesting, so the next
        // retransmission tries again and raises the error event if that fails too.
        net::send(*m, net::Kind::Request, &mac, optData, size_t(optLen));
        p->nextSendUs = now + m->rexmtUs;
    }
    return 0;
}

int sceNetAdhocMatchingCancelTarget(int id, SceNetEtherAddr* peer) {
    if (!N().matchingInit)
        return kErrorMatchingNotInitialised;
    net::Matching* m = net::findMatching(id);
    if (m == nullptr)
        return kErrorMatchingInvalidId;
    if (!m->running)
        return kErrorMatchingNotRunning;
    if (peer == nullptr)
        return kErrorMatchingInvalidArg;
    const net::Mac mac = net::toMac(peer->data);
    net::MatchPeer* p = net::peerEntry(*m, mac, false);
    if (p == nullptr)
        return kErrorMatchingUnknownTarget;
    // The message depends on how far the link has come, because the peer acts on each kind in
    // matching states only: a cancel when it was asked, a deny when it asked, a leave when
    // established. With no link there is nothing to send, and the call still succeeds.
    switch (p->link) {
        case net::Link::Requesting:
            net::send(*m, net::Kind::Cancel, &mac);
            break;
        case net::Link::Requested:
        case net::Link::Accepting:
            net::send(*m, net::Kind::Deny, &mac);
            break;
        case net::Link::Established:
            net::send(*m, net::Kind::Leave, &mac);
            break;
        case net::Link::None:
            break;
    }
    // The entry stays listed, and our own handler gets no event for a link the program ended
    // itself.
    p->link = net::Link::None;
    return 0;
}
