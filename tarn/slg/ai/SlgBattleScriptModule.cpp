/*
 * Binds the battle's script command ids to handler methods and runs them against the game
 * information and the installed hooks. A row gives the id, the argument count and the handler; the
 * handler reads its arguments, does its work and finishes once on every path. Queries answer -1, 0
 * or an empty name when something is absent, while commands that change state answer 1 even if
 * their target was not found, so a script cannot tell from the result whether the change took
 * place.
 */
#include "tarn/slg/ai/SlgBattleScriptModule.h"

#include <new>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/slg/ai/SlgBattleScriptInstruction.h"

namespace {

using I = SlgBattleScriptInstruction;
// Shared by all handlers. Any entry may be null, so each use tests its pointer first.
SlgBattleScriptHooks g_hooks;

template <typename F>
constexpr ScriptHandler h(F fn) {
    return ScriptHandlerOf<SlgBattleScriptInstruction>(fn);
}

// The third column is the number of arguments and must cover the highest ArgInt index the handler
// reads: cmdSetArmsKind reads 0 and 1, so its row says 2. The kScriptRowEnd row closes the table
// and has to stay last.
ScriptInstructionRow g_rows[] = {
    {0x6000, 0, 0, h(&I::cmdGetMissionId), "SlgSysGetMissionId", nullptr},
    {0x6001, 0, 1, h(&I::cmdGetCharId), "SlgUnitGetCharId", nullptr},
    {0x6002, 0, 1, h(&I::cmdGetVictoryCondition), "SlgSysGetVictoryCondition", nullptr},
    {0x6003, 0, 1, h(&I::cmdGetDefeatCondition), "SlgSysGetDefeatCondition", nullptr},
    {0x6004, 0, 0, h(&I::cmdGetTurnNum), "SlgSysGetTurnNum", nullptr},
    {0x6005, 0, 0, h(&I::cmdGetActiveBattlePhase), "SlgSysGetActiveBattlePhase", nullptr},
    {0x6006, 0, 1, h(&I::cmdGetLeaderId), "SlgUnitGetLeaderId", nullptr},
    {0x6007, 0, 1, h(&I::cmdGetStrongHoldInfluenceId), "SlgSysGetStrongHoldInfluenceId", nullptr},
    {0x6008, 0, 0, h(&I::cmdClearUserClassGroup), "SlgSysClearUserClassGroup", nullptr},
    {0x6009, 0, 1, h(&I::cmdAddUserClassGroup), "SlgSysAddUserClassGroup", nullptr},
    {0x600a, 0, 1, h(&I::cmdDeleteUserClassGroup), "SlgSysDeleteUserClassGroup", nullptr},
    {0x600b, 0, 1, h(&I::cmdGetCharIdByMemberId), "SlgUnitGetCharIdByMemberId", nullptr},
    {0x600c, 0, 1, h(&I::cmdGetMemberId), "SlgUnitGetMemberId", nullptr},
    {0x600d, 0, 2, h(&I::cmdSetArmsKind), "SlgUnitSetArmsKind", nullptr},
    {0x600e, 0, 0, h(&I::cmdDisableFlushPotential), "SlgSysDisableFlushPotential", nullptr},
    {0x600f, 0, 1, h(&I::cmdSetOrganizeStateSally), "SlgUnitSetOrganizeStateSally", nullptr},
    {0x6010, 0, 1, h(&I::cmdSetOrganizeStateDisappear), "SlgUnitSetOrganizeStateDisappear",
     nullptr},
    {0x6011, 0, 1, h(&I::cmdGetCommandPoint), "SlgSysGetCommandPoint", nullptr},
    {0x6012, 0, 0, h(&I::cmdIsConnected), "SlgSysIsConnected", nullptr},
    {0x6013, 0, 1, h(&I::cmdIsCharacter), "SlgUnitIsCharacter", nullptr},
    {0x6014, 0, 1, h(&I::cmdGetVehicleId), "SlgUnitGetVehicleId", nullptr},
    {0x6015, 0, 1, h(&I::cmdGetName), "SlgUnitGetName", nullptr},
    {0x6016, 0, 1, h(&I::cmdGetNameByCharId), "SlgUnitGetNameByCharId", nullptr},
    {0x6017, 0, 2, h(&I::cmdSetGameRule), "SlgSysSetGameRule", nullptr},
    {0x6018, 0, 2, h(&I::cmdChangeCharId), "SlgUnitChangeCharId", nullptr},
    {kScriptRowEnd, 0, 0, nullptr, nullptr, nullptr},
};

// Resets the output before asking the hook, so a failed lookup leaves ids of -1 and a null name
// instead of old values.
int unitOf(int32_t unitId, SlgBattleScriptUnit* out) {
    *out = SlgBattleScriptUnit{};
    return g_hooks.findUnit && g_hooks.findUnit(unitId, out);
}

// Looks in the army's list, not in the lists of the battle's players that cmdGetLeaderId walks.
BmMember* armyMember(int32_t memberId) {
    BmArmyInfo* army = BmGetArmyInfo();
    return army ? army->GetMemberList().FindMemberById(memberId) : nullptr;
}

void squadChanged() {
    if (g_hooks.squadChanged)
        g_hooks.squadChanged();
}

void setRuleBit(int32_t bit, int on) {
    BmGameInfo* gi = BmGetGameInfo();
    if (!gi)
        return;
    uint32_t rule = static_cast<uint32_t>(gi->GetWord(kBmSaveGameRule));
    // The bit number wraps at 32, which keeps the shift defined for any script value: 33 addresses
    // bit 1. Clearing bit 4 of 0x1f uses the mask 0x10 and leaves 0x0f.
    const uint32_t mask = 1u << (static_cast<uint32_t>(bit) & 31);
    rule = on ? rule | mask : rule & ~mask;
    gi->SetWord(kBmSaveGameRule, static_cast<int32_t>(rule));
}

}  // namespace

// The table is copied, so the caller's struct need not outlive the call. Null takes all hooks out
// again.
void SlgBattleScriptSetHooks(const SlgBattleScriptHooks* hooks) {
    g_hooks = hooks ? *hooks : SlgBattleScriptHooks{};
}

ScriptInstructionRow* SlgBattleScriptModule::GetTable() {
    return g_rows;
}

ScriptInstruction* SlgBattleScriptModule::CreateInstruction() {
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) SlgBattleScriptInstruction;
}

void I::cmdGetMissionId() {
    FinishInt(BmGetMissionId());
}

void I::cmdGetCharId() {
    SlgBattleScriptUnit u;
    // A vehicle answers with its driver's character id, which is -1 when nobody drives it.
    if (!unitOf(ArgInt(0), &u))
        FinishInt(-1);
    else
        FinishInt(u.isCharacter ? u.charId : u.driverCharId);
}

void I::cmdGetVictoryCondition() {
    const int32_t n = ArgInt(0);
    const BmBattleInfo* b = BmGetBattleInfo();
    // Valid indices are 0 to 4. A negative one gives -1, whereas one above 4, or a battle without
    // detailed information, gives 0; the bounds are tested before the battle information is read.
    FinishInt(n < 0 ? -1 : n > 4 || !b || !b->detailedInfo ? 0 : b->GetVictoryCondition(n));
}

void I::cmdGetDefeatCondition() {
    const int32_t n = ArgInt(0);
    const BmBattleInfo* b = BmGetBattleInfo();
    FinishInt(n < 0 ? -1 : n > 4 || !b || !b->detailedInfo ? 0 : b->GetDefeatCondition(n));
}

void I::cmdGetTurnNum() {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    FinishInt(slg ? slg->GetTurnNumber() : 0);
}

void I::cmdGetActiveBattlePhase() {
    FinishInt(BmGetActiveBattlePhase());
}

// Finds the n-th leader, counted from 0 across all players of the local influence in player order
// and then list order. Empty slots, members who do not lead and members without bit 0 in their
// battle state are not counted.
void I::cmdGetLeaderId() {
    const int32_t n = ArgInt(0);
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // Without the hook the influence is -1, and only players whose influence is also -1 can match.
    const int32_t mine = g_hooks.myInfluence ? g_hooks.myInfluence() : -1;
    int32_t count = 0;
    for (int32_t p = 0; slg && p < 5; ++p) {
        BmSlgPlayer* player = slg->GetPlayerAt(p);
        if (!player || !player->IsInUse() || player->GetInfluence() != mine)
            continue;
        const BmMemberList& list = player->GetMemberList();
        for (int32_t i = 0; i < list.GetCapacity(); ++i) {
            BmMember* m = list.GetMember(i);
            if (!m || m->GetMemberId() < 0 || !m->IsLeader() || !(m->GetBattleState() & 1))
                continue;
            // The count rises for each match whether or not it is the wanted one: for n = 1 the
            // first leader compares 0 and the second compares 1 and is returned. A negative n
            // never matches and ends in -1.
            if (count++ == n) {
                FinishInt(m->GetMemberId());
                // Returning here keeps the command from finishing a second time with -1 below.
                return;
            }
        }
    }
    FinishInt(-1);
}

void I::cmdGetStrongHoldInfluenceId() {
    FinishInt(g_hooks.strongholdOwner ? g_hooks.strongholdOwner(ArgInt(0)) : -1);
}

void I::cmdClearUserClassGroup() {
    if (BmSquad* s = BmGetCurrentSquad())
        s->ClearMembers();
    // The notice goes out even without a current squad; the add and delete commands do the same.
    squadChanged();
    FinishInt(1);
}

void I::cmdAddUserClassGroup() {
    if (BmSquad* s = BmGetCurrentSquad())
        s->AddMember(ArgInt(0));
    squadChanged();
    FinishInt(1);
}

void I::cmdDeleteUserClassGroup() {
    if (BmSquad* s = BmGetCurrentSquad())
        s->RemoveMember(ArgInt(0));
    squadChanged();
    FinishInt(1);
}

void I::cmdGetCharIdByMemberId() {
    BmMember* m = armyMember(ArgInt(0));
    // Only members that are characters are asked for a character id; other members give -1, like
    // an unknown member id.
    FinishInt(m && m->IsCharacter() ? m->GetCharId() : -1);
}

void I::cmdGetMemberId() {
    BmArmyInfo* army = BmGetArmyInfo();
    BmMember* m = army ? army->GetMemberList().FindMemberByCharId(ArgInt(0)) : nullptr;
    FinishInt(m ? m->GetMemberId() : -1);
}

void I::cmdSetArmsKind() {
    const int32_t memberId = ArgInt(0), kind = ArgInt(1);
    if (BmMember* m = armyMember(memberId); m && m->IsCharacter()) {
        // The state is recorded before the change, while the member still has its old class, and
        // only if the class really differs.
        if (m->GetClassId() != kind && g_hooks.recordArmsState)
            g_hooks.recordArmsState(memberId);
        // Runs even when the class is already the wanted one; only the recording above is skipped
        // then.
        m->Char().SetArmsKind(kind);
    }
    FinishInt(1);
}

void I::cmdDisableFlushPotential() {
    // Bit 4 of the saved game rules; cmdSetGameRule can set it again.
    setRuleBit(4, 0);
    FinishInt(1);
}

void I::cmdSetOrganizeStateSally() {
    // Shares the flag setter with cmdSetOrganizeStateDisappear, which passes 0 where this passes
    // 1.
    if (BmMember* m = armyMember(ArgInt(0)))
        m->SetCharacterFlag(1);
    FinishInt(1);
}

void I::cmdSetOrganizeStateDisappear() {
    if (BmMember* m = armyMember(ArgInt(0)))
        m->SetCharacterFlag(0);
    FinishInt(1);
}

void I::cmdGetCommandPoint() {
    const int32_t points = g_hooks.commandPoints ? g_hooks.commandPoints() : -1;
    // The hook's -1 for no battle system becomes 0, so a script never sees a negative count.
    FinishInt(points < 0 ? 0 : points);
}

void I::cmdIsConnected() {
    FinishInt(g_hooks.isConnected && g_hooks.isConnected() ? 1 : 0);
}

void I::cmdIsCharacter() {
    SlgBattleScriptUnit u;
    FinishInt(unitOf(ArgInt(0), &u) && u.isCharacter ? 1 : 0);
}

void I::cmdGetVehicleId() {
    SlgBattleScriptUnit u;
    // A character answers -1 here, the opposite case to cmdGetCharId, which serves both kinds of
    // unit.
    FinishInt(unitOf(ArgInt(0), &u) && !u.isCharacter ? u.vehicleId : -1);
}

void I::cmdGetName() {
    SlgBattleScriptUnit u;
    const char* name = unitOf(ArgInt(0), &u) ? u.name : nullptr;
    // A missing unit and a unit without a name both give an empty string, so String never receives
    // null. The result must be set before Finish.
    SetResult(ScriptValue::String(name ? name : ""));
    Finish();
}

void I::cmdGetNameByCharId() {
    const BmCharacterEntry* c = BmGetCharacter(ArgInt(0));
    // Asks for form 2, the form the unit hook's name has too, so both name commands agree.
    const char* name = c ? c->GetName(2) : nullptr;
    SetResult(ScriptValue::String(name ? name : ""));
    Finish();
}

void I::cmdSetGameRule() {
    // Any nonzero second argument sets the bit, zero clears it.
    setRuleBit(ArgInt(0), ArgInt(1) != 0);
    FinishInt(1);
}

void I::cmdChangeCharId() {
    if (BmBattleInfo* b = BmGetBattleInfo())
        b->ChangeCharId(ArgInt(0), ArgInt(1));
    FinishInt(1);
}
