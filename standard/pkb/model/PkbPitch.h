#pragma once
// The pitch: its dimensions in the pitch record, and the points, boxes and boundary tests
// derived from them. Length runs along z, width along x, centred on the origin, y up.
#include <cstdint>

#include "standard/pkb/core/PkbGeometry.h"
#include "standard/pkb/model/PkbMatchRecords.h"

struct PkbBox {
    PkbVec3 min;
    PkbVec3 max;
};

// The depth zone of a point along a pitch of length L, by z seen from the side that attacks +z:
// 0 below 0.3 L from its own goal line, 1 below 0.65 L, 2 below 0.85 L, else 3.
inline int32_t PkbDepthZone(float z, float L) {
    const float a = z + L * 0.5f;
    return a >= 0.85f * L ? 3 : (a >= 0.65f * L ? 2 : (a >= 0.3f * L ? 1 : 0));
}

class PkbPitch {
  public:
    // The dimensions every match is played with.
    static const float kMatchDimensions[PkbPitchRecord::kValues];

    PkbPitch() = default;
    PkbPitch(const PkbPitch&) = delete;
    PkbPitch& operator=(const PkbPitch&) = delete;
    virtual ~PkbPitch() = default;

    void Bind(PkbPitchRecord* record) { record_ = record; }
    void Reset() { record_ = nullptr; }
    void EndHook() {}
    PkbPitchRecord* GetRecord() const { return record_; }
    void SetDimensions(const float values[PkbPitchRecord::kValues]);
    void Recompute();
    // Value i of the record; 0 without one.
    float Value(int32_t i) const;
    float GetLength() const { return Value(4); }
    float GetWidth() const { return Value(5); }

    bool IsOnPitch(const PkbVec3& p) const;
    bool IsInInnerBoxNeg(const PkbVec3& p) const;
    bool IsInPenaltyBoxPos(const PkbVec3& p) const;
    int32_t VectorToGoalNeg(PkbVec3* out, const PkbVec3& p) const;
    float DistanceToGoalNeg(const PkbVec3& p) const;
    float DistanceToGoalPos(const PkbVec3& p) const;
    float GoalPosAngleCos(const PkbVec3& p) const;
    float TimeToBoundary(const PkbVec3& p, const PkbVec3& d) const;
    float EntryTime(const PkbVec3& p, const PkbVec3& d) const;
    bool ClampRay(PkbVec3* out, const PkbVec3& p, const PkbVec3& d) const;
    bool ClampSegment(PkbVec3* out, const PkbVec3& p, const PkbVec3& q) const;
    void PushOutside(PkbVec3* p) const;

    // Derived points and boxes.
    PkbVec3 pitchMin{}, pitchMax{}, outerMin{}, outerMax{}, centre{};
    PkbVec3 goalCentreNeg{}, goalCentrePos{}, cornerLeftPos{}, cornerRightPos{};
    PkbVec3 spotNeg{}, spotPos{};
    PkbVec3 postsNeg[4]{}, postsPos[4]{}, netNeg[4]{}, netPos[4]{};
    PkbVec3 penaltyCornersNeg[4]{}, penaltyCornersPos[4]{};
    PkbVec3 goalAreaCornersNeg[4]{}, goalAreaCornersPos[4]{};
    PkbVec3 thirdsNeg[3]{}, thirdsPos[3]{};
    PkbBox penaltyBoxNeg{}, penaltyBoxPos{}, innerBoxNeg{}, innerBoxPos{};
    PkbBox goalAreaBoxNeg{}, goalAreaBoxPos{}, goalMouthNeg{};
    float zeroValue = 0.0f;
    PkbVec3 forward{0.0f, 0.0f, 1.0f};
    float rangeMidNeg[2]{}, rangeMidPos[2]{};

  private:
    PkbPitchRecord* record_ = nullptr;
};
