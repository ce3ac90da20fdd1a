/*
 * Runs the ad hoc wireless link between two consoles, from loading the network modules to
 * exchanging typed messages. Update drives the group connection from flags that the system's
 * handler raises; matching then fills a peer table from its own callback, and SetPartner fixes the
 * address that StartLink needs. The link is a receive thread and a send thread, each with its own
 * one-way connection, which cut messages into fixed-size packets and rebuild them through
 * AdhocAssembly. One semaphore guards the peer table, the send queue and the assembly, and a
 * successful Receive keeps it held until ReleaseReceive.
 */
#include "standard/app/TaskAdhoc.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/kernel/Kernel.h"
#include "platform/module/Module.h"
#include "platform/utility/NetLibraries.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/ByteOrder.h"

namespace {

// Indexed by message kind, in the same order as kNames. The sizes add up to 66452 bytes, which
// kTotalSize has to cover, because both the receive and the send buffer lay the kinds out one
// after another.
const int32_t kSizes[AdhocAssembly::kKinds] = {4, 4, 16, 12, 64496, 1864, 16, 4, 4, 32};
const char* const kNames[AdhocAssembly::kKinds] = {
    "SYNC",        "FRAME",      "SYSTEM",   "VSM_INIT", "VSM_MATCHINIT",
    "VSM_COMMAND", "REGULATION", "CONTINUE", "MY_SIDE",  "TEST"};

constexpr unsigned kStepUs = 30000;
// With waits of 30 ms each, 350 tries give up after about 10.5 seconds.
constexpr int kTries = 350;
constexpr int kBufferSize = 8192;
constexpr unsigned kRexmtUs = 500000;
constexpr int kRexmtCount = 20;
constexpr int kThreadPriority = 40;
// Each link thread keeps a whole packet on this stack, so the packet size must stay well below it.
constexpr int kThreadStack = 8 * 1024;

// Group-control event flags and the last error code (set by the handler).
constexpr uint32_t kFlagError = 1u << 0;
constexpr uint32_t kFlagConnected = 1u << 1;
constexpr uint32_t kFlagDisconnected = 1u << 2;
constexpr uint32_t kFlagScan = 1u << 3;
constexpr uint32_t kFlagGame = 1u << 4;
// Written by the system's handler and read by the task's Update, hence atomic.
std::atomic<uint32_t> gGroupFlags{0};
std::atomic<int32_t> gGroupError{0};

SceNetAdhocctlGroupName gGroupName;
const char kProductCode[] = "XKTS40217";

CTaskAdhoc* gAdhocTask = nullptr;

// Clears and tests the flag in one atomic step, so an event raised at the same moment is not lost
// and the other bits stay set for their own readers. With bits 0 and 1 set, taking kFlagConnected
// returns true and leaves bit 0.
bool TakeFlag(uint32_t flag) {
    return (gGroupFlags.fetch_and(~flag) & flag) != 0;
}

// `out` needs 18 bytes: six pairs of digits, five colons and the terminator.
void MacText(const uint8_t* mac, char* out) {
    std::snprintf(out, 18, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
}

}  // namespace

// ---- AdhocAssembly ----

int32_t AdhocAssembly::MessageSize(int32_t kind) {
    return (kind >= 0 && kind < kKinds) ? kSizes[kind] : 0;
}

const char* AdhocAssembly::KindName(int32_t kind) {
    return (kind >= 0 && kind < kKinds) ? kNames[kind] : "?";
}

// Adds up the sizes of the kinds before this one: VSM_MATCHINIT starts at 4 + 4 + 16 + 12 = 36 and
// VSM_COMMAND at 36 + 64496 = 64532. The send buffer uses the same offsets.
int32_t AdhocAssembly::MessageOffset(int32_t kind) {
    int32_t at = 0;
    for (int32_t k = 0; k < kind && k < kKinds; ++k) {
        at += kSizes[k];
    }
    return at;
}

AdhocAssembly::AdhocAssembly()
    : buffer_(new uint8_t[kTotalSize]), coverage_(new uint8_t[(kTotalSize + 7) / 8]) {
    Reset();
}

AdhocAssembly::~AdhocAssembly() {
    delete[] buffer_;
    delete[] coverage_;
}

// Forgets all partial, queued and sync data. The count of dropped packets is not touched, so it
// runs on across links.
void AdhocAssembly::Reset() {
    std::memset(buffer_, 0, kTotalSize);
    std::memset(coverage_, 0, (kTotalSize + 7) / 8);
    for (Slot& s : slots_) {
        s = Slot{};
    }
    queueCount_ = 0;
    for (int32_t& v : syncValues_) {
        v = -1;
    }
    lastFrame_ = 0;
}

// Marks the chunk's bytes as arrived; true when any of them is new (the count grows by those).
bool AdhocAssembly::MarkRange(int32_t kind, int32_t offset, int32_t length) {
    const int32_t base = MessageOffset(kind) + offset;
    int32_t added = 0;
    for (int32_t i = base; i < base + length; ++i) {
        uint8_t& bits = coverage_[i >> 3];
        const uint8_t bit = static_cast<uint8_t>(1u << (i & 7));
        if ((bits & bit) == 0) {
            bits |= bit;
            ++added;
        }
    }
    slots_[kind].received += added;
    return added > 0;
}

// Compacts the queue in place, which keeps the arrival order of the remaining kinds.
void AdhocAssembly::DropQueued(int32_t kind) {
    int32_t n = 0;
    for (int32_t i = 0; i < queueCount_; ++i) {
        if (queue_[i] != kind) {
            queue_[n++] = queue_[i];
        }
    }
    queueCount_ = n;
}

// Checks one packet, stores its chunk and reports what became of it. The header holds the kind at
// byte 0, the serial at 8, the offset at 12 and the length at 16, as RunSend writes them. A
// message is complete once all its bytes are in, whatever the order of its chunks. The caller must
// hold the task's lock.
AdhocAssembly::Result AdhocAssembly::Assemble(const uint8_t* packet) {
    const uint32_t kind = LeU32(packet, 0);
    const int32_t serial = LeI32(packet, 8);
    const uint32_t offset = LeU32(packet, 12);
    const uint32_t length = LeU32(packet, 16);
    if (kind >= static_cast<uint32_t>(kKinds)) {
        ++dropped_;
        return kBadKind;
    }
    if (length == 0 || length > static_cast<uint32_t>(kChunkMax)) {
        ++dropped_;
        return kBadLength;
    }
    const uint32_t size = static_cast<uint32_t>(kSizes[kind]);
    // Written as a subtraction so that a huge offset cannot wrap round: for size 16, offset 12
    // with length 4 passes, while length 5 is refused.
    if (offset > size || length > size - offset) {
        ++dropped_;
        return kBadRange;
    }
    const int32_t k = static_cast<int32_t>(kind);
    Slot& slot = slots_[k];
    // Each kind has a single place in the buffer, so a message that has not been popped yet is
    // given up as soon as the next one of its kind starts to arrive.
    if (serial != slot.serial) {
        // A new message of this kind: any queued one of the old serial goes.
        DropQueued(k);
        slot.serial = serial;
        slot.received = 0;
        slot.chunks = 0;
        const int32_t base = MessageOffset(k);
        // Cleared bit by bit because neighbouring kinds can share a coverage byte: SYNC owns bits
        // 0 to 3 of the first byte and FRAME bits 4 to 7.
        for (int32_t i = base; i < base + static_cast<int32_t>(size); ++i) {
            coverage_[i >> 3] &= static_cast<uint8_t>(~(1u << (i & 7)));
        }
    } else if (slot.received == static_cast<int32_t>(size)) {
        // Complete already (a repeated chunk of a finished message).
        return kDuplicate;
    }
    std::memcpy(buffer_ + MessageOffset(k) + offset, packet + kHeaderSize, length);
    if (!MarkRange(k, static_cast<int32_t>(offset), static_cast<int32_t>(length))) {
        return kDuplicate;
    }
    ++slot.chunks;
    slot.lastLength = static_cast<int32_t>(length);
    if (slot.received == static_cast<int32_t>(size)) {
        ++slot.completed;
    }
    if (slot.received != static_cast<int32_t>(size)) {
        return kStored;
    }
    const uint8_t* data = buffer_ + MessageOffset(k);
    if (k == kAdhocSync) {
        const int32_t value = LeI32(data, 0);
        if (!HasSync(value)) {
            // The last place being taken means the list is full at its end, so the oldest value
            // makes room: 5, 6, 7 with a new 8 becomes 6, 7, 8. The value -1 marks a free place
            // and so cannot serve as a sync value.
            if (syncValues_[2] != -1) {
                syncValues_[0] = syncValues_[1];
                syncValues_[1] = syncValues_[2];
                syncValues_[2] = -1;
            }
            for (int32_t& v : syncValues_) {
                if (v == -1) {
                    v = value;
                    break;
                }
            }
        }
        return kCompleted;
    }
    // Frame numbers bypass the queue: each complete one replaces the last, and a reader sees just
    // the newest.
    if (k == kAdhocFrame) {
        lastFrame_ = LeI32(data, 0);
        return kCompleted;
    }
    if (queueCount_ >= kQueueMax) {
        ++dropped_;
        return kQueueFull;
    }
    queue_[queueCount_++] = k;
    return kCompleted;
}

// Takes the oldest queued message whose kind has its bit in the mask; others keep their places.
// The data is not copied: `out->data` points into the shared buffer, so it may be read only while
// the lock is held.
bool AdhocAssembly::Pop(uint32_t kindMask, AdhocMessage* out) {
    for (int32_t i = 0; i < queueCount_; ++i) {
        const int32_t kind = queue_[i];
        if ((kindMask & (1u << kind)) == 0) {
            continue;
        }
        for (int32_t j = i + 1; j < queueCount_; ++j) {
            queue_[j - 1] = queue_[j];
        }
        --queueCount_;
        if (out != nullptr) {
            out->kind = kind;
            out->slot = kind;
            out->data = buffer_ + MessageOffset(kind);
            out->size = kSizes[kind];
        }
        return true;
    }
    return false;
}

bool AdhocAssembly::HasSync(int32_t value) const {
    for (int32_t v : syncValues_) {
        if (v != -1 && v == value) {
            return true;
        }
    }
    return false;
}

void AdhocAssembly::ClearSync(int32_t value) {
    for (int32_t& v : syncValues_) {
        if (v == value) {
            v = -1;
        }
    }
}

// ---- AdhocReceipt ----

AdhocReceipt::AdhocReceipt(AdhocReceipt&& other) noexcept
    : task_(other.task_), message_(other.message_) {
    other.task_ = nullptr;
}

AdhocReceipt& AdhocReceipt::operator=(AdhocReceipt&& other) noexcept {
    if (this != &other) {
        // The receipt held so far gives its lock back before it takes over the other one.
        Release();
        task_ = other.task_;
        message_ = other.message_;
        other.task_ = nullptr;
    }
    return *this;
}

void AdhocReceipt::Release() {
    if (task_ != nullptr) {
        task_->ReleaseReceive();
        task_ = nullptr;
    }
}

// ---- CTaskAdhoc ----

CTaskAdhoc::CTaskAdhoc(int32_t row_, int32_t argument_, int32_t priorityList_, CHeap* workHeap_,
                       int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row_, argument_, priorityList_, workHeap_, creatorRow, creatorArgument) {
    // The static callbacks and thread entries carry no object pointer here and reach the task
    // through gAdhocTask, so one task at a time can be served.
    sceneMask = 0x40;
    gAdhocTask = this;
}

CTaskAdhoc::~CTaskAdhoc() {
    TearDown();
    if (gAdhocTask == this) {
        gAdhocTask = nullptr;
    }
}

// Trusts the global pointer only while the task manager still has the same object in the row;
// otherwise the answer is null.
CTaskAdhoc* CTaskAdhoc::Find() {
    TaskBase* t = TaskRow(kRow);
    return (t != nullptr && t == static_cast<TaskBase*>(gAdhocTask)) ? gAdhocTask : nullptr;
}

void CTaskAdhoc::BindRow() {
    TaskManager::BindRow(kRow, &CreateRowTask<CTaskAdhoc>);
}

// The semaphore is not recursive: a thread that calls this while it already holds the lock waits
// for itself forever. Before Init and after TearDown there is no semaphore and the call does
// nothing.
void CTaskAdhoc::Lock() {
    if (sema_ >= 0) {
        sceKernelWaitSema(sema_, 1, nullptr);
    }
}

void CTaskAdhoc::Unlock() {
    if (sema_ >= 0) {
        sceKernelSignalSema(sema_, 1);
    }
}

// Brings the network up step by step, with setupStage_ naming the last step that succeeded, so
// TearDown undoes just those. If sceNetAdhocInit fails, for example, the stage stays 3, and only
// sceNetTerm and the two module unloads follow. After a failure the task lives on in
// kLinkInitFailed, where Connect refuses.
void CTaskAdhoc::Init() {
    sema_ = sceKernelCreateSema("CTaskAdhoc", 0, 1, 2, nullptr);
    assembly_ = new AdhocAssembly;
    sendBuffer_ = new uint8_t[AdhocAssembly::kTotalSize];
    std::memset(sendBuffer_, 0, AdhocAssembly::kTotalSize);
    gGroupFlags = 0;
    gGroupError = 0;

    SceNetAdhocctlAdhocId product{};
    std::memcpy(product.data, kProductCode, 9);
    int r = sceUtilityLoadModule(PSP_MODULE_NET_COMMON);
    if (r >= 0) {
        setupStage_ = 1;
        r = sceUtilityLoadModule(PSP_MODULE_NET_ADHOC);
    }
    if (r >= 0) {
        setupStage_ = 2;
        r = sceNetInit(0x20000, 40, 0, 40, 0);
    }
    if (r >= 0) {
        setupStage_ = 3;
        r = sceNetAdhocInit();
    }
    if (r >= 0) {
        setupStage_ = 4;
        r = sceNetAdhocctlInit(4096, 30, &product);
    }
    if (r >= 0) {
        setupStage_ = 5;
        r = sceNetAdhocctlAddHandler(&CTaskAdhoc::OnGroupEvent, nullptr);
    }
    if (r >= 0) {
        // Here a non-negative result is the handler's id, needed later to remove it.
        handlerId_ = r;
        setupStage_ = 6;
        r = sceNetGetLocalEtherAddr(&ownMac_);
    }
    if (r >= 0) {
        setupStage_ = 7;
        MacText(ownMac_.data, ownMacText_);
        linkState_ = kLinkIdle;
        return;
    }
    linkState_ = kLinkInitFailed;
    gGroupError = r;
    host::log(host::LogLevel::Warning, "CTaskAdhoc: network set-up failed at stage %d: 0x%08x",
              setupStage_, static_cast<unsigned>(r));
    if (gTaskManager != nullptr) {
        gTaskManager->ShowErrorDialog(r, 0, 0);
    }
}

void CTaskAdhoc::Term() {
    TearDown();
}

// Undoes Init in reverse order. Matching and the link threads stop first, because they use the
// network, the buffers and the semaphore freed below. Term and the destructor both come here; the
// reset stage, pointers and ids turn a second pass into a no-op.
void CTaskAdhoc::TearDown() {
    StopMatching();
    StopLink(0);
    if (setupStage_ >= 6) {
        sceNetAdhocctlDelHandler(handlerId_);
        handlerId_ = -1;
    }
    if (setupStage_ >= 5) {
        if (groupJoined_) {
            sceNetAdhocctlDisconnect();
            groupJoined_ = false;
        }
        sceNetAdhocctlTerm();
    }
    if (setupStage_ >= 4) {
        sceNetAdhocTerm();
    }
    if (setupStage_ >= 3) {
        sceNetTerm();
    }
    if (setupStage_ >= 2) {
        sceUtilityUnloadModule(PSP_MODULE_NET_ADHOC);
    }
    if (setupStage_ >= 1) {
        sceUtilityUnloadModule(PSP_MODULE_NET_COMMON);
    }
    setupStage_ = 0;
    delete assembly_;
    assembly_ = nullptr;
    delete[] sendBuffer_;
    sendBuffer_ = nullptr;
    if (sema_ >= 0) {
        sceKernelDeleteSema(sema_);
        sema_ = -1;
    }
}

// Only records what happened and leaves the state change to Update. The error code is stored
// before its flag is raised, so whoever sees the flag finds the code; the other handled events
// reset the code to 0.
void CTaskAdhoc::OnGroupEvent(int event, int error, void* /*arg*/) {
    switch (event) {
        case PSP_ADHOCCTL_EVENT_ERROR:
            gGroupError = error;
            gGroupFlags.fetch_or(kFlagError);
            return;
        case PSP_ADHOCCTL_EVENT_CONNECT:
            gGroupFlags.fetch_or(kFlagConnected);
            break;
        case PSP_ADHOCCTL_EVENT_DISCONNECT:
            gGroupFlags.fetch_or(kFlagDisconnected);
            break;
        case PSP_ADHOCCTL_EVENT_SCAN:
            gGroupFlags.fetch_or(kFlagScan);
            break;
        case PSP_ADHOCCTL_EVENT_GAME:
            gGroupFlags.fetch_or(kFlagGame);
            break;
        default:
            return;
    }
    gGroupError = 0;
}

// Moves the link state by at most one step per call: requested, connecting, connected, and through
// disconnecting back to idle. The connect and disconnect calls merely start the work; its outcome
// arrives as a flag from OnGroupEvent.
void CTaskAdhoc::Update() {
    switch (linkState_) {
        case kLinkConnectRequested: {
            // Both consoles must use the same group name to meet; the memset leaves zeros after
            // its six characters.
            std::memset(&gGroupName, 0, sizeof gGroupName);
            std::memcpy(gGroupName.data, "QM4PSP", 6);
            const int r = sceNetAdhocctlConnect(&gGroupName);
            if (r == 0) {
                linkState_ = kLinkConnecting;
            } else {
                gGroupError = r;
                linkState_ = kLinkError;
            }
            break;
        }
        case kLinkConnecting:
            if (TakeFlag(kFlagConnected)) {
                groupJoined_ = true;
                sceNetAdhocctlGetParameter(&groupParameter_);
                linkState_ = kLinkConnected;
            } else if (TakeFlag(kFlagError)) {
                linkState_ = kLinkError;
            }
            break;
        case kLinkConnected:
            // A thread that has ended shows here without waiting for the next send or receive.
            if (TakeFlag(kFlagError) || (threadsStarted_ != 0 && IsConnectionLost() != 0)) {
                linkState_ = kLinkError;
            }
            break;
        case kLinkDisconnecting:
            if (TakeFlag(kFlagError)) {
                linkState_ = kLinkError;
            } else if (TakeFlag(kFlagDisconnected)) {
                groupJoined_ = false;
                linkState_ = kLinkIdle;
            }
            break;
        default:
            break;
    }
}

// Only files the request, which the next Update carries out. It returns 1 when accepted and 0 in
// any state but idle, so an error state has to be left through Disconnect first.
int32_t CTaskAdhoc::Connect() {
    if (linkState_ != kLinkIdle) {
        return 0;
    }
    linkState_ = kLinkConnectRequested;
    return 1;
}

void CTaskAdhoc::Disconnect() {
    if (groupJoined_ && sceNetAdhocctlDisconnect() == 0) {
        linkState_ = kLinkDisconnecting;
    } else {
        // With no group joined, or when the call fails, no disconnect event is awaited and the
        // state goes straight to idle.
        groupJoined_ = false;
        linkState_ = kLinkIdle;
    }
}

// Folds the internal states into the codes for callers: 0 idle, 1 connecting, 2 connected, 3
// disconnecting, 5 failed, and 4 for a value not listed.
int32_t CTaskAdhoc::StatusOf(int32_t linkState) {
    switch (linkState) {
        case kLinkNone:
        case kLinkIdle:
            return 0;
        case kLinkConnectRequested:
        case kLinkConnecting:
            return 1;
        case kLinkConnected:
            return 2;
        case kLinkDisconnecting:
            return 3;
        case kLinkError:
        case kLinkInitFailed:
            return 5;
        default:
            return 4;
    }
}

int32_t CTaskAdhoc::GetLastError() const {
    return gGroupError;
}

// ---- Matching ----

int32_t CTaskAdhoc::StartMatching(const uint8_t* hello) {
    if (hello != nullptr) {
        std::memcpy(hello_, hello, kHelloSize);
    } else {
        std::memset(hello_, 0, kHelloSize);
    }
    int r = sceNetAdhocMatchingInit(32 * 1024);
    // A library that is already initialised is no obstacle, and the set-up goes on.
    if (r < 0 && r != kErrorMatchingAlreadyInitialised) {
        host::log(host::LogLevel::Warning, "CTaskAdhoc: matching init failed: 0x%08x",
                  static_cast<unsigned>(r));
        return 1;
    }
    const int id = sceNetAdhocMatchingCreate(PSP_ADHOC_MATCHING_MODE_PTP, kPeers, 7, 1024, 5000000,
                                             10000000, 3, 500000, &CTaskAdhoc::OnMatchingEvent);
    if (id < 0) {
        sceNetAdhocMatchingTerm();
        return 1;
    }
    Lock();
    // The table is emptied before the start, since events may add peers as soon as matching runs.
    for (Peer& p : peers_) {
        p = Peer{};
    }
    matchingId_ = id;
    Unlock();
    r = sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, kHelloSize, hello_);
    if (r < 0) {
        sceNetAdhocMatchingDelete(id);
        sceNetAdhocMatchingTerm();
        matchingId_ = -1;
        return 1;
    }
    return 0;
}

// Stop, delete and terminate must follow in this order. The peer table keeps its entries until the
// next StartMatching, and a chosen partner stays valid because its address was copied.
void CTaskAdhoc::StopMatching() {
    if (matchingId_ < 0) {
        return;
    }
    sceNetAdhocMatchingStop(matchingId_);
    sceNetAdhocMatchingDelete(matchingId_);
    sceNetAdhocMatchingTerm();
    matchingId_ = -1;
}

CTaskAdhoc::Peer* CTaskAdhoc::FindPeer(int32_t id) {
    // Free entries carry a negative id, so without this test a caller's -1 would find one of them.
    if (id < 0) {
        return nullptr;
    }
    for (Peer& p : peers_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

CTaskAdhoc::Peer* CTaskAdhoc::FindPeerByMac(const uint8_t* mac) {
    for (Peer& p : peers_) {
        if (p.id >= 0 && std::memcmp(p.mac, mac, 6) == 0) {
            return &p;
        }
    }
    return nullptr;
}

// Returns the entry already known for this address, or claims a free one. The id comes from a
// running counter and not from the table position, so an old id does not lead to the peer that
// later reuses the entry. The caller holds the lock.
CTaskAdhoc::Peer* CTaskAdhoc::AddPeer(const uint8_t* mac) {
    if (Peer* p = FindPeerByMac(mac)) {
        return p;
    }
    for (Peer& p : peers_) {
        if (p.id < 0) {
            p = Peer{};
            p.id = nextPeerId_++;
            std::memcpy(p.mac, mac, 6);
            return &p;
        }
    }
    return nullptr;  // the table is full
}

void CTaskAdhoc::OnMatchingEvent(int /*id*/, int event, SceNetEtherAddr* peer, int optLen,
                                 void* optData) {
    CTaskAdhoc* task = gAdhocTask;
    if (task == nullptr || peer == nullptr) {
        return;
    }
    // The callback does not run in step with the game's calls, so the table is changed under the
    // same lock that they take.
    task->Lock();
    task->HandleMatchingEvent(event, peer->data, optLen, optData);
    task->Unlock();
}

// Keeps two states per peer. requestState is 1 for an invitation received, 2 for one sent, 3 for a
// peer that is gone, and 0 for none. linkState is 1 once this side has accepted, 2 once the peer
// has, 3 or 4 when established, 5 when denied, and 0 for none.
void CTaskAdhoc::HandleMatchingEvent(int event, const uint8_t* mac, int optLen,
                                     const void* optData) {
    Peer* p = FindPeerByMac(mac);
    switch (event) {
        case PSP_ADHOC_MATCHING_EVENT_HELLO:
            // AddPeer runs inside the condition, so a new peer is listed even if its data has the
            // wrong length. A peer already known skips all this and keeps its stored hello data.
            if (p == nullptr && (p = AddPeer(mac)) != nullptr && optLen == kHelloSize &&
                optData != nullptr) {
                std::memcpy(p->hello, optData, kHelloSize);
            }
            break;
        case PSP_ADHOC_MATCHING_EVENT_REQUEST:
            if (p == nullptr) {
                p = AddPeer(mac);
            }
            if (p != nullptr) {
                p->requestState = 1;
                // An invitation carries the inviter's hello data: its name for a peer whose
                // hello has not been heard yet.
                if (optLen == kHelloSize && optData != nullptr) {
                    std::memcpy(p->hello, optData, kHelloSize);
                }
            }
            break;
        case PSP_ADHOC_MATCHING_EVENT_LEAVE:
            if (p != nullptr) {
                p->linkState = 0;
                p->requestState = 0;
            }
            break;
        case PSP_ADHOC_MATCHING_EVENT_DENY:
            if (p != nullptr) {
                p->linkState = 5;
            }
            break;
        case PSP_ADHOC_MATCHING_EVENT_CANCEL:
            if (p != nullptr) {
                p->requestState = 0;
            }
            break;
        case PSP_ADHOC_MATCHING_EVENT_ACCEPT:
            if (p != nullptr) {
                p->linkState = 2;
            }
            break;
        case PSP_ADHOC_MATCHING_EVENT_ESTABLISHED:
            if (p != nullptr) {
                // An ACCEPT event before this one means the peer agreed to our invitation, which
                // gives 3; without it, the result is 4. GetPeerStatus reports these as 0 and 1.
                p->linkState = p->linkState == 2 ? 3 : 4;
            }
            break;
        case PSP_ADHOC_MATCHING_EVENT_TIMEOUT:
        case PSP_ADHOC_MATCHING_EVENT_ERROR:
        case PSP_ADHOC_MATCHING_EVENT_BYE:
            if (p != nullptr) {
                // The entry is only marked here; GetPeers frees it.
                p->requestState = 3;
            }
            break;
        default:
            break;
    }
}

// Frees the peers marked as gone, then writes the rest without gaps and returns their number. With
// a null `out` it still frees and counts. Otherwise the array needs room for kPeers records.
int32_t CTaskAdhoc::GetPeers(AdhocPeerRecord* out) {
    Lock();
    int32_t n = 0;
    for (Peer& p : peers_) {
        if (p.id >= 0 && p.requestState == 3) {
            p = Peer{};
        }
    }
    for (const Peer& p : peers_) {
        if (p.id < 0) {
            continue;
        }
        if (out != nullptr) {
            out[n].id = p.id;
            std::memcpy(out[n].hello, p.hello, kHelloSize);
        }
        ++n;
    }
    Unlock();
    return n;
}

// Copies the address out of the table, so the partner survives the removal of its entry. An
// unknown id returns 1 and leaves the earlier partner in place.
int32_t CTaskAdhoc::SetPartner(int32_t peerId) {
    Lock();
    const Peer* p = FindPeer(peerId);
    if (p != nullptr) {
        std::memcpy(partnerMac_.data, p->mac, 6);
        partner_ = &partnerMac_;
        MacText(p->mac, partnerText_);
    }
    Unlock();
    return p != nullptr ? 0 : 1;
}

// Reports the first peer in table order with an open invitation. Asking does not consume it, so
// the same peer can be returned again on the next call.
int32_t CTaskAdhoc::GetRequestingPeer(AdhocPeerRecord* out) {
    Lock();
    int32_t found = 0;
    for (const Peer& p : peers_) {
        if (p.id >= 0 && p.requestState == 1) {
            if (out != nullptr) {
                out->id = p.id;
                std::memcpy(out->hello, p.hello, kHelloSize);
            }
            found = 1;
            break;
        }
    }
    Unlock();
    return found;
}

int32_t CTaskAdhoc::Invite(int32_t peerId) {
    Lock();
    Peer* p = FindPeer(peerId);
    SceNetEtherAddr mac{};
    if (p != nullptr) {
        std::memcpy(mac.data, p->mac, 6);
        p->requestState = 2;
    }
    // The address was copied under the lock, and the library is called without it, because
    // OnMatchingEvent needs the same lock. From here on `p` is only compared with null, not read
    // through.
    Unlock();
    if (p == nullptr || matchingId_ < 0) {
        return 1;
    }
    return sceNetAdhocMatchingSelectTarget(matchingId_, &mac, kHelloSize, hello_) == 0 ? 0 : 1;
}

int32_t CTaskAdhoc::CancelInvite(int32_t peerId) {
    Lock();
    Peer* p = FindPeer(peerId);
    SceNetEtherAddr mac{};
    if (p != nullptr) {
        std::memcpy(mac.data, p->mac, 6);
        p->requestState = 0;
    }
    Unlock();
    if (p == nullptr || matchingId_ < 0) {
        return 1;
    }
    return sceNetAdhocMatchingCancelTarget(matchingId_, &mac) == 0 ? 0 : 1;
}

// Answers an invitation with the same library call that Invite uses, but without data. A peer
// marked as gone is refused, although its entry may still be in the table.
int32_t CTaskAdhoc::Accept(int32_t peerId) {
    Lock();
    Peer* p = FindPeer(peerId);
    SceNetEtherAddr mac{};
    const bool usable = p != nullptr && p->requestState != 3;
    if (usable) {
        std::memcpy(mac.data, p->mac, 6);
        p->linkState = 1;
    }
    Unlock();
    if (!usable || matchingId_ < 0) {
        return 1;
    }
    return sceNetAdhocMatchingSelectTarget(matchingId_, &mac, 0, nullptr) == 0 ? 0 : 1;
}

int32_t CTaskAdhoc::Reject(int32_t peerId) {
    Lock();
    Peer* p = FindPeer(peerId);
    SceNetEtherAddr mac{};
    if (p != nullptr) {
        std::memcpy(mac.data, p->mac, 6);
        // Answered: the request is not offered again.
        if (p->requestState == 1) {
            p->requestState = 0;
        }
    }
    Unlock();
    if (p == nullptr || matchingId_ < 0) {
        return 1;
    }
    return sceNetAdhocMatchingCancelTarget(matchingId_, &mac) == 0 ? 0 : 1;
}

// Returns 0 when established after the peer's acceptance, 1 when established otherwise, 2 when
// denied, 4 when gone, and 3 for undecided or unknown. linkState is looked at first, so 4 appears
// only without an established or denied result. Once GetPeers has freed the entry, its id reads 3
// again.
int32_t CTaskAdhoc::GetPeerStatus(int32_t peerId) {
    Lock();
    const Peer* p = FindPeer(peerId);
    int32_t status = 3;
    if (p != nullptr) {
        switch (p->linkState) {
            case 3:
                status = 0;
                break;
            case 4:
                status = 1;
                break;
            case 5:
                status = 2;
                break;
            default:
                status = p->requestState == 3 ? 4 : 3;
                break;
        }
    }
    Unlock();
    return status;
}

void CTaskAdhoc::ClearPeerStatus(int32_t peerId) {
    Lock();
    if (Peer* p = FindPeer(peerId)) {
        p->linkState = 0;
    }
    Unlock();
}

// Gives the two consoles opposite roles without a message: both compare the same two addresses. If
// they differ only in the last byte, 01 against 02, the console with 01 gets 1 and the other 0.
// Without a partner the answer is 1.
int32_t CTaskAdhoc::IsFirstSide() const {
    if (partner_ == nullptr) {
        return 1;
    }
    return std::memcmp(ownMac_.data, partner_->data, 6) <= 0 ? 1 : 0;
}

// ---- Link ----

int32_t CTaskAdhoc::StartLink(int32_t index) {
    if (partner_ == nullptr || assembly_ == nullptr || threadsStarted_ != 0) {
        return 1;
    }
    Lock();
    // All link data is reset before the threads exist, so neither can pick up a message or a stop
    // request from the last link.
    stop_ = 0;
    lastSyncSent_ = -1;
    assembly_->Reset();
    for (SendSlot& s : sendSlots_) {
        s = SendSlot{};
    }
    sendCount_ = 0;
    linkIndex_ = index;
    Unlock();
    recvThread_ = sceKernelCreateThread("PSPQM4_Data_RecvThread", &CTaskAdhoc::RecvThreadEntry,
                                        kThreadPriority, kThreadStack, 0, nullptr);
    sendThread_ = sceKernelCreateThread("PSPQM4_Data_SendThread", &CTaskAdhoc::SendThreadEntry,
                                        kThreadPriority, kThreadStack, 0, nullptr);
    threadsStarted_ = 1;
    connectionLost_ = 0;
    if (recvThread_ < 0 || sceKernelStartThread(recvThread_, 0, nullptr) < 0) {
        if (recvThread_ >= 0) {
            // A thread that never ran cannot delete itself. The id of -1 then makes it look ended
            // to StopLink, which would otherwise wait for it without end.
            sceKernelDeleteThread(recvThread_);
        }
        recvThread_ = -1;
    }
    if (sendThread_ < 0 || sceKernelStartThread(sendThread_, 0, nullptr) < 0) {
        if (sendThread_ >= 0) {
            sceKernelDeleteThread(sendThread_);
        }
        sendThread_ = -1;
    }
    return (recvThread_ >= 0 && sendThread_ >= 0) ? 0 : 1;
}

// Both directions have to stand: our socket connected to the partner, and the partner's connection
// accepted here.
int32_t CTaskAdhoc::IsLinked(int32_t /*index*/) {
    Lock();
    const bool linked =
        recvThread_ >= 0 && sendThread_ >= 0 && recvConnected_ != 0 && sendConnected_ != 0;
    Unlock();
    return linked ? 1 : 0;
}

// Raises the stop flag and polls until both threads have set their ids to -1. It blocks the caller
// and must not be called with a received message still held, since the threads need that lock to
// end.
void CTaskAdhoc::StopLink(int32_t /*index*/) {
    if (threadsStarted_ == 0) {
        return;
    }
    stop_ = 1;
    for (;;) {
        Lock();
        const bool ended = recvThread_ < 0 && sendThread_ < 0;
        Unlock();
        if (ended) {
            break;
        }
        sceKernelDelayThread(kStepUs);
    }
    threadsStarted_ = 0;
}

int32_t CTaskAdhoc::IsThreadAlive(int32_t /*index*/) {
    Lock();
    const bool alive = recvThread_ >= 0 && sendThread_ >= 0;
    Unlock();
    return alive ? 1 : 0;
}

// Latches the loss: once either thread has ended, connectionLost_ stays 1 until the next
// StartLink. The caller holds the lock.
void CTaskAdhoc::NoteThreadEnd() {
    if (threadsStarted_ != 0 && (recvThread_ < 0 || sendThread_ < 0)) {
        connectionLost_ = 1;
    }
}

int32_t CTaskAdhoc::IsConnectionLost() {
    Lock();
    NoteThreadEnd();
    const int32_t lost = connectionLost_;
    Unlock();
    return lost;
}

// Queues a copy of the payload and returns 0, or 1 if it was refused. A kind can have one message
// under way, so a second is refused until the last chunk of the first has gone. The payload must
// hold MessageSize(kind) bytes, as no length is passed.
int32_t CTaskAdhoc::Send(int32_t kind, const void* payload) {
    const int32_t size = AdhocAssembly::MessageSize(kind);
    if (size == 0 || payload == nullptr || sendBuffer_ == nullptr) {
        return 1;
    }
    Lock();
    NoteThreadEnd();
    SendSlot& slot = sendSlots_[kind];
    int32_t result = 1;
    if (slot.toSend == 0 && sendCount_ < AdhocAssembly::kQueueMax) {
        std::memcpy(sendBuffer_ + AdhocAssembly::MessageOffset(kind), payload, size);
        // The fresh serial tells the receiver that a new message of this kind begins, even if its
        // content is the same.
        slot.serial = nextSerial_++;
        slot.toSend = size;
        sendQueue_[sendCount_++] = kind;
        result = 0;
    }
    Unlock();
    return result;
}

// On success returns 1 with the lock still held, which keeps RunRecv from overwriting the data.
// Until ReleaseReceive, both link threads stall at their next Lock, and a call such as Send or
// Sync from the same thread would hang. On 0 there is nothing to release.
int32_t CTaskAdhoc::Receive(AdhocMessage* out, uint32_t kindMask) {
    if (assembly_ == nullptr) {
        return 0;
    }
    Lock();
    NoteThreadEnd();
    if (assembly_->Pop(kindMask, out)) {
        return 1;  // the lock stays held until ReleaseReceive
    }
    Unlock();
    return 0;
}

void CTaskAdhoc::ReleaseReceive() {
    Unlock();
}

// Wraps Receive so that the held lock belongs to the receipt; an empty receipt stands for no
// message.
AdhocReceipt CTaskAdhoc::Take(uint32_t kindMask) {
    AdhocMessage m;
    if (Receive(&m, kindMask) == 0) {
        return AdhocReceipt();
    }
    return AdhocReceipt(this, m);
}

void CTaskAdhoc::DiscardReceived() {
    // 0x3FF has bits 0 to 9 set, one for each of the ten kinds. Each receipt must give the lock
    // back before the next Take, which waits for the same semaphore.
    while (AdhocReceipt r = Take(0x3FF)) {
    }
}

// Meant to be polled with the same value until it returns 1, which means the partner has sent that
// value too. The value is sent on the first call only; if Send refuses it, the next call tries
// again.
int32_t CTaskAdhoc::Sync(int32_t value, int32_t keep) {
    if (assembly_ == nullptr) {
        return 0;
    }
    if (value != lastSyncSent_) {
        if (Send(kAdhocSync, &value) != 0) {
            return 0;
        }
        lastSyncSent_ = value;
    }
    Lock();
    const bool arrived = assembly_->HasSync(value);
    // Forgetting the value on both sides of the exchange lets the same number be used for a later
    // meeting point. With `keep` set, further calls go on returning 1 while the value remains in
    // the list.
    if (arrived && keep == 0) {
        assembly_->ClearSync(value);
        lastSyncSent_ = -1;
    }
    Unlock();
    return arrived ? 1 : 0;
}

// Polls for the value last sent through Sync without sending anything, and consumes it on arrival.
int32_t CTaskAdhoc::TakeSync() {
    if (assembly_ == nullptr || lastSyncSent_ == -1) {
        return 0;
    }
    Lock();
    const bool arrived = assembly_->HasSync(lastSyncSent_);
    if (arrived) {
        assembly_->ClearSync(lastSyncSent_);
        lastSyncSent_ = -1;
    }
    Unlock();
    return arrived ? 1 : 0;
}

int32_t CTaskAdhoc::LastFrame() {
    Lock();
    const int32_t v = assembly_ != nullptr ? assembly_->LastFrame() : 0;
    Unlock();
    return v;
}

uint32_t CTaskAdhoc::DroppedPackets() {
    Lock();
    const uint32_t n = assembly_ != nullptr ? assembly_->Dropped() : 0;
    Unlock();
    return n;
}

// Logs only the first drop, so a stream of bad packets cannot flood the log; the assembly's
// counter still records the rest.
void CTaskAdhoc::LogDrop(AdhocAssembly::Result result, const uint8_t* packet) {
    if (dropLogged_) {
        return;
    }
    dropLogged_ = true;
    host::log(host::LogLevel::Warning,
              "CTaskAdhoc: packet dropped (check %d, kind %u, offset %u, length %u)",
              static_cast<int>(result), LeU32(packet, 0), LeU32(packet, 12), LeU32(packet, 16));
}

// The last act of each link thread. The id is cleared under the lock, and StopLink reads it under
// the lock, so TearDown cannot free the semaphore before this Unlock. The exit call does not
// return, so the thread functions go no further.
void CTaskAdhoc::EndThread(SceUID* id, int32_t* connected) {
    Lock();
    *id = -1;
    *connected = 0;
    Unlock();
    sceKernelExitDeleteThread(0);
}

int CTaskAdhoc::RecvThreadEntry(SceSize /*argSize*/, void* /*argp*/) {
    return gAdhocTask != nullptr ? gAdhocTask->RunRecv() : 0;
}

int CTaskAdhoc::SendThreadEntry(SceSize /*argSize*/, void* /*argp*/) {
    return gAdhocTask != nullptr ? gAdhocTask->RunSend() : 0;
}

// Accepts the partner's connection on port index + 5, then feeds whole packets to the assembly
// until a stop, an error or the partner's departure. All waits last at most kStepUs, so a stop
// request is noticed soon.
int CTaskAdhoc::RunRecv() {
    const uint16_t port = static_cast<uint16_t>(linkIndex_ + 5);
    const int listener =
        sceNetAdhocPtpListen(&ownMac_, port, kBufferSize, kRexmtUs, kRexmtCount, 1, 0);
    int conn = -1;
    for (int tries = 0; listener >= 0 && conn < 0 && tries < kTries && stop_ == 0; ++tries) {
        SceNetEtherAddr mac{};
        uint16_t peerPort = 0;
        const int r = sceNetAdhocPtpAccept(listener, &mac, &peerPort, kStepUs, 0);
        if (r >= 0) {
            if (std::memcmp(mac.data, partnerMac_.data, 6) == 0) {
                conn = r;
            } else {
                // Only the partner may feed this link.
                char text[18];
                MacText(mac.data, text);
                host::log(host::LogLevel::Warning,
                          "CTaskAdhoc: refused a connection from %s (not the partner %s)", text,
                          partnerText_);
                ++refusedConnections_;
                sceNetAdhocPtpClose(r, 0);
            }
        } else if (r != kErrorAdhocWouldBlock) {
            break;
        }
    }
    if (conn >= 0) {
        Lock();
        recvConnected_ = 1;
        Unlock();
        uint8_t packet[AdhocAssembly::kPacketSize];
        int got = 0;
        while (stop_ == 0) {
            // The connection is a byte stream, so one packet may come in several pieces. `got`
            // keeps its count across waits, and asking for just the remainder stops a read from
            // running into the next packet.
            int len = AdhocAssembly::kPacketSize - got;
            const int r = sceNetAdhocPtpRecv(conn, packet + got, &len, kStepUs, 0);
            if (r == kErrorAdhocWouldBlock) {
                SceNetAdhocctlPeerInfo info{};
                if (sceNetAdhocctlGetPeerInfo(&partnerMac_, sizeof info, &info) < 0) {
                    break;  // the partner has left the group
                }
                continue;
            }
            if (r != 0) {
                break;
            }
            got += len;
            if (got < AdhocAssembly::kPacketSize) {
                continue;
            }
            got = 0;
            Lock();
            const AdhocAssembly::Result result = assembly_->Assemble(packet);
            Unlock();
            // Relies on the order of the enum: results numbered from kBadKind upwards are the ones
            // logged.
            if (result >= AdhocAssembly::kBadKind) {
                LogDrop(result, packet);
            }
        }
        sceNetAdhocPtpClose(conn, 0);
    }
    if (listener >= 0) {
        sceNetAdhocPtpClose(listener, 0);
    }
    EndThread(&recvThread_, &recvConnected_);
    return 0;
}

// Opens the outgoing half of the link, from port index + 3 to the partner's index + 5. With index
// 0, each console sends from 3 to the other's 5, so the two directions do not collide. It then
// sends the queue's head chunk by chunk.
int CTaskAdhoc::RunSend() {
    const uint16_t ownPort = static_cast<uint16_t>(linkIndex_ + 3);
    const uint16_t peerPort = static_cast<uint16_t>(linkIndex_ + 5);
    int sock = sceNetAdhocPtpOpen(&ownMac_, ownPort, &partnerMac_, peerPort, kBufferSize, kRexmtUs,
                                  kRexmtCount, 0);
    bool connected = false;
    for (int tries = 0; sock >= 0 && tries < kTries && stop_ == 0; ++tries) {
        const int r = sceNetAdhocPtpConnect(sock, kStepUs, 0);
        if (r == 0) {
            connected = true;
            break;
        }
        if (r != kErrorAdhocWouldBlock) {
            // Refused (the peer's listener is not up yet) or failed: a fresh socket.
            sceNetAdhocPtpClose(sock, 0);
            sceKernelDelayThread(kStepUs);
            sock = sceNetAdhocPtpOpen(&ownMac_, ownPort, &partnerMac_, peerPort, kBufferSize,
                                      kRexmtUs, kRexmtCount, 0);
        }
    }
    if (connected) {
        Lock();
        sendConnected_ = 1;
        Unlock();
        uint8_t packet[AdhocAssembly::kPacketSize];
        bool failed = false;
        while (stop_ == 0 && !failed) {
            Lock();
            if (sendCount_ == 0) {
                Unlock();
                sceKernelDelayThread(kStepUs);
                continue;
            }
            // The head stays in the queue until its last chunk is out, so messages go strictly one
            // after another, and a short one waits behind a large one.
            const int32_t kind = sendQueue_[0];
            const int32_t size = AdhocAssembly::MessageSize(kind);
            const SendSlot slot = sendSlots_[kind];
            // The progress follows from what is left: a VSM_COMMAND of 1864 bytes with 864 still
            // to send continues at offset 1000.
            const int32_t offset = size - slot.toSend;
            const int32_t length =
                slot.toSend < AdhocAssembly::kChunkMax ? slot.toSend : AdhocAssembly::kChunkMax;
            std::memset(packet, 0, AdhocAssembly::kHeaderSize);
            std::memcpy(packet + 0, &kind, 4);
            std::memcpy(packet + 8, &slot.serial, 4);
            std::memcpy(packet + 12, &offset, 4);
            std::memcpy(packet + 16, &length, 4);
            std::memcpy(packet + AdhocAssembly::kHeaderSize,
                        sendBuffer_ + AdhocAssembly::MessageOffset(kind) + offset, length);
            // A short chunk is padded with zeros, because the receiver counts full packets; the
            // length field tells it how much is real.
            std::memset(packet + AdhocAssembly::kHeaderSize + length, 0,
                        AdhocAssembly::kChunkMax - length);
            // The packet is now a private copy, so the slow network calls below run without the
            // lock and do not hold up Send or Receive.
            Unlock();

            int sent = 0;
            while (sent < AdhocAssembly::kPacketSize && stop_ == 0) {
                int len = AdhocAssembly::kPacketSize - sent;
                const int r = sceNetAdhocPtpSend(sock, packet + sent, &len, kStepUs, 0);
                if (r == 0) {
                    sent += len;
                } else if (r != kErrorAdhocWouldBlock) {
                    failed = true;
                    break;
                }
            }
            // A stop request in mid-packet also leads here, with `sent` short of the full size.
            if (failed || sent < AdhocAssembly::kPacketSize) {
                break;
            }
            for (int tries = 0; tries < kTries && stop_ == 0; ++tries) {
                const int r = sceNetAdhocPtpFlush(sock, kStepUs, 0);
                if (r == 0) {
                    break;
                }
                if (r != kErrorAdhocWouldBlock) {
                    failed = true;
                    break;
                }
            }
            if (failed) {
                break;
            }
            Lock();
            SendSlot& live = sendSlots_[kind];
            // Progress is booked only after the chunk has gone out, and only if the slot still
            // holds the same message. Reaching 0 frees the kind for the next Send and moves the
            // queue up by one.
            if (live.serial == slot.serial) {
                live.toSend -= length;
                if (live.toSend <= 0) {
                    live.toSend = 0;
                    for (int32_t i = 1; i < sendCount_; ++i) {
                        sendQueue_[i - 1] = sendQueue_[i];
                    }
                    --sendCount_;
                }
            }
            Unlock();
        }
    }
    if (sock >= 0) {
        sceNetAdhocPtpClose(sock, 0);
    }
    EndThread(&sendThread_, &sendConnected_);
    return 0;
}
