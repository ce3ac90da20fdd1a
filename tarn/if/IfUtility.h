#pragma once
// Plain helpers the menus and the battle interface share: face texture names, the icon
// numbers of classes and weapons, and the area markers of the operation map.
#include <cstddef>
#include <cstdint>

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
