#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/ui/ResidentBgBackground.h"
#include "standard/ui/ResidentLayoutBackground.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/PaletteFixtures.h"

namespace {

std::vector<int32_t> gTaken;
std::vector<FileBase*> gDropped;

class ResidentBackgroundsTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        gTaken.clear();
        gDropped.clear();
        ScreenResourceHooks hooks;
        hooks.acquirePack = [](TaskBase*, int32_t id, CHeap*, uint32_t flags) {
            EXPECT_EQ(flags, 16u);
            gTaken.push_back(id);
            return gFileManager->FindById(id);
        };
        hooks.release = [](TaskBase*, FileBase* f) { gDropped.push_back(f); };
        ScreenResourcesSetHooks(hooks);
        // Backgrounds 7 and 8: the sample "menu/bg" packs 103 and 104.
        for (int32_t id : {103, 104}) {
            packs_.push_back(AddLoadedFile(id, stdfix::sampleLayoutPack(id), true));
        }
        NewSlots();
    }
    // The palette slots as the application makes them: registered with the 3D library.
    void NewSlots() {
        HeapScope scope(heap_);
        delete gPaletteSlots;
        gPaletteSlots = new PaletteSlots;
        gPaletteSlots->Init();
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            delete gPaletteSlots;
            gPaletteSlots = nullptr;
        }
        ScreenResourcesSetHooks({});
        ResidentScreenTest::TearDown();
    }
    // Frames until the background state is reached; the frames taken, -1 past `limit`.
    int32_t Until(ResidentScreenBase& s, int32_t bgState, int32_t limit = 20) {
        for (int32_t n = 1; n <= limit; ++n) {
            Frame(s);
            if (s.GetBackgroundState() == bgState) {
                return n;
            }
        }
        return -1;
    }
    std::vector<FileBase*> packs_;
};

TEST_F(ResidentBackgroundsTest, ClubColourBackgroundTakesTheFamilyPaletteIntoSlot86) {
    // First kit colour -> family -> the "PAL" resource of that name.
    struct Case {
        int32_t colour;
        const char* name;
        uint32_t paletteIndex;  // its place in the pack's kit palettes
    };
    const Case cases[] = {
        {0, "ax", 0}, {30, "ex", 4}, {77, "lx", 11}, {80, "lx", 11}, {83, "lz", 12}};
    for (const Case& c : cases) {
        sim_state().own.club_record.kit1_colours[0] = c.colour;
        ResidentBgBackground* bg = Make<ResidentBgBackground>();
        Start(*bg);
        bg->Request(7);
        ASSERT_GT(Until(*bg, ResidentScreenBase::kFadingIn), 0) << c.colour;
        const stdfix::Bytes expected = stdfix::kitFamilyPalette(c.paletteIndex);
        ASSERT_NE(gPaletteSlots->GetLarge(86), nullptr);
        EXPECT_EQ(std::memcmp(gPaletteSlots->GetLarge(86), expected.data() + 16, 1024), 0)
            << c.name;
        Free(bg);
        NewSlots();
    }
    EXPECT_STREQ(ResidentBgBackground::FamilyPaletteName(12), "lx");
    // Another background leaves the slot alone.
    ResidentBgBackground* bg = Make<ResidentBgBackground>();
    Start(*bg);
    bg->Request(8);
    ASSERT_GT(Until(*bg, ResidentScreenBase::kShown), 0);
    EXPECT_EQ(gPaletteSlots->GetLargeState(86), PaletteSlots::kEmpty);
    Free(bg);
}

TEST_F(ResidentBackgroundsTest, FadesInOutAndKeepsOrDropsByNumber) {
    ResidentBgBackground* bg = Make<ResidentBgBackground>();
    EXPECT_EQ(bg->GetStatus(), 0);
    Start(*bg);
    EXPECT_EQ(bg->GetStatus(), 3);
    EXPECT_EQ(bg->HasNoBackground(), 1);
    EXPECT_EQ(bg->IsSettled(), 1);
    Frame(*bg);
    EXPECT_EQ(bg->GetQuad()->draws, 0);  // linked only: drawn by the scene
    bg->Request(7);
    // Frame 1 asks for the pack, frame 2 builds, then three frames of fade-in.
    EXPECT_EQ(Until(*bg, ResidentScreenBase::kFadingIn), 2);
    EXPECT_EQ(bg->HasNoBackground(), 0);
    std::vector<float> levels;
    while (bg->GetBackgroundState() == ResidentScreenBase::kFadingIn) {
        Frame(*bg);
        levels.push_back(bg->GetFade());
    }
    EXPECT_EQ(levels, (std::vector<float>{85, 170, 255}));
    EXPECT_EQ(bg->GetBackgroundState(), ResidentScreenBase::kShown);
    // The shown number and 39 change nothing.
    for (int32_t same : {7, 39}) {
        bg->Request(same);
        for (int n = 0; n < 4; ++n) {
            Frame(*bg);
        }
        EXPECT_EQ(bg->GetBackgroundState(), ResidentScreenBase::kShown) << same;
        EXPECT_EQ(bg->GetCurrent(), 7);
        EXPECT_EQ(bg->GetFade(), 255.0f);
    }
    EXPECT_EQ(gTaken, std::vector<int32_t>{103});
    // 40: faded out over three frames, released, and the plain quad again.
    bg->Request(40);
    Frame(*bg);
    EXPECT_EQ(bg->GetBackgroundState(), ResidentScreenBase::kFadingOut);
    levels.clear();
    while (bg->GetBackgroundState() == ResidentScreenBase::kFadingOut) {
        Frame(*bg);
        levels.push_back(bg->GetFade());
    }
    EXPECT_EQ(levels, (std::vector<float>{170, 85, 0}));
    EXPECT_EQ(bg->GetBackgroundState(), ResidentScreenBase::kIdle);
    EXPECT_EQ(bg->HasNoBackground(), 1);
    EXPECT_EQ(bg->IsSettled(), 1);
    EXPECT_EQ(gDropped, std::vector<FileBase*>{packs_[0]});
    for (int n = 0; n < 3; ++n) {
        Frame(*bg);
    }
    EXPECT_EQ(gTaken.size(), 1u);  // nothing asked for
    // Another number: the frame that sees it, three frames of fade-out, the load (asked for,
    // built) and three frames of fade-in.
    bg->Request(7);
    ASSERT_GT(Until(*bg, ResidentScreenBase::kShown), 0);
    bg->Request(8);
    EXPECT_EQ(Until(*bg, ResidentScreenBase::kShown), 1 + 3 + 2 + 3);
    EXPECT_EQ(bg->GetLoadedPackId(), 104);
    Free(bg);
    EXPECT_EQ(gDropped.size(), 3u);  // every pack taken was given back
}

// Behind the 3D views of scene slot 1: the plain quad goes into the scene in the pass of slot 0
// alone, not in that of slot 6 with the menus.
TEST_F(ResidentBackgroundsTest, TheBackgroundDrawsWithSceneSlotZero) {
    static int links = 0;
    links = 0;
    ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
        for (ListLink* l = objects.first; l != nullptr; l = l->next) {
            ++links;
        }
    });
    for (bool layout : {true, false}) {
        ResidentScreenBase* bg =
            layout ? static_cast<ResidentScreenBase*>(Make<ResidentLayoutBackground>())
                   : Make<ResidentBgBackground>();
        Start(*bg);
        ASSERT_EQ(bg->HasNoBackground(), 1);
        links = 0;
        bg->Draw(6);
        EXPECT_EQ(links, 0) << layout;
        bg->Draw(0);
        EXPECT_EQ(links, 1) << layout;
        Free(bg);
    }
    ScreenSceneLinkSetSource(nullptr);
}

TEST_F(ResidentBackgroundsTest, LayoutBackgroundIgnoresThreeAndFour) {
    ResidentLayoutBackground* bg = Make<ResidentLayoutBackground>();
    Start(*bg);
    bg->Request(3);
    bg->Request(4);
    EXPECT_EQ(bg->GetRequested(), 0);
    bg->Request(8);
    ASSERT_GT(Until(*bg, ResidentScreenBase::kShown), 0);
    EXPECT_EQ(bg->IsShowing(), 1);
    ASSERT_NE(bg->GetParts(), nullptr);
    ASSERT_NE(bg->GetLayout(), nullptr);
    EXPECT_EQ(bg->GetParts()->GetAnimationId(), 0x10000);
    bg->Request(0);
    ASSERT_GT(Until(*bg, ResidentScreenBase::kIdle), 0);
    EXPECT_EQ(bg->IsShowing(), 0);
    EXPECT_EQ(bg->HasNoBackground(), 1);
    Free(bg);
}

TEST_F(ResidentBackgroundsTest, NumberWithoutPackIsDroppedWithALine) {
    ResidentBgBackground* bg = Make<ResidentBgBackground>();
    Start(*bg);
    bg->Request(200);
    Frame(*bg);
    EXPECT_EQ(bg->GetRequested(), 0);
    EXPECT_EQ(bg->GetBackgroundState(), ResidentScreenBase::kIdle);
    EXPECT_TRUE(gTaken.empty());
    Free(bg);
}

}  // namespace
