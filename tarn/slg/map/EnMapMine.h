#pragma once
// A laid mine ("GMIE"), made by the mine manager for a laid record of the current area. It is
// drawn as one instance of its area's mine multi-draw node and touched through its trigger
// collision. The acting unit of another side that comes within the contact radius arms it (the
// contact command goes to every member). Once armed, the first listed unit found outside the
// outer radius sets it off: an area attack of the kind's explosive, then the explode command
// removes it. The contact list and the armed bit live in the data object, so they outlast the
// area's reloads.
#include <cstdint>

#include "tarn/slg/map/SlgGimmickState.h"
#include "tarn/slg/map/SlgMapEntityBase.h"

class SlgMapMineManager;
class SlgMapMultiDrawMine;
struct KdCollisionHit;

class EnMapMine : public SlgMapObjectEntity, public SlgGimmickEntity {
  public:
    enum Step : int32_t {
        kStart = 0,
        kWaitNode = 1,
        kPlace = 2,
        kChoose = 3,
        kIdle = 4,
        kWatch = 5,
        kExploding = 6,
        kRemoving = 7,
    };
    // The resources it made itself (its flags word).
    static constexpr uint32_t kOwnModel = 0x2;
    static constexpr uint32_t kOwnTexture = 0x4;
    static constexpr uint32_t kOwnPalette = 0x8;
    // The data object's state word: armed; orientation stored.
    static constexpr uint16_t kArmed = 0x2;
    static constexpr uint16_t kGroundAligned = 0x200;
    // The data object's flags word: removed without its effect.
    static constexpr uint16_t kQuietRemoval = 0x100;
    static constexpr int32_t kArmEffect = 14;
    static constexpr int32_t kExplodeEffect = 15;
    static constexpr int32_t kRemoveEffect = 41;
    static constexpr int32_t kArmSound = 301026;
    static constexpr int32_t kContactEntries = 8;

    // `index` is the instance index in the area's mine node.
    EnMapMine(Task* parent, int32_t instanceId, int32_t index);
    // The mine manager's creator.
    static void Create(SlgMapMineManager* manager, int32_t instanceId, int32_t index);

    void Phase2Begin() override;
    void Kill() override;
    void OnTouch(int32_t attribute, KdCollisionHit* hit) override;
    void UpdateLighting() override;
    // A unit touched the trigger sphere.
    void OnTriggerContact(KdCollisionHit* hit);

    void ArmMine() override;
    void ExplodeMine() override;
    int RemoveMine() override;

    int32_t GetStep() const { return step_; }
    int32_t GetIndex() const { return index_; }
    SlgMapMultiDrawMine* GetNode() const { return node_; }
    uint32_t GetMineFlags() const { return mineFlags_; }
    // 0 model, 1 texture, 2 palette.
    uint64_t GetResourceId(int32_t i) const { return i >= 0 && i < 3 ? ids_[i] : 0; }
    float GetContactRadiusSquared() const { return contact_; }
    float GetOuterRadiusSquared() const { return outer_; }
    int16_t GetAttackId() const { return attackId_; }

  private:
    int32_t kind() const;
    int32_t ownerSide() const;
    int32_t* contactList() const;
    void createResources();
    void destroyResources();
    void alignToGround();
    void place();
    void choose();
    void watch();
    void startEffect(int32_t kind);
    void playSound(int32_t id);

    uint64_t ids_[3] = {};
    uint32_t mineFlags_ = 0;
    SlgMapMultiDrawMine* node_ = nullptr;
    int32_t index_ = 0;
    float contact_ = 0.0f;
    float outer_ = 0.0f;
    int32_t step_ = kStart;
    int32_t effect_ = -1;
    int16_t attackId_ = -1;
};

// The mine manager makes `EnMapMine`s for its laid records from now on.
void SlgMapInstallMineEntity();
