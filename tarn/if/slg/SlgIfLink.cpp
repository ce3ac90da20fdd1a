#include <bit>
#include <new>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsListRow.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/menu/BmIfUnitDetail.h"
#include "tarn/if/slg/IfSlg.h"
#include "tarn/if/slg/SlgIfInput.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgParticleStreamNode.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgSysStateAttack.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/map/SlgInterceptManager.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/slg/unit/SlgUnitHooks.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"

namespace {

void createManager(Task* parent) {
    if (!parent || !IfServer::GetInstance() || SlgInterfaceManager::GetInstance())
        return;
    auto* m = new SlgInterfaceManager(parent);
    if (m && SlgInterfaceManager::GetInstance() != m) {
        YqPrintWarning("SlgInterfaceManager: the interface server's manager slot 0 is taken.");
        m->Kill();
    }
}

int managerReady() {
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    return !m || m->IsReady() ? 1 : 0;
}

int managerExists() {
    return SlgInterfaceManager::GetInstance() ? 1 : 0;
}

void setUnitMode(int32_t mode) {
    if (SlgInterfaceManager* m = SlgInterfaceManager::GetInstance())
        m->SetWindowMode(mode);
}

void postEvent(int32_t kind, int32_t value, int32_t unitId) {
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    if (!m)
        return;
    IfMessage msg(kind);
    msg.value.i = value;
    msg.words[0].i = unitId;
    m->OnMessage(nullptr, &msg);
}

void setAimFlags(uint32_t bits) {
    SlgInterfaceManager::SetDisplayFlag(bits, 1);
}

void clearAimFlags(uint32_t bits) {
    SlgInterfaceManager::SetDisplayFlag(bits, 0);
}

// The aiming display's arguments from word 16: the value and the second value (as integers and
// as floats: the gauge's duration and the dials read floats), or the two points of 60.
void aimMessage(int32_t id, int32_t value, int32_t second, const SvVector* a, const SvVector* b) {
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    if (!m)
        return;
    IfMessage msg(id);
    IfWord* w = &msg.words[4];
    w[0].i = value;
    w[0].f = float(value);
    w[1].i = second;
    w[1].f = float(second);
    const SvVector* points[2] = {a, b};
    for (int k = 0; k < 2; ++k)
        if (const SvVector* v = points[k]) {
            w[4 * k + 0].f = v->x;
            w[4 * k + 1].f = v->y;
            w[4 * k + 2].f = v->z;
            w[4 * k + 3].f = v->w;
        }
    m->OnMessage(nullptr, &msg);
}

// Message 57: the unit's height is the apex offset over the weapon's apex height, the muzzle
// the shooter, the launch estimate the target and the hit point the extension's second point.
void aimArc(const SlgAimArc& in) {
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    if (!m)
        return;
    IfArcArgs arc;
    arc.apexOffset = in.position.y;
    arc.baseHeight = in.apexHeight;
    const SvVector* points[2] = {&in.muzzle, &in.launch};
    float* out[2] = {arc.shooter, arc.target};
    for (int k = 0; k < 2; ++k) {
        out[k][0] = points[k]->x;
        out[k][1] = points[k]->y;
        out[k][2] = points[k]->z;
        out[k][3] = points[k]->w;
    }
    arc.secondX = in.hit.x;
    arc.secondZ = in.hit.z;
    arc.extend = in.hitValid;
    IfMessage msg(57);
    msg.arc = &arc;
    m->OnMessage(nullptr, &msg);
}

// The words the area selection reads: the unit (-1 for a position), the sub-kind, the position
// (valid for the call only), then the direction.
void effectNotice(const SlgEffectNotice& n) {
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    if (!m)
        return;
    IfMessage msg(82);
    msg.words[0].i = n.target;
    msg.words[1].i = n.subKind;
    msg.words[2].p = n.position;
    msg.words[3].f = n.direction.x;
    msg.words[4].f = n.direction.y;
    msg.words[5].f = n.direction.z;
    m->OnMessage(nullptr, &msg);
}

int inNetworkMatch() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return n && n->GetMatchInfo() ? 1 : 0;
}

void receiveCommand(SlgNetCmdHeader* packet) {
    SlgIfReceiveCommandPacket(packet);
}

// The game complete (42), result (43) and game-over (44) screens end themselves; the command
// point gauge (25) is busy while it counts. Screen 0: busy while the phase banner is up.
int screenBusy(int32_t screen) {
    switch (screen) {
        case 0:
            return SlgInterfaceManager::IsPhaseBannerUp();
        case 25:
            return SlgInterfaceManager::IsCommandGaugeBusy();
        case 42:
            return SlgInterfaceManager::IsGameCompleteOpen();
        case 43:
            return SlgInterfaceManager::IsResultScreenOpen();
        case 44:
            return SlgInterfaceManager::IsGameOverOpen();
        default:
            return 0;
    }
}

// The battle notices (92 after a damage) as interface messages.
// A battle notice: its value is also the first argument word, where the screens read the unit
// of a notice that names one (92, a damaged unit's gauge).
void notice(int32_t id, int32_t value) {
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    if (!m)
        return;
    IfMessage msg(id);
    msg.value.i = value;
    msg.words[0].i = value;
    m->OnMessage(nullptr, &msg);
}

// The battle's interface events: 14 opens a screen (the phase banner, 28, at a phase start),
// 67 centres the view, 37 sets the target cursor, 66 and 30 come from the AI; 31, 33 and 39 are
// the gauges' messages of the same number.
void battleEvent(int32_t event, const int32_t* values, int32_t count) {
    if (event == 14 && values && count > 0 && values[0] == 28) {
        SlgInterfaceManager::OpenPhaseBanner();
        return;
    }
    // 31 (a unit's action starts, its cost paid) makes the command point gauge count to the
    // points, 33 (the gauge word changed) runs the influence gauge to it, 39 (the phase's
    // points given) reaches the influence gauge as well.
    if (event == 31 || event == 33 || event == 39) {
        if (SlgInterfaceManager* m = SlgInterfaceManager::GetInstance()) {
            IfMessage msg(event);
            m->OnMessage(nullptr, &msg);
        }
        return;
    }
    // The opening camera: centre on {x, y, z} of area `values[0]`.
    if (event == kSlgOpeningCameraEvent && values && count >= 4) {
        if (SlgInterfaceManager* m = SlgInterfaceManager::GetInstance()) {
            IfMessage msg(67);
            for (int i = 0; i < 3; ++i)
                msg.vector[i] = std::bit_cast<float>(values[1 + i]);
            msg.vector[3] = 1.0f;
            msg.words[4].i = values[0];
            m->OnMessage(nullptr, &msg);
        }
        return;
    }
    // The AI's messages: 66 shows the area of a unit (words 0 and 1: unit id, value), 30 the
    // battle log line of a reinforcement (words 4 to 8: type, force, character, vehicle, extra).
    if ((event == 66 && values && count == 2) || (event == 30 && values && count == 5)) {
        if (SlgInterfaceManager* m = SlgInterfaceManager::GetInstance()) {
            IfMessage msg(event);
            const int32_t first = event == 30 ? 4 : 0;
            for (int32_t i = 0; i < count; ++i)
                msg.words[first + i].i = values[i];
            m->OnMessage(nullptr, &msg);
        }
        return;
    }
    // The target cursor command (-1 clears it) goes to the manager with its value.
    if (event == kSlgTargetCursorEvent && values && count == 1) {
        notice(event, values[0]);
        return;
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        YqPrintWarning("SlgInterfaceManager: battle event %d is not served.", int(event));
    }
}

void openScreen(int32_t screen) {
    if (screen == 44) {
        SlgInterfaceManager::OpenGameOver();
        return;
    }
    if (screen == 43) {
        SlgInterfaceManager::OpenResultScreen();
        return;
    }
    if (screen == 42) {
        SlgInterfaceManager::OpenGameComplete();
        return;
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        YqPrintWarning(
            "SlgInterfaceManager: the battle asked for screen %d, which is not built; "
            "the battle goes on without it.",
            int(screen));
    }
}

// A potential that fires shows its cut-in: the potential panel (screen 40) for its unit, then
// the potential.
void potentialNotice(int32_t unitId, const BmPotentialEntry* potential) {
    if (!potential || !SlgInterfaceManager::GetInstance())
        return;
    SlgInterfaceManager::OpenPotentialScreen(unitId);
    SlgInterfaceManager::GetInstance()->SendPotential45(potential->id, 0);
}

// The orders' view of the interface: the display flags, the notices, the order panel (screen
// 21) and, while it shows, the wait before the order is applied.
const SlgOrderHooks kOrders = [] {
    SlgOrderHooks h = {};
    h.maskDisplayFlags = &SlgInterfaceManager::MaskDisplayFlags;
    h.notice = &notice;
    h.showOrder = &SlgInterfaceManager::OpenOrderScreen;
    h.interfaceBusy = &SlgInterfaceManager::IsOrderScreenOpen;
    h.myPlayerNo = &SlgGetMyPlayerNo;
    return h;
}();

// The unit detail screen's status icons: the member's unit of the local player, and the current
// area's condition for the active phase's side.
uint32_t memberStatusBits(const BmMember* member) {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* unit = units && member
                        ? units->FindPlayerUnit(SlgGetMyPlayerNo(), member->GetMemberId())
                        : nullptr;
    return SlgIfGetStatusBits(member, unit);
}

int32_t areaConditionIcon(int32_t condition) {
    return SlgIfGetAreaConditionIcon(BmGetBattleArea(int8_t(BmGetCurrentBattleArea())), condition,
                                     BmGetActiveBattlePhase());
}

const BmIfUnitDetail::BattleHooks kDetail = {memberStatusBits, areaConditionIcon};

const SlgInterfaceHooks kInterface = {SlgInterfaceManager::RunBriefing, screenBusy, openScreen};
const SlgBootInterfaceHooks kBoot = {createManager, managerReady,
                                     SlgInterfaceManager::StartEventBackground};
const SlgUnitInterfaceHooks kUnits = {managerExists, setUnitMode, postEvent};
const SlgAimDisplayHooks kAim = {setAimFlags, clearAimFlags, aimMessage, aimArc};
// The scout lines show while the interface's display flags have their layer; the map lines
// stand on the area selection's map view.
const SlgScoutDisplayHooks kScoutDisplay = [] {
    SlgScoutDisplayHooks h;
    h.testDisplayFlag = &SlgInterfaceManager::IsDisplayFlag;
    h.mapOrigin = &SlgInterfaceManager::GetMapOrigin;
    h.mapPosition = [](SvVector* p) { SlgIfMapToChip(p, p); };
    // The battle debug menu's "Hide Interface" hides the scout lines too.
    h.debugValue = [](int32_t which) {
        return which == 0 ? int32_t(SlgIsDebugSwitchOn("Interface", "Hide Interface")) : 0;
    };
    // A line's colour: how the target's interception entry stands towards the owner.
    h.unitState = [](int32_t target, int32_t owner) {
        const SlgInterceptManager* m = SlgInterceptManager::GetInstance();
        return m ? m->GetEntryState(target, owner) : int32_t(0);
    };
    return h;
}();

void strikeMarker(int32_t id) {
    SlgInterfaceManager::AddStrikeMarker(id);
}
void dropStrikeMarker(int32_t id) {
    SlgInterfaceManager::RemoveStrikeMarker(id);
}
void strikeRunning(int32_t id) {
    SlgInterfaceManager::ShowStrikeRunning(id);
}

}  // namespace

void SlgIfLink() {
    SlgSetBootInterfaceHooks(&kBoot);
    BmIfUnitDetail::SetBattleHooks(&kDetail);
    SlgSetInterfaceHooks(&kInterface);
    SlgSetUnitInterfaceHooks(&kUnits);
    SlgSetAimDisplayHooks(&kAim);
    SlgSetSubStickReader(&SlgIfGetSubStick);
    SlgScoutSetDisplayHooks(&kScoutDisplay);
    SlgSetDisplayFlagsHook(&SlgInterfaceManager::MaskDisplayFlags);
    SlgSetBattleEventHook(battleEvent);
    SlgSetEffectNoticeReceiver(effectNotice);
    SlgSetBattleNodeClass(SlgParticleStreamNodeClass());
    IfSetNetworkMatchQuery(inNetworkMatch);
    SlgSetInterfacePacketHandler(receiveCommand);
    SlgSetOrderHooks(&kOrders);
    // The units' link installs the potentials' other hooks first.
    SlgPotentialHooks potentials = SlgPotentialGetHooks();
    potentials.notice = &potentialNotice;
    SlgPotentialSetHooks(&potentials);
    SlgDamageHooks damage = {};
    damage.notice = &notice;
    SlgSetDamageHooks(damage);
    // The strikes' point markers; the battle's own strike hooks stay as installed.
    SlgStrikeHooks strikes = SlgStrikeGetHooks();
    strikes.addMarker = &strikeMarker;
    strikes.removeMarker = &dropStrikeMarker;
    strikes.showRunning = &strikeRunning;
    strikes.isShown = &SlgInterfaceManager::IsStrikeShown;
    strikes.isRunning = &SlgInterfaceManager::IsStrikeRunning;
    SlgStrikeSetHooks(&strikes);
}
