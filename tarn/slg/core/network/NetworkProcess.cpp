/*
 * Carries packets from senders to handlers and owns the match and the connection state. A send
 * goes through a replaceable hook: the offline hooks hand the packet straight to
 * NetworkDispatchPacket(), while a transport delivers through NetworkTransportReceive(). Dispatch
 * picks the member or leader hook by the route byte, and the process looks the kind up in its own
 * table, then in the game's. Phase2Begin() moves the state on and updates the match while online.
 * The hooks, the process instance and the packet being dispatched are globals of this module.
 */
#include "tarn/slg/core/network/NetworkProcess.h"

#include <cstring>

#include "tarn/framework/BmPowerManage.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/slg/core/network/NetworkLargeData.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/yq/YqLog.h"

namespace {

NetworkProcess* g_instance = nullptr;

struct HookSet {
    NetworkSendHook toAll = nullptr;
    NetworkSendHook toOthers = nullptr;
    NetworkSendToMemberHook toMember = nullptr;
};
HookSet g_reliable;
HookSet g_unreliable;
NetworkReceiveHook g_leaderSide = nullptr;
NetworkReceiveHook g_memberSide = nullptr;
// Set while a packet is being dispatched, for handlers that need the packet without being passed
// it, such as HoldCommand().
SlgNetCmdHeader* g_dispatching = nullptr;

// Kinds whose refusal was logged already.
uint8_t g_logged[NetworkReceiveTable::kCategories][256 / 8];

// Each kind has one bit: id 13 is bit 13 % 8 = 5 of byte 13 / 8 = 1 in its category's 32 bytes.
// The bits are not cleared again, so a kind is logged once per run. A category of 16 or more has
// no bits and is logged each time.
void logOnce(const SlgNetCmdHeader* packet, const char* what) {
    const uint8_t category = packet->category;
    const uint8_t id = packet->id;
    if (category < NetworkReceiveTable::kCategories) {
        uint8_t& bits = g_logged[category][id / 8];
        const auto bit = static_cast<uint8_t>(1u << (id % 8));
        if (bits & bit)
            return;
        bits = static_cast<uint8_t>(bits | bit);
    }
    YqPrintWarning("[Net] Packet (%u,%u) of %u bytes %s.", static_cast<unsigned>(category),
                   static_cast<unsigned>(id), static_cast<unsigned>(packet->size), what);
}

void offlineSend(SlgNetCmdHeader* packet) {
    // The handlers run inside the send call, so a sender must have its own state in order before
    // sending. The bytes are counted after the handlers return.
    NetworkDispatchPacket(packet);
    if (g_instance)
        g_instance->AddSentBytes(static_cast<int32_t>(packet->size));
}

// Offline there is no other machine, so the packet is dropped and no bytes are counted.
void offlineSendToOthers(SlgNetCmdHeader*) {}

void offlineSendToMember(int32_t member, SlgNetCmdHeader* packet) {
    // Without a match GetMyMemberId() gives 0, so member 0 is this machine; packets for other ids
    // are dropped.
    if (member == 0)
        offlineSend(packet);
}

// The hooks are plain function pointers, so these wrappers find the object through g_instance and
// drop the packet when there is none.
void receiveLeaderSide(SlgNetCmdHeader* packet) {
    if (g_instance)
        g_instance->ReceiveAsLeader(packet);
}

void receiveMemberSide(SlgNetCmdHeader* packet) {
    if (g_instance)
        g_instance->ReceiveAsMember(packet);
}

void receiveChunk(SlgNetCmdHeader* packet) {
    if (g_instance)
        g_instance->ReceiveLargeDataChunk(packet);
}

// The framework's own receive lists. The leader side's first array is empty.
constexpr NetworkHandlerRow kEnd = {-1, 0, 0, nullptr};
// Build() relies on two end marks: a row with a negative category closes each array, and a null
// pointer closes the list.
const NetworkHandlerRow kOwnLeaderEmpty[] = {kEnd};
const NetworkHandlerRow kOwnLeaderTest[] = {{1, 1, 40, &ReceiveSampleTestCS}, kEnd};
const NetworkHandlerRow* const kOwnLeaderList[] = {kOwnLeaderEmpty, kOwnLeaderTest, nullptr};
// The third value is the smallest whole packet that receive() lets through. Handlers read fixed
// offsets on the strength of it: a member update needs 8 + 128 = 136 bytes, a disconnect notice 8
// + 4 + 4 = 16.
const NetworkHandlerRow kOwnMemberMatch[] = {
    {0, 2, 136, &NetworkMatch::receive_member_update},
    {0, 7, 452, &NetworkMatch::receive_member_entry},
    {0, 0, 8, &NetworkMatch::receive_ping},
    {0, 9, 16, &NetworkMatch::receive_notify_disconnect},
    {0, 10, 28, &receiveChunk},
    {0, 13, 12, &NetworkMatch::receive_change_leader},
    kEnd,
};
const NetworkHandlerRow kOwnMemberTest[] = {
    {1, 0, 256, &ReceiveSampleTestCC},
    {1, 2, 40, &ReceiveSampleTestSC},
    {1, 3, 12, &ReceiveSampleTestCCVariable},
    {1, 4, 16, &NetworkLargeDataManage::test_recvstart},
    kEnd,
};
const NetworkHandlerRow* const kOwnMemberList[] = {kOwnMemberMatch, kOwnMemberTest, nullptr};

}  // namespace

// ---- Receive tables ----

NetworkReceiveTable::~NetworkReceiveTable() {
    Clear();
}

void NetworkReceiveTable::Clear() {
    delete[] slots_;
    slots_ = nullptr;
    total_ = 0;
    // These pointers lead into slots_, so they must go together with it.
    std::memset(categories_, 0, sizeof categories_);
    std::memset(counts_, 0, sizeof counts_);
}

// Two passes: the first finds the highest id of each category, the second stores the rows in one
// shared block. For kOwnMemberList, category 0 reaches id 13 and gets 14 slots, category 1 reaches
// id 4 and gets 5, so total_ is 19 and category 1 starts at slot 14. The table points at the rows
// themselves, so the arrays must outlive it.
void NetworkReceiveTable::Build(NetworkHandlerList list) {
    Clear();
    if (!list || !list[0])
        return;
    int32_t counts[kCategories] = {};
    for (NetworkHandlerList array = list; *array; ++array)
        for (const NetworkHandlerRow* row = *array; row->category >= 0; ++row)
            if (row->category < kCategories && row->id >= 0 && row->id < 256 &&
                counts[row->category] < row->id + 1)
                counts[row->category] = row->id + 1;
    for (int c = 0; c < kCategories; ++c) {
        counts_[c] = static_cast<uint8_t>(counts[c]);
        total_ += counts[c];
    }
    if (total_ == 0)
        return;
    // The trailing parentheses zero the block, so ids without a row read as null in Find().
    slots_ = new const NetworkHandlerRow*[static_cast<size_t>(total_)]();
    int32_t next = 0;
    for (int c = 0; c < kCategories; ++c) {
        if (counts[c] == 0)
            continue;
        categories_[c] = slots_ + next;
        next += counts[c];
    }
    // Where two rows name the same kind, the later one replaces the earlier.
    for (NetworkHandlerList array = list; *array; ++array)
        for (const NetworkHandlerRow* row = *array; row->category >= 0; ++row)
            if (row->category < kCategories && row->id >= 0 && row->id < 256)
                categories_[row->category][row->id] = row;
}

const NetworkHandlerRow* NetworkReceiveTable::Find(const SlgNetCmdHeader* packet) const {
    const uint8_t category = packet->category;
    const uint8_t id = packet->id;
    // Both values come from the packet, so they are checked before they index anything.
    if (category >= kCategories || !categories_[category] || id >= counts_[category])
        return nullptr;
    const NetworkHandlerRow* row = categories_[category][id];
    return row && row->handler ? row : nullptr;
}

// ---- Process ----

NetworkProcess::NetworkProcess(Task* parent, int32_t, int32_t) : Task(parent) {
    g_instance = this;
    InstallOfflineHooks();
    ownLeader_.Build(kOwnLeaderList);
    ownMember_.Build(kOwnMemberList);
    // Connected after the own tables are built, so that arriving packets find them complete.
    NetworkSetReceiveHooks(&receiveLeaderSide, &receiveMemberSide);
    ClearFlags(kSkipPhase2);
    SetStatus(GetStatus() | kStatusReady);
}

NetworkProcess::~NetworkProcess() {
    // Runs before the hooks are cleared below, because Disconnect() installs the offline ones
    // again.
    if (!killed_)
        Disconnect();
    // If a newer process has taken over g_instance, the pointer and the receive hooks belong to it
    // and stay.
    if (g_instance == this) {
        NetworkSetReceiveHooks(nullptr, nullptr);
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        NetworkSetUnreliableSendHooks(nullptr, nullptr, nullptr);
        g_instance = nullptr;
    }
    gameMember_.Clear();
    gameLeader_.Clear();
    ownMember_.Clear();
    ownLeader_.Clear();
}

void NetworkProcess::Kill() {
    if (killed_)
        return;
    // Set before the teardown, so a second Kill() returns at once and the destructor skips its
    // Disconnect().
    killed_ = true;
    Disconnect();
    Task::Kill();
}

NetworkProcess* NetworkProcess::GetInstance() {
    return g_instance;
}

Task* NetworkProcess::Create(Task* parent, const char*, int32_t first, int32_t second) {
    return new NetworkProcess(parent, first, second);
}

void NetworkProcess::InstallOfflineHooks() {
    NetworkSetSendHooks(&offlineSend, &offlineSendToOthers, &offlineSendToMember);
    NetworkSetUnreliableSendHooks(&offlineSend, &offlineSendToOthers, &offlineSendToMember);
}

int32_t NetworkProcess::GetMyMemberId() const {
    return match_ ? match_->GetMyMemberId() : 0;
}

int32_t NetworkProcess::GetLeaderId() const {
    return match_ ? match_->GetLeaderId() : 0;
}

// Without a match both ids are 0, so an offline machine is its own leader and also handles the
// leader side.
bool NetworkProcess::IsLeader() const {
    return GetMyMemberId() == GetLeaderId();
}

// Both game tables are replaced; a null list leaves its table empty. The rows are not copied, so
// they must stay alive as long as the tables use them.
void NetworkProcess::SetGameReceiveTables(NetworkHandlerList leaderList,
                                          NetworkHandlerList memberList) {
    gameLeader_.Build(leaderList);
    gameMember_.Build(memberList);
}

int32_t NetworkProcess::receive(SlgNetCmdHeader* packet, const NetworkReceiveTable& own,
                                const NetworkReceiveTable& game) {
    // The own table is asked first, so a game row cannot take over a kind the framework handles.
    const NetworkHandlerRow* row = own.Find(packet);
    if (!row)
        row = game.Find(packet);
    // Read before the handler runs, because the handler gets a writable packet and could change
    // the size.
    const uint32_t size = packet->size;
    if (!row) {
        ++unhandled_;
    } else if (size < row->minSize) {
        // A packet that is too short is refused here, even if the game's table has a row for the
        // same kind.
        ++unhandled_;
        logOnce(packet, "is shorter than its kind");
    } else {
        row->handler(packet);
    }
    // Refused and unknown packets count as received bytes too.
    receivedBytes_ += static_cast<int32_t>(size);
    return static_cast<int32_t>(size);
}

int32_t NetworkProcess::ReceiveAsMember(SlgNetCmdHeader* packet) {
    return receive(packet, ownMember_, gameMember_);
}

int32_t NetworkProcess::ReceiveAsLeader(SlgNetCmdHeader* packet) {
    // On a machine that does not lead, the packet is dropped without touching the counters.
    if (!IsLeader())
        return 0;
    return receive(packet, ownLeader_, gameLeader_);
}

// unhandled_ is not part of the reset and keeps counting.
void NetworkProcess::ResetCounters() {
    sentBytes_ = 0;
    receivedBytes_ = 0;
}

void NetworkProcess::StartNetwork(int32_t) {
    // No transport: online operation is never started.
}

void NetworkProcess::SetMatch(NetworkMatch* match) {
    // Without this check, setting the current match again would delete it and keep a dangling
    // pointer.
    if (match_ == match)
        return;
    // The process owns the match. The old one goes before the new one is registered, as its
    // destructor may clear the instance pointer.
    delete match_;
    match_ = match;
    NetworkMatch::SetInstance(match);
    if (match_) {
        match_->SetDisconnectCallback(&NetworkOnDisconnectClient);
        // From kOnline on, Phase2Begin() calls the match's Update(). Other states are kept, so a
        // shutdown in progress runs to its end.
        if (state_ == kOffline)
            state_ = kOnline;
    }
}

bool NetworkProcess::IsConnected() const {
    return match_ && match_->IsConnected();
}

const NetworkRoomInfo* NetworkProcess::GetMatchInfo() const {
    return match_ ? match_->GetRoomInfo() : nullptr;
}

const NetworkMemberInfo* NetworkProcess::GetMember(int32_t i) const {
    return match_ ? match_->GetMember(i) : nullptr;
}

int32_t NetworkProcess::GetMemberState(int32_t i) const {
    return match_ ? match_->GetMemberState(i) : 0;
}

int32_t NetworkProcess::GetOwnState() const {
    return match_ ? match_->GetOwnState() : 0;
}

const NetworkMemberInfo* NetworkProcess::GetOwnRecord() const {
    return match_ ? match_->GetOwnRecord() : nullptr;
}

void NetworkProcess::SetName(const char* name) {
    if (match_)
        match_->SetName(name);
}

bool NetworkProcess::CreateRoom(NetworkRoomInfo* room, const char* key) {
    // IsConnected() also covers a null match_, which is used below without another check.
    if (!IsConnected() || !room)
        return false;
    ResetCounters();
    // Writes the own record into the caller's room; the room's size word is kept.
    room->host.CopyFrom(*match_->GetOwnRecord());
    return match_->CreateRoom(*room, key);
}

bool NetworkProcess::SearchRooms() {
    if (!IsConnected())
        return false;
    ResetCounters();
    return match_->SearchRooms();
}

const NetworkRoomInfo* NetworkProcess::GetRoom(int32_t i) const {
    return match_ ? match_->GetRoom(i) : nullptr;
}

bool NetworkProcess::JoinRoom(NetworkRoomInfo* room, const char* key) {
    return match_ && room && match_->JoinRoom(room, key);
}

bool NetworkProcess::CanStartGame() const {
    return match_ && match_->CanStartGame();
}

bool NetworkProcess::StartGame() {
    return match_ && match_->StartGame() != 0;
}

bool NetworkProcess::SetMemberName(const char* name) {
    if (!match_)
        return false;
    SetName(name);
    return true;
}

bool NetworkProcess::IsRoomListReady() const {
    // Tells that a search has allocated the list, not that it found a room. It stays true for this
    // match, since Reset() does not free the list.
    return match_ && match_->roomList;
}

int32_t NetworkProcess::GetRoomStatus() const {
    return match_ ? match_->matchingState : 0;
}

bool NetworkProcess::CancelMatching() {
    return match_ && match_->CancelMatching() != 0;
}

bool NetworkProcess::ChangeLeader(int32_t member) {
    return match_ && match_->ChangeLeader(member);
}

bool NetworkProcess::HoldCommand() {
    return match_ && match_->HoldCommand();
}

void NetworkProcess::endTransfers() {
    KillChildren();
}

void NetworkProcess::Disconnect() {
    // Done first, so that sends made while the children and the match are torn down stay on this
    // machine.
    InstallOfflineHooks();
    endTransfers();
    delete match_;
    match_ = nullptr;
    // In clock mode 2 the clock has to be brought back to 1 before the state reaches kOffline. If
    // the request is refused, kEnding lets Phase2Begin() repeat it.
    if (BmPowerManageGetClockMode() == 2)
        state_ = BmPowerManageRequestClock(1) ? kEndWait : kEnding;
    else
        state_ = kOffline;
}

void NetworkProcess::Phase2Begin() {
    switch (state_) {
        case kStarting:
            // A refused request leaves the state alone, so the next call tries again.
            if (BmPowerManageRequestClock(2))
                state_ = kStartWait;
            break;
        case kStartWait:
            // No match factory: a start cannot complete.
            state_ = kError;
            break;
        case kOnline:
            if (match_)
                match_->Update();
            break;
        case kEnding:
            if (BmPowerManageRequestClock(1))
                state_ = kEndWait;
            break;
        case kEndWait:
            // A result of 0 keeps kEndWait for another call; a result that is neither 0 nor
            // kResultDone ends in kError.
            if (BmPowerManageGetResult() == BmPowerManage::kResultDone)
                state_ = kOffline;
            else if (BmPowerManageGetResult() != 0)
                state_ = kError;
            break;
        default:
            break;
    }
}

// A match reports its own mode. Without one, state_ is mapped to 0 to 3, below the values over 3
// that NetworkMatch::IsConnected() takes as connected.
int32_t NetworkProcess::GetMatchMode() const {
    if (match_)
        return match_->GetMode();
    switch (state_) {
        case kStarting:
        case kStartWait:
        case kOnline:
            return 2;
        case kEnding:
        case kEndWait:
            return 3;
        case kError:
            return 1;
        default:
            return 0;
    }
}

int32_t NetworkProcess::GetErrorCode() const {
    if (match_)
        return match_->GetErrorCode();
    return state_ == kError ? -1 : 0;
}

// ---- Send and dispatch ----

void NetworkSendPacket(SlgNetCmdHeader* packet) {
    // Without a packet or a hook the send silently does nothing; the hooks are null once the
    // registered process has been destroyed.
    if (packet && g_reliable.toAll)
        g_reliable.toAll(packet);
}

void NetworkSendPacketToOthers(SlgNetCmdHeader* packet) {
    if (packet && g_reliable.toOthers)
        g_reliable.toOthers(packet);
}

void NetworkSendPacketToMember(SlgNetCmdHeader* packet, int32_t member) {
    // The hook takes the member first, the reverse of this function's order.
    if (packet && g_reliable.toMember)
        g_reliable.toMember(member, packet);
}

void NetworkSendPacketUnreliable(SlgNetCmdHeader* packet) {
    if (packet && g_unreliable.toAll)
        g_unreliable.toAll(packet);
}

void NetworkSendPacketToOthersUnreliable(SlgNetCmdHeader* packet) {
    if (packet && g_unreliable.toOthers)
        g_unreliable.toOthers(packet);
}

void NetworkSetSendHooks(NetworkSendHook toAll, NetworkSendHook toOthers,
                         NetworkSendToMemberHook toMember) {
    // The set is replaced as a whole, so a null argument switches that way of sending off.
    g_reliable = {toAll, toOthers, toMember};
}

void NetworkSetUnreliableSendHooks(NetworkSendHook toAll, NetworkSendHook toOthers,
                                   NetworkSendToMemberHook toMember) {
    g_unreliable = {toAll, toOthers, toMember};
}

void NetworkSetReceiveHooks(NetworkReceiveHook leaderSide, NetworkReceiveHook memberSide) {
    g_leaderSide = leaderSide;
    g_memberSide = memberSide;
}

void NetworkDispatchPacket(SlgNetCmdHeader* packet) {
    if (!packet)
        return;
    // Handlers may fetch the packet through NetworkGetDispatchingPacket() until the pointer is
    // cleared below. The buffer belongs to the caller, so a handler that needs the data later must
    // copy it.
    g_dispatching = packet;
    const uint8_t route = packet->route;
    if (route == 0 || route == 1) {
        if (g_memberSide)
            g_memberSide(packet);
    } else if (route == 2) {
        if (g_leaderSide)
            g_leaderSide(packet);
    }
    g_dispatching = nullptr;
}

int32_t NetworkTransportReceive(uint8_t* datagram, uint32_t length, int8_t sender) {
    // The header must be complete before its size word can be read.
    if (!datagram || length < sizeof(SlgNetCmdHeader))
        return 0;
    auto* packet = reinterpret_cast<SlgNetCmdHeader*>(datagram);
    // A size word of 24 in a datagram of 20 bytes is refused; 16 is accepted and the last 4 bytes
    // are ignored.
    if (NetworkPacket::GetSize(packet) > length)
        return 0;
    // Overwrites the sender byte in the caller's buffer with the id the transport gives, as
    // handlers compare it with member and leader ids.
    NetworkPacket::SetSender(packet, sender);
    NetworkDispatchPacket(packet);
    // Tells that the packet was dispatched, not that a handler took it.
    return 1;
}

SlgNetCmdHeader* NetworkGetDispatchingPacket() {
    return g_dispatching;
}

void NetworkOnDisconnectClient(int32_t member, int32_t oldLeader) {
    // The old leader comes from the caller, the new one from the process, so leaderId has to be
    // updated before this call for the line to show the change.
    YqPrintf("Disconnect Client. ID:%d Leader:%d -> %d\n", static_cast<int>(member),
             static_cast<int>(oldLeader),
             static_cast<int>(g_instance ? g_instance->GetLeaderId() : 0));
}

void NetworkTestLink();

void NetworkLink() {
    // The local static is constructed on the first call, so repeated calls do not create a second
    // entry.
    static KdProcessEntry process("NetworkProcess", &NetworkProcess::Create);
    NetworkTestLink();
}
