/*
 * Draws a small texture for each of 20 entry numbers and packs them, with eight identical square
 * models, into one package. The entry number picks a look, the look picks a per-texel formula, and
 * the finished images go into a single texture set. An entry's number is its position in that set,
 * so the order of drawing matters.
 */
#include "tools/tarnfixtures/SoftEffectBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace tarnfix {

namespace {

enum class Look { kFlash, kSmoke, kSpark, kTrail, kRing };

// Entries by what the effects draw with them: 3 the trail band, 5, 1, 11 and 15 smoke, 6 the
// ring, 8, 9, 14, 18 and 19 sparks, the others flashes.
Look lookOf(int entry) {
    switch (entry) {
        case 3:
            return Look::kTrail;
        case 1:
        case 5:
        case 11:
        case 15:
            return Look::kSmoke;
        case 6:
            return Look::kRing;
        case 8:
        case 9:
        case 14:
        case 18:
        case 19:
            return Look::kSpark;
        default:
            return Look::kFlash;
    }
}

// Clamps each channel to 0..1 and rounds to the nearest byte, so 0.5 gives 128; red lands in the
// lowest byte and alpha in the highest.
uint32_t rgba(float r, float g, float b, float a) {
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

Chunk surface(Look look) {
    constexpr int kSide = 32;
    GimImage g;
    g.format = 3;
    g.width = g.height = kSide;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Samples at texel centres, so u runs from -0.96875 to 0.96875 and the picture is
            // symmetric. In the corners d exceeds 1, which is why the falloff is clamped at 0.
            const float u = (float(x) + 0.5f) / kSide * 2.0f - 1.0f;
            const float v = (float(y) + 0.5f) / kSide * 2.0f - 1.0f;
            const float d = std::sqrt(u * u + v * v);
            const float fall = std::max(0.0f, 1.0f - d);
            uint32_t c = 0;
            switch (look) {
                case Look::kFlash:  // a white core fading to orange
                    c = rgba(1.0f, 0.6f + 0.4f * fall, 0.2f + 0.8f * fall * fall, fall);
                    break;
                case Look::kSmoke:  // a soft grey puff
                    c = rgba(0.7f, 0.7f, 0.7f, fall * fall * 0.8f);
                    break;
                case Look::kSpark: {  // a bright point with four rays
                    // Each ray is lit where u or v is within 0.125 of the axis, four texels wide;
                    // multiplying by the falloff fades it out at distance 1.
                    const float ray = std::max(std::max(0.0f, 1.0f - std::fabs(u) * 8.0f),
                                               std::max(0.0f, 1.0f - std::fabs(v) * 8.0f));
                    const float a = std::min(1.0f, std::pow(fall, 4.0f) * 2.0f + ray * fall);
                    c = rgba(1.0f, 0.95f, 0.7f, a);
                    break;
                }
                case Look::kTrail:  // bright along the middle, across u
                    c = rgba(1.0f, 1.0f, 0.9f, std::max(0.0f, 1.0f - std::fabs(u)));
                    break;
                case Look::kRing: {
                    // Alpha peaks at distance 0.7 and reaches 0 at 0.5 and 0.9, so the ring stays
                    // clear of the texture's edges.
                    const float ring = std::max(0.0f, 1.0f - std::fabs(d - 0.7f) * 5.0f);
                    c = rgba(1.0f, 1.0f, 1.0f, ring);
                    break;
                }
            }
            g.texels.push_back(c);
        }
    return htsf(gim(g));
}

}  // namespace

Bytes softEffectPackage() {
    std::vector<Chunk> surfaces;
    for (int entry = 0; entry < 20; ++entry)
        surfaces.push_back(surface(lookOf(entry)));
    const std::vector<Chunk> models(8, hmdl({meshSquare(0)}));
    return build(mlxPackage(models, {htex(surfaces)}, {}));
}

}  // namespace tarnfix
