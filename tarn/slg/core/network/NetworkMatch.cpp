/*
 * Keeps the state of one network game and changes it from two sides: calls made by the local
 * program, and static handlers run for received packets, which mostly reach the registered match
 * through GetInstance(). Reset() empties the slots and comes first in both CreateRoom() and
 * SearchRooms(); JoinRoom() then needs the state that a search leaves. StoreMember() and
 * RemoveMember() recount room.memberCount from the used slots. The virtual operations of this base
 * return fixed results, so a transport's subclass has to supply the hosting, searching and
 * joining.
 */
#include "tarn/slg/core/network/NetworkMatch.h"

#include <cstring>

#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/YqLog.h"

namespace {

NetworkMatch* g_match = nullptr;

// A member entry packet is an 8-byte header, a member record of 128 bytes at 8, a room record of
// 312 at 136 and a word at 448: 8 + 128 + 312 + 4 = 452 bytes.
constexpr uint32_t kRecordAt = 8;
constexpr uint32_t kRoomAt = 136;
constexpr uint32_t kEnteredAt = 448;

bool validMember(int32_t id) {
    return id >= 0 && id < NetworkMatch::kMembers;
}

// memcpy reads the word without requiring an aligned address. The offset counts from the start of
// the header, and the caller answers for the length: the smallest size in the receive table must
// cover the read.
int32_t readWord(const SlgNetCmdHeader* packet, uint32_t offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(packet) + offset, 4);
    return v;
}

void readRecord(const SlgNetCmdHeader* packet, uint32_t offset, void* out, size_t size) {
    std::memcpy(out, reinterpret_cast<const uint8_t*>(packet) + offset, size);
}

// Copies at most `n` characters; the rest of `to` is zero.
void copyText(char* to, const char* text, size_t n) {
    std::memset(to, 0, n);
    if (text)
        std::memcpy(to, text, strnlen(text, n));
}

// A key of 8 characters fills the field and leaves no terminator; a null key gives eight zero
// bytes.
void copyKey(char* to, const char* key) {
    copyText(to, key, 8);
}

}  // namespace

NetworkMemberInfo::NetworkMemberInfo() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    // Set after the clearing, which would wipe them. The id becomes -1 because 0 is a valid
    // member.
    size = 128;
    memberId = -1;
}

void NetworkMemberInfo::CopyFrom(const NetworkMemberInfo& other) {
    if (&other == this)
        return;
    // The size word describes the enclosing record (128, 136 or 312), so it has to survive a copy
    // from a record of another kind.
    const uint16_t keep = size;
    std::memcpy(static_cast<void*>(this), &other, sizeof *this);
    size = keep;
}

// Identity is the 6 address bytes, not the id. Free slots are ruled out first, because freeing a
// slot only zeroes its state and the old address stays in it.
bool NetworkMemberInfo::IsSameMember(const NetworkMemberInfo& other) const {
    return state != 0 && other.state != 0 && std::memcmp(address, other.address, 6) == 0;
}

NetworkRoomInfo::NetworkRoomInfo() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    host.size = 312;
    host.kind = 1;
    host.memberId = -1;
}

NetworkMatch::NetworkMatch() {
    RecreateHoldRing(false);
}

NetworkMatch::~NetworkMatch() {
    // NetworkProcess::Disconnect() deletes the match without calling SetInstance(), so the pointer
    // used by the handlers is cleared here. If another match is registered by now, it stays.
    if (g_match == this)
        g_match = nullptr;
    for (NetworkConnection*& c : connections) {
        delete c;
        c = nullptr;
    }
    delete holdRing;
    delete[] roomList;
}

NetworkMatch* NetworkMatch::Create(int32_t) {
    return nullptr;
}

NetworkMatch* NetworkMatch::GetInstance() {
    return g_match;
}

void NetworkMatch::SetInstance(NetworkMatch* match) {
    g_match = match;
}

const NetworkMemberInfo* NetworkMatch::GetMember(int32_t i) const {
    if (!validMember(i))
        return nullptr;
    // The own id is answered from own, not from its slot. After Reset() myMemberId is 0 and
    // own.memberId is -1, so GetMember(0) gives null until an id is assigned.
    if (i == myMemberId)
        return own.memberId >= 0 ? &own : nullptr;
    return members[i].state != 0 ? &members[i] : nullptr;
}

int32_t NetworkMatch::GetMemberState(int32_t i) const {
    if (!validMember(i))
        return 0;
    return i == myMemberId ? own.state : members[i].state;
}

const NetworkRoomInfo* NetworkMatch::GetRoom(int32_t i) const {
    // The list does not exist before the first SearchRooms().
    if (!roomList || i < 0 || i >= kRooms)
        return nullptr;
    return roomList[i].host.state != 0 ? &roomList[i] : nullptr;
}

NetworkConnection* NetworkMatch::GetConnection(int32_t i) const {
    return validMember(i) ? connections[i] : nullptr;
}

void NetworkMatch::SetName(const char* name) {
    if (!name)
        return;
    copyText(own.name, name, sizeof own.name);
    // A name of 64 or more characters fills the array, so its last byte is given up for the
    // terminator and 63 characters remain.
    own.name[sizeof own.name - 1] = '\0';
}

const char* NetworkMatch::GetModeName() const {
    static_cast<void>(GetMode());
    return nullptr;
}

// Slots are freed by their state alone. The connections, room, roomList, matchingState and
// errorCode keep their values.
void NetworkMatch::Reset() {
    myMemberId = 0;
    leaderId = 0;
    for (NetworkMemberInfo& m : members)
        m.state = 0;
    own.memberId = -1;
    std::memset(transportWords, 0, sizeof transportWords);
    joinTarget.state = 0;
    transportWord = 0;
    RecreateHoldRing(false);
}

void NetworkMatch::RecreateHoldRing(bool inVolatile) {
    // Commands still waiting in the old ring are lost. With inVolatile the address depends on
    // myMemberId, so the id must be set before the call.
    delete holdRing;
    uint8_t* memory = inVolatile ? get_volatile_addr(myMemberId, 2) : nullptr;
    holdRing = new NetworkRingBuffer(kHoldRingSize, memory);
}

uint8_t* NetworkMatch::get_volatile_addr(int32_t member, int32_t type) const {
    uint8_t* addr = nullptr;
    // The unsigned cast rejects negative ids along with those above 3. Members are 0x10000 bytes
    // apart, so member 1 with type 2 lies at 0x10000 + 0xc000 = 0x1c000.
    if (volatileBase && static_cast<uint32_t>(member) < 4) {
        const uint32_t within = type == 1 ? 0x6000u : type == 2 ? 0xc000u : 0u;
        addr = volatileBase + static_cast<uint32_t>(member) * 0x10000u + within;
    }
    // The address is a host pointer: only its low word is shown.
    YqPrintf("NetworkMatch::get_volatile_addr() id=%d type=%d addr=%08x\n",
             static_cast<int>(member), static_cast<int>(type),
             static_cast<unsigned>(reinterpret_cast<uintptr_t>(addr) & 0xFFFFFFFFu));
    return addr;
}

int32_t NetworkMatch::CountMembers() const {
    int32_t n = 0;
    for (const NetworkMemberInfo& m : members)
        n += m.state != 0;
    return n;
}

void NetworkMatch::StoreMember(const NetworkMemberInfo& record) {
    const int32_t id = record.memberId;
    if (!validMember(id))
        return;
    members[id].CopyFrom(record);
    room.memberCount = static_cast<uint8_t>(CountMembers());
}

// Finds the slot by address, so the id in the record plays no part. Returns the freed slot, or -1
// when no used slot has that address.
int32_t NetworkMatch::RemoveMember(const NetworkMemberInfo& record) {
    for (int32_t i = 0; i < kMembers; ++i) {
        if (!members[i].IsSameMember(record))
            continue;
        members[i].state = 0;
        room.memberCount = static_cast<uint8_t>(CountMembers());
        delete connections[i];
        connections[i] = nullptr;
        return i;
    }
    return -1;
}

bool NetworkMatch::CreateRoom(const NetworkRoomInfo& caller, const char* roomKey) {
    // Has to come first, since it sets own.memberId back to -1. The host then takes id 0, which
    // Reset() has also given to myMemberId and leaderId.
    Reset();
    own.state = 4;
    copyKey(key, roomKey);
    own.memberId = 0;
    std::memcpy(static_cast<void*>(&room), &caller, sizeof room);
    // The host's size word stays as the caller's record had it, because CopyFrom() keeps the
    // target's.
    room.host.CopyFrom(own);
    room.memberCount = 1;
    room.keyFlag = roomKey && roomKey[0] ? 1 : 0;
    StoreMember(own);
    return StartHosting() != 0;
}

bool NetworkMatch::SearchRooms() {
    Reset();
    own.state = 2;
    room.host.state = 0;
    // Allocated once and reused by later searches. Zeroing the states makes GetRoom() return null
    // for the previous results.
    if (!roomList)
        roomList = new NetworkRoomInfo[kRooms];
    for (int32_t i = 0; i < kRooms; ++i)
        roomList[i].host.state = 0;
    return StartSearching() != 0;
}

bool NetworkMatch::JoinRoom(NetworkRoomInfo* entry, const char* roomKey) {
    if (matchingState != 6 || room.host.state != 0 || errorCode != 0 || !entry ||
        entry->host.state == 0)
        return false;
    NetworkJoinRequest request;
    request.member.CopyFrom(own);
    // CopyFrom() left 128 here; with the 8-byte key the request is 136 bytes.
    request.member.size = sizeof(NetworkJoinRequest);
    copyKey(request.key, roomKey);
    if (JoinRoomOp(entry, request) < 0)
        return false;
    joinTarget.CopyFrom(entry->host);
    return true;
}

bool NetworkMatch::CanStartGame() const {
    return IsConnected() && (matchingState == 5 || (matchingState == 6 && own.state == 5));
}

bool NetworkMatch::ChangeLeader(int32_t member) {
    // leaderId is not touched here. It changes in receive_change_leader(), when the packet arrives
    // on the member side.
    if (GetMode() != 9 || !IsOwnLeader() || static_cast<uint32_t>(member) >= 4 ||
        members[member].state != 8)
        return false;
    struct {
        SlgNetCmdHeader header;
        int32_t leader;
    } packet = {};
    NetworkPacket::Init(&packet.header, 0, 13, 12);
    NetworkPacket::SetRoute(&packet.header, 1);
    packet.leader = member;
    NetworkSendPacket(&packet.header);
    return true;
}

bool NetworkMatch::HoldCommand() {
    // Works during a dispatch, as the packet to hold is the one being handled.
    SlgNetCmdHeader* packet = NetworkGetDispatchingPacket();
    if (!packet || !holdRing) {
        YqPrintf("Warning: NetworkMatch::HoldCommand() failed.\n");
        return false;
    }
    // With replaying set, the ring is rewound instead of written, and the flag is cleared so that
    // the next call stores its packet again.
    if (replaying) {
        holdRing->Rewind();
        replaying = 0;
        return true;
    }
    if (holdRing->WritePacket(packet))
        return true;
    Abort();
    // Assigned after Abort(), so this code remains whatever an override does to errorCode.
    errorCode = kHoldOverflow;
    return false;
}

// ---- Handlers ----

void NetworkMatch::receive_ping(SlgNetCmdHeader* packet) {
    SlgNetCmdHeader reply = {};
    NetworkPacket::Init(&reply, 0, 1, sizeof reply);
    NetworkPacket::SetRoute(&reply, 0);
    NetworkSendPacketToMember(&reply, NetworkPacket::GetSender(packet));
}

void NetworkMatch::receive_member_update(SlgNetCmdHeader* packet) {
    NetworkMatch* m = GetInstance();
    if (!m || (m->GetMode() != 5 && m->GetMode() != 6))
        return;
    NetworkMemberInfo record;
    readRecord(packet, kRecordAt, &record, sizeof record);
    const int32_t id = record.memberId;
    // A member can update just its own record: the id inside must equal the sender in the header.
    if (!validMember(id) || id != NetworkPacket::GetSender(packet))
        return;
    // A free slot (state 0) and one in state 8 or above keep their record.
    if (m->members[id].state < 1 || m->members[id].state > 7)
        return;
    m->members[id].CopyFrom(record);
}

void NetworkMatch::receive_member_entry(SlgNetCmdHeader* packet) {
    NetworkMatch* m = GetInstance();
    if (!m || m->matchingState != 6)
        return;
    NetworkMemberInfo record;
    readRecord(packet, kRecordAt, &record, sizeof record);
    NetworkRoomInfo roomRecord;
    readRecord(packet, kRoomAt, &roomRecord, sizeof roomRecord);
    if (!validMember(record.memberId))
        return;
    // Replaces the whole room, memberCount included; StoreMember() or a successful RemoveMember()
    // below then recounts it from the local slots.
    std::memcpy(static_cast<void*>(&m->room), &roomRecord, sizeof roomRecord);
    if (readWord(packet, kEnteredAt) != 0) {
        m->StoreMember(record);
        m->OnMemberEntered(record);
        struct {
            SlgNetCmdHeader header;
            NetworkMemberInfo own;
        } reply;
        std::memset(static_cast<void*>(&reply), 0, sizeof reply);
        // The newcomer gets the own record in return, 8 + 128 = 136 bytes.
        NetworkPacket::Init(&reply.header, 0, 8, sizeof reply);
        NetworkPacket::SetRoute(&reply.header, 0);
        std::memcpy(static_cast<void*>(&reply.own), &m->own, sizeof reply.own);
        reply.own.size = 128;
        NetworkSendPacketToMember(&reply.header, record.memberId);
    } else {
        m->RemoveMember(record);
    }
}

void NetworkMatch::receive_notify_disconnect(SlgNetCmdHeader* packet) {
    NetworkMatch* m = GetInstance();
    if (!m)
        return;
    const int32_t id = readWord(packet, 8);
    const int32_t other = readWord(packet, 12);
    if (!validMember(id) || !validMember(other))
        return;
    YqPrintf("NetworkMatch::receive_notify_disconnect ID:%d from:%d\n", static_cast<int>(id),
             static_cast<int>(NetworkPacket::GetSender(packet)));
    NetworkMemberInfo& slot = m->members[id];
    // Other states ignore the notice. With a connection object the rest is left to its Close();
    // without one the slot goes straight to state 10.
    if (slot.state != 7 && slot.state != 8)
        return;
    if (m->connections[id])
        m->connections[id]->Close();
    else
        slot.state = 10;
}

void NetworkMatch::receive_change_leader(SlgNetCmdHeader* packet) {
    NetworkMatch* m = GetInstance();
    // The sender must be the current leader, so once leadership has moved, the former leader's
    // packets of this kind are ignored.
    if (!m || m->GetMode() != 9 || NetworkPacket::GetSender(packet) != m->leaderId)
        return;
    const auto leader = static_cast<uint32_t>(readWord(packet, 8));
    if (leader < 4)
        m->leaderId = static_cast<int32_t>(leader);
}
