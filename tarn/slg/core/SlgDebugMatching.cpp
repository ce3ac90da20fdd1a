/*
 * Runs a debug menu that brings handhelds together for a battle, as a state machine advanced by
 * one step per update. Server and client share the connection steps, part to create or choose a
 * room, and meet again at 500 to start the game, pass a flag barrier and exchange armies. Received
 * armies arrive through a global hook that finds the current matching by its global pointer, and
 * land in one slot per member. Menu choices are read from the root page's context, and the task's
 * status bits report when the start is ready and when everything has finished.
 */
#include "tarn/slg/core/SlgDebugMatching.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/utility/SystemParam.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/vok/DebugPad.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgDebugMatching* g_matching = nullptr;

constexpr int32_t kStartGameId = 1000;
constexpr int32_t kRoomIdBase = 1000;
constexpr int32_t kMemberReady = 6;
constexpr uint32_t kControlFlag = 1;

// The hook is a plain function without an object, so it reaches the matching through the global
// pointer; an army that arrives when there is none is dropped.
void armyStored(int32_t member, const BmArmySave& army) {
    if (g_matching)
        g_matching->StoreClassData(member, reinterpret_cast<const uint8_t*>(&army));
}

// The matching's own root page.
class MatchingPage : public DebugMenu {
  public:
    MatchingPage(Task* owner, const char* title) : DebugMenu(nullptr, 0, title, owner) {}
};

}  // namespace

SlgDebugMatching::SlgDebugMatching(Task* parent, int server) : Task(parent), server_(server) {
    SetTag(YqMakeTag("SDMT"));
    // Each army is set up on its slot's buffer, the same one that StoreClassData fills later.
    for (int i = 0; i < kSlots; ++i)
        armies_[i].Init(slices_[i]);
    char nickname[64] = {};
    sceUtilityGetSystemParamString(PSP_SYSTEMPARAM_ID_STRING_NICKNAME, nickname, 64);
    // Ends the text even if the name fills the whole buffer.
    nickname[63] = 0;
    const BmSquad* squad = BmGetCurrentSquad();
    const char* squadName = squad ? squad->build.GetName() : nullptr;
    char title[64];
    std::snprintf(title, sizeof title, "Matching ( %s/%s )", nickname, squadName ? squadName : "");
    root_ = new MatchingPage(this, title);
    // The pointer is set before the hook, which depends on it.
    g_matching = this;
    SlgSetArmyStoredHook(&armyStored);
    ClearFlags(kSkipDerivedA | kSkipDerivedB);
}

SlgDebugMatching::~SlgDebugMatching() {
    // Only the current matching removes the hook; an older one being destroyed must leave a newer
    // one's in place.
    if (g_matching == this) {
        g_matching = nullptr;
        SlgSetArmyStoredHook(nullptr);
    }
}

SlgDebugMatchingServer::SlgDebugMatchingServer(Task* parent) : SlgDebugMatching(parent, 1) {
    SetTag(YqMakeTag("SDMS"));
}

SlgDebugMatchingClient::SlgDebugMatchingClient(Task* parent) : SlgDebugMatching(parent, 0) {
    SetTag(YqMakeTag("SDMC"));
}

SlgDebugMatching* SlgDebugMatching::GetInstance() {
    return g_matching;
}

void SlgDebugMatching::Kill() {
    // A repeated call ends here, before the base class is asked to kill the task again.
    if (GetFlags() & kKilled)
        return;
    if (g_matching == this) {
        g_matching = nullptr;
        SlgSetArmyStoredHook(nullptr);
    }
    // The steps and menu helpers test this pointer, so from here on Step returns at once and no
    // entries are added to the page.
    root_ = nullptr;
    Task::Kill();
}

void SlgDebugMatching::StoreClassData(int32_t slot, const uint8_t* slice) {
    if (slot < 0 || slot >= kSlots || !slice)
        return;
    // The source must hold a full army save, since its length is not passed. A later army for the
    // same slot replaces the earlier one.
    std::memcpy(slices_[slot], slice, kBmArmySaveSize);
    received_[slot] = 1;
}

int SlgDebugMatching::IsClassDataReceived(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? received_[slot] : 0;
}

BmArmyInfo* SlgDebugMatching::GetArmy(int32_t slot) {
    return slot >= 0 && slot < kSlots ? &armies_[slot] : nullptr;
}

bool SlgDebugMatching::AllClassDataArrived() const {
    const NetworkProcess* net = NetworkProcess::GetInstance();
    // Ready members are counted, then that many slots are checked from 0 up: with members 0 and 1
    // ready, slots 0 and 1 must be filled, and 2 and 3 do not matter.
    int32_t ready = 0;
    for (int32_t i = 0; net && i < kSlots; ++i)
        if (const NetworkMemberInfo* m = net->GetMember(i); m && m->state == kMemberReady)
            ++ready;
    for (int32_t i = 0; i < ready; ++i)
        if (!received_[i])
            return false;
    return true;
}

void SlgDebugMatching::clear() {
    // Removes the entries but keeps the page, so the next step can fill it again.
    if (root_)
        root_->KillChildren();
    std::memset(roomShown_, 0, sizeof roomShown_);
}

void SlgDebugMatching::addInert(const char* label) {
    // Id -1 lies outside the ids the steps act on, which begin at 1000, so choosing this entry
    // starts nothing.
    if (root_)
        new DebugCommandItem(root_, -1, label);
}

void SlgDebugMatching::sendClassData() {
    auto packet = std::make_unique<SlgNetCmdArmy>();
    packet->Init();
    NetworkProcess* net = NetworkProcess::GetInstance();
    // Without a local army the packet still goes out, as Init left it.
    if (const BmArmyInfo* army = BmGetArmyInfo(); army && army->GetSave())
        packet->SetArmy(*reinterpret_cast<const BmArmySave*>(army->GetSave()),
                        net ? net->GetMyMemberId() : 0);
    NetworkSendPacket(&packet->header);
    clear();
    addInert("Wait Class Data");
}

void SlgDebugMatching::DebugUpdateBegin() {
    // The pad is read first because Step hands this copy to the page.
    DebugReadPad(DebugGetDebugPad(), &pad_);
    Step();
}

void SlgDebugMatching::refreshRooms() {
    const NetworkProcess* net = NetworkProcess::GetInstance();
    for (int32_t n = 0; n < 16; ++n) {
        const NetworkRoomInfo* room = net ? net->GetRoom(n) : nullptr;
        const int32_t shown = room ? 1 : 0;
        DebugMenuItem* entry = root_ ? root_->FindById(kRoomIdBase + n) : nullptr;
        // An entry is skipped only while its room stays absent. A present room is relabelled at
        // each call, since its member count can change while the list is shown.
        if (!entry || (shown == roomShown_[n] && !room))
            continue;
        char label[80];
        if (room)
            std::snprintf(label, sizeof label, "%d/%d %.63s", room->memberCount, room->maxMembers,
                          room->host.name);
        else
            std::snprintf(label, sizeof label, "------");
        entry->SetLabel(label);
        // The qualified name calls the base class version directly, passing over an override in
        // the entry's own class.
        entry->DebugMenuItem::SetValue(DebugValue::Int(shown));
        roomShown_[n] = shown;
    }
}

void SlgDebugMatching::stepServer(NetworkProcess& net) {
    const DebugMenuContext* c = root_ ? root_->GetContext() : nullptr;
    switch (step_) {
        case 200: {
            NetworkRoomInfo room;
            const int32_t mission = BmGetMissionId();
            // The mission number fills the first four bytes of the room's block and the value 4
            // the next four, both copied as raw bytes.
            std::memcpy(room.reserved140, &mission, sizeof mission);
            const int32_t four = 4;
            std::memcpy(room.reserved140 + 4, &four, sizeof four);
            if (net.CreateRoom(&room, "")) {
                if (root_)
                    new DebugCommandItem(root_, kStartGameId, "Start Game");
                step_ = 201;
            } else {
                // A failed creation starts over from step 0; step 10 then leaves an existing
                // connection open and the room is tried again.
                step_ = 0;
            }
            break;
        }
        case 201:
            // A choice counts only when the room is ready in the same step.
            if (net.IsRoomReady() && c && c->decisionKind == 1 && c->decidedId == kStartGameId) {
                clear();
                addInert("Wait Game Start");
                step_ = 500;
            }
            break;
        default:
            break;
    }
}

void SlgDebugMatching::stepClient(NetworkProcess& net) {
    const DebugMenuContext* c = root_ ? root_->GetContext() : nullptr;
    switch (step_) {
        case 100:
            if (net.IsRoomListReady() && root_) {
                for (int32_t n = 0; n < 16; ++n)
                    new DebugCommandItem(root_, kRoomIdBase + n, "------");
                // Every byte 0xFF matches neither 0 nor 1, so the refresh right after it updates
                // all sixteen entries once.
                std::memset(roomShown_, 0xFF, sizeof roomShown_);
                refreshRooms();
                step_ = 101;
            }
            break;
        case 101: {
            refreshRooms();
            // The entry's id gives the room number: 1003 is room 3. Without a decision the value
            // is -1 and the list simply stays up.
            const int32_t n = c && c->decisionKind == 1 ? c->decidedId - kRoomIdBase : -1;
            if (n < 0 || n >= 16)
                break;
            // The room is fetched again at the moment of choosing, as it may have gone since the
            // label was drawn. If it has, or joining fails, the list remains for another choice.
            if (const NetworkRoomInfo* room = net.GetRoom(n);
                room && net.JoinRoom(const_cast<NetworkRoomInfo*>(room), "")) {
                clear();
                addInert("Wait Game Start");
                step_ = 102;
            }
            break;
        }
        case 102: {
            const int32_t status = net.GetRoomStatus();
            // Status 3 leads back to the room list, and step 100 has to build the entries anew
            // because clear removed them. Status 5 goes on to the start shared with the server.
            if (status == 3) {
                net.LeaveRoom();
                clear();
                step_ = 100;
            } else if (status == 5) {
                step_ = 500;
            }
            break;
        }
        default:
            break;
    }
}

void SlgDebugMatching::Step() {
    if (!root_)
        return;
    root_->GetContext()->pad = &pad_;
    // The page is updated before the network is looked at, so the menu still reacts without a
    // network process, and the steps below see this update's decision.
    root_->Update();
    NetworkProcess* net = NetworkProcess::GetInstance();
    if (!net)
        return;
    switch (step_) {
        case 0:
            step_ = 10;
            break;
        case 10:
            // Open is called once at most on each pass; step 11 then waits for the connection
            // without asking again.
            if (!net->IsConnected())
                net->Open(0);
            step_ = 11;
            break;
        case 11:
            if (net->IsConnected()) {
                char nickname[64] = {};
                sceUtilityGetSystemParamString(PSP_SYSTEMPARAM_ID_STRING_NICKNAME, nickname, 64);
                nickname[63] = 0;
                net->SetMemberName(nickname);
                step_ = server_ ? 200 : 100;
            }
            break;
        case 500:
            if (net->IsRoomReady()) {
                net->StartGame();
                step_ = 501;
            }
            break;
        case 501:
            if (net->GetStatus() == 9)
                step_ = 510;
            break;
        case 510:
            if (server_) {
                // The game-start packet has no command kind in this build: the set-up words
                // stay on the server, which acknowledges its own start.
                if (!noStartPacketTold_) {
                    YqPrintWarning("[SLG][Matching] No game-start packet: the start stays local.");
                    noStartPacketTold_ = true;
                }
                startAcknowledged = 1;
            } else {
                // The client waits here, trying again at each update, until its mission number is
                // within 0 to 288 or the game info reports a test mission.
                const int32_t mission = BmGetMissionId();
                const BmSlgGameInfo* slg = BmGetSlgGameInfo();
                if (!(mission >= 0 && mission <= 288) && !(slg && slg->IsTestMission()))
                    break;
            }
            SetStatus(GetStatus() | kStatusReady);
            step_ = 520;
            break;
        case 520:
            if (startAcknowledged)
                step_ = 540;
            break;
        case 540:
            // The flag is sent in a step of its own, so that it goes out once. Sent on every poll,
            // it could arrive after another machine had cleared the barrier and be left over for
            // the next one.
            SlgControlSendFlags(kControlFlag);
            step_ = 541;
            break;
        case 541:
            if (SlgControlConsumeAll(kControlFlag) == 1)
                step_ = 550;
            break;
        case 550:
            // Armies go out only after the barrier, when the playing members have all reached this
            // point.
            sendClassData();
            step_ = 560;
            break;
        case 560:
            if (AllClassDataArrived()) {
                clear();
                step_ = 1000;
            }
            break;
        case 1000:
            // The last step has no way out; it sets the same status bit again at each update.
            SetStatus(GetStatus() | kStatusFinished);
            break;
        default:
            // The remaining numbers belong to one role each: 200 and 201 to the server, 100 to 102
            // to the client.
            if (server_)
                stepServer(*net);
            else
                stepClient(*net);
            break;
    }
}

void SlgDebugMatching::DebugDrawBegin() {
    // The list is drawn only while the server waits for "Start Game" to be chosen.
    if (!server_ || step_ != 201)
        return;
    // The room's four member places.
    const NetworkProcess* net = NetworkProcess::GetInstance();
    SvSetPrintSize(12);
    for (int32_t i = 0; i < kSlots; ++i) {
        const NetworkMemberInfo* m = net ? net->GetMember(i) : nullptr;
        // Rows are 12 apart, so the four places stand at 120, 132, 144 and 156.
        const float y = static_cast<float>(120 + 12 * i);
        // State 0 is shown like a missing member, as an empty place.
        if (m && m->state != 0)
            SvPrint(12.0f, y, "%s %02d %s", m->state == kMemberReady ? "<OK>" : "", m->state,
                    m->name);
        else
            SvPrint(12.0f, y, " -- ------");
    }
}
