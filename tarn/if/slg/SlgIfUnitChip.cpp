/*
 * Shows a unit or a map object as a stack of sprite layers and keeps that stack in step with the
 * battle. Setting an id drops the old layers and refreshes from the new target; the refresh
 * chooses a scene and motion for each layer and moves the chip. `AdvanceAnimation` then runs the
 * frames, and `Draw` paints layer 6 first, the others above it and the badge on top. Markers sit
 * in two slots of the same array, so a wholesale layer deletion ends them too.
 */
#include "tarn/if/slg/SlgIfUnitChip.h"

#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfUtility.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

// Scenes of the chip sprite.
constexpr int32_t kSceneBase = 0;
constexpr int32_t kSceneClass = 1;
constexpr int32_t kSceneDown = 2;
constexpr int32_t kSceneMark = 3;
constexpr int32_t kSceneLastSeen = 5;
constexpr int32_t kSceneKnockedDown = 6;
constexpr int32_t kSceneHeading = 7;
constexpr int32_t kSceneStrongholdOwner = 10;
constexpr int32_t kSceneStrongholdState = 11;
constexpr int32_t kSceneMarkerA = 35;
constexpr int32_t kSceneMarkerB = 36;
constexpr int32_t kSceneAnimatedObject = 46;
constexpr int32_t kSceneOwnerMark = 48;
constexpr int32_t kOperatorOwnerMotion = 5;

constexpr uint32_t kStatusHidden = 0x4;
constexpr uint32_t kClassMarkFlag = 0x20;
constexpr uint16_t kStateBit15 = 0x8000;
// Each layer stands 1/64 nearer the viewer than the one below.
constexpr float kLayerStep = 0.015625f;
// The badge digits: sprite 5's texture, entry 9, a strip of ten cells along the bottom.
constexpr int32_t kBadgeSprite = 5;
constexpr int32_t kBadgeEntry = 9;
constexpr int32_t kBadgeDigits = 10;
constexpr float kBadgeCell = 0.09375f;
constexpr float kBadgeTop = 0.90625f;

// A null object or a payload shorter than four bytes reads as 0, so it takes the same icon as a
// record whose first word is 0.
int32_t recordWord0(const SlgMapDataObject* o) {
    return o && o->GetPayloadSize() >= 4 ? BmRd32(o->GetPayload(), 0) : 0;
}

// Keeps the low 16 bits of the y rotation as a signed value: 0xC000 becomes -0x4000. The object
// must not be null.
int32_t headingWord(const SlgMapDataObject* o) {
    int32_t r[3] = {};
    o->GetRotation(r);
    return int32_t(int16_t(r[1]));
}

}  // namespace

// Returns 0 for the own side, 1 for the other and 2 for side -1. In a network battle a member id
// with a non-zero low byte swaps the first two: with own side 0, side 0 then gives 1 and side 1
// gives 0.
int32_t SlgIfSideRelation(int32_t side) {
    if (side == -1)
        return 2;
    bool own = side == SlgIfGetMySide();
    if (SlgIfIsNetworkBattle()) {
        NetworkProcess* n = NetworkProcess::GetInstance();
        if (n && (n->GetMyMemberId() & 0xFF) != 0)
            own = !own;
    }
    return own ? 0 : 1;
}

SlgIfUnitChip::SlgIfUnitChip(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
    : SlgIfChipBase(id, owner, nullptr, nullptr), spriteData_(sprite), texture_(texture) {
    SetFlag(kIfLoopState0 | kIfPlaying);
}

SlgIfUnitChip::~SlgIfUnitChip() {
    deleteLayers(0, kLayers - 1);
}

int32_t SlgIfUnitChip::GetLayerScene(int32_t i) const {
    const SvSpriteObject* l = GetLayer(i);
    return l ? l->scene : -1;
}

int32_t SlgIfUnitChip::GetLayerMotion(int32_t i) const {
    const SvSpriteObject* l = GetLayer(i);
    return l ? l->motion : -1;
}

// Creates the layer on first use and returns false only if that fails; the refresh methods then
// stop and leave the remaining layers as they were. An unchanged scene and motion are not set
// again, so repeated refreshes do not disturb a running animation.
bool SlgIfUnitChip::setLayer(int32_t i, int32_t scene, int32_t motion) {
    SvSpriteObject*& l = layers_[i];
    if (!l) {
        if (!spriteData_)
            return false;
        l = NewSpriteInstance(spriteData_, texture_);
        if (!l)
            return false;
        l->SetScene(scene);
        l->SetSceneMotion(scene, motion);
        return true;
    }
    if (l->scene != scene || l->motion != motion) {
        l->SetScene(scene);
        l->SetSceneMotion(scene, motion);
    }
    return true;
}

void SlgIfUnitChip::deleteLayer(int32_t i) {
    if (layers_[i])
        layers_[i]->Release();
    // Emptying the slot makes a second delete harmless and lets `setLayer` create a new instance
    // later.
    layers_[i] = nullptr;
}

void SlgIfUnitChip::deleteLayers(int32_t from, int32_t to) {
    for (int32_t i = from; i <= to; ++i)
        deleteLayer(i);
}

void SlgIfUnitChip::SetUnitId(int32_t unitId) {
    deleteLayers(0, kLayers - 1);
    // A previous object may have left the chip faded to 0.4, and the unit refresh does not set
    // this value itself.
    layerAlpha_ = 1.0f;
    SlgIfChipBase::SetUnitId(unitId);
    UpdateFromUnit();
}

void SlgIfUnitChip::SetObjectId(int32_t objectId) {
    SetObjectIdAndRefresh(objectId, 0);
}

// A non-zero `strongholdLook` shows a category 2 object by owner and state on two layers;
// `SetObjectId` passes 0 and gets the single icon.
void SlgIfUnitChip::SetObjectIdAndRefresh(int32_t objectId, int strongholdLook) {
    deleteLayers(0, kLayers - 1);
    layerAlpha_ = 1.0f;
    SlgIfChipBase::SetObjectId(objectId);
    RefreshObject(strongholdLook);
}

void SlgIfUnitChip::showWhole(int32_t scene) {
    badge_ = 0;
    // When the scene is already up, its animation runs on and the markers survive. Only the change
    // to this scene removes all the other layers.
    if (layers_[0] && layers_[0]->scene == scene)
        return;
    if (!setLayer(0, scene, 0))
        return;
    deleteLayers(1, kLayers - 1);
}

void SlgIfUnitChip::ShowKnockedDown() {
    showWhole(kSceneKnockedDown);
}

void SlgIfUnitChip::ShowLastSeen() {
    showWhole(kSceneLastSeen);
}

// An unknown unit leaves the chip untouched. The knocked-down and last-seen cases return before
// the position is set, so the chip stays where it was last placed. An enemy with no HP counts as
// knocked down even if it is also hidden.
void SlgIfUnitChip::UpdateFromUnit() {
    const int32_t unitId = GetUnitId();
    SlgUnit* unit = unitId != -1 ? SlgFindUnit(unitId) : nullptr;
    if (!unit)
        return;
    const bool enemy = SlgIfIsEnemyUnit(unit) != 0;
    badge_ = int8_t(unit->unitNumber);
    badgeColour_ = enemy ? kEnemyBadge : kFriendBadge;
    const int32_t body = unit->GetHp();
    if (body == 0 && enemy) {
        ShowKnockedDown();
        return;
    }
    if (unit->GetStatusWord() & kStatusHidden) {
        ShowLastSeen();
        return;
    }
    const bool network = SlgIfIsNetworkBattle() != 0;
    const int32_t relation = SlgIfSideRelation(unit->GetSide());
    const int32_t op = unit->GetOperatorPlayerNo();
    // Motions 0 to 2 show the side relation of a unit without an operator. Operated units get 3 or
    // higher, which is what `AdvanceAnimation` tests to animate the base. Offline, operators 0, 1
    // and 2 of a friendly unit give 3, 5 and 6, any other gives 7, and an operated enemy gives 4.
    int32_t icon;
    if (op == -1)
        icon = relation;
    else if (network)
        icon = relation == 0 ? 3 : 4;
    else
        icon = enemy ? 4 : op == 0 ? 3 : op == 1 ? 5 : op == 2 ? 6 : 7;
    if (!setLayer(0, kSceneBase, icon))
        return;

    int32_t mark = -1;
    if (network) {
        mark = relation == 0 ? 0 : relation == 1 ? 1 : -1;
    } else {
        // Motion 1 is skipped here because it marks the other side in a network battle; owner 1
        // therefore gets 2. An owner outside 0 to 3 has no mark.
        static constexpr int32_t kOwnerMarks[4] = {0, 2, 3, 4};
        const int32_t owner = unit->GetOwnerPlayerNo();
        mark = owner >= 0 && owner < 4 ? kOwnerMarks[owner] : -1;
    }
    // An operator replaces the owner's motion but does not create a mark: without a valid mark the
    // layer goes away even for an operated unit.
    if (mark < 0)
        deleteLayer(1);
    else if (!setLayer(1, kSceneOwnerMark, op != -1 ? kOperatorOwnerMotion : mark))
        return;

    if (!setLayer(2, kSceneClass, IfUtility::GetMemberIcon(unit->member)))
        return;

    // Zero HP here means a unit that is not an enemy, as enemies have returned above. Being down
    // takes precedence over the class mark, and motion 1 is used while the downed unit is not
    // recovering.
    int32_t stateScene = -1;
    if (body == 0)
        stateScene = kSceneDown;
    else if (unit->member && (unit->member->GetRecordFlags() & kClassMarkFlag))
        stateScene = kSceneMark;
    if (stateScene < 0)
        deleteLayer(3);
    else if (!setLayer(3, stateScene, body == 0 && !SlgIfIsRecovering(unit) ? 1 : 0))
        return;
    deleteLayers(4, 5);

    // The layer turns against the yaw from an offset: yaw 0 gives 0x8000 and yaw 0x1000 gives
    // 0x7000. Objects use the plain negative instead.
    heading_ = 0x8000 - unit->GetYaw();
    if (!setLayer(6, kSceneHeading, relation == 0 ? 0 : 1))
        return;
    SvVector p;
    SlgIfGetUnitChipPos(unit, &p);
    SetPosition(p.x, p.y, p.z);
}

// Returns -1 when the object has no icon. Category 2 also ends there, since `RefreshObject` picks
// its scene itself.
int32_t SlgIfUnitChip::ObjectIconScene(const SlgMapDataObject* o) {
    if (!o)
        return -1;
    const int32_t k = recordWord0(o);
    const bool flag0 = (o->flags & 1) != 0;
    const bool bit15 = (o->GetStateWord() & kStateBit15) != 0;
    switch (o->category) {
        case 1:
            return k == 1 ? 21 : k == 2 ? 22 : 20;
        case 3:
        case 4:
            return flag0 ? -1 : 17;
        case 6:
            // Each kind takes four scenes, with a jump of five after kind 2: kind 2 gives 32 and
            // kind 3 gives 41, or 43 with the flag set. Category 7 uses the scene just below the
            // unflagged one.
            return 24 + 4 * k + (k > 2 ? 5 : 0) + (flag0 ? 2 : 0);
        case 7:
            return 23 + 4 * k + (k > 2 ? 5 : 0);
        case 10:
            return 16;
        case 11:
            return bit15 ? -1 : 19;
        case 12:
            return 18;
        case 13:
            // The scene that `AdvanceAnimation` looks for when the target is an object.
            return 46;
        case 14:
            return bit15 ? -1 : 15;
        case 15:
            return 14;
        case 16:
            return 52;
        default:
            return -1;
    }
}

void SlgIfUnitChip::RefreshObject(int strongholdLook) {
    badge_ = 0;
    const int32_t id = GetObjectId();
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    SlgMapDataObject* o = server && id != 0 ? server->FindObject(id, false) : nullptr;
    if (!o)
        return;
    const uint8_t category = o->category;
    if (category == 2 && strongholdLook) {
        // This look uses layers 0 and 2 only. State 0 maps to motion 2, state 1 to motion 0 and
        // any other to motion 1.
        const int32_t state = SlgIfGetStrongholdState(o);
        if (!setLayer(0, kSceneStrongholdOwner, SlgIfSideRelation(SlgIfGetStrongholdOwner(o))) ||
            !setLayer(2, kSceneStrongholdState,
                      state == 0   ? 2
                      : state == 1 ? 0
                                   : 1))
            return;
        deleteLayer(1);
        deleteLayers(3, kLayers - 1);
    } else if (category == 2 || category == 1 || category == 11 || category == 12) {
        const int32_t s = category == 2 ? (SlgIfStrongholdHasFlag(o) ? 9 : 8) : ObjectIconScene(o);
        // These icons go on layer 6, the one `Draw` rotates. The heading is read only when the
        // scene changes. A category 11 object with bit 15 set has no scene of its own, so an icon
        // already shown stays and is merely faded below.
        if (s >= 0 && GetLayerScene(6) != s) {
            if (!setLayer(6, s, 0))
                return;
            heading_ = -headingWord(o);
        }
        if (category != 2)
            layerAlpha_ = (o->GetStateWord() & kStateBit15) ? 0.4f : 1.0f;
        deleteLayers(0, 5);
        deleteLayers(kMarkerA, kMarkerB);
    } else {
        const int32_t s = ObjectIconScene(o);
        if (s < 1)
            deleteLayer(0);
        else if (GetLayerScene(0) != s && !setLayer(0, s, 0))
            return;
        // The upright icon uses layer 0 alone, so each refresh of such an object also ends its
        // markers.
        deleteLayers(1, kLayers - 1);
    }
    SvVector p;
    SlgIfGetObjectChipPos(o, &p);
    SetPosition(p.x, p.y, p.z);
}

// Kinds 12 and 13 show marker A alone, kind 16 only clears, and 11, 14, 15 and 17 show both. Both
// slots are emptied first, so repeating a kind starts it from new instances. Kinds outside 11 to
// 17 change nothing.
void SlgIfUnitChip::SetMarker(int32_t kind) {
    if (kind < 11 || kind > 17)
        return;
    deleteLayer(kMarkerB);
    deleteLayer(kMarkerA);
    if (kind == 16)
        return;
    if (!setLayer(kMarkerA, kSceneMarkerA, kind == 13 ? 1 : 0) || kind == 12 || kind == 13)
        return;
    setLayer(kMarkerB, kSceneMarkerB, kind == 14 ? 1 : kind == 15 ? 2 : 0);
}

// Returns true once the motion reaches its end, where it either holds the last frame or restarts
// at 0, dropping any overshoot.
bool SlgIfUnitChip::step(SvSpriteObject* l, bool hold) {
    const float end = SvSprite::GetLastFrameOfMotion(l->sprite, l->scene, l->motion);
    const float next = l->frame + IfFrameTime();
    if (next < end) {
        l->SetFrame(next);
        return false;
    }
    l->SetFrame(hold ? end : 0.0f);
    return true;
}

void SlgIfUnitChip::AdvanceAnimation() {
    if (GetTargetFlags() & kTargetObject) {
        if (layers_[0] && layers_[0]->scene == kSceneAnimatedObject)
            step(layers_[0], false);
    } else {
        if (SvSpriteObject* l = layers_[0])
            if (l->scene == kSceneDown || l->scene == kSceneLastSeen ||
                (l->scene == kSceneBase && l->motion > 2))
                step(l, false);
        // The operator's mark plays once and holds its last frame, while the other layers stepped
        // here loop.
        if (layers_[1] && layers_[1]->motion == kOperatorOwnerMotion)
            step(layers_[1], true);
        for (int32_t i : {3, 4})
            if (layers_[i])
                step(layers_[i], false);
    }
    // Markers play once; a finished marker B hands its place to a marker A still running.
    for (int32_t i : {kMarkerA, kMarkerB}) {
        SvSpriteObject* l = layers_[i];
        if (!l)
            continue;
        const float end = SvSprite::GetLastFrameOfMotion(l->sprite, l->scene, l->motion);
        const float next = l->frame + IfFrameTime();
        if (next <= end) {
            l->SetFrame(next);
            continue;
        }
        deleteLayer(i);
        // B is visited after A, so A has already advanced in this call and keeps its frame in the
        // new slot. Clearing A's slot leaves the instance with a single holder.
        if (i == kMarkerB && layers_[kMarkerA]) {
            layers_[kMarkerB] = layers_[kMarkerA];
            layers_[kMarkerA] = nullptr;
        }
    }
}

void SlgIfUnitChip::Draw(const SvVector* colour, float alpha) {
    if (!IfManager::IsSlgActive())
        return;
    const SvVector& at = GetWorldPosition();
    SvMatrix m;
    SvMtxIdentity(&m);
    // The position is cut to whole units towards zero: 12.7 becomes 12 and -0.5 becomes 0.
    m.m[3][0] = float(int32_t(at.x));
    m.m[3][1] = float(int32_t(at.y));
    m.m[3][2] = float(int32_t(at.z));
    const float a = alpha * layerAlpha_;
    for (SvSpriteObject* l : layers_)
        if (l && l->alpha != a) {
            // The fade is stored in the instance, and the draw calls below pass 1.0f as their
            // alpha.
            l->alpha = a;
            l->changed = 1;
        }
    if (layers_[6]) {
        SvMatrix turned;
        SvMtxRotateZ(&turned, &m, heading_);
        DrawSpriteInstance(layers_[6], colour, 1.0f, &turned);
    }
    for (int32_t i : {0, 1, 2, 3, 4, 5, kMarkerA, kMarkerB}) {
        // The step is added for empty slots as well, so each layer keeps a fixed depth: layer 0
        // lies 1/64 above layer 6 and layer 5 lies 6/64 above it, whatever else is shown.
        m.m[3][2] += kLayerStep;
        if (layers_[i])
            DrawSpriteInstance(layers_[i], colour, 1.0f, &m);
    }
    if (badge_ >= 1) {
        m.m[3][2] += kLayerStep;
        drawBadge(m, alpha);
    }
}

// Number 3 takes the cell from 0.1875 to 0.28125. On false the outputs are left unwritten, so the
// caller must not use them.
bool SlgIfUnitChip::BadgeCell(int32_t n, float* u0, float* u1) {
    // The strip holds ten digits: a larger number would read past it.
    if (n < 1 || n > kBadgeDigits)
        return false;
    *u0 = float(n - 1) * kBadgeCell;
    *u1 = float(n) * kBadgeCell;
    return true;
}

void SlgIfUnitChip::drawBadge(const SvMatrix& matrix, float alpha) {
    float u0, u1;
    if (!BadgeCell(badge_, &u0, &u1))
        return;
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (!SvTextureEntryLookup(SlgIfModelSpriteTexture(kBadgeSprite), kBadgeEntry, &image, &clut))
        return;
    uint32_t a = (badgeColour_ >> 24) & 0xFFu;
    a = uint32_t(float(a) * alpha);
    // The cap keeps an alpha above 1 from spilling over the colour's top byte; 0x80 at alpha 0.5
    // gives 64.
    const uint32_t c = (badgeColour_ & 0x00FFFFFFu) | ((a > 255u ? 255u : a) << 24);
    // A square of 12 units whose corner with the largest x and y lies on the chip's position.
    const SvTexturedVertex v[4] = {{u0, kBadgeTop, c, -12.0f, -12.0f, 0.0f},
                                   {u0, 1.0f, c, -12.0f, 0.0f, 0.0f},
                                   {u1, kBadgeTop, c, 0.0f, -12.0f, 0.0f},
                                   {u1, 1.0f, c, 0.0f, 0.0f, 0.0f}};
    SvPrimBatchSetKind(IfDrawScope::TexturedKind());
    SvPrimBatchSetTexture(image, clut);
    SvPrimBatchSetBlendMode(3);
    SvPrimBatchAddTexturedVertices(v, 4, 4, &matrix);
}
