#pragma once
// The battle unit of every vehicle (tag "SVCL"): its parts model, the palette animation of its
// textures (a hit-point colour that blinks faster as the hit points fall, a cycling palette and
// a palette mixed from two values of the concrete class) and a scrolling texture. Palettes are
// 16 colours of four 8-bit channels (64 bytes); the blends work on each byte.
#include <cstdint>

#include "tarn/slg/unit/SlgUnit.h"

class BmVehicleEachInfo;
class BmVehiclePartsModel;
class SvClut;
class SvClutSurface;
class SvObject;
class SvTexture;
struct BmVehiclePartsRecord;

constexpr int32_t kSlgPaletteBytes = 64;

class SlgVehicle : public SlgUnit {
  public:
    SlgVehicle(Task* parent, BmMember* member);
    ~SlgVehicle() override;

    void CreatePartsModel(const uint8_t* data);
    void CreatePartsModelCustom(const BmVehiclePartsRecord& build);
    int IsPartsModelReady();
    BmVehiclePartsModel* GetPartsModel() const { return partsModel_; }
    int IsBlownAwayBlocking() const override { return 0; }
    // The member's vehicle link (null for a member that is no vehicle) and its name.
    BmVehicleEachInfo* GetVehicleLink() const;
    const char* GetName(int32_t kind) const override;
    // The parts model's part resource, texture and palette (0..6), and its built texture; null
    // without a parts model.
    SvObject* GetPart(int32_t i) const;
    SvTexture* GetPartTexture(int32_t i) const;
    SvClut* GetPartPalette(int32_t i) const;
    SvTexture* BuildPartsModel(SvTexture* texture, int32_t index, SvTexture* source,
                               int32_t sourceIndex, SvClut* palettes);
    // The carrier's position when one carries the vehicle, else the unit's world position.
    void GetCarrierPosition(SvVector* out);
    const SvMatrix* GetMatrixA() const override { return &matrixA; }
    const SvMatrix* GetMatrixB() const override { return &matrixB; }
    SlgCollisionObject* carrier = nullptr;
    // The concrete class's special-state query (1, 2 or 3 make the blink four times faster).
    virtual int32_t GetSpecialState() const { return 0; }
    // The turret's target: a world yaw and a pitch (vehicles without a turret ignore it).
    virtual void SetTurretTarget(int32_t worldYaw, int32_t pitch) {
        (void)worldYaw;
        (void)pitch;
    }
    // The two values the mixed palette is blended by (the concrete class's).
    virtual float GetMixValue(int32_t i) const {
        (void)i;
        return 0.0f;
    }
    // The palette slots by the link's kind value and the vehicle's model kind, the vehicle
    // model from the model container and the parts model, and the palettes the draws blend;
    // then the unit's collision set-up (0 while wait resource A loads).
    int SetupCollision() override;
    // The palette blends into the model's palette slots and the texture scroll, then the
    // unit's draw.
    void Draw() override;
    // Palettes, parts model and palette outputs go; the model's slots that still hold an
    // output are emptied.
    void Kill() override;
    // The unit's phase-2 end, then the hit-point blink, palette cycle and track scroll steps.
    void Phase2End() override;
    // The display frames one update stands for.
    static float FrameStep();
    // The vehicle's world matrix: translated by the position, then turned about Y, X and Z by
    // the rotation's angles (an entity turns about Z, Y and X).
    void UpdateWorldMatrix() override;
    const SvMatrix* GetMatrix() override;

    // The per-update steps: hit-point blink, palette cycle and texture scroll.
    void StepHpBlink();
    void StepCycle(float frameStep);
    void StepScroll(float frameStep);
    // The blend weight of the cycling palette at its phase.
    static float CycleWeight(float phase);
    // out = first x (1 - a) + second x a, per byte, truncated.
    static void BlendPalettes(uint8_t* out, const uint8_t* first, const uint8_t* second, float a);
    // The hit-point palette from palettes 0..4 (the shown ratio, the blink phase, falling).
    void BlendHpPalette(uint8_t* out, const uint8_t* const palettes[5]) const;
    // The blink speed of this update.
    float GetBlinkSpeed() const;
    // The weight of the mixed palette: |(mix 0 - mix 1) / (2 c)| at most 1, c = 0.4 x 0.1478375.
    float GetMixWeight() const;

    // Driving, as the move state steers it: the drive factor scales speed and turn rate; the
    // move motion is 0 still, 1 forward loop, 2 reverse loop, 3 turning in place, 4 forward
    // start, 5 reverse start, 6 stop from forward, 7 stop from reverse; the track speeds are
    // (right, left) and the track texture scroll (left, right) in [0, 1).
    virtual void SetMoveMotion(int32_t m) { moveMotionState = m; }
    virtual int32_t GetMoveMotion() const { return moveMotionState; }
    virtual void SetTrackSpeeds(float right, float left) {
        trackSpeed[0] = right;
        trackSpeed[1] = left;
    }
    // Attacking, as the attack state asks: the turret's world yaw and pitch, aiming it, its
    // aim within a tolerance, the firing of a weapon and its progress, and the turret's rest.
    virtual void GetTurretAim(int32_t* yaw, int32_t* pitch) {
        *yaw = GetRotationRef()->y;
        *pitch = 0;
    }
    virtual void SetTurretAim(int32_t yaw, int32_t pitch) { SetTurretTarget(yaw, pitch); }
    virtual void AimTurretAlong(const SvVector* direction) { (void)direction; }
    virtual int IsTurretAimed(float toleranceDegrees) const {
        (void)toleranceDegrees;
        return 1;
    }
    virtual void StartFire(const BmWeaponEntry* weapon) { (void)weapon; }
    virtual void StopFire() {}
    virtual int IsFiring() const { return 0; }
    virtual float GetFireProgress() const { return 0.0f; }
    virtual int IsReadyToFire() const { return 1; }
    virtual void RestTurret() {}
    float driveFactor = 1.0f;
    int32_t moveMotionState = 0;
    float trackSpeed[2] = {};
    float trackScroll[2] = {};

    int32_t partsTextureSlot = 0;
    int32_t hpPaletteSlot = 1;
    int32_t mixPaletteSlot = 2;
    int32_t cyclePaletteSlot = -1;
    int32_t animationFlags = 0;
    int32_t hpNow = 100;
    int32_t hpMax = 100;
    float hpShown = 1.0f;
    float blinkPhase = 0.0f;
    int32_t blinkRising = 0;
    float cyclePhase = 0.0f;
    float scrollOffset = 0.0f;
    SvMatrix matrixA;
    SvMatrix matrixB;
    int64_t waitResourceA = 0;
    int64_t waitResourceB = 0;
    // Palettes 0..4 and 5..6 of the palette resource, the cycling pair's table and the three
    // palettes written every draw (owned).
    SvClutSurface* hpPalettes[5] = {};
    SvClutSurface* hpPaletteOut = nullptr;
    SvClutSurface* mixPalettes[2] = {};
    SvClutSurface* mixPaletteOut = nullptr;
    SvClut* cycleSource = nullptr;
    SvClutSurface* cyclePaletteOut = nullptr;

  private:
    void choosePaletteSlots();
    void blendPalettes();
    void releasePaletteOuts();
    bool falling() const;
    SvMatrix vehicleWorld_;
    BmVehiclePartsModel* partsModel_ = nullptr;
};
