/*
 * Holds the weapon models a unit carries and draws them at its hand. The holder goes through the
 * member's five weapons and makes at most one arm per arm slot, chosen by weapon type. An arm
 * takes its model from the installed source or the resource server, then combines the hand node
 * with the unit's matrix into a world matrix, and the muzzle node with that into a muzzle matrix.
 * Both are kept under a computed mark until the arm is drawn or the mark is cleared. The functions
 * at the end reach an arm through its unit and slot and do nothing when it does not exist.
 */
#include "tarn/slg/unit/SlgUnitArms.h"

#include <cstring>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqTag.h"

namespace {

// A set model function replaces the resource container completely, for the texture too.
SlgArmsModelSource g_source;

int32_t typeOf(const BmWeaponEntry* w) {
    return w && w->record ? BmRd32(w->record, 16) : -1;
}

// True outside types 18 to 23 and 30 to 32. Just for these types the arm looks up an ammo node and
// starts with it hidden.
int hidesAmmo(int32_t type) {
    return !((type >= 18 && type <= 23) || type == 30 || type == 31 || type == 32);
}

// The weapon's loaded container, or null.
KdMlxResource* containerOf(const BmWeaponEntry* w) {
    ResourceServer* server = ResourceServer::GetInstance();
    const uint64_t id = SlgWeaponModelId(w);
    // The type is checked before the cast below, so a resource of another kind gives null.
    if (!server || !id || server->GetResourceType(id) != kRcsvTypeMlx)
        return nullptr;
    return static_cast<KdMlxResource*>(server->GetResource(id));
}

}  // namespace

uint64_t SlgWeaponModelId(const BmWeaponEntry* w) {
    uint64_t id = 0;
    // The id is the first eight bytes of the record, copied as bytes so the record needs no 64-bit
    // alignment. 0 means no model.
    if (w && w->record)
        std::memcpy(&id, w->record, sizeof id);
    return id;
}

void SlgSetArmsModelSource(const SlgArmsModelSource* source) {
    g_source = source ? *source : SlgArmsModelSource{};
}

// Gives the arm slot, which is not the member's weapon slot. Types 20 and 33 get no arm, and
// unlisted types share slot 0.
int32_t SlgArmSlotOfType(int32_t type) {
    switch (type) {
        case 18:
            return 1;
        case 19:
            return 2;
        case 20:
        case 33:
            return -1;
        case 21:
        case 22:
        case 23:
            return 5;
        case 30:
        case 31:
            return 3;
        case 32:
            return 4;
        default:
            return 0;
    }
}

// The number of the first hold pose; the second is 5 higher, so type 18 uses 111 and 116.
int32_t SlgArmHoldMotion(int32_t type) {
    if (type == 18)
        return 111;
    if (type >= 20 && type <= 23)
        return 141;
    if (type == 30 || type == 31)
        return 131;
    if (type == 32)
        return 121;
    if (type == 37)
        return 151;
    return 101;
}

// ---- One arm ----

TSlgArms::TSlgArms(SlgUnit* o, const BmWeaponEntry* w, int32_t slot)
    : owner(o), weapon(w), weaponType(typeOf(w)), slotIndex(uint8_t(slot)) {
    // ComputeMatrices leaves a matrix alone when its node is missing, so these must start as valid
    // transforms.
    SvMtxIdentity(&localMatrix);
    SvMtxIdentity(&worldMatrix);
    SvMtxIdentity(&muzzleMatrix);
    KdMlxResource* own = g_source.model ? nullptr : containerOf(w);
    SvModel* m = g_source.model ? g_source.model(w) : own ? own->GetModel(0) : nullptr;
    SvObject* texture = own ? own->GetTexture(1) : nullptr;
    // Made even when no model was found, and owned by the arm.
    model = new SvModelObject(m, texture);
    model->drawOption = (model->drawOption & ~0x3FFu) | 0x3Du;
    const int32_t t = weaponType;
    // Types 30 and 31 get a motion of their own. Like 18 to 23 and 32 they start hidden, until
    // SetWeaponNodeParam shows them.
    if (t == 30 || t == 31) {
        if (g_source.motion)
            animMotion = g_source.motion(w);
        else if (own && own->GetMotionCount() > 0)
            animMotion = own->GetMotionList()[0];
        armFlags &= ~kShown;
    } else if ((t >= 18 && t <= 23) || t == 32) {
        armFlags &= ~kShown;
    }
    const SvModel* body = owner ? owner->GetModel() : nullptr;
    // Without a hand node this is -1, and Draw then skips the arm.
    handNode = body ? body->FindNodeIndex(kHandNodeId) : -1;
    // The weapon's hold poses from the behaviour: (hold id, variant 4) and (hold id + 5, 4).
    if (CBmBhvMotUnit* bhv = owner && owner->behaviour ? owner->behaviour->GetBhvUnit() : nullptr) {
        const int32_t hold = SlgArmHoldMotion(t);
        SlgArmPose* poses[2] = {&holdPoseA, &holdPoseB};
        for (int i = 0; i < 2; ++i) {
            SvMatrix pose;
            // A pose is marked valid only when the behaviour could sample it.
            if (bhv->SampleSetMotion(hold + 5 * i, holdVariant, &pose, handNode, 0.0f)) {
                SvMtxGetTranslation(&poses[i]->position, &pose);
                poses[i]->valid = 1;
            }
        }
    }
    muzzleNode = m ? m->FindNodeIndex(kMuzzleNodeId) : -1;
    if (hidesAmmo(t) && m) {
        ammoNode = m->FindNodeIndex(kAmmoNodeId);
        if (ammoNode >= 0)
            ShowAmmo(0);
    }
}

TSlgArms::~TSlgArms() {
    delete model;
}

// Hides the ammo by scaling its node to 0 and shows it again at scale 1; the rest of the node's
// pose is kept.
void TSlgArms::ShowAmmo(int on) {
    if (ammoNode < 0 || !model)
        return;
    ammoShown = on ? 1 : 0;
    SvJointPose p;
    if (model->GetNodePose(&p, ammoNode)) {
        const float s = on ? 1.0f : 0.0f;
        p.s = {s, s, s, 0.0f};
        model->SetNodePose(ammoNode, &p, 0x4000);
    }
}

// Works once per mark: later calls return at once until Draw or ClearArmComputed drops it. Draw
// drops it only after really drawing, so for a hidden arm ClearArmComputed has to come first when
// fresh matrices are needed.
void TSlgArms::ComputeMatrices() {
    if ((armFlags & kComputed) || !owner)
        return;
    const SvMatrix* hand = handNode >= 0 ? owner->GetNodeMatrix(handNode) : nullptr;
    if (hand)
        localMatrix = *hand;
    SvMtxMultiply(&worldMatrix, &localMatrix, owner->GetMatrix());
    // For type 19 the node's matrix goes into the world matrix as well, which moves the drawn
    // model. This has to come before the muzzle matrix, which builds on the world matrix.
    if (weaponType == 19 && model && muzzleNode >= 0)
        if (const SvMatrix* own = model->GetNodeMatrix(muzzleNode))
            SvMtxMultiply(&worldMatrix, own, &worldMatrix);
    if (model && muzzleNode >= 0)
        if (const SvMatrix* muzzle = model->GetNodeMatrix(muzzleNode))
            SvMtxMultiply(&muzzleMatrix, muzzle, &worldMatrix);
    armFlags |= kComputed;
}

void TSlgArms::StepAnimation() {
    if (!animating || !model)
        return;
    // The frame is set before it advances, so playback begins at frame 0. With a length of 30 it
    // shows 0 to 29 and starts again.
    model->SetFrame(animFrame);
    animFrame += 1.0f;
    if (animMotion && animFrame >= animMotion->GetLength())
        animFrame = 0.0f;
}

// Answers 1 only when the model was drawn.
int TSlgArms::Draw() {
    if (handNode == -1 || !(armFlags & kShown))
        return 0;
    if (SlgUnit* footing = owner ? owner->GetFootingUnit() : nullptr)
        if (!footing->IsDrawn())
            return 0;
    // The delay runs down only in draws that get past the tests above. A delay of 3 skips three
    // draws, and the fourth shows the arm.
    if (showDelay > 0.0f) {
        showDelay -= 1.0f;
        return 0;
    }
    ComputeMatrices();
    if ((armFlags & kFollowsAlpha) && owner->opacity < 1.0f) {
        // The colour stays on the model object, so the old one is saved here and put back after
        // the faded draw.
        const float before[4] = {model->block.colour[0], model->block.colour[1],
                                 model->block.colour[2], model->block.colour[3]};
        const float rgba[4] = {1.0f, 1.0f, 1.0f, owner->opacity};
        model->SetColour(rgba);
        model->DrawWithMatrix(&worldMatrix);
        model->SetColour(before);
    } else {
        model->DrawWithMatrix(&worldMatrix);
    }
    // The unit may move before the next draw, so the matrices must be computed again.
    armFlags &= ~kComputed;
    return 1;
}

// ---- The holder ----

CSlgArmsInterface::CSlgArmsInterface(SlgUnit* o) : tag(YqMakeTag("BASE")), owner(o) {
    // The owner and member tests sit in the loop condition: without either, the holder simply has
    // no arms.
    for (int32_t s = 0; s < 5 && owner && owner->member; ++s) {
        const BmWeaponEntry* w = owner->member->GetWeapon(s);
        if (!w || !w->record)
            continue;
        const int32_t slot = SlgArmSlotOfType(typeOf(w));
        if (slot >= 0)
            CreateArm(slot, w);
    }
}

CSlgArmsInterface::~CSlgArmsInterface() {
    for (TSlgArms*& a : arms) {
        delete a;
        a = nullptr;
    }
    tag = YqMakeTag("DEAD");
}

// A taken slot is kept. Types 30 and 31 share slot 3, so of two such weapons the one in the lower
// weapon slot gets the arm.
void CSlgArmsInterface::CreateArm(int32_t slot, const BmWeaponEntry* weapon) {
    if (slot >= 0 && slot < kSlots && !arms[slot])
        arms[slot] = new TSlgArms(owner, weapon, slot);
}

void CSlgArmsInterface::Draw() {
    for (TSlgArms* a : arms)
        if (a)
            a->Draw();
}

void CSlgArmsInterface::StepAnimations() {
    for (TSlgArms* a : arms)
        if (a)
            a->StepAnimation();
}

// ---- Operations on a unit's arms ----

namespace {

TSlgArms* armOf(SlgUnit* unit, int32_t slot) {
    return unit && unit->arms ? unit->arms->GetArm(slot) : nullptr;
}

}  // namespace

SvModelObject* GetArmModel(SlgUnit* unit, int32_t slot) {
    TSlgArms* a = armOf(unit, slot);
    return a ? a->model : nullptr;
}

// Shows the arm after `delay` draws; 0 lets it appear at the next one.
void SlgUnit::SetWeaponNodeParam(int32_t slot, float delay) {
    if (TSlgArms* a = armOf(this, slot)) {
        a->showDelay = delay;
        a->armFlags |= TSlgArms::kShown;
    }
}

void HideArm(SlgUnit* unit, int32_t slot) {
    if (TSlgArms* a = armOf(unit, slot))
        a->armFlags &= ~TSlgArms::kShown;
}

void HideAllArms(SlgUnit* unit) {
    for (int32_t s = 0; s < CSlgArmsInterface::kSlots; ++s)
        HideArm(unit, s);
}

void SetArmFollowsAlpha(SlgUnit* unit, int32_t slot) {
    if (TSlgArms* a = armOf(unit, slot))
        a->armFlags |= TSlgArms::kFollowsAlpha;
}

// The pointer leads into the arm itself: its contents change with the next computation, and it
// must not outlive the arm.
const SvMatrix* GetArmWorldMatrix(SlgUnit* unit, int32_t slot) {
    TSlgArms* a = armOf(unit, slot);
    if (!a)
        return nullptr;
    a->ComputeMatrices();
    return &a->worldMatrix;
}

void ClearArmComputed(SlgUnit* unit, int32_t slot) {
    if (TSlgArms* a = armOf(unit, slot))
        a->armFlags &= ~TSlgArms::kComputed;
}

// Slot 3 is the slot of types 30 and 31, the ones that are given a motion. StepAnimations then
// moves it on from frame 0.
void StartArmAnimation(SlgUnit* unit) {
    if (TSlgArms* a = armOf(unit, 3)) {
        a->animating = 1;
        a->animFrame = 0.0f;
        if (a->model)
            a->model->SetMotion(a->animMotion);
    }
}

void StopArmAnimation(SlgUnit* unit) {
    if (TSlgArms* a = armOf(unit, 3)) {
        a->animating = 0;
        a->animFrame = 0.0f;
        // Taking the motion off the model ends the playback; the arm keeps animMotion for the next
        // start.
        if (a->model)
            a->model->SetMotion(nullptr);
    }
}

void UpdateAmmoNodes(SlgUnit* unit) {
    if (!unit || !unit->IsCharacter() || !unit->member)
        return;
    for (int32_t s = 0; s < 5; ++s) {
        const BmWeaponEntry* w = unit->member->GetWeapon(s);
        if (!w || !w->record)
            continue;
        const int32_t type = typeOf(w);
        // Turns the weapon's type into its arm slot, since `s` counts the member's weapons. A type
        // 9 weapon in weapon slot 3 with none left hides the ammo of arm 0.
        const int32_t slot = type == 9 ? 0 : type == 19 ? 2 : -1;
        TSlgArms* a = armOf(unit, slot);
        if (a && a->ammoNode != -1)
            a->ShowAmmo(unit->member->GetWeaponCount(s) > 0);
    }
}
