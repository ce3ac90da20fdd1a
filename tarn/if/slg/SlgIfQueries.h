#pragma once
// What the battle screens ask of the battle and the few commands they send it: the local
// side and phase, enemy and own units, command points, the chip map mapping, and the phase-end,
// battle-end, unit-action, reinforcement, live-camera and unit-state commands.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class BmMember;
class BmSlgPlayer;
class SlgUnit;
struct SlgMapDataObject;

// The chip map: 256 x 256 pixels at (112, 16) of the screen.
constexpr float kSlgIfChipMapLeft = 112.0f;
constexpr float kSlgIfChipMapTop = 16.0f;
constexpr float kSlgIfChipMapSize = 256.0f;

// Commands.
void SlgIfSendPhaseEndCommand();
void SlgIfSetControlFlag8();
void SlgIfClearControlFlag8();
void SlgIfRequestBattleEnd5();
void SlgIfRequestBattleEnd4();
void SlgIfRequestLiveCamera(int32_t value);
void SlgIfStartUnitAction(int32_t unitId);
void SlgIfStartUnitActionAlt(int32_t unitId);
void SlgIfRequestReinforce(int32_t a, int32_t b);
void SlgIfRequestReinforce3(int32_t a, int32_t b, int32_t c);
void SlgIfSendUnitStateCommand3(int32_t unitId);
void SlgIfSendUnitStateCommand5(int32_t unitId);
// Sends value 7 for a unit whose body value is 0, else 6; nothing for a missing unit. 1 always.
int SlgIfSendUnitDownCommand(int32_t unitId);
void SlgIfLogNegotiation(int32_t client, int32_t points);

// Queries of the battle.
int32_t SlgIfGetMapNumber();
int SlgIfAreaExists(int32_t area);
// Makes an existing area 0..4 the battle's selected area.
void SlgIfSelectArea(int32_t area);
int32_t SlgIfGetAreaSideValue(int32_t area);
int32_t SlgIfCountOwnUnitsInArea(int32_t area);
int32_t SlgIfGetNextArea(int32_t area, int forward);
int32_t SlgIfGetActivePhaseSide();
int SlgIfIsNetworkBattle();
// The own network member id (its low byte); 0 offline.
int32_t SlgIfGetOwnMemberId();
int32_t SlgIfGetActivePhaseCp();
int32_t SlgIfGetPlayerCp(int32_t memberId);
int32_t SlgIfGetMySide();
int SlgIfIsMyPhase();
// The local player's entry: entry 0 offline or in a network battle, else the entry of the
// connected member in state 8 that leads the match; null without one.
BmSlgPlayer* SlgIfGetLocalPlayerEntry();
// 1 when the local player's last vehicle member with a build flag has a custom build.
int SlgIfHasCustomVehicle();
// The icon value of member `memberId` of the player whose member id is `playerMemberId`: word
// 11 of a character's record, a vehicle's icon kind; 0 when anything is missing.
int32_t SlgIfGetMemberIconValue(int32_t memberId, int32_t playerMemberId);
// That value of one member (its command-point cost); 0 without the member or its record.
int32_t SlgIfGetMemberCost(const BmMember* member);
// Whether "Disable AI" lifts the ownership checks: on, and not in a connected match.
int SlgIfIsDebugAnyPlayer();
int SlgIfCanSelectUnit(SlgUnit* unit);
int SlgIfIsCurrentUnit(const SlgUnit* unit);
int SlgIfIsActivePhaseUnit(const SlgUnit* unit);
// 1 for a unit of the local player (or of any player with "Disable AI" offline) that stands in
// an own stronghold, is friendly to the current unit or belongs to the active phase; else 1
// for the current unit when no player operates it; else 0.
int SlgIfCanOrderUnit(SlgUnit* unit);
int32_t SlgIfGetTurnCount();
int SlgIfIsEnemyUnit(const SlgUnit* unit);
// 1 for a vehicle unit whose vehicle has model kind 0; else 0.
int SlgIfIsVehicleWithoutModel(const SlgUnit* unit);

// Chip map positions: in and out may be the same.
void SlgIfMapToChip(const SvVector* in, SvVector* out);
void SlgIfGetUnitChipPos(SlgUnit* unit, SvVector* out);
// A map object's position (w = 0) and its place on the chip map.
void SlgIfGetObjectPos(const SlgMapDataObject* object, SvVector* out);
void SlgIfGetObjectChipPos(const SlgMapDataObject* object, SvVector* out);

// 1 for a unit that is down, has a member and went down fewer turns ago than the characters'
// recovery wait; else 0.
int SlgIfIsRecovering(const SlgUnit* unit);

// Map object tests (the extra record is the object's payload; a test reads only what it
// holds).
// Category 2: the signed owner byte of the record (28); else -1.
int32_t SlgIfGetStrongholdOwner(const SlgMapDataObject* object);
// Category 15 with a record whose byte 44 is the local side.
int SlgIfIsOwnCategory15(const SlgMapDataObject* object);
// Category 2: the record's state word (word 0); else -1.
int32_t SlgIfGetStrongholdState(const SlgMapDataObject* object);
int SlgIfIsStrongholdState0(const SlgMapDataObject* object);
int SlgIfIsStrongholdState1(const SlgMapDataObject* object);
int SlgIfIsStrongholdState2(const SlgMapDataObject* object);
// For a stronghold in state 2: its code word (word 2) % 100 - 1; else -1.
int32_t SlgIfGetStrongholdNumber(const SlgMapDataObject* object);
// Category 2 whose stronghold (by the record's word 1) exists with a non-zero flag.
int SlgIfStrongholdHasFlag(const SlgMapDataObject* object);
// A stronghold owned by the side whose phase is active (an owner of -1 is nobody's).
int SlgIfIsActivePhaseStronghold(const SlgMapDataObject* object);
// Category 1 with state word (word 0) 1, respectively 2.
int SlgIfIsCategory1State1(const SlgMapDataObject* object);
int SlgIfIsCategory1State2(const SlgMapDataObject* object);
// Categories 6 and 7: the record's first word (0 without it); else 0.
int32_t SlgIfGetCategory67Value(const SlgMapDataObject* object);
