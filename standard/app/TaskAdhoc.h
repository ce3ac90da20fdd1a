#pragma once
// CTaskAdhoc (task row 8): the ad hoc link of versus play. It brings the network libraries up,
// joins the group "QM4PSP", runs peer matching for the lobby, and carries ten fixed-size message
// kinds over two PTP connections (one per direction, each served by its own thread) in 1044-byte
// packets. AdhocAssembly is its receive side: packet checks, assembly and the receive queue.
#include <cstdint>

#include "platform/net/Net.h"
#include "standard/app/TaskBase.h"

// Message kinds and their fixed payload sizes.
enum AdhocMessageKind : int32_t {
    kAdhocSync = 0,
    kAdhocFrame = 1,
    kAdhocSystem = 2,
    kAdhocVsmInit = 3,
    kAdhocVsmMatchInit = 4,
    kAdhocVsmCommand = 5,
    kAdhocRegulation = 6,
    kAdhocContinue = 7,
    kAdhocMySide = 8,
    kAdhocTest = 9,
};

struct AdhocMessage {
    int32_t kind = -1;
    int32_t slot = -1;
    const uint8_t* data = nullptr;  // the slot buffer, valid while the message is held
    int32_t size = 0;
};

// A peer as the lobby sees it (132 bytes: id, then its hello data).
struct AdhocPeerRecord {
    int32_t id;
    uint8_t hello[128];
};
static_assert(sizeof(AdhocPeerRecord) == 132);

class AdhocAssembly {
  public:
    DECLARE_HEAP_ALLOCATED

    static constexpr int kKinds = 10;
    static constexpr int kPacketSize = 1044;
    static constexpr int kHeaderSize = 20;
    static constexpr int kChunkMax = 1024;
    static constexpr int kQueueMax = 10;
    static constexpr int kTotalSize = 66452;  // every kind's message, one after another

    enum Result : int32_t {
        kStored = 0,  // chunk taken, message not complete yet
        kCompleted,   // the message is complete (queued, or taken as SYNC / FRAME)
        kDuplicate,   // every byte of the chunk had arrived already
        kBadKind,     // dropped: kind outside 0..9
        kBadLength,   // dropped: length 0 or over 1024
        kBadRange,    // dropped: offset plus length passes the message size
        kQueueFull,   // complete but the receive queue is full: dropped
    };

    static int32_t MessageSize(int32_t kind);
    static const char* KindName(int32_t kind);
    static int32_t MessageOffset(int32_t kind);

    AdhocAssembly();
    ~AdhocAssembly();
    AdhocAssembly(const AdhocAssembly&) = delete;
    AdhocAssembly& operator=(const AdhocAssembly&) = delete;

    // Takes one 1044-byte packet.
    Result Assemble(const uint8_t* packet);
    // Clears the slots, the queue and the SYNC and FRAME values.
    void Reset();

    // The first queued message whose kind bit is in the mask, removed from the queue.
    bool Pop(uint32_t kindMask, AdhocMessage* out);
    int32_t QueueCount() const { return queueCount_; }

    // The three last SYNC values received (-1 empty).
    bool HasSync(int32_t value) const;
    void ClearSync(int32_t value);
    int32_t LastFrame() const { return lastFrame_; }
    uint32_t Dropped() const { return dropped_; }
    // Chunks taken for the kind's current message, the length of the last one, and the count
    // of the kind's messages completed since the reset.
    int32_t Chunks(int32_t kind) const { return slots_[kind].chunks; }
    int32_t LastChunkLength(int32_t kind) const { return slots_[kind].lastLength; }
    int32_t Completed(int32_t kind) const { return slots_[kind].completed; }

  private:
    struct Slot {
        int32_t serial = 0;
        int32_t received = 0;
        int32_t chunks = 0;
        int32_t lastLength = 0;
        int32_t completed = 0;
    };
    bool MarkRange(int32_t kind, int32_t offset, int32_t length);
    void DropQueued(int32_t kind);

    Slot slots_[kKinds];
    uint8_t* buffer_ = nullptr;    // kTotalSize bytes
    uint8_t* coverage_ = nullptr;  // one bit per byte of buffer_
    int32_t queue_[kQueueMax] = {};
    int32_t queueCount_ = 0;
    int32_t syncValues_[3] = {-1, -1, -1};
    int32_t lastFrame_ = 0;
    uint32_t dropped_ = 0;
};

class CTaskAdhoc;

// A received message that holds the task's lock until it goes (or Release is called).
class AdhocReceipt {
  public:
    AdhocReceipt() = default;
    AdhocReceipt(CTaskAdhoc* task, const AdhocMessage& message) : task_(task), message_(message) {}
    AdhocReceipt(AdhocReceipt&& other) noexcept;
    AdhocReceipt& operator=(AdhocReceipt&& other) noexcept;
    AdhocReceipt(const AdhocReceipt&) = delete;
    AdhocReceipt& operator=(const AdhocReceipt&) = delete;
    ~AdhocReceipt() { Release(); }

    explicit operator bool() const { return task_ != nullptr; }
    const AdhocMessage& Message() const { return message_; }
    void Release();

  private:
    CTaskAdhoc* task_ = nullptr;
    AdhocMessage message_;
};

class CTaskAdhoc : public TaskBase {
  public:
    static constexpr int kRow = 8;
    static constexpr int kPeers = 16;
    static constexpr int kHelloSize = 128;

    // Task link states.
    enum LinkState : int32_t {
        kLinkNone = 0,
        kLinkIdle = 1,
        kLinkConnectRequested = 2,
        kLinkConnecting = 3,
        kLinkConnected = 4,
        kLinkError = 5,
        kLinkDisconnecting = 6,
        kLinkInitFailed = 7,
    };

    CTaskAdhoc(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
               int32_t creatorRow, int32_t creatorArgument);
    ~CTaskAdhoc() override;

    // The running task of row 8, or null.
    static CTaskAdhoc* Find();
    // Binds row 8 to this class.
    static void BindRow();

    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int /*sceneSlot*/) override {}

    int32_t Connect();
    void Disconnect();
    int32_t GetStatus() const { return StatusOf(linkState_); }
    static int32_t StatusOf(int32_t linkState);
    int32_t GetLinkState() const { return linkState_; }
    int32_t GetLastError() const;

    int32_t StartMatching(const uint8_t* hello);
    void StopMatching();
    int32_t GetPeers(AdhocPeerRecord* out);
    int32_t SetPartner(int32_t peerId);
    int32_t GetRequestingPeer(AdhocPeerRecord* out);
    int32_t Invite(int32_t peerId);
    int32_t CancelInvite(int32_t peerId);
    int32_t Accept(int32_t peerId);
    int32_t Reject(int32_t peerId);
    int32_t GetPeerStatus(int32_t peerId);
    void ClearPeerStatus(int32_t peerId);
    int32_t IsFirstSide() const;

    int32_t StartLink(int32_t index);
    int32_t IsLinked(int32_t index);
    void StopLink(int32_t index = 0);
    int32_t IsThreadAlive(int32_t index);
    int32_t IsConnectionLost();

    // 0 queued; 1 when the kind's previous message is still going out (or the kind is unknown).
    int32_t Send(int32_t kind, const void* payload);
    // 1 with the message and the lock held until ReleaseReceive; 0 when none is queued.
    int32_t Receive(AdhocMessage* out, uint32_t kindMask);
    void ReleaseReceive();
    // Receive with a guard that gives the lock back when it goes.
    AdhocReceipt Take(uint32_t kindMask);
    void DiscardReceived();

    int32_t Sync(int32_t value, int32_t keep);
    int32_t TakeSync();
    int32_t LastFrame();

    const uint8_t* OwnMac() const { return ownMac_.data; }
    const char* OwnMacText() const { return ownMacText_; }
    const uint8_t* PartnerMac() const { return partner_ != nullptr ? partner_->data : nullptr; }
    // Packets dropped by the receive side, and PTP connections refused as not the partner's.
    uint32_t DroppedPackets();
    // Runs f on the receive side under the lock (diagnostics).
    template <class F>
    auto WithAssembly(F f) {
        Lock();
        auto r = f(static_cast<const AdhocAssembly&>(*assembly_));
        Unlock();
        return r;
    }
    uint32_t RefusedConnections() const { return refusedConnections_; }

    // The library callbacks (group control and matching).
    static void OnGroupEvent(int event, int error, void* arg);
    static void OnMatchingEvent(int id, int event, SceNetEtherAddr* peer, int optLen,
                                void* optData);

  private:
    struct Peer {
        int32_t id = -1;
        uint8_t hello[kHelloSize] = {};
        int32_t linkState = 0;
        int32_t requestState = 0;
        uint8_t mac[6] = {};
    };
    struct SendSlot {
        int32_t serial = 0;
        int32_t toSend = 0;
    };

    void Lock();
    void Unlock();
    Peer* FindPeer(int32_t id);
    Peer* FindPeerByMac(const uint8_t* mac);
    Peer* AddPeer(const uint8_t* mac);
    void NoteThreadEnd();  // under the lock
    void HandleMatchingEvent(int event, const uint8_t* mac, int optLen, const void* optData);
    void TearDown();

    static int RecvThreadEntry(SceSize argSize, void* argp);
    static int SendThreadEntry(SceSize argSize, void* argp);
    int RunRecv();
    int RunSend();
    void EndThread(SceUID* id, int32_t* connected);
    void LogDrop(AdhocAssembly::Result result, const uint8_t* packet);

    int32_t setupStage_ = 0;
    AdhocAssembly* assembly_ = nullptr;
    uint8_t* sendBuffer_ = nullptr;
    SendSlot sendSlots_[AdhocAssembly::kKinds];
    int32_t sendQueue_[AdhocAssembly::kQueueMax] = {};
    int32_t sendCount_ = 0;
    int32_t matchingId_ = -1;
    uint8_t hello_[kHelloSize] = {};
    Peer peers_[kPeers];
    int32_t nextPeerId_ = 0;
    int32_t linkState_ = kLinkNone;
    SceUID sema_ = -1;
    int32_t nextSerial_ = 1;
    int32_t handlerId_ = -1;
    bool groupJoined_ = false;
    SceNetAdhocctlParameter groupParameter_ = {};
    SceNetEtherAddr ownMac_ = {};
    char ownMacText_[18] = {};
    SceNetEtherAddr* partner_ = nullptr;
    char partnerText_[18] = {};
    SceNetEtherAddr partnerMac_ = {};
    SceUID recvThread_ = -1;
    SceUID sendThread_ = -1;
    int32_t recvConnected_ = 0;
    int32_t sendConnected_ = 0;
    volatile int32_t stop_ = 0;
    int32_t lastSyncSent_ = -1;
    int32_t threadsStarted_ = 0;
    int32_t connectionLost_ = 0;
    int32_t linkIndex_ = 0;
    uint32_t refusedConnections_ = 0;
    bool dropLogged_ = false;
};
