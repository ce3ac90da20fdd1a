/*
 * Turns game data into what interface parts show: face texture names, icon numbers, army counts,
 * area markers and condition texts. The army counts walk the roster through findArmyMember, whose
 * callback answers true to stop or false to go on. Marker creation first gathers the sides of each
 * area, then makes area, objective and reinforcement markers in that order with running ids. The
 * condition texts pass conditionBattle before anything is read, and the copy helpers answer 0 when
 * there is no text to give. The stronghold query is shared state that has to be set before markers
 * can show sides.
 */
#include "tarn/if/IfUtility.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmArmySave.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/sv/layers/WjString.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqLog.h"

namespace IfUtility {

// Kind 0 starts at 0 and kind 1 at 3000, in steps of ten: number 12 gives 120 or 3120. Another
// kind gives -1.
int32_t GetFaceNumber(int32_t memberKind, int32_t number) {
    if (memberKind == 0)
        return number * 10;
    if (memberKind == 1)
        return 3000 + number * 10;
    return -1;
}

int GetFaceTextureName(int32_t memberKind, int32_t number, char* directory, size_t directorySize,
                       char* name, size_t nameSize) {
    const int32_t face = GetFaceNumber(memberKind, number);
    if (face < 0 || !directory || !name || directorySize == 0 || nameSize == 0)
        return 0;
    // The path has 21 characters, so the cap of 23 never cuts it; a buffer under 22 bytes does,
    // and the result is still 1.
    std::snprintf(directory, directorySize < 23 ? directorySize : 23, "%s",
                  "data/resource/if/face");
    // Kind 0 with number 5 is face 50, padded to "tnif_ba_face0050.htx".
    std::snprintf(name, nameSize, "tnif_ba_face%04d.htx", int(face));
    return 1;
}

int32_t GetClassIcon(int32_t c) {
    struct Band {
        int32_t last, icon;
    };
    static constexpr Band kBands[] = {{3, 4},  {6, 5},   {10, 6},  {13, 7},  {17, 8},
                                      {20, 9}, {24, 10}, {27, 11}, {31, 12}, {34, 13}};
    if (c < 4)
        return 4;
    // Each `last` is inclusive and the bands ascend, so the first match is the right one: 12
    // passes 10 and stops at 13, icon 7. Above 34 the icon falls back to 4.
    for (const Band& b : kBands)
        if (c <= b.last)
            return b.icon;
    return 4;
}

int32_t GetWeaponIcon(int32_t t) {
    // Icon by weapon type 0..50; -1 marks a type without an icon.
    static constexpr int8_t kIcons[51] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  1,  1,  1,
                                          0,  2,  3,  3,  3,  6,  6,  9,  7,  7,  7,  15, 16,
                                          19, 18, -1, 17, -1, 12, 11, 13, 13, 4,  5,  10, 3,
                                          -1, 20, 20, 19, 19, 19, 15, 15, 16, 19, 19, 19};
    // The range test comes first so that the table is never read outside 0-50. The fallback 0 is
    // also a real icon, so only the warning tells a failure.
    if (t < 0 || t > 50 || kIcons[t] < 0) {
        YqPrintWarning("[IfUtility] Error. Can't show weapon icon.");
        return 0;
    }
    return kIcons[t];
}

// The checks run in order of priority: the status bit gives 0, then the record flag gives 3, and
// only then do class or vehicle flags count. Null and members of neither kind get 4.
int32_t GetMemberIcon(const BmMember* unit) {
    if (!unit || (!unit->IsCharacter() && !unit->IsVehicle()))
        return 4;
    const uint32_t stateFlag = unit->IsCharacter() ? kBmStatusDeployed : kBmStatusRetired;
    if (unit->GetSaveStatus() & stateFlag)
        return 0;
    if (unit->HasRecordFlag())
        return 3;
    if (unit->IsCharacter())
        return GetClassIcon(unit->GetClassId());
    return (unit->Vehicle().GetRecordFlags() & 0x40u) ? 2 : 1;
}

// ---- Army counts ----

namespace {

// The army's members in use, in roster order, until `fn` answers true; the member it stopped
// at, or null.
template <typename Fn>
const BmMember* findArmyMember(Fn fn) {
    BmArmyInfo* army = BmGetArmyInfo();
    if (!army)
        return nullptr;
    BmMemberList& list = army->GetMemberList();
    // Runs to the list's capacity, stepping over null and unused slots, so `fn` can rely on a
    // member that is present and in use.
    for (int32_t i = 0, n = list.GetCapacity(); i < n; ++i) {
        const BmMember* m = list.GetMember(i);
        if (m && m->IsInUse() && fn(*m))
            return m;
    }
    return nullptr;
}

int32_t slotsHolding(const BmMember& m, int32_t id) {
    int32_t n = 0;
    // A comparison adds 0 or 1, so the same weapon in two of the five slots counts twice.
    for (int32_t s = 0; s < 5; ++s)
        n += m.GetWeaponId(s) == id;
    return n;
}

}  // namespace

// Asks about the first non-vehicle in roster order alone: if that one is not deployed the answer
// is 0, even when a later one is. Without an army or such a member it is also 0.
int IsFirstCharacterDeployed() {
    const BmMember* m = findArmyMember([](const BmMember& x) { return !x.IsVehicle(); });
    return m ? m->IsDeployed() : 0;
}

// The member tested is the first without a record flag, whether character or vehicle.
int IsFirstFreeMemberDeployed() {
    const BmMember* m = findArmyMember([](const BmMember& x) { return !x.HasRecordFlag(); });
    return m ? m->IsDeployed() : 0;
}

// Packs the type's low four bits above an 11-bit index: index 5 of type 3 gives 3 * 2048 + 5 =
// 6149. Type 16 falls outside the mask and packs like type 0.
int32_t MakeWeaponId(int32_t index, int32_t type) {
    return ((type << 11) & 0x7FFF) | (index & 0x7FF);
}

// Counts slots, not members: a deployed member holding the weapon twice adds 2.
int32_t CountWeaponUsers(int32_t index, int32_t type) {
    const int32_t id = MakeWeaponId(index, type);
    int32_t n = 0;
    findArmyMember([&](const BmMember& m) {
        if (m.IsDeployed())
            n += slotsHolding(m, id);
        return false;
    });
    return n;
}

// Counts characters only, and each adds at most 1 however many of its slots match.
int32_t CountCharacterWeapon(int32_t index, int32_t type) {
    const int32_t id = MakeWeaponId(index, type);
    int32_t n = 0;
    findArmyMember([&](const BmMember& m) {
        n += m.IsDeployed() && m.IsCharacter() && slotsHolding(m, id) > 0;
        return false;
    });
    return n;
}

// Takes an id already packed as by MakeWeaponId and asks for a nonzero state instead of
// deployment; a member adds at most 1.
int32_t CountEquipped(int32_t word) {
    int32_t n = 0;
    findArmyMember([&](const BmMember& m) {
        n += m.GetState() != 0 && slotsHolding(m, word) > 0;
        return false;
    });
    return n;
}

// Compares one word of a character's save record, not the weapon slots.
int32_t CountWorn(int32_t word) {
    int32_t n = 0;
    findArmyMember([&](const BmMember& m) {
        n += m.GetState() != 0 && m.IsCharacter() && m.GetSave()->word4 == word;
        return false;
    });
    return n;
}

// ---- Area markers ----

namespace {

// While this is null, CreateAreaMarkers leaves the sides of every area unset.
StrongholdQuery g_strongholdQuery = nullptr;
// One bit per side, so an area with strongholds of both sides ORs to 3.
constexpr uint32_t kSideZero = 1;
constexpr uint32_t kSideOther = 2;
// Base key: the node for area `a`, counted from 0, has this value plus `a`.
constexpr int32_t kAreaNodeKey = 0x41414141;

// The part takes its owner from `parent` but is not attached to it; that is left to the caller.
// The result is null when memory runs out, so it must be tested.
IfPartsModelSprite* makeMarker(int16_t id, IfParts* parent, SvSprite* sprite,
                               SvTextureSurface* texture) {
    auto* m = new (std::nothrow) IfPartsModelSprite(id, parent->GetOwner(), sprite, texture);
    if (m)
        m->SetScale(1.0f, 1.0f, 1.0f);
    return m;
}

// The translation of the marker sprite's node with `key` (any scene); 0 without one.
int findNode(IfParts* marker, int32_t key, SvVector* out) {
    SvSpriteObject* s = marker->GetSprite();
    if (!s || !s->sprite)
        return 0;
    for (int scene = 0; scene < s->sprite->GetSceneCount(); ++scene) {
        const int node = s->sprite->FindNodeIndex(scene, uint32_t(key));
        // The first scene holding the key decides, even if reading the translation fails; use
        // `out` only after a nonzero answer.
        if (node >= 0)
            return s->GetNodeTranslation(node, out);
    }
    return 0;
}

}  // namespace

void SetStrongholdQuery(StrongholdQuery query) {
    g_strongholdQuery = query;
}

// Motion 3 stands for both sides in the area and 2 for neither.
int32_t AreaMarkerMotion(uint32_t sides) {
    switch (sides & 3u) {
        case 3:
            return 3;
        case kSideZero:
            return 0;
        case kSideOther:
            return 1;
        default:
            return 2;
    }
}

// Unlike in AreaMarkerMotion, both sides together give 2, the same as none.
int32_t ObjectiveMarkerMotion(uint32_t sides) {
    switch (sides & 3u) {
        case kSideZero:
            return 0;
        case kSideOther:
            return 1;
        default:
            return 2;
    }
}

// Ids run from `firstId` without gaps because only parts actually made are counted: with all five
// area markers made from 100, the first objective gets 105. The return value is that count, or 0
// without a parent or battle.
int32_t CreateAreaMarkers(int16_t firstId, IfParts* parent, int32_t locatorKey,
                          SvSprite* markerSprite, SvTextureSurface* markerTexture,
                          SvSprite* objectiveSprite, SvTextureSurface* objectiveTexture,
                          int32_t objectiveScene, float scale) {
    BmBattleInfo* info = BmGetBattleInfo();
    if (!parent || !info)
        return 0;
    uint32_t sides[5] = {};
    uint32_t objectives[5] = {};
    // Clamped before the loop: a count of -1 reads nothing and 30 reads 24 entries.
    const int32_t strongholds = info->strongholdCount < 0    ? 0
                                : info->strongholdCount > 24 ? 24
                                                             : info->strongholdCount;
    // Static, so a missing query is reported once and not on each call.
    static bool reported = false;
    if (strongholds > 0 && !g_strongholdQuery && !reported) {
        reported = true;
        YqPrintWarning("[IfUtility] No stronghold query: area markers show no sides.");
    }
    for (int32_t i = 0; i < strongholds && g_strongholdQuery; ++i) {
        StrongholdFacts f{};
        // The query counts areas from 1 and the arrays from 0, so the range must be checked before
        // indexing. Strongholds of side 0 and side 1 both in area 2 make sides[1] 3, which selects
        // motion 3.
        if (!g_strongholdQuery(&info->strongholds[i], &f) || f.area < 1 || f.area > 5)
            continue;
        const uint32_t bit = f.side == 0 ? kSideZero : kSideOther;
        sides[f.area - 1] |= bit;
        if (f.objective)
            objectives[f.area - 1] |= bit;
    }
    int32_t made = 0;
    IfPartsModelSprite* markers[5] = {};
    for (int32_t a = 0; a < 5; ++a) {
        IfPartsModelSprite* m =
            makeMarker(int16_t(firstId + made), parent, markerSprite, markerTexture);
        if (!m)
            continue;
        ++made;
        markers[a] = m;
        m->SetAnimation(a);
        // An area missing from the battle still gets a part and an id, only undrawn, so the later
        // markers keep their places in the numbering.
        if (info->HasArea(a))
            m->SetStateMotion(0, AreaMarkerMotion(sides[a]));
        else
            m->SetFlag(kIfNoDraw);
        m->SetState(0);
        m->Attach(parent, locatorKey, 0);
        m->SetScale(scale, scale, 1.0f);
    }
    // A second pass, because an objective hangs on its area's finished marker and its id follows
    // those of all area markers.
    for (int32_t a = 0; a < 5; ++a) {
        if (!info->HasArea(a) || !objectives[a] || !markers[a])
            continue;
        IfPartsModelSprite* o =
            makeMarker(int16_t(firstId + made), parent, objectiveSprite, objectiveTexture);
        if (!o)
            continue;
        ++made;
        o->SetAnimation(objectiveScene);
        o->SetStateMotion(0, ObjectiveMarkerMotion(objectives[a]));
        o->SetState(0);
        SvVector at;
        if (findNode(markers[a], kAreaNodeKey + a, &at)) {
            o->Attach(markers[a], 0, 0);
            // The node's offset is multiplied by `scale` to match the marker shown at that scale:
            // x 40 at scale 0.5 becomes 20. Depth is not scaled.
            o->SetPosition(at.x * scale, at.y * scale, at.z);
        }
        o->SetScale(scale, scale, 1.0f);
    }
    const int32_t reinforcements = info->reinforcementCount < 0    ? 0
                                   : info->reinforcementCount > 16 ? 16
                                                                   : info->reinforcementCount;
    for (int32_t i = 0; i < reinforcements; ++i) {
        const BmReinforceEntry& e = info->reinforcements[i];
        if (!e.reinforcement)
            continue;
        IfPartsModelSprite* r =
            makeMarker(int16_t(firstId + made), parent, markerSprite, markerTexture);
        if (!r)
            continue;
        ++made;
        // Only the last two digits of the record id choose the animation: 305 gives 2 * 5 + 6 =
        // 16. Motion 2 is the one area markers use for no side.
        r->SetAnimation(2 * (e.GetRecordId() % 100) + 6);
        r->SetStateMotion(0, 2);
        r->SetState(0);
        r->Attach(parent, locatorKey, 0);
        r->SetScale(scale, scale, 1.0f);
    }
    return made;
}

}  // namespace IfUtility

void IfUtility::MakeText(WjString* out, const char* prefix, int32_t selector) {
    if (!out)
        return;
    out->Set(prefix ? prefix : "");
    // The selector is cut to 8 bits before it is added: 3 asks for 704160019, and -1 becomes 255.
    // An empty or missing text leaves just the prefix.
    const char* text = IfGetText(704160016u + uint8_t(selector));
    if (text && *text)
        out->Append(text);
}

namespace {

// The battle whose conditions are shown: null unless the mission, the battle information with
// their data, the text server and the army are there and the area is 0-4.
const BmBattleInfo* conditionBattle(int32_t area, const char* out) {
    const BmBattleInfo* info = BmGetBattleInfo();
    // Each pointer is tested before the next is read through it. The army is checked here so that
    // memberName can use it without a test of its own.
    if (!out || area < 0 || area > 4 || !info || !info->detailedInfo || !info->missionEntry ||
        !info->missionEntry->record || !IfTextAvailable() || !BmGetArmyInfo())
        return nullptr;
    return info;
}

// The name of the army member with `id` (its character's name of form 2, or its vehicle's);
// null for -1 or a member the army does not have.
const char* memberName(int32_t id) {
    if (id == -1)
        return nullptr;
    const BmMember* m = BmGetArmyInfo()->GetMemberList().FindMemberById(id);
    if (!m)
        return nullptr;
    const char* name = m->IsVehicle() ? m->Vehicle().GetName(2) : m->Char().GetName(2);
    // A member without a name gives "" and not null, so the sentence is still made; null is kept
    // for a missing member.
    return name ? name : "";
}

int copyOut(const char* text, char* out, size_t outSize) {
    if (!text || outSize == 0)
        return 0;
    // Longer text is cut to outSize - 1 bytes and still answers 1; a null text leaves `out` as it
    // was.
    std::snprintf(out, outSize, "%s", text);
    return 1;
}

int copyFormatted(uint32_t id, std::initializer_list<IfTextArg> args, char* out, size_t outSize) {
    WjString made;
    if (!IfFormatText(&made, id, args) || !made.Buffer())
        return 0;
    // The text is copied before `made` is destroyed at the end of this function.
    return copyOut(made.Text(), out, outSize);
}

int copyNamed(uint32_t id, int32_t memberId, char* out, size_t outSize) {
    const char* name = memberName(memberId);
    return name ? copyFormatted(id, {name}, out, outSize) : 0;
}

}  // namespace

int IfUtility::GetVictoryText(int32_t area, char* out, size_t outSize) {
    const BmBattleInfo* info = conditionBattle(area, out);
    if (!info)
        return 0;
    // What this value is depends on the condition: a member id for 4 and 7, a number put into the
    // text for 1, 6 and 8.
    const int32_t first = info->GetVictoryConditionValue(area, 0);
    switch (info->GetVictoryCondition(area)) {
        case 0:
            return copyOut(IfGetText(704050001u), out, outSize);
        case 1:
            return copyFormatted(704050002u, {first}, out, outSize);
        case 2:
            return copyOut(IfGetText(704050011u), out, outSize);
        case 3:
            return copyOut(IfGetText(704050003u), out, outSize);
        case 4:
            return copyNamed(704050004u, first, out, outSize);
        case 6:
            return copyFormatted(704050006u, {first}, out, outSize);
        case 7:
            return copyNamed(704050007u, first, out, outSize);
        case 8:
            return copyFormatted(704050010u, {first}, out, outSize);
        case 9:
            return copyOut("目標拠点を3ターン保持", out, outSize);
        default:
            // An unlisted condition, such as 5, writes an empty text and answers 1, so it differs
            // from a failure.
            return copyOut("", out, outSize);
    }
}

int IfUtility::GetDefeatText(int32_t area, char* out, size_t outSize) {
    const BmBattleInfo* info = conditionBattle(area, out);
    if (!info)
        return 0;
    const int32_t first = info->GetDefeatConditionValue(area, 0);
    switch (info->GetDefeatCondition(area)) {
        // Here `out` is left alone and the answer is 0, while an unlisted value writes an empty
        // text and answers 1.
        case -1:
            return 0;
        case 0:
            return copyOut(IfGetText(704060001u), out, outSize);
        case 1:
            return copyFormatted(704060002u, {first}, out, outSize);
        case 2:
            return copyFormatted(704060003u, {first}, out, outSize);
        case 3:
            return copyOut(IfGetText(704060006u), out, outSize);
        case 4: {
            // One, two or three members named in order; a gap gives nothing.
            const char* names[3];
            for (int32_t i = 0; i < 3; ++i)
                names[i] = memberName(info->GetDefeatConditionValue(area, i));
            // A member the army lacks counts as a gap just like -1: ids 12, -1 and 15 match none
            // of the three patterns and give 0.
            if (names[0] && !names[1] && !names[2])
                return copyFormatted(704060012u, {names[0]}, out, outSize);
            if (names[0] && names[1] && !names[2])
                return copyFormatted(704060013u, {names[0], names[1]}, out, outSize);
            if (names[0] && names[1] && names[2])
                return copyFormatted(704060014u, {names[0], names[1], names[2]}, out, outSize);
            return 0;
        }
        case 5:
            return copyOut(IfGetText(704060005u), out, outSize);
        case 6:
            // Conditions 6 and 7 carry their own text and ask the source for nothing, though
            // conditionBattle still requires it to be available.
            return copyOut("自軍歩兵ユニットの全滅（リザーブも含む）", out, outSize);
        case 7:
            return copyOut("敵に目標拠点を3ターン保持される", out, outSize);
        default:
            return copyOut("", out, outSize);
    }
}
