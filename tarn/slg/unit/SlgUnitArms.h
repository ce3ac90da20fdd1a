#pragma once
// The weapons a soldier shows: up to six arm models (one per arm slot, by weapon type), each
// held at the unit's hand node, drawn after a delay and with the unit's transparency when
// asked; arm slot 3 alone animates. The arm models come from the weapons' resources through a
// model source the unit resources install.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SlgUnit;
class SvModel;
class SvModelObject;
class SvMotion;
struct BmWeaponEntry;

// The arm slot of a weapon type, -1 for none.
int32_t SlgArmSlotOfType(int32_t weaponType);
// The hold motion id of a weapon type.
int32_t SlgArmHoldMotion(int32_t weaponType);

// The model resource id of a weapon: its record's first 64 bits (0 none).
uint64_t SlgWeaponModelId(const BmWeaponEntry* weapon);

// The model and animation of a weapon record, in place of the weapon's own container (entry 0
// its model, entry 1 its texture, its first motion the arm animation).
struct SlgArmsModelSource {
    SvModel* (*model)(const BmWeaponEntry* weapon) = nullptr;
    SvMotion* (*motion)(const BmWeaponEntry* weapon) = nullptr;
};
void SlgSetArmsModelSource(const SlgArmsModelSource* source);

struct SlgArmPose {
    SvVector position = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t valid = 0;
};

class TSlgArms {
  public:
    static constexpr uint32_t kComputed = 0x1;
    static constexpr uint32_t kFollowsAlpha = 0x2;
    static constexpr uint32_t kShown = 0x4;
    static constexpr uint32_t kHandNodeId = 0x1320101;
    static constexpr uint32_t kMuzzleNodeId = 0x4432001;
    static constexpr uint32_t kAmmoNodeId = 0x4432002;

    TSlgArms(SlgUnit* owner, const BmWeaponEntry* weapon, int32_t slot);
    virtual ~TSlgArms();
    virtual const char* GetClassName() const { return "TSlgArms"; }
    void StepAnimation();
    // 1 when the arm was drawn.
    int Draw();
    void ComputeMatrices();
    void ShowAmmo(int on);
    int IsAmmoShown() const { return ammoShown; }

    SlgUnit* owner;
    SvModelObject* model = nullptr;
    SvMotion* animMotion = nullptr;
    const BmWeaponEntry* weapon;
    int32_t weaponType;
    int32_t handNode = -1;
    float animFrame = 0.0f;
    float scale = 1.0f;
    float showDelay = 0.0f;
    uint8_t animating = 0;
    uint8_t slotIndex;
    uint8_t holdVariant = 4;
    uint8_t spare = 3;
    SvMatrix localMatrix;
    SvMatrix worldMatrix;
    SlgArmPose holdPoseA, holdPoseB;
    SvMatrix muzzleMatrix;
    int32_t muzzleNode = -1;
    int32_t ammoNode = -1;
    int32_t ammoShown = 1;
    uint32_t armFlags = kFollowsAlpha | kShown;
};

class CSlgArmsInterface {
  public:
    static constexpr int32_t kSlots = 6;

    // Fills the slots from the member's weapon records, slot 0..4 in order.
    explicit CSlgArmsInterface(SlgUnit* owner);
    virtual ~CSlgArmsInterface();
    virtual const char* GetClassName() const { return "CSlgArmsInterface"; }
    void CreateArm(int32_t slot, const BmWeaponEntry* weapon);
    TSlgArms* GetArm(int32_t slot) const {
        return slot >= 0 && slot < kSlots ? arms[slot] : nullptr;
    }
    // One draw: every arm.
    void Draw();
    void StepAnimations();

    uint32_t tag;
    SlgUnit* owner;
    TSlgArms* arms[kSlots] = {};
};

SvModelObject* GetArmModel(SlgUnit* unit, int32_t slot);
void HideArm(SlgUnit* unit, int32_t slot);
void HideAllArms(SlgUnit* unit);
void SetArmFollowsAlpha(SlgUnit* unit, int32_t slot);
const SvMatrix* GetArmWorldMatrix(SlgUnit* unit, int32_t slot);
void ClearArmComputed(SlgUnit* unit, int32_t slot);
void StartArmAnimation(SlgUnit* unit);
void StopArmAnimation(SlgUnit* unit);
void UpdateAmmoNodes(SlgUnit* unit);
