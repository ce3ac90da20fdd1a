#include "tarn/if/IfUtility.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/sv/layers/WjString.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqLog.h"

namespace IfUtility {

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
    std::snprintf(directory, directorySize < 23 ? directorySize : 23, "%s",
                  "data/resource/if/face");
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
    if (t < 0 || t > 50 || kIcons[t] < 0) {
        YqPrintWarning("[IfUtility] Error. Can't show weapon icon.");
        return 0;
    }
    return kIcons[t];
}

// ---- Area markers ----

namespace {

StrongholdQuery g_strongholdQuery = nullptr;
constexpr uint32_t kSideZero = 1;
constexpr uint32_t kSideOther = 2;
constexpr int32_t kAreaNodeKey = 0x41414141;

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
        if (node >= 0)
            return s->GetNodeTranslation(node, out);
    }
    return 0;
}

}  // namespace

void SetStrongholdQuery(StrongholdQuery query) {
    g_strongholdQuery = query;
}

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

int32_t CreateAreaMarkers(int16_t firstId, IfParts* parent, int32_t locatorKey,
                          SvSprite* markerSprite, SvTextureSurface* markerTexture,
                          SvSprite* objectiveSprite, SvTextureSurface* objectiveTexture,
                          int32_t objectiveScene, float scale) {
    BmBattleInfo* info = BmGetBattleInfo();
    if (!parent || !info)
        return 0;
    uint32_t sides[5] = {};
    uint32_t objectives[5] = {};
    const int32_t strongholds = info->strongholdCount < 0    ? 0
                                : info->strongholdCount > 24 ? 24
                                                             : info->strongholdCount;
    static bool reported = false;
    if (strongholds > 0 && !g_strongholdQuery && !reported) {
        reported = true;
        YqPrintWarning("[IfUtility] No stronghold query: area markers show no sides.");
    }
    for (int32_t i = 0; i < strongholds && g_strongholdQuery; ++i) {
        StrongholdFacts f{};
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
        if (info->HasArea(a))
            m->SetStateMotion(0, AreaMarkerMotion(sides[a]));
        else
            m->SetFlag(kIfNoDraw);
        m->SetState(0);
        m->Attach(parent, locatorKey, 0);
        m->SetScale(scale, scale, 1.0f);
    }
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
    const char* text = IfGetText(704160016u + uint8_t(selector));
    if (text && *text)
        out->Append(text);
}
