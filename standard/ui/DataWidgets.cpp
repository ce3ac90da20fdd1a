/*
 * Turns game values into tinted shapes in screen space. Values first become radii or a position,
 * then Layout fixes the colours and, for the charts, the vertices. The charts' Draw submits those
 * stored vertices, while the dot and the disc build theirs when drawn, so a changed value or tint
 * shows only after the steps that follow it have run again. The manager and scout charts share one
 * geometry and differ in how they count the bytes of their records.
 */
#include "standard/ui/DataWidgets.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_types.h"

#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqMath.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqPrimSprite.h"

namespace {

// Each row is red, green, blue and alpha. AbilityHexChartAlt::SetScheme starts at row 4, so its
// numbers 0 to 2 reach the last three rows.
constexpr float kSchemes[7][4] = {
    {1.0f, 0.7843f, 0.098f, 0.7f},     {1.0f, 0.9333f, 0.6588f, 0.7f},
    {1.0f, 0.5294f, 0.0667f, 0.7f},    {1.0f, 0.5294f, 0.0667f, 0.7f},
    {0.2039f, 0.8588f, 0.6824f, 0.7f}, {0.6941f, 0.9333f, 0.9176f, 0.7f},
    {0.0f, 0.7412f, 0.4353f, 0.7f},
};
// Top, upper right, lower right, bottom, lower left, upper left (y grows downwards).
constexpr float kHexAxes[6][2] = {{0, -1}, {0.866f, -0.5f}, {0.866f, 0.5f},
                                  {0, 1},  {-0.866f, 0.5f}, {-0.866f, -0.5f}};
// Entry k is the value shown on axis k: the lower right axis takes value 3, the bottom 2, the
// lower left 5 and the upper left 4.
constexpr int32_t kHexOrder[6] = {0, 1, 3, 2, 5, 4};
constexpr float kDotColours[4][4] = {
    {1, 1, 1, 0.7f}, {1, 1, 0, 0.7f}, {1, 0, 0, 0.7f}, {0, 0.7f, 0, 0.7f}};

// The count is in vertices, three to a triangle; zero is normal, as BuildFan may write none.
void DrawTriangles(const WidgetVertex* v, int32_t count) {
    if (count <= 0) {
        return;
    }
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    wqDrawPrimPolygon(0, v, count, -1.0f);
    wqEndPrim();
}

// What a staff grade adds to every counter of a four-axis chart.
int32_t GradeBonus(int32_t grade) {
    if (grade >= 2 && grade <= 13) {
        // Integer division gives one step per three grades: 2 to 4 add 1, 5 to 7 add 2, 8 to 10
        // add 3 and 11 to 13 add 4.
        return (grade + 1) / 3;
    }
    return grade == 14 || grade == 15 ? 5 : 0;
}

int32_t ManagerTraitWeight(int32_t id) {
    if (id == 38 || id == 42 || id == 45) {
        return 10;
    }
    if (id == 1 || id == 2 || (id >= 33 && id <= 37) || (id >= 39 && id <= 41) || id == 43 ||
        id == 44) {
        return 5;
    }
    if ((id >= 3 && id <= 16) || id == 31 || id == 32) {
        return 3;
    }
    return id >= 17 && id <= 30 ? 1 : 0;
}

int32_t ScoutTraitWeight(int32_t id) {
    switch (id) {
        case 4:
        case 9:
        case 10:
        case 12:
        case 14:
        case 18:
        case 23:
            return 5;
        case 5:
        case 11:
        case 13:
        case 15:
        case 19:
        case 24:
            return 7;
        case 6:
        case 7:
            return 1;
        case 16:
        case 17:
        case 22:
        case 27:
        case 29:
            return 3;
        // Takes ids outside 1 to 29 as well, so the caller must filter them out before asking for
        // a weight.
        default:
            return 2;
    }
}

// A category word of the master tables names a counter; a value outside 0..4 is taken to the
// nearest counter, as the season data's own category counts do.
int32_t& CounterOf(int32_t* counters5, int32_t category) {
    return counters5[sim_clamped_index(category, 5)];
}

}  // namespace

uint32_t WidgetTint(const float* colour4, const float* tint4) {
    uint32_t out = 0;
    for (int32_t k = 0; k < 4; ++k) {
        float v = colour4[k] * tint4[k];
        // The limit keeps a channel inside its own byte, as a larger value would spill into the
        // one before it. With a tint of 255, 0.7 gives 178.5, which is cut to 178 (0xB2).
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        out = out << 8 | static_cast<uint32_t>(v);
    }
    return out;
}

AbilityHexChart::AbilityHexChart() = default;

void AbilityHexChart::SetValues(int32_t scheme, const uint8_t* six) {
    scheme_ = scheme < 0 || scheme > 6 ? 0 : scheme;
    for (int32_t k = 0; k < 6; ++k) {
        // The scale is applied here, so SetScale has no effect on radii already set. At the
        // default scale a value of 99 gives a radius of about 25; without values the chart shrinks
        // to its centre.
        radii_[k] = six != nullptr ? static_cast<float>(six[kHexOrder[k]]) * scale_ : 0.0f;
    }
}

void AbilityHexChartAlt::SetValues(const uint8_t* record) {
    // The record's first word is a pointer; on the host it is read as one.
    const uint8_t* six = nullptr;
    if (record != nullptr) {
        six = *reinterpret_cast<const uint8_t* const*>(record);
    }
    // The base call stores its scheme argument, here 0, so the number chosen with SetScheme is
    // carried across it.
    const int32_t scheme = scheme_;
    AbilityHexChart::SetValues(0, six);
    scheme_ = scheme;
}

void AbilityHexChart::Layout(const float* tint4, float x, float y) {
    // Tested again because SetScheme stores n + 4 unchecked: 2 selects the last row, while 3 would
    // give 7 and falls back to row 0.
    const float* scheme = kSchemes[scheme_ < 0 || scheme_ > 6 ? 0 : scheme_];
    const uint32_t centre = WidgetTint(scheme, tint4);
    const uint32_t edge = centre;  // both colours of every scheme are equal
    WidgetVertex outer[6];
    for (int32_t k = 0; k < 6; ++k) {
        outer[k] = {x + radii_[k] * kHexAxes[k][0], y + radii_[k] * kHexAxes[k][1], edge};
    }
    for (int32_t k = 0; k < 6; ++k) {
        vertices_[3 * k] = {x, y, centre};
        vertices_[3 * k + 1] = outer[k];
        // The remainder joins the last corner back to the first and closes the outline.
        vertices_[3 * k + 2] = outer[(k + 1) % 6];
    }
}

void AbilityHexChart::Draw() const {
    if (!hidden_) {
        DrawTriangles(vertices_, 18);
    }
}

void FourAxisChart::Layout(const float* tint4, float x, float y) {
    static constexpr float kAxes[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static constexpr float kCentre[4] = {1.0f, 0.7f, 0.0f, 0.7f};
    static constexpr float kEdge[4] = {1.0f, 1.0f, 0.0f, 0.7f};
    const uint32_t centre = WidgetTint(kCentre, tint4);
    const uint32_t edge = WidgetTint(kEdge, tint4);
    WidgetVertex outer[4];
    for (int32_t k = 0; k < 4; ++k) {
        outer[k] = {x + radii_[k] * kAxes[k][0], y + radii_[k] * kAxes[k][1], edge};
    }
    // Each triangle spans the centre and two neighbouring axis ends; the fourth returns to the
    // top.
    for (int32_t k = 0; k < 4; ++k) {
        vertices_[3 * k] = {x, y, centre};
        vertices_[3 * k + 1] = outer[k];
        vertices_[3 * k + 2] = outer[(k + 1) % 4];
    }
}

void FourAxisChart::Draw() const {
    DrawTriangles(vertices_, 12);
}

void ManagerStyleChart::SetFromManager(const ManagerMaster* manager) {
    std::memset(counters_, 0, sizeof counters_);
    if (manager != nullptr) {
        const auto* r = reinterpret_cast<const uint8_t*>(manager);
        const int32_t bonus = GradeBonus(r[9]);
        for (int32_t& c : counters_) {
            c += bonus;
        }
        for (int32_t i = 0; i < 8; ++i) {
            // An id outside the table is moved to 0 or 46, and ManagerTraitWeight gives both 0, so
            // such a slot adds nothing.
            const int32_t id = sim_clamped_index(LeI32(r, 44 + 4 * i), 47);
            CounterOf(counters_, sim_table32_value(id)) += ManagerTraitWeight(id);
        }
        for (int32_t i = 0; i < 6; ++i) {
            // Just 1 and 2 count, each by its own value; any other byte here is ignored.
            if (r[82 + i] == 1 || r[82 + i] == 2) {
                counters_[0] += r[82 + i];
            }
        }
        for (int32_t i = 0; i < 8; ++i) {
            counters_[0] += r[24 + i] != 0 ? 1 : 0;
        }
        const int32_t kind = LeI32(r, 40);
        if (kind == 1 || kind == 7) {
            counters_[0] += 1;
        } else if (kind == 2 || kind == 3) {
            counters_[3] += 1;
        } else if (kind < 4 || kind > 6) {
            counters_[4] += 1;
        }
        counters_[2] += r[11] == 2 ? 2 : (r[11] == 3 ? 5 : 0);
        // Limited only after every addition, so the order of the steps above does not change the
        // result.
        for (int32_t& c : counters_) {
            c = c > 20 ? 20 : c;
        }
    }
    // The added one keeps the shape open: with no manager, or all counters 0, every axis is still
    // about 1.19 long. The fifth counter has no axis and can be read only through Counter(4).
    constexpr float kScale = 1.1904762f;
    radii_[0] = static_cast<float>(counters_[1] + 1) * kScale;
    radii_[1] = static_cast<float>(counters_[2] + 1) * kScale;
    radii_[2] = static_cast<float>(counters_[0] + 1) * kScale;
    radii_[3] = static_cast<float>(counters_[3] + 1) * kScale;
}

void ScoutStyleChart::SetFromScout(const ScoutMaster* scout) {
    std::memset(counters_, 0, sizeof counters_);
    if (scout != nullptr) {
        const auto* r = reinterpret_cast<const uint8_t*>(scout);
        const int32_t bonus = GradeBonus(r[8]);
        for (int32_t& c : counters_) {
            c += bonus;
        }
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t id = LeI32(r, 28 + 4 * i);
            // Ids out of range are skipped, not moved to the nearest as for managers, since
            // ScoutTraitWeight would give them 2.
            if (id >= 1 && id <= 29) {
                CounterOf(counters_, sim_table33_value(id)) += ScoutTraitWeight(id);
            }
        }
        for (int32_t i = 0; i < 15; ++i) {
            const int32_t g = r[9 + i];
            if (g != 0) {
                // The first byte counts one less and those at 10 and 12 one more: a 3 adds 2 at
                // index 0, 4 at index 10 and 3 at index 1. Zero is left out beforehand, so the
                // first byte can't subtract.
                const int32_t add = i == 0 ? g - 1 : (i == 10 || i == 12 ? g + 1 : g);
                counters_[0] += add;
                counters_[2] += add;
            }
        }
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t g = r[24 + i];
            // 0 to 3 count as they are, while 4 and above all count 5.
            const int32_t add = g < 4 ? g : 5;
            counters_[0] += add;
            counters_[3] += add;
        }
        counters_[0] = counters_[0] > 50 ? 50 : counters_[0];
        for (int32_t k = 1; k < 5; ++k) {
            counters_[k] = counters_[k] > 30 ? 30 : counters_[k];
        }
    }
    // The scales match the limits, so a full axis is 25 long on each side: 51 x 0.49019608 and 31
    // x 0.8064516.
    radii_[0] = static_cast<float>(counters_[0] + 1) * 0.49019608f;
    radii_[1] = static_cast<float>(counters_[3] + 1) * 0.8064516f;
    radii_[2] = static_cast<float>(counters_[2] + 1) * 0.8064516f;
    radii_[3] = static_cast<float>(counters_[1] + 1) * 0.8064516f;
}

void GridMarker::Place(int32_t cell, int32_t level) {
    const uint32_t c = static_cast<uint32_t>(cell);
    // Cells run row by row, five to a row. Cell 7 is column 2 of row 1, so x is 22.6 cut to 22 and
    // y is 13.8 cut to 13.
    x = static_cast<int32_t>(static_cast<float>(c % 5) * 8.8f + 5.0f);
    y = static_cast<int32_t>(static_cast<float>(c / 5) * 8.8f + 5.0f);
    // Level 2 gives 14 and level 3 gives 22; level 0 or below gets 7, the same as level 1.
    size = level > 0 ? static_cast<int32_t>(22.0f / 3.0f * static_cast<float>(level)) : 7;
}

void PositionDot::SetPosition(uint16_t u, uint16_t v) {
    // Dividing by 65535 lets the largest coordinate reach the far edge: with the default box, 0
    // lands on 4 and 65535 on 40.
    posX_ = boxX_ + static_cast<float>(u) * boxW_ / 65535.0f;
    posY_ = boxY_ + static_cast<float>(v) * boxH_ / 65535.0f;
}

void PositionDot::Layout(const float* tint4, float x, float y) {
    // Adding a half before floor rounds to the nearest whole pixel, for negative positions too.
    screenX_ = std::floor(posX_ + x + 0.5f);
    screenY_ = std::floor(posY_ + y + 0.5f);
    colour_ = WidgetTint(kDotColours[colourIndex_], tint4);
}

int32_t PositionDot::BuildFan(WidgetVertex* out, int32_t capacity) const {
    const float r = static_cast<float>(radius_) / 10.0f;
    // The step is the angle at which the rim moves by about one pixel, in units of 65536 to a turn
    // (10430.378 per radian). The default radius of 30 makes r 3 and the step 3355, which gives 20
    // triangles.
    const int32_t step = static_cast<int32_t>(std::atan2(1.0f, r) * 10430.378f);
    // A very large radius cuts the step to 0, and the loop below would then never advance.
    if (step <= 0) {
        return 0;
    }
    int32_t n = 0;
    // Stops at a whole triangle when room runs out. The last triangle may pass the full turn and
    // overlap the first, so no gap is left.
    for (int32_t a = 0; a < 65535 && n + 3 <= capacity; a += step) {
        out[n++] = {screenX_, screenY_, colour_};
        out[n++] = {screenX_ + r * wqSin(a), screenY_ + r * wqCos(a), colour_};
        out[n++] = {screenX_ + r * wqSin(a + step), screenY_ + r * wqCos(a + step), colour_};
    }
    return n;
}

void PositionDot::Draw() const {
    if (hidden_) {
        return;
    }
    // Room for 512 triangles, left unset: the fan writes what it draws.
    constexpr int32_t kCapacity = 3 * 512;
    const std::unique_ptr<WidgetVertex[]> fan(new WidgetVertex[kCapacity]);
    DrawTriangles(fan.get(), BuildFan(fan.get(), kCapacity));
}

void GradientDisc::Layout(int32_t x, int32_t y, int32_t width, int32_t height, const float* tint4) {
    clip_[0] = x;
    clip_[1] = y;
    clip_[2] = width;
    clip_[3] = height;
    const float inner[4] = {1.0f, 0.7f, 0.0f, 0.7f};
    const float rim[4] = {1.0f, 0.7f, 0.3f, 0.7f};
    inner_ = WidgetTint(inner, tint4);
    rim_ = WidgetTint(rim, tint4);
}

void GradientDisc::BuildStrip(WidgetVertex* out50) const {
    // The offset and radius are read here and not in Layout, so changes to them show at the next
    // Draw.
    const float cx = offsetX + static_cast<float>(clip_[0]);
    const float cy = offsetY + static_cast<float>(clip_[1]);
    for (int32_t i = 0; i < 25; ++i) {
        // Pairs are 15 degrees apart, turned into 65536ths of a turn (182.04443 per degree). Pair
        // 24 stands at 360 degrees, on top of pair 0, and closes the disc.
        const auto angle = static_cast<int32_t>(static_cast<float>(i * 360 / 24) * 182.04443f);
        out50[2 * i] = {cx, cy, inner_};
        out50[2 * i + 1] = {cx + radius * wqCos(angle), cy + radius * wqSin(angle), rim_};
    }
}

void GradientDisc::Draw() const {
    WidgetVertex strip[50];
    BuildStrip(strip);
    wqSetScissor(clip_[0], clip_[1], clip_[2], clip_[3]);
    SpriteBatch& batch = SharedSpriteBatch();
    // The disc is drawn directly, so the shared batch is suspended before it and reset after it.
    // The scissor must be lifted at the end, or later drawing would stay clipped to this
    // rectangle.
    batch.Suspend();
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    wqDrawPrimPolygon(1, strip, 50, ScreenDrawDepth());
    wqEndPrim();
    batch.Reset();
    wqDisableScissor();
}
