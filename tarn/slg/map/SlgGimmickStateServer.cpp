/*
 * Turns gimmick commands into running state objects and steps those objects until they are done. A
 * packet goes through SlgGimmickReceivePacket, which checks it, passes it to the map packet server
 * and then calls the Start method for its id; that method makes a state, calls its start function
 * and runs its messages once. Update carries on from there through the linked list that AddState
 * and RemoveState keep. Most Send functions enter the same path by dispatching locally before they
 * send. One global pointer names the current server, and the constructor and destructor tie the
 * packet handler to it.
 */
#include "tarn/slg/map/SlgGimmickStateServer.h"

#include <cstring>

#include "tarn/framework/ErrorDialog.h"

#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgGimmickState.h"
#include "tarn/slg/map/SlgGimmickStateBreakable.h"
#include "tarn/slg/map/SlgGimmickStateBuildObject.h"
#include "tarn/slg/map/SlgGimmickStateMine.h"
#include "tarn/slg/map/SlgGimmickStateSandbag.h"
#include "tarn/slg/map/SlgGimmickStateStronghold.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapPacketServer.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgGimmickStateServer* g_instance = nullptr;

constexpr uint32_t kCommandSize = 16;
// The occupy packet (2/35) carries the new owner side in its word at 44.
constexpr uint32_t kOccupySideOffset = 44;

// Copies the bytes because a packet can start at an unaligned address. The length is not tested
// here, so callers compare packet->size with the offset first.
int32_t readWord(const SlgNetCmdHeader* packet, uint32_t offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(packet) + offset, sizeof v);
    return v;
}

template <class T>
bool sendCommand(int32_t instanceId, int32_t value) {
    if (instanceId == 0)
        return false;
    T packet;
    packet.Init();
    packet.instanceId = instanceId;
    packet.word12 = value;
    NetworkDispatchPacket(&packet.header);
    NetworkSendPacketToOthers(&packet.header);
    return true;
}

}  // namespace

SlgGimmickStateServer::SlgGimmickStateServer(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("MGSS"));
    // Only the map scene runs the server.
    SetFlags(kSkipPhase1 | kSkipPhase2 | kSkipPhase3 | kSkipPhase4 | kSkipDraw);
    if (g_instance)
        YqPrintWarning("[WRR] multi create SlgGimmickStateServer");
    // The newest server takes over the global pointer and the packet handler, also when an older
    // one still exists.
    g_instance = this;
    SlgSetGimmickPacketHandler(&SlgGimmickReceivePacket);
}

SlgGimmickStateServer::~SlgGimmickStateServer() {
    // The states go with the task tree after this body: none may reach the server then.
    for (SlgGimmickState* s = head_; s;) {
        // The link is read before it is cleared. With listed_ false, a later RemoveState for the
        // state returns at once and leaves the server's memory alone.
        SlgGimmickState* next = s->next_;
        s->next_ = nullptr;
        s->listed_ = false;
        s = next;
    }
    head_ = nullptr;
    // An older server that has been replaced must leave the pointer and handler of its successor
    // in place.
    if (g_instance == this) {
        g_instance = nullptr;
        SlgSetGimmickPacketHandler(nullptr);
    }
}

SlgGimmickStateServer* SlgGimmickStateServer::GetInstance() {
    return g_instance;
}

SlgGimmickState* SlgGimmickStateServer::CreateGimmickState(int32_t instanceId) {
    SlgMapDataServer* data = SlgMapDataServer::GetInstance();
    // Id 0 and an absent data server both end as a null object, and so as no state.
    const SlgMapDataObject* o = data && instanceId ? data->FindObject(instanceId, false) : nullptr;
    if (!o)
        return nullptr;
    switch (o->GetKind()) {
        case 2:
            return new SlgGimmickStateSandbag(instanceId);
        case 4:
            return new SlgGimmickStateStronghold(instanceId);
        case 6:
        case 24:
        case 25:
            return new SlgGimmickStateBreakable(instanceId);
        case 8:
        case 9:
            return new SlgGimmickStateBuildObject(instanceId);
        case 52:
            return new SlgGimmickStateMine(instanceId);
        default:
            return nullptr;
    }
}

void SlgGimmickStateServer::AddState(SlgGimmickState* state) {
    if (!state || state->listed_)
        return;
    // Walks the links themselves, so an empty list and the tail are one case and the new state
    // lands last.
    SlgGimmickState** at = &head_;
    while (*at)
        at = &(*at)->next_;
    *at = state;
    state->next_ = nullptr;
    state->listed_ = true;
    ++count_;
    // The area is stored with the state, so RemoveState lowers the counter raised here even if
    // GetArea answers differently by then. An area such as 5 or -2 is stored as -1 and counts in
    // the total alone.
    const int32_t area = state->GetArea();
    state->listedArea_ = area >= 0 && area < kAreas ? area : -1;
    if (state->listedArea_ >= 0)
        ++areaCounts_[state->listedArea_];
}

void SlgGimmickStateServer::RemoveState(SlgGimmickState* state) {
    if (!state || !state->listed_)
        return;
    // `at` points to the link that leads to the state, so the head needs no case of its own.
    for (SlgGimmickState** at = &head_; *at; at = &(*at)->next_) {
        if (*at != state)
            continue;
        *at = state->next_;
        state->next_ = nullptr;
        state->listed_ = false;
        --count_;
        if (state->listedArea_ >= 0)
            --areaCounts_[state->listedArea_];
        state->listedArea_ = -1;
        return;
    }
}

void SlgGimmickStateServer::Update() {
    for (SlgGimmickState* s = head_; s;) {
        if (!s->IsGimmickDone())
            s->ProcessMessages();
        // A handler may have ended the state or its successor: read the link again.
        SlgGimmickState* next = s->listed_ ? s->next_ : nullptr;
        // Kill is skipped for a state already marked killed, for instance by its own handler. If
        // the handler unlinked the state, `next` is null and the rest of the list waits for the
        // next Update.
        if (s->IsGimmickDone() && !(s->GetFlags() & kKilled))
            s->Kill();
        s = next;
    }
}

int SlgGimmickStateServer::run(SlgGimmickState* state, int32_t argument, Start start) {
    // A start function that returns 0 refuses the command, and the state made for it is killed
    // without running.
    const int result = start(state, argument);
    if (result == 0) {
        state->Kill();
        return 0;
    }
    // The reaction begins in the frame of its command.
    if (!state->IsGimmickDone())
        state->ProcessMessages();
    return result;
}

// With the argument at 12 the packet needs 16 bytes, and with the occupy side at 44 it needs 48.
// Testing kCommandSize as well keeps the id word at 8 inside the packet even for a smaller offset.
int SlgGimmickStateServer::startByPacket(const SlgNetCmdHeader* packet, uint32_t argumentOffset,
                                         Start start) {
    // The argument word must lie inside the packet.
    if (!packet || packet->size < argumentOffset + 4 || packet->size < kCommandSize)
        return 0;
    SlgGimmickState* state = CreateGimmickState(readWord(packet, 8));
    return state ? run(state, readWord(packet, argumentOffset), start) : 0;
}

// No state counts as success here, while startByPacket answers 0 for it.
int SlgGimmickStateServer::startById(int32_t instanceId, Start start) {
    SlgGimmickState* state = CreateGimmickState(instanceId);
    return state ? run(state, 0, start) : 1;
}

int SlgGimmickStateServer::StartGimmickRepair(int32_t instanceId) {
    return startById(instanceId,
                     [](SlgGimmickState* s, int32_t) { return s->StartGimmickRepair(); });
}

int SlgGimmickStateServer::StartGimmickConstruct(int32_t instanceId) {
    return startById(instanceId,
                     [](SlgGimmickState* s, int32_t) { return s->StartGimmickConstruct(); });
}

int SlgGimmickStateServer::StartGimmickClimb(int32_t instanceId) {
    return startById(instanceId,
                     [](SlgGimmickState* s, int32_t) { return s->StartGimmickClimb(); });
}

int SlgGimmickStateServer::StartGimmickBreak(const SlgNetCmdHeader* packet) {
    return startByPacket(packet, 12,
                         [](SlgGimmickState* s, int32_t) { return s->StartGimmickBreak(); });
}

int SlgGimmickStateServer::StartGimmickExplode(const SlgNetCmdHeader* packet) {
    return startByPacket(packet, 12,
                         [](SlgGimmickState* s, int32_t) { return s->StartGimmickExplode(); });
}

int SlgGimmickStateServer::StartGimmickOnContactUnit(const SlgNetCmdHeader* packet) {
    return startByPacket(packet, 12, [](SlgGimmickState* s, int32_t unit) {
        return s->StartGimmickOnContactUnit(unit);
    });
}

int SlgGimmickStateServer::StartGimmickToggle(const SlgNetCmdHeader* packet) {
    return startByPacket(
        packet, 12, [](SlgGimmickState* s, int32_t value) { return s->StartGimmickToggle(value); });
}

int SlgGimmickStateServer::StartGimmickOccupy(const SlgNetCmdHeader* packet) {
    return startByPacket(packet, kOccupySideOffset, [](SlgGimmickState* s, int32_t side) {
        return s->StartGimmickOccupy(side);
    });
}

bool SlgGimmickStateServer::SendGimmickBreak(int32_t instanceId) {
    return sendCommand<SlgNetCmdGimmickBreak>(instanceId, 0);
}

bool SlgGimmickStateServer::SendGimmickExplode(int32_t instanceId) {
    return sendCommand<SlgNetCmdGimmickExplode>(instanceId, 0);
}

bool SlgGimmickStateServer::SendGimmickContact(int32_t instanceId, int32_t value) {
    return sendCommand<SlgNetCmdGimmickContact>(instanceId, value);
}

bool SlgGimmickStateServer::SendGimmickToggle(int32_t instanceId, int32_t value) {
    return sendCommand<SlgNetCmdGimmickToggle>(instanceId, value);
}

bool SlgGimmickStateServer::SendGimmickCommand13(int32_t instanceId, int32_t value) {
    if (instanceId == 0)
        return false;
    SlgNetCmdGimmickNotify packet;
    packet.Init();
    packet.instanceId = instanceId;
    packet.value = static_cast<int8_t>(value);
    return true;
}

namespace {

// Each kind's check on a copy (the packet may sit anywhere in the receive buffer).
template <class T>
bool validCopy(const SlgNetCmdHeader* packet) {
    // The length is tested before the copy, so a packet that is too short is refused before memcpy
    // reads it.
    if (packet->size < T::kSize)
        return false;
    T copy;
    std::memcpy(&copy, packet, sizeof copy);
    return copy.IsValid();
}

void logRefusedOnce(const SlgNetCmdHeader* packet) {
    static bool logged[16] = {};
    const uint8_t id = packet->id;
    // Ids below 16 are logged the first time only; a larger id has no slot in the table and is
    // logged each time.
    if (id < 16 && logged[id])
        return;
    if (id < 16)
        logged[id] = true;
    YqPrintWarning("[SLG][Net] gimmick command 6/%d refused.", static_cast<int>(id));
}

}  // namespace

void SlgGimmickReceivePacket(SlgNetCmdHeader* packet) {
    if (!packet || packet->category != 6)
        return;
    // First pass: the id picks the packet type to check against. An id outside the cases leaves
    // `valid` false and is refused.
    bool valid = false;
    switch (packet->id) {
        case 2:
            valid = validCopy<SlgNetCmdGimmickSyncFrame>(packet);
            break;
        case 4:
            valid = validCopy<SlgNetCmdReactSearchLight>(packet);
            break;
        case 11:
            valid = validCopy<SlgNetCmdGimmickBreak>(packet);
            break;
        case 12:
            valid = validCopy<SlgNetCmdGimmickExplode>(packet);
            break;
        case 13:
            valid = validCopy<SlgNetCmdGimmickNotify>(packet);
            break;
        case 14:
            valid = validCopy<SlgNetCmdGimmickContact>(packet);
            break;
        case 15:
            valid = validCopy<SlgNetCmdGimmickToggle>(packet);
            break;
        default:
            break;
    }
    if (!valid) {
        logRefusedOnce(packet);
        return;
    }
    // The map packet server gets a valid packet first, and gets it even when there is no gimmick
    // server.
    if (SlgMapPacketServer* packets = SlgMapPacketServer::GetInstance())
        packets->Receive(packet, packet->id);
    SlgGimmickStateServer* server = SlgGimmickStateServer::GetInstance();
    if (!server)
        return;
    // `done` starts at 1, so id 13, which has no operation here, raises no error.
    int done = 1;
    const char* name = "";
    switch (packet->id) {
        case 2:
            done = server->SyncFrame(packet);
            name = "SyncFrame";
            break;
        case 4:
            done = server->ReactSearchLight(packet);
            name = "ReactSearchLight";
            break;
        case 11:
            done = server->StartGimmickBreak(packet);
            name = "Break";
            break;
        case 12:
            done = server->StartGimmickExplode(packet);
            name = "Explode";
            break;
        case 14:
            done = server->StartGimmickOnContactUnit(packet);
            name = "Contact";
            break;
        case 15:
            done = server->StartGimmickToggle(packet);
            name = "Toggle";
            break;
        default:  // 13: validated and told to the map packet server only
            break;
    }
    // A failed operation is held for later delivery in a match; offline it is reported.
    if (done)
        return;
    // The dialog appears when there is no network process or when HoldCommand declines the
    // command.
    NetworkProcess* network = NetworkProcess::GetInstance();
    if (!network || !network->HoldCommand())
        ErrorDialogPrintf(6070, "%s", name);
}
