#pragma once
// Free functions the battle screens share: the battle log line, the name of a network force,
// the area condition icon, the relation of a unit to its stronghold, the status bits of a
// member, the area-change point kind, the radar mapping and the side, class and name marks of
// a member.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct BmBattleArea;
class BmMember;
class IfParts;
class SlgUnit;
struct IfMessage;

// The battle log words of message 30 (payload words 4..8).
struct SlgIfBattleLogRecord {
    int32_t type = -1;       // 0..18
    int32_t force = -1;      // network member id of the unit's force, -1 none
    int32_t character = -1;  // -1 none
    int32_t vehicle = -1;    // -1 none
    int32_t extra = 255;
};
constexpr size_t kSlgIfBattleLogSize = 256;
// The first text of the battle log texts (the type is added).
constexpr uint32_t kSlgIfBattleLogText = 703010001u;

SlgIfBattleLogRecord SlgIfReadBattleLog(const IfMessage& message);
void SlgIfWriteBattleLog(IfMessage* message, const SlgIfBattleLogRecord& record);
// The log line (at most 256 bytes with its zero) of a record; empty without the text packs, for
// a type outside 0..18 or one that shows nothing.
void SlgIfFormatBattleLog(const SlgIfBattleLogRecord& record, char* out);
// Copies `format` into out (at most `size` bytes with the zero), putting the texts a and b (null:
// none) in place of its first two "%s"; every other conversion is copied as it stands.
void SlgIfSubstituteTexts(char* out, size_t size, const char* format, const char* a, const char* b);
// "Ｇ組小隊" outside a network match; else the member's name, "敵部隊？" without the member.
const char* SlgIfGetForceName(int32_t memberId);

// -1 without the area, for a condition outside 0..7, a side outside 0..1 or an unset flag;
// else the icon cell of the condition.
int32_t SlgIfGetAreaConditionIcon(const BmBattleArea* area, int32_t condition, int32_t side);
// 0 without a unit or a stronghold in its contacts; 3 for a stronghold without owner; else the
// side relation of the unit's side and the owner (2 same side, 1 hostile, 0 other).
int32_t SlgIfGetStrongholdRelation(SlgUnit* unit);
// 0 without a member; else 0x100 for a unit in a stronghold of its side, the member's status
// word and the bits of its active potential effects.
uint32_t SlgIfGetStatusBits(const BmMember* member, SlgUnit* unit);
// 0 for area-change points of types 0..3, 1 for 4 and 5, -1 otherwise.
int32_t SlgIfGetAreaPointKind(int32_t type);
// The shares (0..1) of a world position over the area frame on x and z.
void SlgIfMapShare(const SvVector* position, float* u, float* v);
// A world position on a radar of `size` pixels (every area spans -320..320 on x and z).
void SlgIfMapToRadar(SvVector* position, float size);
// The side mark (motion 1 for a member of influence 1), the class mark and the name (part
// with a text) of a member; missing parts are skipped.
// Sets (`on`) or clears `flag` of a part; nothing for none.
void SlgIfSetPartFlag(IfParts* part, uint32_t flag, bool on);
void SlgIfSetMemberMarks(const BmMember* member, IfParts* sidePart, IfParts* classPart,
                         IfParts* namePart);
// The unit the status panel of screen 17 follows: in the local player's phase the target lock's
// unit (-1: no target-lock task is built), else the unit the battle camera follows (-1 without
// a camera system).
int32_t SlgIfGetStatusTargetUnit();
