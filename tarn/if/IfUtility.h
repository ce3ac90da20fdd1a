#pragma once
// Plain helpers the menus and the battle interface share: face texture names, the icon
// numbers of classes and weapons, and the area markers of the operation map.
#include <cstddef>
#include <cstdint>

class BmMember;
struct BmStrongholdEntry;
class IfParts;
class SvSprite;
class SvTextureSurface;
class WjString;

namespace IfUtility {

// The face texture of a member kind (0 character: face number, 1 vehicle: vehicle number):
// 1 with the directory and file name filled, 0 (buffers untouched) for another kind.
int GetFaceTextureName(int32_t memberKind, int32_t number, char* directory, size_t directorySize,
                       char* name, size_t nameSize);
// The face number of a member kind and number (-1 for a kind without a face).
int32_t GetFaceNumber(int32_t memberKind, int32_t number);
int32_t GetClassIcon(int32_t classId);
// The icon of a weapon type; an unknown type logs the error and gives 0.
int32_t GetWeaponIcon(int32_t weaponType);

// The icon of a member: 4 without one or for another kind; 0 when its save status has the
// kind's state flag (0x1 character, 0x2 vehicle); 3 with the record flag; else a character's
// class icon, a vehicle's 2 (record flag 0x40) or 1.
int32_t GetMemberIcon(const BmMember* unit);

// Army counts; a member counts as deployed by its flags byte's deployed bit, and 0 is answered
// without an army. The first member in use that is not a vehicle (or that has no record flag):
// 1 when it is deployed.
int IsFirstCharacterDeployed();
int IsFirstFreeMemberDeployed();
// The weapon id of a type and index: ((type << 11) & 0x7FFF) | (index & 0x7FF).
int32_t MakeWeaponId(int32_t index, int32_t type);
// The weapon slots of deployed members in use that hold the weapon (index, type).
int32_t CountWeaponUsers(int32_t index, int32_t type);
// The deployed characters in use with the weapon (index, type) in one of their slots.
int32_t CountCharacterWeapon(int32_t index, int32_t type);
// The army's members in use (record byte 35 set) that carry the weapon word in one of their
// five slots.
int32_t CountEquipped(int32_t word);
// The army's characters in use (record byte 35 set) whose clothes word is `word`.
int32_t CountWorn(int32_t word);

// What the map knows of a stronghold: its battle area (1-5), owner side and objective mark.
struct StrongholdFacts {
    int32_t area;
    int32_t side;
    int32_t objective;
};
// The map installs how a stronghold entry's facts are read (null: none); 0 for an entry it
// cannot answer.
using StrongholdQuery = int (*)(const BmStrongholdEntry* entry, StrongholdFacts* out);
void SetStrongholdQuery(StrongholdQuery query);

// The state-0 motion of an area marker from its side bits (1 side 0, 2 other sides): 3 both,
// 0 side 0 only, 1 others only, 2 none; of an objective marker: 2 both, 0 side 0, 1 others.
int32_t AreaMarkerMotion(uint32_t sides);
int32_t ObjectiveMarkerMotion(uint32_t sides);

// Builds the markers of the current battle's areas under `parent`: one per area 0-4 (a missing
// area not drawn), one per area objective pinned at its area marker's node 0x41414141 + area,
// and one per reinforcement entry. Ids count from `firstId`; answers the number of parts made.
int32_t CreateAreaMarkers(int16_t firstId, IfParts* parent, int32_t locatorKey,
                          SvSprite* markerSprite, SvTextureSurface* markerTexture,
                          SvSprite* objectiveSprite, SvTextureSurface* objectiveTexture,
                          int32_t objectiveScene, float scale);

// `out` becomes the prefix (none: empty) followed by the pack text 704160016 + the selector's
// low byte, when that text exists and is not empty.
void MakeText(WjString* out, const char* prefix, int32_t selector);

// The victory or defeat condition text of area 0-4 of the current battle, copied into `out`
// (at most outSize - 1 bytes, terminated): 1 on success; 0 with `out` untouched when it is null,
// the mission, the battle information, the text server or the army is missing, the area is out
// of range or the condition's text cannot be made.
int GetVictoryText(int32_t area, char* out, size_t outSize);
int GetDefeatText(int32_t area, char* out, size_t outSize);

}  // namespace IfUtility
