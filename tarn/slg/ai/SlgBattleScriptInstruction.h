/*
 * Declares the handlers that the module's row table binds to command ids. They take no C++
 * parameters: a handler reads its script arguments by index and hands back one result through the
 * base class, so a new command needs a method here and a row there with the matching argument
 * count.
 */
#pragma once
// The instruction class of the battle's native commands: one handler per command.
#include "tarn/script/vm/ScriptInstruction.h"

class SlgBattleScriptInstruction : public ScriptInstruction {
  public:
    void cmdGetMissionId();
    void cmdGetCharId();
    void cmdGetVictoryCondition();
    void cmdGetDefeatCondition();
    void cmdGetTurnNum();
    void cmdGetActiveBattlePhase();
    void cmdGetLeaderId();
    void cmdGetStrongHoldInfluenceId();
    void cmdClearUserClassGroup();
    void cmdAddUserClassGroup();
    void cmdDeleteUserClassGroup();
    void cmdGetCharIdByMemberId();
    void cmdGetMemberId();
    void cmdSetArmsKind();
    void cmdDisableFlushPotential();
    void cmdSetOrganizeStateSally();
    void cmdSetOrganizeStateDisappear();
    void cmdGetCommandPoint();
    void cmdIsConnected();
    void cmdIsCharacter();
    void cmdGetVehicleId();
    void cmdGetName();
    void cmdGetNameByCharId();
    void cmdSetGameRule();
    void cmdChangeCharId();
};
