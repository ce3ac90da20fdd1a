#include "tools/stdfixtures/EventPeopleFixtures.h"

#include "tools/stdfixtures/FigureFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace stdfix {

namespace {

Bytes modelOf(const ModelObjectDesc& object) {
    ModelImageDesc d;
    d.chunks.push_back(modelObjectChunk(object));
    return modelImage(d);
}

// The event body: with its bounding sphere, and drawn without back-face culling, as its
// crossed quads face both ways. At the game's size, as the sample player: about 17 high with the
// appearance's head, standing on its origin. A layout's placement scales its position with the
// body (layout 0 stands it 38.75 below the event camera's line, 2.5 times as large), so the
// event camera shows it from the chest up.
Bytes eventBodyModel() {
    FigureDesc f;
    f.scale = kSamplePlayerScale;
    f.lift = 1.0f * kSamplePlayerScale;  // unscaled, the figure's feet lie 1.0 below its origin
    ModelObjectDesc d = eventBodyFigure(f);
    for (ModelMaterialDesc& m : d.materials) {
        m.flags |= 1;
    }
    // Unscaled, the figure with its head spans about -0.95 to 0.85 about its origin, 0.45 to
    // either side; the sphere lies in the hips' frame (the hips 0.1 below the origin).
    d.boundCentre[1] = (-0.05f + 0.1f) * kSamplePlayerScale;
    d.boundRadius = 1.0f * kSamplePlayerScale;
    return modelOf(d);
}

Bytes motion(float end) {
    MotionDesc m;
    m.end = end;
    ModelImageDesc d;
    d.chunks.push_back(motionChunk(m));
    return modelImage(d);
}

Bytes bodySet(uint8_t n) {
    const Bytes body = alignedPack({eventBodyModel(), textureImage(16, 16, 3, 0x8C00, n),
                                    textureImage(16, 16, 3, 0x8C00, static_cast<uint8_t>(n + 1))});
    std::vector<Bytes> motions;
    for (int32_t e = 0; e < 15; ++e) {
        if (e <= 4) {
            motions.push_back(motion(kEventBodyMotionEnd));
        } else if (e >= 10) {
            motions.push_back(motion(kEventHeadMotionEnd));
        } else {
            motions.push_back(modelImage(ModelImageDesc{}));
        }
    }
    return alignedPack({body, alignedPack(motions)});
}

Bytes clubColourSet() {
    std::vector<Bytes> entries;
    for (int32_t n = 0; n < 84; ++n) {
        Bytes strip = colourPalette(0, 32, 0);
        for (int32_t i = 0; i < 32; ++i) {
            putU16(strip, 16 + 2 * static_cast<uint32_t>(i), eventStripColour(n, i));
        }
        entries.push_back(strip);
    }
    for (uint8_t k = 0; k < 3; ++k) {
        entries.push_back(colourPalette(0, 256, static_cast<uint8_t>(40 + k)));
    }
    return alignedPack(entries);
}

Bytes trophy(uint8_t n) {
    std::vector<Bytes> entries = {modelOf(skinnedFigure())};
    for (uint8_t t = 0; t < 4; ++t) {
        entries.push_back(textureImage(8, 8, 3, 0x8000, static_cast<uint8_t>(n * 4 + t)));
    }
    return alignedPack(entries);
}

}  // namespace

uint16_t eventStripColour(int32_t n, int32_t i) {
    const auto r = static_cast<uint16_t>((n + i) % 32);
    const auto g = static_cast<uint16_t>((2 * n + i) % 64);
    const auto b = static_cast<uint16_t>((3 * n + i) % 32);
    return static_cast<uint16_t>(r | g << 5 | b << 11);
}

const std::vector<int32_t>& eventArchiveIds() {
    static const std::vector<int32_t> ids = {31, 34};
    return ids;
}

AppearanceArchive eventArchive(int32_t fileId) {
    std::vector<Bytes> members;
    if (fileId == 34) {
        for (int32_t m = 0; m < 35; ++m) {
            members.push_back(bodySet(static_cast<uint8_t>(1 + m)));
        }
        members.push_back(clubColourSet());
    } else if (fileId == 31) {
        for (uint8_t m = 0; m < 7; ++m) {
            members.push_back(trophy(m));
        }
    }
    return appearanceArchiveOf(fileId, members);
}

std::string eventTablesSource() {
    return archiveTablesSource("--event-tables", "kEventArchiveTable", eventArchiveIds(),
                               eventArchive);
}

}  // namespace stdfix
