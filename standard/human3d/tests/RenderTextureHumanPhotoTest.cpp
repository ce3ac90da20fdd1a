#include "standard/human3d/RenderTextureHumanPhoto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/ModelFile.h"
#include "standard/human3d/PhotoTextureSet.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/human3d/tests/FigureShot.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureImage.h"
#include "standard/sys/TextureManager.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqPrim.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/FigureFixtures.h"
#include "tools/stdfixtures/InstallSetFixtures.h"

namespace {

// What the renderer asked of the studio.
struct Studio {
    int created = 0;
    int deleted = 0;
    void* target = nullptr;
    CharacterModel* figure = nullptr;
    const TextureTable* overlay = nullptr;
    std::vector<std::string> calls;
};
Studio& Calls() {
    static Studio s;
    return s;
}

class PhotoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        Calls() = Studio{};
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        std::memset(&sim_state().own.edit_player, 0, sizeof(EditPlayerRecord));
        PhotoStudioServices s;
        s.createStudio = [] { ++Calls().created; };
        s.deleteStudio = [] { ++Calls().deleted; };
        s.setRenderTarget = [](void* t) {
            Calls().target = t;
            Calls().calls.push_back(t != nullptr ? "target" : "no target");
        };
        s.setDrawRequest = [](CharacterModel* f, const TextureTable*, const TextureTable* o) {
            Calls().figure = f;
            Calls().overlay = o;
            Calls().calls.push_back(f != nullptr ? "draw" : "no draw");
        };
        RenderTextureHumanPhotoSetServices(s);
        photo_ = new RenderTextureHumanPhoto;
        photo_->Init();
        gRenderTextureHumanPhoto = photo_;
    }
    void TearDown() override {
        gRenderTextureHumanPhoto = nullptr;
        delete photo_;
        RenderTextureHumanPhotoSetServices({});
        gFileManager->ReleaseAll();
        for (void* p : blocks_) {
            MemFree(p);
        }
        delete gFileManager;
        delete gTextureManager;
        gFileManager = nullptr;
        gTextureManager = nullptr;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // Hands a file object the bytes a load would have put in a buffer (its own when none).
    void Deliver(FileBase* file, const stdfix::Bytes& bytes, uint8_t* buffer = nullptr) {
        ASSERT_NE(file, nullptr);
        if (buffer == nullptr) {
            buffer = static_cast<uint8_t*>(MemAllocAligned(bytes.size() + 16, 16));
            blocks_.push_back(buffer);
        }
        std::memcpy(buffer, bytes.data(), bytes.size());
        file->SetData(buffer, static_cast<int32_t>(bytes.size()));
    }
    void DeliverPack() {
        Deliver(gFileManager->FindById(38), stdfix::humanPhotoFile());
        photo_->Update();
        ASSERT_EQ(photo_->IsPackReady(), 1);
    }
    // Hands the started photo its person; the head builds at the next update.
    void DeliverPerson() {
        Deliver(photo_->PersonFile(), stdfix::personHeadMember(stdfix::PersonHeadDesc{}),
                photo_->FileBuffer());
    }
    // Fills the render target with one colour, as the scene's copy would.
    void Paint(uint32_t rgb) {
        uint8_t* t = photo_->RenderTarget();
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 128 * 128; ++i) {
            t[4 * i] = rgb >> 16 & 0xFF;
            t[4 * i + 1] = rgb >> 8 & 0xFF;
            t[4 * i + 2] = rgb & 0xFF;
            t[4 * i + 3] = 0x11;
        }
    }
    // Starts, builds and finishes the current photo, its target painted one colour.
    void MakePhoto(uint32_t rgb) {
        photo_->Update();  // started
        DeliverPerson();
        photo_->Update();  // built: first frame
        Paint(rgb);
        photo_->Update();
        photo_->Update();  // third frame: finished
    }
    // Pixel (x, y) of a 64 x 64 image stored in the GE's swizzled layout.
    static uint32_t Pixel(const uint8_t* image, int x, int y) {
        std::vector<uint8_t> rows(64 * 64 * 4);
        TextureUnswizzle32(rows.data(), image + 32, 64, 64);
        uint32_t v;
        std::memcpy(&v, &rows[size_t(4 * (64 * y + x))], 4);
        return v;
    }
    CHeap* heap_ = nullptr;
    RenderTextureHumanPhoto* photo_ = nullptr;
    std::vector<void*> blocks_;
};

TEST_F(PhotoTest, InitRegistersTwoSwizzledSlotsAndTheStudio) {
    EXPECT_EQ(Calls().created, 1);
    for (int s = 0; s < 2; ++s) {
        const int32_t id = photo_->GetSlotTextureId(s);
        ASSERT_GE(id, 0);
        Texture* t = gTextureManager->Find(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->swizzled, 1);
        EXPECT_EQ(t->table->entries[0].swizzled, 1);
        EXPECT_EQ(t->width, 64);
        EXPECT_EQ(photo_->GetSlotTexture(s)[0], 'G');  // "GBIX" header
    }
    EXPECT_EQ(photo_->GetSlotTextureId(2), -1);
    EXPECT_EQ(photo_->GetSlotTexture(-1), nullptr);
    // Nothing starts before the pack has its three textures.
    photo_->RequestPlayerPhoto(0, 123);
    photo_->Update();
    EXPECT_EQ(photo_->Work(), nullptr);
    photo_->Term();
    EXPECT_EQ(Calls().deleted, 1);
    EXPECT_EQ(gTextureManager->Count(), 0);
}

TEST_F(PhotoTest, RequestsForWhatASlotShowsDoNothingButForTheEditPlayer) {
    DeliverPack();
    photo_->RequestPlayerPhoto(0, 123);
    photo_->Update();
    ASSERT_EQ(photo_->IsSlotReady(0), 0);
    FileBase* started = photo_->PersonFile();
    photo_->RequestPlayerPhoto(0, 123);  // already shown: the photo goes on
    EXPECT_EQ(photo_->IsSlotReady(0), 0);
    EXPECT_EQ(photo_->PersonFile(), started);
    photo_->RequestScoutPhoto(0, 123);  // another kind: dropped and queued again
    EXPECT_EQ(photo_->IsSlotReady(0), 1);
    EXPECT_EQ(photo_->GetRequestedKind(0), 3);
    EXPECT_EQ(Calls().target, nullptr);
    // The edit player is asked again even while it is shown.
    photo_->RequestPlayerPhoto(1, 0xffff);
    EXPECT_EQ(photo_->IsSlotPending(1), 1);
    photo_->Update();  // slot 0's scout starts first
    photo_->RequestPlayerPhoto(1, 0xffff);
    EXPECT_EQ(photo_->IsSlotPending(1), 1);
    EXPECT_EQ(photo_->GetRequestedPlayer(1), 0xffff);
    photo_->RequestPlayerPhoto(5, 1);  // no such slot
    EXPECT_EQ(photo_->GetRequestedPlayer(5), -1);
}

TEST_F(PhotoTest, AQueuedRequestReadsReadyOnAClearedImageAndWaitsForTheBuffer) {
    DeliverPack();
    uint8_t* image = photo_->GetSlotTexture(0);
    std::memset(image + 32, 0x5A, 16384);
    void* taken = GetMemoryManager().TakeFileLoadBuffer();
    ASSERT_NE(taken, nullptr);
    photo_->RequestPlayerPhoto(0, 123);
    EXPECT_EQ(photo_->IsSlotReady(0), 1);
    for (int i = 0; i < 16384; ++i) {
        ASSERT_EQ(image[32 + i], 0) << i;
    }
    for (int frame = 0; frame < 3; ++frame) {
        photo_->Update();
        EXPECT_EQ(photo_->Work(), nullptr);
        EXPECT_EQ(photo_->IsSlotReady(0), 1);
    }
    GetMemoryManager().ReturnFileLoadBuffer(taken);
    photo_->Update();  // the first frame with the buffer free starts it
    EXPECT_EQ(photo_->Work(), taken);
    EXPECT_EQ(photo_->IsSlotReady(0), 0);
    EXPECT_EQ(photo_->RenderTarget(), static_cast<uint8_t*>(taken) + 138240);
    EXPECT_EQ(photo_->FileBuffer(), static_cast<uint8_t*>(taken) + 79872);
}

TEST_F(PhotoTest, ThePhotoTakesThreeBuiltFramesThenSlotZeroBeforeSlotOne) {
    DeliverPack();
    photo_->RequestPlayerPhoto(1, 200);
    photo_->RequestNonPlayerPhoto(0, 650);
    photo_->Update();
    EXPECT_EQ(photo_->CurrentSlot(), 0);
    EXPECT_EQ(photo_->IsSlotReady(0), 0);
    EXPECT_EQ(photo_->IsSlotReady(1), 1);
    DeliverPerson();
    photo_->Update();
    // The first built frame points the scene at the target and hands over the figure with
    // the others' overlay.
    EXPECT_EQ(Calls().target, photo_->RenderTarget());
    EXPECT_EQ(Calls().figure, &photo_->Figure());
    EXPECT_NE(Calls().overlay, nullptr);
    const TextureTable* otherOverlay = Calls().overlay;
    Paint(0x102030);
    photo_->Update();
    EXPECT_EQ(photo_->IsSlotReady(0), 0);
    photo_->Update();
    EXPECT_EQ(photo_->IsSlotReady(0), 1);
    EXPECT_EQ(Pixel(photo_->GetSlotTexture(0), 0, 0), 0xFF302010u);
    EXPECT_EQ(photo_->Work(), nullptr);
    EXPECT_EQ(Calls().figure, nullptr);
    EXPECT_EQ(Calls().target, nullptr);
    // Then slot 1's player, with the players' overlay.
    EXPECT_EQ(photo_->CurrentSlot(), 1);
    MakePhoto(0x405060);
    EXPECT_EQ(photo_->IsSlotReady(1), 1);
    EXPECT_EQ(Pixel(photo_->GetSlotTexture(1), 10, 10), 0xFF605040u);
    EXPECT_EQ(Pixel(photo_->GetSlotTexture(0), 10, 10), 0xFF302010u);
    EXPECT_NE(Calls().calls.size(), 0u);
    EXPECT_NE(otherOverlay, nullptr);
    // Idle: slot 1 hands back to slot 0.
    photo_->Update();
    EXPECT_EQ(photo_->CurrentSlot(), 0);
}

TEST_F(PhotoTest, AlphaCoversTheTopLeftPhotoOnly) {
    DeliverPack();
    photo_->RequestPlayerPhoto(0, 123);
    MakePhoto(0xFFFFFF);
    std::vector<uint8_t> rows(64 * 64 * 4);
    TextureUnswizzle32(rows.data(), photo_->GetSlotTexture(0) + 32, 64, 64);
    int opaque = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t alpha = rows[size_t(4 * (64 * y + x) + 3)];
            EXPECT_EQ(alpha, (x < 45 && y < 56) ? 255 : 0) << x << "," << y;
            opaque += alpha == 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(opaque, 45 * 56);
}

TEST(PhotoFilter, UniformColourStaysAlsoAtTheBordersAndWeightsAre8And2And1) {
    std::vector<uint8_t> source(128 * 128 * 4);
    std::vector<uint8_t> out(64 * 64 * 4);
    for (size_t i = 0; i < source.size(); i += 4) {
        source[i] = 200;
        source[i + 1] = 7;
        source[i + 2] = 99;
    }
    RenderTextureHumanPhoto::FilterPhoto(source.data(), out.data());
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = &out[4 * (64 * y + x)];
            ASSERT_EQ(p[0], 200) << x << "," << y;
            ASSERT_EQ(p[1], 7);
            ASSERT_EQ(p[2], 99);
        }
    }
    // One bright source pixel: its weight over the weight total at each destination.
    std::fill(source.begin(), source.end(), 0);
    struct Case {
        int sx, sy, dx, dy, value;
    };
    const Case cases[] = {
        {10, 10, 5, 5, 255 * 8 / 20},  // centre of an interior pixel
        {11, 10, 5, 5, 255 * 2 / 20},  // edge neighbour
        {11, 11, 5, 5, 255 * 1 / 20},  // corner
        {0, 0, 0, 0, 255 * 8 / 13},    // the corner pixel: only 8 + 2 + 2 + 1 count
        {1, 0, 0, 0, 255 * 2 / 13},
        {0, 10, 0, 5, 255 * 8 / 16},  // the left border: 8 + 2 + 2 + 2 + 1 + 1
    };
    for (const Case& c : cases) {
        std::fill(source.begin(), source.end(), 0);
        source[4 * (128 * c.sy + c.sx)] = 255;
        RenderTextureHumanPhoto::FilterPhoto(source.data(), out.data());
        EXPECT_EQ(out[4 * (64 * c.dy + c.dx)], c.value) << c.sx << "," << c.sy;
    }
}

TEST_F(PhotoTest, ThePhotoSetMakesPhotosForItsPlayersOnly) {
    DeliverPack();
    PhotoTextureSet* set = new PhotoTextureSet;
    set->Init();
    EXPECT_GE(set->GetTextureId(0), 0);
    EXPECT_EQ(set->GetTextureId(-3), set->GetTextureId(0));
    EXPECT_EQ(set->GetTextureId(12), set->GetTextureId(9));
    EXPECT_EQ(gTextureManager->Find(set->GetTextureId(3))->table->entries[0].swizzled, 1);
    const int32_t ids[10] = {5, 0, 0xFFFF, 7, 0, 0, 0, 0, 0, 0};
    set->Start(ids);
    EXPECT_EQ(set->Current(), 0);
    EXPECT_EQ(photo_->IsSlotReady(0), 0);  // started by the set's own update
    DeliverPerson();
    photo_->Update();
    Paint(0x0000FF);
    photo_->Update();
    set->Step();  // not ready yet
    EXPECT_EQ(set->Current(), 0);
    photo_->Update();
    set->Step();  // copied; entry 3 next
    EXPECT_EQ(set->Current(), 3);
    EXPECT_EQ(Pixel(set->Image(0), 0, 0), 0xFFFF0000u);
    EXPECT_EQ(photo_->GetRequestedPlayer(0), 7);
    // The renderer serves slot 1 (idle) in between, then slot 0 again.
    for (int frame = 0; frame < 3 && photo_->IsSlotReady(0) != 0; ++frame) {
        photo_->Update();
    }
    DeliverPerson();
    photo_->Update();
    Paint(0x00FF00);
    photo_->Update();
    photo_->Update();
    set->Step();
    EXPECT_EQ(set->Current(), -1);
    EXPECT_EQ(Pixel(set->Image(3), 0, 0), 0xFF00FF00u);
    for (int i : {1, 2, 4, 5, 6, 7, 8, 9}) {
        EXPECT_EQ(Pixel(set->Image(i), 0, 0), 0u) << i;
    }
    // A player the slot already shows is copied without a new photo.
    const int32_t again[10] = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    set->Start(again);
    EXPECT_EQ(Pixel(set->Image(3), 0, 0), 0u);
    set->Step();
    EXPECT_EQ(set->Current(), -1);
    EXPECT_EQ(Pixel(set->Image(0), 0, 0), 0xFF00FF00u);
    // With no player at all the set stays idle.
    const int32_t none[10] = {0, 0xFFFF};
    set->Start(none);
    EXPECT_EQ(set->Current(), -1);
    delete set;
}

// A player drawn through the software GE into the photo's corner of the target, then filtered
// into the slot: the 45 x 56 portrait over a transparent rest.
TEST_F(PhotoTest, APortraitThroughTheGeAfterTheFilter) {
    DeliverPack();
    photo_->RequestPlayerPhoto(0, 123);
    photo_->Update();
    DeliverPerson();
    photo_->Update();  // built: the scene renders into the target from now on
    ASSERT_NE(photo_->RenderTarget(), nullptr);
    GeFrameHarness ge;
    StartFigureFrames(ge);
    constexpr uint32_t kBody = guest::kUserBase + 0x500000;
    constexpr uint32_t kFigure = guest::kUserBase + 0x700000;
    const HumanPartSet parts = benchmodels::TreeFigureParts(kBody);
    ASSERT_NE(parts.skeleton[0], 0u);
    auto* figure = new (guest::toHost(kFigure)) HumanFigure;
    figure->Setup(&parts);
    figure->SetMotion(benchmodels::Motion(benchmodels::kMotions, 0.0f));
    WqMatrix place;
    wqMatTranslation(&place, 0.0f, -1.7f, -3.0f);
    figure->SetPlacementMatrix(&place);
    const FigureShot shot = ShootFigure(ge, figure, 0);
    uint8_t* target = photo_->RenderTarget();
    for (int y = 0; y < 112; ++y) {
        std::memcpy(target + 512 * y, &shot.rgba[size_t(4 * (480 * (5 + y) + 195))], 4 * 90);
    }
    figure->Release();
    figure->~HumanFigure();
    StopFigureFrames(ge);
    photo_->Update();
    photo_->Update();  // finished
    ASSERT_EQ(photo_->IsSlotReady(0), 1);
    wqtest::Picture p;
    p.width = p.height = 64;
    p.rgba.resize(64 * 64 * 4);
    TextureUnswizzle32(p.rgba.data(), photo_->GetSlotTexture(0) + 32, 64, 64);
    wqtest::ExpectGolden("portrait_photo", p);
    EXPECT_GT(shot.lit, 200);
    // The slot texture drawn 1:1 through the GE shows the same picture, row for row (within the
    // texture filter's blend of neighbours; a scrambled layout would not come near).
    ge.StartGe();
    ge.BeginFrame(0x000000);
    wqSetPrimTexture(
        TextureManager::LibraryTable(gTextureManager->Find(photo_->GetSlotTextureId(0))->table), 0);
    wqBeginPrim(2, 0);
    struct Point {
        float x, y;
        uint32_t colour;
        float u, v;
    };
    const Point quad[4] = {{0, 0, 0xFFFFFFFF, 0, 0},
                           {0, 64, 0xFFFFFFFF, 0, 1},
                           {64, 0, 0xFFFFFFFF, 1, 0},
                           {64, 64, 0xFFFFFFFF, 1, 1}};
    wqDrawPrimPolygon(1, quad, 4, -1.0f);
    wqEndPrim();
    const std::vector<uint8_t> drawn = ge.EndFrame();
    ge.StopGe();
    for (int y = 0; y < 56; y += 5) {
        for (int x = 0; x < 45; x += 4) {
            const uint8_t* want = &p.rgba[size_t(4 * (64 * y + x))];
            const uint32_t got = GeFrameHarness::Pixel(drawn, x, y);
            for (int c = 0; c < 3; ++c) {
                const int g = int(got >> (16 - 8 * c) & 0xFF);
                EXPECT_NEAR(g, want[c], 12) << x << "," << y << " channel " << c;
            }
        }
    }
}

}  // namespace
