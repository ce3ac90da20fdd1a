#pragma once
// One network game: the own member, members 0..3, the leader, the room hosted or joined, the
// rooms found, one connection per member and the hold ring of commands that wait. The
// networking itself is a transport's subclass; this system has none, so offline no match
// exists. The handlers of the match-control packets (category 0) live here.
#include <cstddef>
#include <cstdint>

#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/slg/core/network/NetworkRingBuffer.h"

struct NetworkMemberInfo {
    uint16_t size;  // 128 (a room record 312, a join request 136)
    uint8_t kind;   // 0 member record, 1 room record
    int8_t memberId;
    int32_t state;  // 0 a free slot
    char name[64];
    uint8_t reserved72[48];
    uint8_t address[6];
    uint8_t reserved126[2];

    NetworkMemberInfo();
    // Copies everything but the own size word.
    void CopyFrom(const NetworkMemberInfo& other);
    bool IsSameMember(const NetworkMemberInfo& other) const;
};
static_assert(sizeof(NetworkMemberInfo) == 128);
static_assert(offsetof(NetworkMemberInfo, address) == 120);

struct NetworkRoomInfo {
    NetworkMemberInfo host;  // size 312, kind 1; its name is the room's
    uint8_t reserved128[4];
    uint8_t maxMembers;
    uint8_t memberCount;
    uint8_t reserved134[2];
    int32_t keyFlag;
    uint8_t reserved140[172];

    NetworkRoomInfo();
};
static_assert(sizeof(NetworkRoomInfo) == 312);
static_assert(offsetof(NetworkRoomInfo, maxMembers) == 132 &&
              offsetof(NetworkRoomInfo, keyFlag) == 136);

struct NetworkJoinRequest {
    NetworkMemberInfo member;  // size word 136
    char key[8];
};
static_assert(sizeof(NetworkJoinRequest) == 136);

class NetworkConnection {
  public:
    explicit NetworkConnection(int32_t ringSize = 0x4000) : sendRing(ringSize) {}
    virtual ~NetworkConnection() = default;
    virtual void Close() {}
    // States 1 and 2 cannot take data.
    bool IsBusy() const { return state == 1 || state == 2; }
    NetworkRingBuffer* GetSendRing() { return &sendRing; }

    NetworkRingBuffer sendRing;
    int32_t state = 0;
};

using NetworkDisconnectCallback = void (*)(int32_t member, int32_t oldLeader);

class NetworkMatch {
  public:
    static constexpr int32_t kMembers = 4;
    static constexpr int32_t kRooms = 16;
    static constexpr int32_t kHoldRingSize = 0x4000;
    static constexpr int32_t kHoldOverflow = 0x70000005;

    NetworkMatch();
    virtual ~NetworkMatch();
    NetworkMatch(const NetworkMatch&) = delete;
    NetworkMatch& operator=(const NetworkMatch&) = delete;

    // The factory: no transport, so no match.
    static NetworkMatch* Create(int32_t kind);
    static NetworkMatch* GetInstance();
    // A transport registers its match (null to clear).
    static void SetInstance(NetworkMatch* match);

    // ---- The transport's operations ----
    virtual int32_t StartHosting() { return 0; }
    virtual int32_t StartSearching() { return 0; }
    virtual int32_t OnMemberEntered(const NetworkMemberInfo&) { return 0; }
    virtual int32_t JoinRoomOp(NetworkRoomInfo*, const NetworkJoinRequest&) { return -1; }
    virtual void Update() {}
    virtual int32_t GetMode() const { return 0; }
    virtual int32_t Abort() { return 0; }
    virtual int32_t CancelMatching() { return 0; }
    virtual int32_t StartGame() { return 0; }

    // ---- Queries ----
    const NetworkMemberInfo* GetMember(int32_t i) const;
    int32_t GetMemberState(int32_t i) const;
    int32_t GetOwnState() const { return own.state; }
    NetworkMemberInfo* GetOwnRecord() { return &own; }
    int32_t GetMyMemberId() const { return myMemberId; }
    int32_t GetLeaderId() const { return leaderId; }
    int32_t GetErrorCode() const { return errorCode; }
    bool IsOwnLeader() const { return myMemberId == leaderId; }
    const NetworkRoomInfo* GetRoom(int32_t i) const;
    NetworkRoomInfo* GetRoomInfo() { return room.host.state != 0 ? &room : nullptr; }
    NetworkConnection* GetConnection(int32_t i) const;
    void SetName(const char* name);
    void SetDisconnectCallback(NetworkDisconnectCallback callback) { onDisconnect = callback; }
    bool IsConnected() const { return GetMode() > 3; }
    const char* GetModeName() const;

    // ---- Matching ----
    bool CreateRoom(const NetworkRoomInfo& caller, const char* key);
    bool SearchRooms();
    bool JoinRoom(NetworkRoomInfo* entry, const char* key);
    bool CanStartGame() const;
    bool ChangeLeader(int32_t member);
    bool HoldCommand();
    uint8_t* get_volatile_addr(int32_t member, int32_t type) const;
    void Reset();
    void RecreateHoldRing(bool inVolatile);
    void StoreMember(const NetworkMemberInfo& record);
    int32_t RemoveMember(const NetworkMemberInfo& record);
    int32_t CountMembers() const;

    // ---- Handlers of category 0 ----
    static void receive_ping(SlgNetCmdHeader* packet);
    static void receive_member_update(SlgNetCmdHeader* packet);
    static void receive_member_entry(SlgNetCmdHeader* packet);
    static void receive_notify_disconnect(SlgNetCmdHeader* packet);
    static void receive_change_leader(SlgNetCmdHeader* packet);

    int32_t errorCode = 0;
    int32_t matchingState = 0;  // 5 hosting, 6 searching or joined
    NetworkMemberInfo own;
    NetworkRoomInfo* roomList = nullptr;
    NetworkRoomInfo room;
    char key[8] = {};
    NetworkMemberInfo members[kMembers];
    NetworkDisconnectCallback onDisconnect = nullptr;
    int32_t transportWords[4] = {};
    NetworkMemberInfo joinTarget;
    int32_t transportWord = 0;
    NetworkRingBuffer* holdRing = nullptr;
    int32_t replaying = 0;
    int32_t myMemberId = 0;
    int32_t leaderId = 0;
    NetworkConnection* connections[kMembers] = {};
    uint8_t* volatileBase = nullptr;
};
