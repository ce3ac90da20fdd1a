#pragma once
// SlgAreaPointServer ("SWAM"): the battle's area-change points, one list per battle area 0..4.
// Each point holds its world position, id, type (0..5), area, done byte and the link to the next
// point of its area. One per battle; users reach it through GetInstance().
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

struct SlgAreaPoint {
    SvVector position{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t id = -1;
    int32_t type = 0;
    int8_t area = -1;
    uint8_t done = 0;
    SlgAreaPoint* next = nullptr;
};

class SlgAreaPointServer : public KdUnit {
  public:
    static constexpr int32_t kAreas = 5;
    static constexpr int32_t kMaxPoints = 40;

    explicit SlgAreaPointServer(Task* parent);
    ~SlgAreaPointServer() override;
    static SlgAreaPointServer* GetInstance();

    // Adds a point at the end of its area's list; null for an area outside 0..4, a type outside
    // 0..5 or when every point is taken.
    SlgAreaPoint* AddPoint(int32_t area, const SvVector& position, int32_t id, int32_t type);
    // The point of that id in any list; null for none.
    SlgAreaPoint* FindPoint(int32_t id) const;
    // The i-th point of an area; null outside the list.
    SlgAreaPoint* GetPoint(int32_t area, int32_t i) const;
    // The points of an area (0 for an area outside 0..4).
    int32_t CountPoints(int32_t area) const;

  private:
    SlgAreaPoint points_[kMaxPoints];
    int32_t used_ = 0;
    SlgAreaPoint* heads_[kAreas] = {};
};
