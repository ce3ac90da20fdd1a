#pragma once
// The collision object: the base of every object that takes part in battle collision, line of
// fire and damage (the battle units and the map gimmick objects). Over the unit entity it adds
// the interface the battle code asks without knowing whether it holds a unit or a map object:
// its influence and side, where it is, whether it is shown (hidden 0x2, concealed 0x4), its hit
// points and parameters, and how it takes a hit.
#include <cstdint>

#include "tarn/framework/BmUnit.h"

class BmUnitGroup;
struct BmInfluenceInfo;
struct SvVector;

class SlgCollisionObject : public BmUnit {
  public:
    static constexpr uint32_t kHidden2 = 0x2;
    static constexpr uint32_t kHidden4 = 0x4;
    static constexpr uint32_t kHidden = kHidden2;
    static constexpr uint32_t kConcealed = kHidden4;
    // The unit flag that keeps an object from being drawn.
    static constexpr uint32_t kNoDraw = 0x10;

    explicit SlgCollisionObject(Task* parent);

    // Once per object, before the unit's kill: the damage manager drops the damage messages
    // still queued for the object.
    void Kill() override;
    // The unit id damage messages name the object by (-1: none, as for map objects).
    virtual int32_t GetUnitId() const { return -1; }

    virtual int IsUnit() { return 0; }
    // 1 units, 2 map objects; 0 for an object that is neither.
    virtual int32_t GetCollisionKind() const { return 0; }
    virtual BmUnitGroup* GetUnitGroup() const { return nullptr; }
    virtual int32_t GetInfluence() const { return -1; }
    // The battle's influence entry of `GetInfluence()`; null for -1 and outside 0..1.
    virtual BmInfluenceInfo* GetInfluenceInfo() const;
    virtual int32_t GetSide() const { return -1; }
    virtual int32_t GetInfluenceKind() const { return -1; }
    virtual void GetPosition(SvVector* out);
    virtual int32_t GetRecordFlag8() const { return 0; }
    // Whether the object gives cover (its record flag 8).
    bool IsCoverObject() const { return GetRecordFlag8() != 0; }
    virtual void GetGroundPoint(SvVector* out) { GetPosition(out); }
    // Shown: clears the hidden bit, resumes the object's effects and clears the draw skip bit;
    // hidden: the reverse.
    void SetVisible(bool shown);
    // 0 while hidden or concealed, else 1 unless the unit's no-draw flag is set.
    virtual int IsVisible() const;
    virtual float GetParameter(int32_t) { return 0.0f; }
    virtual void Reveal();
    virtual void Conceal();
    virtual int32_t GetMaxHp() const { return 0; }
    virtual int32_t GetHp() const { return 0; }
    virtual void SetHp(int32_t) {}
    virtual void GetMarkerPosition(SvVector* out) { GetPosition(out); }
    virtual int32_t GetHeading();
    virtual int IsActive() const { return 0; }
    // Registered objects are shown (`SetVisible`), the others hidden.
    void SetRegistered(int on) {
        registered_ = on;
        SetVisible(on != 0);
    }
    int IsRegistered() const { return registered_; }
    uint32_t GetHiddenFlags() const { return hidden_; }
    void SetHiddenFlags(uint32_t bits) { hidden_ |= bits; }
    void ClearHiddenFlags(uint32_t bits) { hidden_ &= ~bits; }

  private:
    uint32_t hidden_ = 0;
    int registered_ = 0;
};

// The height of battle area `area`'s collision surface below `source` (`out` when null):
// `out` = (x, height, z, 1), the query's vector into `outVector` when given. Nothing without
// a source. Gives 0.
int32_t SlgPutOnGround(int32_t area, SvVector* out, SvVector* outVector, const SvVector* source);
// The ground's normal below `at` in battle area `area`; false when the area has no ground data.
bool SlgGetGroundNormal(int32_t area, const SvVector* at, SvVector* normal);
