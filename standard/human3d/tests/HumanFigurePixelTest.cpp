// A figure drawn at each level of detail through the software GE: three tree-form bodies,
// slimmer at each level, chosen by the forced level, posed by the benchmark's run.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/ModelFile.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/human3d/tests/FigureShot.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "tools/stdfixtures/FigureFixtures.h"

namespace {

// The bodies go 0x40000 bytes apart from here, at 0x500000, 0x540000 and 0x580000 above the user
// base, so the last one has to end before the figure at 0x700000.
constexpr uint32_t kBodies = guest::kUserBase + 0x500000;
constexpr uint32_t kFigure = guest::kUserBase + 0x700000;

// Copies a one-object model image of the given width to a guest address and looks up its object
// there. The result must stay in guest memory, because the part set stores it as a 32-bit guest
// address.
const WqObject* Body(float width, uint32_t at) {
    stdfix::ModelImageDesc image;
    image.chunks = {stdfix::modelObjectChunk(stdfix::treeFigure(width))};
    const stdfix::Bytes bytes = stdfix::modelImage(image);
    void* where = guest::toHost(at);
    std::memcpy(where, bytes.data(), bytes.size());
    const void* root = nullptr;
    EXPECT_EQ(ModelFile::FindObject(&root, where, static_cast<uint32_t>(bytes.size())), 1);
    return static_cast<const WqObject*>(root);
}

TEST(HumanFigurePixels, AFigureAtEachLevelOfDetail) {
    host::resetPlatform();
    GetMemoryManager().Init();
    // The heap is pushed before the GE and the figure are set up, and popped only after both are
    // gone and before the manager ends.
    MemPushHeap(MemRootHeap(kHeapMode));
    GeFrameHarness ge;
    StartFigureFrames(ge);

    HumanPartSet parts = {};
    const float widths[3] = {1.0f, 0.7f, 0.45f};
    for (uint32_t level = 0; level < 3; ++level) {
        parts.skeleton[level] = guest::toGuest(Body(widths[level], kBodies + 0x40000 * level));
    }
    parts.headWidth = 1.0f;
    parts.height = 180;
    // Built in place at a guest address, so the destructor is called by hand below and nothing is
    // deleted.
    auto* figure = new (guest::toHost(kFigure)) HumanFigure;
    figure->Setup(&parts);
    figure->SetMotion(benchmodels::Motion(benchmodels::kMotions, 0.0f));
    WqMatrix place;
    // Puts the figure 4 units down -z, between the camera's near plane at 1 and far plane at 100.
    wqMatTranslation(&place, 0.0f, -1.8f, -4.0f);
    figure->SetPlacementMatrix(&place);
    std::vector<std::vector<uint8_t>> shots;
    for (int8_t level = 0; level < 3; ++level) {
        ASSERT_NE(figure->BodyList(level), nullptr) << int(level);
        const FigureShot shot = ShootFigure(ge, figure, level);
        ASSERT_EQ(figure->Lod(), level);
        shots.push_back(shot.rgba);
        wqtest::Picture p;
        p.width = GeFrameHarness::kWidth;
        p.height = GeFrameHarness::kHeight;
        p.rgba = shots.back();
        wqtest::ExpectGolden("figure_lod" + std::to_string(level), p);
        // A floor on drawn pixels, so that a blank frame can't pass even where the golden picture
        // is blank too.
        EXPECT_GT(shot.lit, 500) << int(level);
    }
    // Each level draws its own body: the slimmer ones cover fewer pixels.
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_NE(shots[1], shots[2]);
    // Teardown runs in reverse: the figure lets go of its body lists while the GE and the heap
    // still exist.
    figure->Release();
    figure->~HumanFigure();
    StopFigureFrames(ge);
    MemPopHeap();
    GetMemoryManager().Term();
}

}  // namespace
