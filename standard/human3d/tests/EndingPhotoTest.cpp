#include "standard/human3d/EndingPhoto.h"

#include <gtest/gtest.h>

#include "platform/mem/GuestMemory.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/ModelFile.h"
#include "standard/human3d/tests/PreviewFixture.h"
#include "standard/human3d/tests/SlotOneShot.h"
#include "standard/ui/ResourceSet.h"
#include "standard/wq/wqTexture.h"

namespace {

class EndingPhotoTest : public PreviewFixture {
  protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        // The trophy set finds its models through the model file finder, as the program's does.
        ResourceSetModelReader reader;
        reader.findObject = [](void* entry, uint32_t size, const void** out) {
            return ModelFile::FindObject(out, entry, size) == 1 && *out != nullptr;
        };
        ResourceSetSetModelReader(reader);
        for (const auto& [id, bytes] : stdfix::installSetFiles()) {
            if (id == 30 || id == 33) {
                loads_.Add(id, bytes);
            }
        }
        loads_.Add(42, stdfix::nenpyouBallFile());
        appearance_ = static_cast<TeamAppearance*>(MemAllocAligned(320, 16));
        std::memset(appearance_, 0, 320);
        appearance_->kits[0].numberStyle = 2;
        photo_ = new EndingPhoto;
        photo_->Init(heap_, appearance_);
    }
    void TearDown() override {
        delete photo_;
        ResourceSetSetModelReader(ResourceSetModelReader{});
        MemFree(appearance_);
        PreviewFixture::TearDown();
    }
    bool Ready() {
        return Until([this] { return photo_->IsReady(); });
    }
    // Requests a photo and serves the player's head until the figure is built.
    bool Pose(int32_t kind, int32_t player, int32_t shirt) {
        photo_->Request(kind, player, 0, shirt);
        return Until([this] { return photo_->UpdateFigure() != 0; });
    }
    TeamAppearance* appearance_ = nullptr;
    EndingPhoto* photo_ = nullptr;
};

TEST_F(EndingPhotoTest, ScenesDecideWhetherThePersonTheBallOrTheTrophyIsDrawn) {
    photo_->Request(0, 123, 0, 7);  // not ready yet: ignored
    EXPECT_EQ(photo_->Kind(), -1);
    ASSERT_TRUE(Ready());
    struct Case {
        int32_t kind;
        int32_t person, ball, trophy;
    };
    // The fixture's scenes draw the person but in kind 6 and the ball in the even kinds and
    // in kinds 9 and 13; in kind 9 the trophy takes its place.
    const Case cases[] = {{0, 1, 1, 0}, {1, 1, 0, 0},  {6, 0, 1, 0},
                          {9, 1, 0, 1}, {13, 1, 1, 0}, {12, 1, 1, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Pose(c.kind, 123, 7)) << c.kind;
        photo_->Draw();
        EXPECT_EQ(photo_->DrewPerson(), c.person) << c.kind;
        EXPECT_EQ(photo_->DrewBall(), c.ball) << c.kind;
        EXPECT_EQ(photo_->DrewTrophy(), c.trophy) << c.kind;
    }
    // The scene's camera and lights went to slot 1; its variants to the figure.
    EXPECT_EQ(photo_->Figure().variantA, 12 % 4);
    EXPECT_EQ(photo_->Figure().variantB, 12 % 6);
    photo_->Request(14, 123, 0, 7);  // file 33 has no scene 14: nothing changes
    EXPECT_EQ(photo_->Kind(), 12);
}

// Ending photos through the software GE: the player of kind 0 with the ball, and of kind 9 with
// the trophy, in his club's kit under the scene's camera.
TEST_F(EndingPhotoTest, PhotosOfThePlayerWithTheBallAndWithTheTrophy) {
    gPaletteSlots = new PaletteSlots;
    gPaletteSlots->Init();
    ASSERT_TRUE(Ready());
    for (const int32_t kind : {0, 9}) {
        ASSERT_TRUE(Pose(kind, 123, 7)) << kind;
        const wqtest::Picture p = ShootSlotOne(0x405060, [this] { photo_->Draw(); });
        EXPECT_EQ(photo_->DrewPerson(), 1);
        const uint32_t clear = GeFrameHarness::Pixel(p.rgba, 0, 0);
        int drawn = 0;
        for (int y = 0; y < GeFrameHarness::kHeight; ++y) {
            for (int x = 0; x < GeFrameHarness::kWidth; ++x) {
                drawn += GeFrameHarness::Pixel(p.rgba, x, y) != clear ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 500) << kind;
        // The ball lies at the player's right foot, left of him in the picture; kind 9 has none.
        int ball = 0;
        for (int y = 185; y < 210; ++y) {
            for (int x = 200; x < 222; ++x) {
                ball += GeFrameHarness::Pixel(p.rgba, x, y) != clear ? 1 : 0;
            }
        }
        EXPECT_EQ(photo_->DrewBall(), kind == 0 ? 1 : 0);
        EXPECT_EQ(ball > 150, kind == 0) << kind << ": " << ball;
        if (kind == 9) {
            // The trophy stands right of the player (the sample scene looks at its stand).
            int trophy = 0;
            for (int y = 100; y < 200; ++y) {
                for (int x = 240; x < 300; ++x) {
                    trophy += GeFrameHarness::Pixel(p.rgba, x, y) != clear ? 1 : 0;
                }
            }
            EXPECT_GT(trophy, 1000);
        }
        wqtest::ExpectGolden(kind == 0 ? "ending_photo_ball" : "ending_photo_trophy", p);
    }
    delete gPaletteSlots;
    gPaletteSlots = nullptr;
}

TEST_F(EndingPhotoTest, TheShirtNumberBindsItsTextureAndEditPlayersInflateSmaller) {
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(Pose(0, 123, 7));
    const int32_t id = photo_->NumberTextureId(7);
    ASSERT_GE(id, 0);
    const WqTexture* number = TextureTableTexture(gTextureManager->Find(id)->table, 0);
    // Every number table of side 0 now draws texture 7 of the sheet.
    int32_t bound = 0;
    for (const auto& slot : photo_->Human()->Tables().slot[0]) {
        if (slot[2] != 0) {
            const WqTexture* t = TextureTableTexture(guest::toHost<TextureTable>(slot[2]), 0);
            EXPECT_EQ(t->data, number->data);
            ++bound;
        }
    }
    EXPECT_GT(bound, 0);
    const PersonAppearanceRequest& normal = photo_->LastRequest();
    EXPECT_EQ(normal.inflateSize, 81920);
    EXPECT_EQ(normal.value0, 51200);
    EXPECT_EQ(normal.headVariantBuffer, nullptr);
    photo_->Request(1, 0xFFFF, 0, 9);
    const PersonAppearanceRequest& edit = photo_->LastRequest();
    EXPECT_EQ(edit.inflateSize, 40960);
    EXPECT_EQ(edit.fileBuffer, nullptr);
    EXPECT_EQ(edit.headVariantBuffer, photo_->InflateBuffer() + 40960);
    EXPECT_EQ(edit.value1, 10240);
    EXPECT_EQ(photo_->IsPending(), 1);
}

TEST_F(EndingPhotoTest, TheTrophyStandsOnItsNodePosesUnderItsPlacement) {
    ASSERT_TRUE(Ready());
    ASSERT_EQ(photo_->TrophyBuilt(), 1);
    const SkeletalModelObject& trophy = photo_->Trophy();
    ASSERT_NE(trophy.model, nullptr);
    // Node 0 takes the stand's pose; the other nine are cleared with unit scale.
    const WqPose& stand = photo_->TrophyPose(0);
    EXPECT_FLOAT_EQ(stand.translation.x, 1.63414f);
    EXPECT_FLOAT_EQ(stand.translation.y, 20.4093f);
    EXPECT_FLOAT_EQ(stand.translation.z, -0.821741f);
    EXPECT_FLOAT_EQ(stand.rotation.x, 0.0056818f);
    EXPECT_FLOAT_EQ(stand.rotation.y, 0.929671f);
    EXPECT_FLOAT_EQ(stand.rotation.z, -0.0143513f);
    EXPECT_FLOAT_EQ(stand.rotation.w, 0.368066f);
    EXPECT_FLOAT_EQ(stand.scale.y, 0.994231f);
    for (int32_t i = 1; i < 10; ++i) {
        const WqPose& p = photo_->TrophyPose(i);
        EXPECT_EQ(p.translation.x, 0.0f) << i;
        EXPECT_EQ(p.rotation.w, 0.0f) << i;
        EXPECT_EQ(p.scale.x, 1.0f) << i;
        EXPECT_EQ(p.scale.z, 1.0f) << i;
    }
    // Its placement: rows (c, 0, 0.02, 0), (0, 0.02, 0, 0), (-0.02, 0, c, 0), (0, 0, 5.74, 1).
    ASSERT_NE(trophy.localMatrix, nullptr);
    EXPECT_EQ(trophy.parentMatrix, nullptr);
    const float* m = trophy.localMatrix->m;
    EXPECT_FLOAT_EQ(m[0], -1.9175e-6f);
    EXPECT_FLOAT_EQ(m[2], 0.02f);
    EXPECT_FLOAT_EQ(m[5], 0.02f);
    EXPECT_FLOAT_EQ(m[8], -0.02f);
    EXPECT_FLOAT_EQ(m[14], 5.74f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    // A draw of kind 9 keeps the stand's pose (the poses are the photo's, not a motion's).
    ASSERT_TRUE(Pose(9, 123, 7));
    photo_->Draw();
    EXPECT_EQ(photo_->DrewTrophy(), 1);
    EXPECT_FLOAT_EQ(photo_->TrophyPose(0).translation.y, 20.4093f);
}

}  // namespace
