#pragma once
// The network process: every packet travels through its send hooks and reaches the handlers
// of its receive tables by category and id. Offline its hooks hand a packet sent to all members
// at once to the own tables, so a command's handler runs inside the send call.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/slg/core/network/NetworkPacket.h"

class NetworkMatch;
class NetworkLargeDataManage;
struct NetworkMemberInfo;
struct NetworkRoomInfo;

using NetworkHandler = void (*)(SlgNetCmdHeader* packet);

// One receive row: a kind, the least size a packet of it must have, and its handler. A handler
// array ends with a row whose category is negative; a handler list is a null-ended array of
// handler arrays.
struct NetworkHandlerRow {
    int16_t category;
    int16_t id;
    uint32_t minSize;
    NetworkHandler handler;
};
using NetworkHandlerList = const NetworkHandlerRow* const*;

class NetworkReceiveTable {
  public:
    static constexpr int kCategories = 16;
    NetworkReceiveTable() = default;
    ~NetworkReceiveTable();
    NetworkReceiveTable(const NetworkReceiveTable&) = delete;
    NetworkReceiveTable& operator=(const NetworkReceiveTable&) = delete;

    // Rebuilds the table from a list (null: empty). The later of two rows with one key wins.
    void Build(NetworkHandlerList list);
    void Clear();
    // The row for the packet's category and id, or null.
    const NetworkHandlerRow* Find(const SlgNetCmdHeader* packet) const;

  private:
    const NetworkHandlerRow** slots_ = nullptr;
    int32_t total_ = 0;
    const NetworkHandlerRow** categories_[kCategories] = {};
    uint8_t counts_[kCategories] = {};
};

class NetworkProcess : public Task {
  public:
    NetworkProcess(Task* parent, int32_t first = 0, int32_t second = 0);
    ~NetworkProcess() override;
    void Phase2Begin() override;
    void Kill() override;

    static NetworkProcess* GetInstance();
    static Task* Create(Task* parent, const char* name, int32_t first, int32_t second);
    static void InstallOfflineHooks();

    int32_t GetMyMemberId() const;
    int32_t GetLeaderId() const;
    bool IsLeader() const;

    void SetGameReceiveTables(NetworkHandlerList leaderList, NetworkHandlerList memberList);
    int32_t ReceiveAsMember(SlgNetCmdHeader* packet);
    int32_t ReceiveAsLeader(SlgNetCmdHeader* packet);

    int32_t GetSentBytes() const { return sentBytes_; }
    int32_t GetReceivedBytes() const { return receivedBytes_; }
    void ResetCounters();
    void AddSentBytes(int32_t n) { sentBytes_ += n; }
    // Packets a table had no handler for, or that were shorter than their kind.
    int32_t GetUnhandledCount() const { return unhandled_; }

    void StartNetwork(int32_t kind);
    void Disconnect();
    int32_t GetMatchMode() const;
    int32_t GetErrorCode() const;
    const char* GetMatchModeName() const { return nullptr; }
    int32_t GetState() const { return state_; }
    int32_t GetMatchKind() const { return matchKind_; }

    // Forwarded to the match; each answers 0, false or null without one.
    bool IsConnected() const;
    const NetworkRoomInfo* GetMatchInfo() const;
    const NetworkMemberInfo* GetMember(int32_t i) const;
    int32_t GetMemberState(int32_t i) const;
    int32_t GetOwnState() const;
    const NetworkMemberInfo* GetOwnRecord() const;
    void SetName(const char* name);
    bool CreateRoom(NetworkRoomInfo* room, const char* key);
    bool SearchRooms();
    const NetworkRoomInfo* GetRoom(int32_t i) const;
    bool JoinRoom(NetworkRoomInfo* room, const char* key);
    bool CanStartGame() const;
    bool StartGame();
    bool CancelMatching();
    // The room calls of the debug matching: asking for a connection (nothing to do without a
    // transport), the member name (true once set on a match), whether the room list has
    // arrived, whether the connection takes the next room request, leaving the joined room,
    // the room's state (the match's matching state) and the match state word.
    void Open(int32_t) {}
    bool SetMemberName(const char* name);
    bool IsRoomListReady() const;
    bool IsRoomReady() const { return IsConnected(); }
    bool LeaveRoom() { return CancelMatching(); }
    int32_t GetRoomStatus() const;
    int32_t GetStatus() const { return GetMatchMode(); }
    bool ChangeLeader(int32_t member);
    bool HoldCommand();

    // Large data: a receiver for an announce (0 when `capacity` is below the announced length),
    // the transfer task of an id, and the handler of the chunk packet (0, 10).
    uint32_t CreateLargeDataReceiver(const SlgNetCmdHeader* announce, uint8_t* buffer,
                                     uint32_t capacity, void (*callback)(uint32_t, int32_t));
    NetworkLargeDataManage* FindLargeDataTask(uint32_t taskId) const;
    void ReceiveLargeDataChunk(SlgNetCmdHeader* chunk);

    NetworkMatch* GetMatch() const { return match_; }
    // Takes ownership of a match (the transport's); the process deletes it on disconnect.
    void SetMatch(NetworkMatch* match);

    static constexpr int32_t kOffline = 0;
    static constexpr int32_t kStarting = 1;
    static constexpr int32_t kStartWait = 2;
    static constexpr int32_t kOnline = 3;
    static constexpr int32_t kEnding = 4;
    static constexpr int32_t kEndWait = 5;
    static constexpr int32_t kError = 6;

  private:
    int32_t receive(SlgNetCmdHeader* packet, const NetworkReceiveTable& own,
                    const NetworkReceiveTable& game);
    void endTransfers();

    NetworkReceiveTable ownLeader_;
    NetworkReceiveTable ownMember_;
    NetworkReceiveTable gameLeader_;
    NetworkReceiveTable gameMember_;
    NetworkMatch* match_ = nullptr;
    int32_t sentBytes_ = 0;
    int32_t receivedBytes_ = 0;
    int32_t state_ = kOffline;
    int32_t matchKind_ = 0;
    int32_t unhandled_ = 0;
    bool killed_ = false;
};

using NetworkSendHook = void (*)(SlgNetCmdHeader* packet);
using NetworkSendToMemberHook = void (*)(int32_t member, SlgNetCmdHeader* packet);
using NetworkReceiveHook = void (*)(SlgNetCmdHeader* packet);

void NetworkSendPacket(SlgNetCmdHeader* packet);
void NetworkSendPacketToOthers(SlgNetCmdHeader* packet);
void NetworkSendPacketToMember(SlgNetCmdHeader* packet, int32_t member);
void NetworkSendPacketUnreliable(SlgNetCmdHeader* packet);
void NetworkSendPacketToOthersUnreliable(SlgNetCmdHeader* packet);
void NetworkSetSendHooks(NetworkSendHook toAll, NetworkSendHook toOthers,
                         NetworkSendToMemberHook toMember);
void NetworkSetUnreliableSendHooks(NetworkSendHook toAll, NetworkSendHook toOthers,
                                   NetworkSendToMemberHook toMember);
void NetworkSetReceiveHooks(NetworkReceiveHook leaderSide, NetworkReceiveHook memberSide);
// Delivers a packet to the receive hooks by its route.
void NetworkDispatchPacket(SlgNetCmdHeader* packet);
// A transport's receive entry: a datagram of `length` bytes from member `sender`. Dropped (0)
// when shorter than a header or when its size word exceeds `length`; otherwise the sender byte
// is stamped with the connection's member id and the packet dispatched (1).
int32_t NetworkTransportReceive(uint8_t* datagram, uint32_t length, int8_t sender);
// The packet being dispatched, or null (also after a nested dispatch ends).
SlgNetCmdHeader* NetworkGetDispatchingPacket();
void NetworkOnDisconnectClient(int32_t member, int32_t oldLeader);

// Test packets of category 1.
void ReceiveSampleTestCC(SlgNetCmdHeader* packet);
void ReceiveSampleTestCCVariable(SlgNetCmdHeader* packet);
void ReceiveSampleTestCS(SlgNetCmdHeader* packet);
void ReceiveSampleTestSC(SlgNetCmdHeader* packet);
// Builds test packet (1, id) of ids 0..2 into `out` (256 bytes at least); answers it.
SlgNetCmdHeader* NetworkBuildTestPacket(uint8_t id, uint8_t* out);

// Registers "NetworkProcess" and the network test entry of the boot menu.
void NetworkLink();
