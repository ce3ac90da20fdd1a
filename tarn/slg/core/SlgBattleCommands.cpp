/*
 * Turns received battle packets into local effects: flag changes, state requests, messages to the
 * running state, strike and AI calls, and events for the interface. The install function enters
 * each handler under its packet's two numbers, and from then on control comes in through that
 * table. Handlers keep no state of their own besides the event hook and one relay packet; what
 * they change lives in the battle's shared objects, which they test for null before use. Incoming
 * values are adapted here where the two sides see them differently.
 */
#include "tarn/slg/core/SlgBattleCommands.h"

#include <algorithm>
#include <cstring>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/gameinfo/BmGameRecord.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSysState.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kFlagSe = 14;
constexpr int32_t kGaugeEvent = 33;
constexpr int32_t kAiFocusEvent = 66;
constexpr int32_t kAreaEvent = 67;

SlgBattleEventHook g_event = nullptr;

// The cast checks nothing, so the table at the end must pair each number with the handler that
// expects that packet's layout.
template <class T>
const T& as(const SlgNetCmdHeader* packet) {
    return *reinterpret_cast<const T*>(packet);
}

int32_t sender(const SlgNetCmdHeader* packet) {
    return NetworkPacket::GetSender(packet);
}

// 2/0, 2/1: the stamped sender's own entry only.
void flagSet(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdControlFlagSet>(packet);
    const int32_t member = sender(packet);
    if (!g_pSlgControl || member < 0 || member > 3)
        return;
    g_pSlgControl->SetFlags(member, static_cast<uint32_t>(p.bits));
    // The sound goes with the value 8 alone: a packet that carries 8 together with another bit
    // sets both flags silently.
    if (p.bits == 8)
        BmSound::PlaySe(kFlagSe, 0, 1.0f, 0.0f);
}

void flagClear(SlgNetCmdHeader* packet) {
    const int32_t member = sender(packet);
    if (g_pSlgControl && member >= 0 && member <= 3)
        g_pSlgControl->ClearFlags(
            member, static_cast<uint32_t>(as<SlgNetCmdControlFlagClear>(packet).bits));
}

// 2/13: every member ends the phase.
void endPhase(SlgNetCmdHeader*) {
    SlgSysChangeStateEndPhase end;
    end.SetInt(0, 255);
    end.SetInt(1, 0);
    end.SetForced();
    end.Send();
}

// 2/15: the leader refused the selection.
void selectDeny(SlgNetCmdHeader*) {
    // Id 100000 also carries ride replies and camera actions, so the meaning of the integers
    // depends on which state is running when they arrive.
    const int32_t refused = 1;
    SlgPostToCurrentState(100000, &refused, 1);
}

// 2/33, 2/34: END_PHASE's notices.
void reinforceResult(SlgNetCmdHeader* packet) {
    // Addressed to END_PHASE by its state number, unlike the replies that go to whichever state is
    // running.
    SlgSysPostStateMessage post(kSlgStateEndPhase, 100000);
    post.SetInt(0, as<SlgNetCmdReinforceResult>(packet).result);
    post.Send();
}

void gameOverCheck(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdGameOverCheck>(packet);
    SlgSysPostStateMessage post(kSlgStateEndPhase, 100001);
    // A result of -1 means nothing was decided; reason and side then go out as -1 too, whatever
    // the packet holds in them.
    const bool some = p.result != -1;
    post.SetInt(0, some ? p.result : -1);
    post.SetInt(1, some ? p.reason : -1);
    post.SetByte(2, some ? p.side : -1);
    post.Send();
}

// 2/36: the result as seen from the own side.
void battleResult(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdBattleResult>(packet);
    int32_t result = p.result;
    // Only 0 and 1 trade places for the other side. A packet with side 0 and result 0 stays 0 on
    // side 0 and becomes 1 on side 1; other results pass unchanged.
    if (p.side != SlgGetMySide()) {
        if (result == 1)
            result = 0;
        else if (result == 0)
            result = 1;
    }
    // This has to follow the swap: it forces 0 on both sides, and placed before it the other side
    // would turn that 0 into 1.
    if (p.reason == 7 && SlgGetMissionType() == 4)
        result = 0;
    SlgSysChangeStateEndBattle end;
    end.SetInt(0, result);
    end.SetInt(1, p.reason);
    end.SetInt(2, p.value);
    end.SetForced();
    end.Send();
}

// 2/42: the leader's answer to a ride.
void rideReply(SlgNetCmdHeader* packet) {
    const int32_t result = as<SlgNetCmdRideReply>(packet).result;
    SlgPostToCurrentState(100000, &result, 1);
}

// 2/43: a side's gauge; the leader relays it and ends the battle when it runs out.
void gaugeValue(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdValue>(packet);
    BmSlgGameInfo* info = BmGetSlgGameInfo();
    if (!info || p.side < 0 || p.side > 1)
        return;
    int32_t& gauge = info->influenceGauges[p.side];
    // The unclamped sum is kept for the end test below. With a gauge of 10 and a delta of -15 the
    // sum is -5 and the gauge stops at 0; with 95 and 10 the sum is 105 and the gauge stops at
    // 100.
    const int32_t sum = gauge + p.delta;
    gauge = std::clamp(sum, 0, 100);
    // Packets on another route stop here, with the gauge updated. The relay is marked as route 1,
    // so a machine receiving it does not relay it again or declare the result a second time.
    if (packet->route != 2)
        return;
    static SlgNetCmdValue relay;
    relay.CopyFrom(p);
    NetworkPacket::SetRoute(&relay.header, 1);
    NetworkSendPacketToOthers(&relay.header);
    // The event carries the clamped gauge, not the delta, so its receiver needs no total of its
    // own.
    const int32_t values[2] = {p.side, gauge};
    SlgRaiseBattleEvent(kGaugeEvent, values, 2);
    if (sum <= 0) {
        SlgNetCmdBattleResult end;
        end.Init();
        // Result 0 is stated for the side whose gauge ran out; battleResult turns it into 1 on the
        // other side.
        end.result = 0;
        end.reason = 6;
        end.value = -1;
        end.side = p.side;
        NetworkSendPacket(&end.header);
    }
}

// 2/50-2/53: the intercept camera.
void interceptCamera(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdInterceptCamera>(packet);
    SlgSysChangeStateInterceptCamera change;
    change.SetInt(0, p.mode);
    change.SetInt(1, p.value);
    change.Send();
}

int32_t currentNumber() {
    // Without a battle system the number is -1, which the camera packets are then checked against.
    return g_pSlgSystem ? g_pSlgSystem->GetCurrentNumber() : -1;
}

void cameraAction(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdCameraAction>(packet);
    // The packet is checked against the running state's number, so one meant for a different state
    // is dropped instead of being misread by the current one.
    if (!p.IsValid(currentNumber()))
        return;
    const int32_t ints[4] = {p.action, p.word12, p.word16, p.word20};
    SlgPostToCurrentState(100000, ints, 4);
}

void cameraSync(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdCameraSync>(packet);
    KdUnit* state = g_pSlgSystem ? g_pSlgSystem->GetCurrentState() : nullptr;
    if (!state || !p.IsValid(currentNumber()))
        return;
    KdMessage sync(state, 100001);
    // The first integer tells the state what kind of 100001 message it has: 4 here, 5 from
    // cameraMode. The other five integers follow it in slots 1 to 5.
    const int32_t ints[6] = {4, p.word16, p.word20, p.word64, p.word68, p.word80};
    for (int i = 0; i < 6; ++i)
        sync.SetInt(i, ints[i]);
    // Slots 0 to 2 take the first triple, 3 to 5 the second, and 6 and 7 the pair; the receiving
    // state has to read them in this order.
    const float floats[8] = {p.first[0],  p.first[1],  p.first[2],    p.second[0],
                             p.second[1], p.second[2], p.values72[0], p.values72[1]};
    for (int i = 0; i < 8; ++i)
        sync.SetFloat(i, floats[i]);
    sync.Send();
    // The last two floats travel as their own message, sent after the sync to the same state.
    KdMessage vib(state, 100002);
    vib.SetFloat(0, p.values84[0]);
    vib.SetFloat(1, p.values84[1]);
    vib.Send();
}

void cameraMode(SlgNetCmdHeader* packet) {
    const int32_t ints[2] = {5, as<SlgNetCmdCameraMode>(packet).value};
    SlgPostToCurrentState(100001, ints, 2);
}

// 2/8: the leader's game record becomes the battle's.
void gameRecord(SlgNetCmdHeader* packet) {
    // The record is overwritten in place, so pointers to the current record stay valid and show
    // the new contents. Without a current record the packet has no effect.
    if (BmGameRecord* current = BmGameRecord::GetCurrent())
        *current = as<SlgNetCmdGameRecord>(packet).record;
}

// 7/12: another member's occupation runs here too, as a remote one.
void occupyStart(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdOccupyStart>(packet);
    SlgSysStoreStateOccupy occupy;
    occupy.SetInt(0, p.value);
    occupy.SetInt(1, p.value12);
    occupy.SetInt(2, 0);
    occupy.SetInt(3, 1);
    occupy.Send();
}

// 2/47: the leader's strike joins this machine's list of its area (the list byte), for its
// influence (the value).
void strikeAdd(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdStrikeAdd>(packet);
    if (g_pSlgStrikeManager)
        g_pSlgStrikeManager->Receive(p.strikeId, p.kind, p.value, p.player, p.weaponCode,
                                     p.position, sender(packet));
}

// 2/48: the strike runs here too.
void strikeDone(SlgNetCmdHeader* packet) {
    if (g_pSlgStrikeManager)
        g_pSlgStrikeManager->MarkReady(as<SlgNetCmdStrikeDone>(packet).value);
}

// 2/49: the leader's start step (not 0) or end step is done.
void strikeFlag(SlgNetCmdHeader* packet) {
    if (g_pSlgStrikeManager)
        g_pSlgStrikeManager->SetDoneNotice(as<SlgNetCmdStrikeFlag>(packet).value != 0);
}

// 2/56: another machine shows battle area `slot`: the interface and the area switch follow.
void battleArea(SlgNetCmdHeader* packet) {
    const int32_t area = as<SlgNetCmdBattleArea>(packet).slot;
    const int32_t values[4] = {area, 0, 0, 0};
    SlgRaiseBattleEvent(kAreaEvent, values, 4);
    // The area switch is optional; the interface event above is raised whether or not it is
    // installed.
    if (const SlgBootMapHooks& map = SlgGetBootMapHooks(); map.selectArea)
        map.selectArea(area);
}

// 8/0: the leader's AI changed the shown area; this machine's AI takes it as a request.
void aiChangeArea(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdAiChangeArea>(packet);
    if (AISystem* ai = AISystem::GetInstance())
        ai->OnCommChangeArea(p.value, p.word12, p.area);
}

// 8/1: the leader's AI acts with a unit: the AI keeps it and its target, the interface shows it.
void aiFocus(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdAiFocus>(packet);
    if (AISystem* ai = AISystem::GetInstance()) {
        ai->SetCurrentUnit(p.value);
        ai->currentTarget = p.word12;
    }
    // Raised outside the AI test, so the interface is told of the unit even when no AI system
    // exists.
    const int32_t words[2] = {p.value, 0};
    SlgRaiseBattleEvent(kAiFocusEvent, words, 2);
}

}  // namespace

void SlgSetBattleEventHook(SlgBattleEventHook hook) {
    g_event = hook;
}

void SlgRaiseBattleEvent(int32_t event, const int32_t* values, int32_t count) {
    if (g_event)
        g_event(event, values, count);
}

void SlgPostToCurrentState(int32_t id, const int32_t* ints, int32_t count) {
    // The state is looked up at the moment of posting and not kept, since the running state can
    // change between packets. With a count of 0 the pointer is not read and may be null.
    KdUnit* state = g_pSlgSystem ? g_pSlgSystem->GetCurrentState() : nullptr;
    if (!state)
        return;
    KdMessage m(state, id);
    for (int32_t i = 0; i < count; ++i)
        m.SetInt(i, ints[i]);
    m.Send();
}

void SlgInstallBattleCommandHandlers() {
    SlgSetBattlePacketHandler(2, 0, &flagSet);
    SlgSetBattlePacketHandler(2, 1, &flagClear);
    SlgSetBattlePacketHandler(2, 8, &gameRecord);
    SlgSetBattlePacketHandler(2, 13, &endPhase);
    SlgSetBattlePacketHandler(2, 15, &selectDeny);
    SlgSetBattlePacketHandler(2, 33, &reinforceResult);
    SlgSetBattlePacketHandler(2, 34, &gameOverCheck);
    SlgSetBattlePacketHandler(2, 36, &battleResult);
    SlgSetBattlePacketHandler(2, 42, &rideReply);
    SlgSetBattlePacketHandler(2, 43, &gaugeValue);
    SlgSetBattlePacketHandler(2, 47, &strikeAdd);
    SlgSetBattlePacketHandler(2, 48, &strikeDone);
    SlgSetBattlePacketHandler(2, 49, &strikeFlag);
    SlgSetBattlePacketHandler(2, 50, &interceptCamera);
    SlgSetBattlePacketHandler(2, 51, &cameraAction);
    SlgSetBattlePacketHandler(2, 52, &cameraSync);
    SlgSetBattlePacketHandler(2, 53, &cameraMode);
    SlgSetBattlePacketHandler(2, 56, &battleArea);
    SlgSetBattlePacketHandler(7, 12, &occupyStart);
    SlgSetBattlePacketHandler(8, 0, &aiChangeArea);
    SlgSetBattlePacketHandler(8, 1, &aiFocus);
}
