/*
 * Provides the shared behaviour of the battle system's states and turns a state number into a
 * state object. CreateSysState asks the installed creators first and then the built-in table,
 * whose rows construct their class through the create template. Each state starts with its phases
 * and drawing skipped until flags are cleared, and can log its start and end under one name.
 */
#include "tarn/slg/core/SlgSysState.h"

#include "tarn/slg/core/SlgSysRequest.h"

#include <cstring>

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

SlgSysState::SlgSysState(Task* parent, int32_t number)
    : KdUnit(parent), owner_(g_pSlgSystem), info_(BmGetSlgGameInfo()), number_(number) {
    SetTag(YqMakeTag("SSST"));
    SetFlags(kSkipPhase1 | kSkipPhase2 | kSkipPhase3 | kSkipPhase4 | kSkipDraw | kSkipDerivedA |
             kSkipDerivedB);
}

SlgSysState::~SlgSysState() = default;

void SlgSysState::Suspend() {
    SetFlags(kSuspendBits);
}

void SlgSysState::Resume() {
    ClearFlags(kSuspendBits);
}

// Asks the system to bring back the stored state before this one marks itself finished and ends
// its action.
void SlgSysState::RestoreAndFinish() {
    SlgSysRestoreState restore;
    restore.Send();
    MarkFinished();
    EndAction();
}

void SlgSysState::LogStart(const char* name) {
    // Keeps the pointer, not a copy, and LogEnd prints it later, so the string must live as long
    // as the state.
    name_ = name;
    YqPrintWarning("[SLG][SysState] Start. State:%s", name);
}

void SlgSysState::LogEnd() {
    YqPrintWarning("[SLG][SysState] End. State:%s", name_);
}

void SlgSysStateSimple::Kill() {
    // A repeated Kill stops here, so the end is logged only once.
    if (GetFlags() & kKilled)
        return;
    SlgSysState::Kill();
    LogEnd();
}

namespace {

// Gives every state class a plain function of the same signature, which the table can hold. T
// needs a constructor taking the parent and the message.
template <class T>
SlgSysState* create(Task* parent, KdMessageRecord* message) {
    return new T(parent, message);
}

}  // namespace

// Rows are found by number, so their order is free, as 8 before 7 shows. Names are not unique: 12
// and 26 are both "REPAIR". Keep kSlgSysStateRows equal to the row count, since spare rows would
// be zeroed.
const SlgSysStateRow kSlgSysStateTable[kSlgSysStateRows] = {
    {1, "BOOT", &create<SlgSysStateBoot>},
    {2, "SELECT_UNIT", &create<SlgSysStateSelectUnit>},
    {3, "START_PHASE", &create<SlgSysStateStartPhase>},
    {4, "END_PHASE", &create<SlgSysStateEndPhase>},
    {5, "START_UNIT_ACTION", &create<SlgSysStateStartUnitAction>},
    {6, "END_UNIT_ACTION", &create<SlgSysStateEndUnitAction>},
    {8, "MOVE", &create<SysStateMove>},
    {7, "END_BATTLE", &create<SlgSysStateEndBattle>},
    {9, "ATTACK", &create<SlgSysStateAttackPassing>},
    {10, "OCCUPY", &create<SlgSysStateOccupy>},
    {11, "CLIMB_LADDER", &create<SlgSysStateClimbLadderPassing>},
    {12, "REPAIR", &create<SlgSysStateRepair>},
    {13, "DROP OUT", &create<SlgSysStateDropOutPassing>},
    {16, "DESTROY_MAPOBJECT", &create<SlgSysStateDestroyMapObjectPassing>},
    {26, "REPAIR", &create<SlgSysStateRepairObjectPassing>},
    {22, "REINFORCE", &create<SlgSysStateReinforce>},
    {23, "RIDE_ON_VEHICLE", &create<SlgSysStateRideOnVehicle>},
    {24, "KATYUSHA", &create<SlgSysStateKatyusha>},
    {27, "INTERCEPT_CAMERA", &create<SlgSysStateInterceptCameraPassing>},
    {28, "LIVE_CAMERA", &create<SlgSysStateLiveCamera>},
    {29, "RESCUE", &create<SlgSysStateRescue>},
};

const char* SlgSysStateName(int32_t number) {
    for (const SlgSysStateRow& row : kSlgSysStateTable)
        if (row.number == number)
            return row.name;
    return "";
}

namespace {
constexpr int kCreatorSlots = 8;
struct CreatorSlot {
    int32_t number;
    SlgSysStateCreator create;
};
// A slot is free while its create pointer is null.
CreatorSlot g_creators[kCreatorSlots] = {};
}  // namespace

void SlgSetSysStateCreator(int32_t number, SlgSysStateCreator create) {
    for (CreatorSlot& slot : g_creators)
        if (slot.create && slot.number == number) {
            // A null creator frees the slot, which brings the table's own row back into use.
            slot.create = create;
            return;
        }
    if (!create)
        return;
    // Only a number not yet installed gets here. With all eight slots taken, it is not installed.
    for (CreatorSlot& slot : g_creators)
        if (!slot.create) {
            slot = {number, create};
            return;
        }
}

// An installed creator overrides the table, so one for 9 replaces ATTACK. Number 14 has no row and
// gives null unless a creator was installed for it.
SlgSysState* SlgSystem::CreateSysState(int32_t number, Task* parent, KdMessageRecord* message) {
    for (const CreatorSlot& slot : g_creators)
        if (slot.create && slot.number == number)
            return slot.create(parent, message);
    for (const SlgSysStateRow& row : kSlgSysStateTable)
        if (row.number == number)
            return row.create(parent, message);
    return nullptr;
}
