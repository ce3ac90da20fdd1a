#pragma once
// The battle object of one soldier (tag "SCHR"): the special characters (ids 106, 107, 109, 110
// and 112) with their persistent aura, visibility and the appearance blink, turning to a heading
// in one step with a large-turn flag for the behaviour, the landform under the acting unit and
// the condition that landform 11 starts, and the points aiming and the cameras ask of a soldier.
#include <cstdint>

#include "tarn/slg/unit/SlgUnit.h"

class SvModel;
struct BmCharacterEntry;

// Turn thresholds in 16-bit angle units: a large turn (30 degrees) and a finished turn (1).
constexpr int32_t kSlgLargeTurn = 5461;
constexpr int32_t kSlgTurnDone = 182;

class SlgCharacter : public SlgUnit {
  public:
    static constexpr uint32_t kShown = 0x2;
    static constexpr uint32_t kLargeTurn = 0x4;
    static constexpr uint32_t kTurnPending = 0x8;
    static constexpr uint32_t kHeadNodeId = 0x323001;
    static constexpr uint32_t kCentreNodeId = 0x324000;

    SlgCharacter(Task* parent, BmMember* member);
    ~SlgCharacter() override;

    void Phase1Begin() override;
    void Phase2Begin() override;
    void Phase2End() override;
    void Draw() override;
    void Kill() override;

    void BindModelNodes(const SvModel* model);
    void GetCenterPosition(SvVector* out);
    void GetHeadPosition(SvVector* out);
    SlgUnit* GetFootingUnit() override { return this; }
    // The member character's name of `kind` ("" without a character member).
    const char* GetName(int32_t kind) const override;
    int32_t GetLandform() const override { return landform; }
    // Cover (`IsCoverObject`): none when the member's own record marks it (0x10 for a
    // character member, 0x8 for a vehicle member) or the unit is concealed; otherwise bit 3 of
    // its character record's flags.
    int32_t GetRecordFlag8() const override;
    int32_t GetJob() const;
    // The class byte of the character record (byte 40, its job), -1 without a record.
    int32_t GetClassNumber() const override;
    int IsOrdinary() const { return special == 0; }
    int IsSpecial() const { return special; }
    int GetSpecialA() const { return specialA; }
    int GetSpecialB() const { return specialB; }
    int HasAura() const { return auraEffect != -1; }
    void SetEffectPairA(int32_t a, int32_t b) {
        effectPairA[0] = a;
        effectPairA[1] = b;
    }
    void SetEffectPairB(int32_t a, int32_t b) {
        effectPairB[0] = a;
        effectPairB[1] = b;
    }
    // The hold matrices of the weapon in member slot `slot` (standing and low), their muzzle
    // points and aim directions.
    void GetWeaponHoldMatrices(int32_t slot, SvMatrix* hold, SvMatrix* lowHold, SvVector* muzzle,
                               SvVector* lowMuzzle, SvVector* aim, SvVector* lowAim);
    void CheckLandformStatus();
    // Three points on the attachment lists: a body point at the centre node (once, when the
    // model has the node), raised by the common offset of the character common record; a
    // target point and a marker point (the head marker's) above the model root at the standing
    // height of the record's body type.
    void PlaceAttachmentPoints() override;
    // The target point at the height of the current posture.
    void UpdateOverheadPoint() override;
    void StartAppearBlink() { blinkFrames = 40; }
    void TurnTo(int32_t heading);
    int IsShown() const { return (charFlags & kShown) != 0; }

    BmCharacterEntry* memberCharacter = nullptr;
    int32_t dataSourceKey = 0;
    uint32_t charFlags = 0;
    int32_t headNode = -1;
    int32_t centreNode = -1;
    int32_t frameCount = 0;
    int32_t landform = -1;
    int32_t previousLandform = -1;
    int32_t effectPairA[2] = {0, 0};
    int32_t effectPairB[2] = {0, 0};
    int32_t blinkFrames = 0;
    int32_t targetHeading = 0;
    int32_t auraEffect = -1;
    int32_t specialA = 0;
    int32_t specialB = 0;
    int32_t special = 0;

  protected:
    // The aura's effect and its stop (the battle's effect manager).
    virtual int32_t StartAura(int32_t effect);
    virtual void StopAura();

  private:
    // The common height of the record's body type for `posture` (0 standing, 1 low, 2 low
    // while moving).
    float commonHeight(int32_t posture) const;
    // `point` when `list` still holds it, else null.
    static SlgAttachmentItem* held(const SlgAttachmentList& list, SlgAttachmentItem* point);
    SlgAttachmentItem* bodyPoint_ = nullptr;
    SlgAttachmentItem* targetPoint_ = nullptr;
    SlgAttachmentItem* markerPoint_ = nullptr;
    void startAuraIfDue();
    void stepTurn();
    int32_t characterId() const;
};

// The aura effect of a character id, -1 for none.
int32_t SlgCharacterAuraEffect(int32_t characterId);
