#include "standard/ui/DataWidgets.h"

#include <cmath>
#include <vector>

#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqMath.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqPrimSprite.h"

namespace {

constexpr float kSchemes[7][4] = {
    {1.0f, 0.7843f, 0.098f, 0.7f},     {1.0f, 0.9333f, 0.6588f, 0.7f},
    {1.0f, 0.5294f, 0.0667f, 0.7f},    {1.0f, 0.5294f, 0.0667f, 0.7f},
    {0.2039f, 0.8588f, 0.6824f, 0.7f}, {0.6941f, 0.9333f, 0.9176f, 0.7f},
    {0.0f, 0.7412f, 0.4353f, 0.7f},
};
// Top, upper right, lower right, bottom, lower left, upper left (y grows downwards).
constexpr float kHexAxes[6][2] = {{0, -1}, {0.866f, -0.5f}, {0.866f, 0.5f},
                                  {0, 1},  {-0.866f, 0.5f}, {-0.866f, -0.5f}};
constexpr int32_t kHexOrder[6] = {0, 1, 3, 2, 5, 4};
constexpr float kDotColours[4][4] = {
    {1, 1, 1, 0.7f}, {1, 1, 0, 0.7f}, {1, 0, 0, 0.7f}, {0, 0.7f, 0, 0.7f}};

void DrawTriangles(const WidgetVertex* v, int32_t count) {
    if (count <= 0) {
        return;
    }
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    wqDrawPrimPolygon(0, v, count, -1.0f);
    wqEndPrim();
}

}  // namespace

uint32_t WidgetTint(const float* colour4, const float* tint4) {
    uint32_t out = 0;
    for (int32_t k = 0; k < 4; ++k) {
        float v = colour4[k] * tint4[k];
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        out = out << 8 | static_cast<uint32_t>(v);
    }
    return out;
}

AbilityHexChart::AbilityHexChart() = default;

void AbilityHexChart::SetValues(int32_t scheme, const uint8_t* six) {
    scheme_ = scheme < 0 || scheme > 6 ? 0 : scheme;
    for (int32_t k = 0; k < 6; ++k) {
        radii_[k] = six != nullptr ? static_cast<float>(six[kHexOrder[k]]) * scale_ : 0.0f;
    }
}

void AbilityHexChartAlt::SetValues(const uint8_t* record) {
    // The record's first word is a pointer; on the host it is read as one.
    const uint8_t* six = nullptr;
    if (record != nullptr) {
        six = *reinterpret_cast<const uint8_t* const*>(record);
    }
    const int32_t scheme = scheme_;
    AbilityHexChart::SetValues(0, six);
    scheme_ = scheme;
}

void AbilityHexChart::Layout(const float* tint4, float x, float y) {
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
        vertices_[3 * k + 2] = outer[(k + 1) % 6];
    }
}

void AbilityHexChart::Draw() const {
    if (!hidden_) {
        DrawTriangles(vertices_, 18);
    }
}

void GridMarker::Place(int32_t cell, int32_t level) {
    const uint32_t c = static_cast<uint32_t>(cell);
    x = static_cast<int32_t>(static_cast<float>(c % 5) * 8.8f + 5.0f);
    y = static_cast<int32_t>(static_cast<float>(c / 5) * 8.8f + 5.0f);
    size = level > 0 ? static_cast<int32_t>(22.0f / 3.0f * static_cast<float>(level)) : 7;
}

void PositionDot::SetPosition(uint16_t u, uint16_t v) {
    posX_ = boxX_ + static_cast<float>(u) * boxW_ / 65535.0f;
    posY_ = boxY_ + static_cast<float>(v) * boxH_ / 65535.0f;
}

void PositionDot::Layout(const float* tint4, float x, float y) {
    screenX_ = std::floor(posX_ + x + 0.5f);
    screenY_ = std::floor(posY_ + y + 0.5f);
    colour_ = WidgetTint(kDotColours[colourIndex_], tint4);
}

int32_t PositionDot::BuildFan(WidgetVertex* out, int32_t capacity) const {
    const float r = static_cast<float>(radius_) / 10.0f;
    const int32_t step = static_cast<int32_t>(std::atan2(1.0f, r) * 10430.378f);
    if (step <= 0) {
        return 0;
    }
    int32_t n = 0;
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
    std::vector<WidgetVertex> fan(3 * 512);
    DrawTriangles(fan.data(), BuildFan(fan.data(), static_cast<int32_t>(fan.size())));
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
    const float cx = offsetX + static_cast<float>(clip_[0]);
    const float cy = offsetY + static_cast<float>(clip_[1]);
    for (int32_t i = 0; i < 25; ++i) {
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
    batch.Suspend();
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    wqDrawPrimPolygon(1, strip, 50, ScreenDrawDepth());
    wqEndPrim();
    batch.Reset();
    wqDisableScissor();
}
