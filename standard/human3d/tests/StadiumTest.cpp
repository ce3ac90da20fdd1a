/*
 * Drives a Stadium with small synthetic models and reads back the parts, fog, supporters, crowd
 * frames and draw layers it derives from a StadiumDrawDescription. The fixture copies each model
 * or motion image to its own guest address, because the description refers to them by 32-bit guest
 * address in its word array. A test builds a description, changes the words it is about, passes it
 * to Setup and then steps the stadium with Animate or Draw. The platform reset, the heap and the
 * random seeds have to be in place before the first Stadium is made.
 */
#include "standard/human3d/Stadium.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/ModelFile.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "tools/stdfixtures/ModelFixtures.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

// Base of the fixture's images in guest memory. The offsets added in SetUp leave 0x20000 bytes for
// each object and 0x1000 between motions. The copy does not check for overlap, so a larger fixture
// image needs wider spacing.
constexpr uint32_t kModels = guest::kUserBase + 0x100000;

// Scene objects seen by the link callback of the draw test. The callback captures nothing, so its
// result has to live at file scope, and the test clears it before use. The pointers are not owned.
std::vector<SceneObject*> gLinked;

// A one-node model of radius 1, motions of `end` frames, and a placement model of 21 nodes.
class StadiumTest : public ::testing::Test {
  protected:
    // The images go straight into guest memory, while the Stadium comes from the heap pushed here.
    // Seeding the streams again for each test keeps random choices independent of the tests run
    // before.
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapMode));
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        model_ = Object(1, kModels);
        placement_ = Object(21, kModels + 0x20000);
        // Each motion is a separate record, so a test can tell which one a supporter plays by
        // comparing pointers. The end frames differ as well, which keeps the motions
        // distinguishable by length.
        idle_[0] = Motion(10.0f, kModels + 0x40000);
        idle_[1] = Motion(12.0f, kModels + 0x41000);
        excited_ = Motion(20.0f, kModels + 0x42000);
        cheering_ = Motion(30.0f, kModels + 0x43000);
        crowd_ = Motion(8.0f, kModels + 0x44000, "WUMA");
        stadium_ = new Stadium;
    }
    // The stadium goes first, while the heap it was allocated from is still pushed and the memory
    // manager still runs.
    void TearDown() override {
        delete stadium_;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // Builds an image with one part chunk, copies it to the guest address and looks the root
    // object up inside that copy. The result must lie in guest memory, since Description turns it
    // back into a guest address.
    static const WqObject* Object(int nodes, uint32_t at) {
        stdfix::ModelImageDesc image;
        image.chunks = {stdfix::stadiumPartChunk(nodes)};
        const stdfix::Bytes bytes = stdfix::modelImage(image);
        void* where = guest::toHost(at);
        std::memcpy(where, bytes.data(), bytes.size());
        const void* root = nullptr;
        EXPECT_EQ(ModelFile::FindObject(&root, where, static_cast<uint32_t>(bytes.size())), 1);
        return static_cast<const WqObject*>(root);
    }
    // The magic decides two things that must agree: the flags written into the record and the
    // ModelFile lookup that finds it again. Only the crowd motion uses "WUMA"; the supporter
    // motions take the default.
    static const WqMotion* Motion(float end, uint32_t at, const char* magic = "WUMO") {
        stdfix::MotionDesc md;
        md.end = end;
        md.magic = magic;
        if (std::strcmp(magic, "WUMA") == 0) {
            md.flags = 0x10 | 0x20000;
        }
        stdfix::ModelImageDesc image;
        image.chunks = {stdfix::motionChunk(md)};
        const stdfix::Bytes bytes = stdfix::modelImage(image);
        void* where = guest::toHost(at);
        std::memcpy(where, bytes.data(), bytes.size());
        const void* found = nullptr;
        if (std::strcmp(magic, "WUMA") == 0) {
            ModelFile::FindWumaRecord(&found, where, static_cast<uint32_t>(bytes.size()));
        } else {
            ModelFile::FindMotion(&found, where, static_cast<uint32_t>(bytes.size()));
        }
        // Covers both lookups above, whose return values are not looked at: a failed one leaves
        // the pointer null.
        EXPECT_NE(found, nullptr);
        return static_cast<const WqMotion*>(found);
    }
    // Fills in a complete description in which all model words share the one-node model, so tests
    // can vary facility, roof and layout alone. Both sides get the same placement model, layout
    // kind and crowd motion.
    StadiumDrawDescription Description(uint32_t facility, uint32_t roof1, uint32_t roof2,
                                       uint32_t layout = 0) const {
        StadiumDrawDescription d;
        const uint32_t m = guest::toGuest(model_);
        for (int32_t w : {3,  5,  7,  9,  10, 12, 14, 16, 18, 20, 21, 23, 24,
                          55, 56, 57, 58, 59, 60, 61, 62, 64, 66, 68, 73}) {
            d.word[w] = m;
        }
        d.word[0] = facility;
        d.word[1] = roof1;
        d.word[2] = roof2;
        d.word[31] = guest::toGuest(idle_[0]);
        d.word[32] = guest::toGuest(idle_[1]);
        d.word[33] = guest::toGuest(excited_);
        d.word[34] = guest::toGuest(cheering_);
        d.word[35] = d.word[36] = guest::toGuest(placement_);
        d.word[37] = d.word[38] = layout;
        d.word[53] = d.word[54] = guest::toGuest(crowd_);
        return d;
    }
    const WqObject* model_ = nullptr;
    const WqObject* placement_ = nullptr;
    const WqMotion* idle_[2] = {};
    const WqMotion* excited_ = nullptr;
    const WqMotion* cheering_ = nullptr;
    const WqMotion* crowd_ = nullptr;
    Stadium* stadium_ = nullptr;
};

TEST_F(StadiumTest, TheRoofChoosesPartsAndTheFacilityTheFog) {
    struct Case {
        uint32_t facility, roof1, roof2;
        int32_t part3, part7;
        float nearZ, farZ;
    };
    // A nonzero roof2 turns part 7 on and part 3 off; roof1 alone leaves part 3 on. The fog range
    // depends on facility and roof together: facility 3 goes from 35-65 to 23-64 when roof2 is
    // set.
    const Case cases[] = {
        {7, 0, 0, 1, 0, 17.0f, 83.0f}, {3, 0, 0, 1, 0, 35.0f, 65.0f}, {3, 0, 1, 0, 1, 23.0f, 64.0f},
        {5, 0, 1, 0, 1, 10.0f, 45.0f}, {5, 1, 0, 1, 0, 1.0f, 70.0f},  {11, 2, 0, 1, 0, 8.0f, 96.0f},
    };
    for (const Case& k : cases) {
        // A new stadium for each case, so no part or fog setting carries over from the row before.
        Stadium* s = new Stadium;
        const StadiumDrawDescription d = Description(k.facility, k.roof1, k.roof2);
        s->Setup(&d);
        EXPECT_EQ(s->Enabled(3), k.part3) << k.facility << k.roof2;
        EXPECT_EQ(s->Enabled(7), k.part7) << k.facility << k.roof2;
        EXPECT_EQ(s->Enabled(0), 1);
        // The cast is there only to reach OpaquePass from the const block; the settings are read,
        // not changed.
        const DrawSettings& fog = const_cast<Stadium::Block&>(s->GetBlock(3)).object.OpaquePass();
        EXPECT_EQ(fog.fogOn, 1);
        EXPECT_FLOAT_EQ(fog.fogNear, k.nearZ) << k.facility << " " << k.roof1 << k.roof2;
        EXPECT_FLOAT_EQ(fog.fogFar, k.farZ) << k.facility << " " << k.roof1 << k.roof2;
        delete s;
    }
}

TEST_F(StadiumTest, SupportersCheerAndRestartTheirIdleMotionWhenTheCheerStops) {
    const StadiumDrawDescription d = Description(3, 0, 0, 0);
    stadium_->Setup(&d);
    EXPECT_EQ(stadium_->SupporterCount(0), 20);
    EXPECT_EQ(stadium_->SupporterCount(1), 20);
    // Kind 0: slots 10-19 cheer on model 1; every supporter starts idle at frame 2.
    EXPECT_EQ(stadium_->GetSupporter(0, 9).model, 0);
    // The model index later decides the motion shown when cheering: model 0 changes to the excited
    // motion, model 1 to the cheering one.
    EXPECT_EQ(stadium_->GetSupporter(0, 10).model, 1);
    EXPECT_EQ(stadium_->GetSupporter(0, 2).variant, 2);
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_FLOAT_EQ(stadium_->GetSupporter(0, slot).object.GetFrame(), 2.0f) << slot;
    }
    // Placed at placement node slot + 1 (node 5 at x 252, z 390; node 15 at z 420), x and
    // scale negated on side 1.
    EXPECT_FLOAT_EQ(stadium_->GetSupporter(0, 4).local.m[12], 252.0f * 0.02f);
    // Node units are scaled by 0.02, so x 252 becomes 5.04 on side 0 and -5.04 on side 1, while z
    // 390 becomes 7.8.
    EXPECT_FLOAT_EQ(stadium_->GetSupporter(1, 4).local.m[12], -252.0f * 0.02f);
    EXPECT_FLOAT_EQ(stadium_->GetSupporter(0, 4).local.m[14], 390.0f * 0.02f);
    EXPECT_FLOAT_EQ(stadium_->GetSupporter(0, 14).local.m[14], 420.0f * 0.02f);

    // Cheering does not swap the motion at once: a supporter first plays its idle motion to the
    // end. Forty calls are enough for both idle motions, which end at 10 and 12.
    stadium_->SetHomeCheer(1);
    for (int n = 0; n < 40; ++n) {
        stadium_->Animate();
    }
    // Each side-A supporter ran out its idle motion and switched: model-1 slots to cheering.
    EXPECT_EQ(stadium_->GetSupporter(0, 12).switched, 1);
    EXPECT_EQ(stadium_->GetSupporter(0, 12).object.player.motion, cheering_);
    EXPECT_EQ(stadium_->GetSupporter(0, 3).object.player.motion, excited_);
    // Side B stayed idle at frame 2.
    EXPECT_FLOAT_EQ(stadium_->GetSupporter(1, 3).object.GetFrame(), 2.0f);
    EXPECT_EQ(stadium_->GetSupporter(1, 3).switched, 0);

    // Stopping takes effect inside the setter. Frame, motion and switched flag are checked without
    // another Animate call.
    stadium_->SetHomeCheer(0);
    for (int slot = 0; slot < 20; ++slot) {
        const Stadium::Supporter& s = stadium_->GetSupporter(0, slot);
        EXPECT_FLOAT_EQ(s.object.GetFrame(), 2.0f) << slot;
        // The model index also selects the idle motion. With layout 0 it is 0 or 1, which fits
        // idle_; the index 2 given by an unknown layout kind would not.
        EXPECT_EQ(s.object.player.motion, idle_[s.model]) << slot;
        EXPECT_EQ(s.switched, 0) << slot;
    }
}

// Layout kind 1 spreads the models differently from kind 0: slot 8 already has model 1, and the
// last four slots return to model 0 and variant 0.
TEST_F(StadiumTest, LayoutKindsPlaceModelsAndVariants) {
    const StadiumDrawDescription d = Description(3, 0, 0, 1);
    stadium_->Setup(&d);
    for (int slot = 16; slot < 20; ++slot) {
        EXPECT_EQ(stadium_->GetSupporter(0, slot).model, 0) << slot;
        EXPECT_EQ(stadium_->GetSupporter(0, slot).variant, 0) << slot;
    }
    EXPECT_EQ(stadium_->GetSupporter(0, 8).model, 1);
    EXPECT_EQ(stadium_->GetSupporter(0, 15).variant, 1);
    // A kind past 2: model index 2 (none) and variant 0 everywhere.
    Stadium* other = new Stadium;
    const StadiumDrawDescription bad = Description(3, 0, 0, 7);
    other->Setup(&bad);
    EXPECT_EQ(other->GetSupporter(1, 0).model, 2);
    EXPECT_EQ(other->GetSupporter(1, 13).variant, 0);
    delete other;
}

TEST_F(StadiumTest, CrowdBlocksShowFourFramesHeldForFourCallsWhileTheirGroupCheers) {
    const StadiumDrawDescription d = Description(3, 0, 0);
    stadium_->Setup(&d);
    // The group decides which cheer setter moves a block: group 0 follows the home cheer and group
    // 2 the neutral one, as the frames below show.
    EXPECT_EQ(stadium_->GetBlock(0).group, 0);
    EXPECT_EQ(stadium_->GetBlock(1).group, 1);
    EXPECT_EQ(stadium_->GetBlock(5).group, 2);
    // Block 1 is mirrored in x, block 6 in z.
    EXPECT_FLOAT_EQ(stadium_->GetBlock(1).local.m[0], -0.02f);
    EXPECT_FLOAT_EQ(stadium_->GetBlock(6).local.m[10], -0.02f);
    // The counter advances on each call even though nobody cheers, but the block keeps showing
    // frame 0.
    for (int n = 0; n < 7; ++n) {
        stadium_->Animate();
        EXPECT_FLOAT_EQ(stadium_->GetBlock(5).object.motionFrame, 0.0f) << n;
    }
    stadium_->Animate();  // the counter reaches 8
    stadium_->SetNeutralCheer(1);
    std::vector<float> frames;
    for (int n = 0; n < 16; ++n) {
        stadium_->Animate();  // counters 9..24
        frames.push_back(stadium_->GetBlock(5).object.motionFrame);
    }
    // The frame is the counter divided by 4, modulo 4. Counters 9 to 11 give 2, 12 to 15 give 3,
    // 16 to 19 give 0, 20 to 23 give 1, and 24 gives 2 again. The run starts at 2, not 0, because
    // the counter was already at 8 when the cheer began.
    const std::vector<float> expected = {2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0, 1, 1, 1, 1, 2};
    EXPECT_EQ(frames, expected);
    // The home group is not cheering.
    EXPECT_FLOAT_EQ(stadium_->GetBlock(0).object.motionFrame, 0.0f);
    // At counter 25 a cheering block would show frame 2, so the 0 below comes from the cheer being
    // off.
    stadium_->SetAllCheer(0);
    stadium_->Animate();
    EXPECT_FLOAT_EQ(stadium_->GetBlock(5).object.motionFrame, 0.0f);
}

TEST_F(StadiumTest, DrawLinksTheEnabledPartsInTheirLayers) {
    gLinked.clear();
    // Takes the place of the scene's link step: each list handed over by Draw is walked and its
    // objects are noted in the order they arrive.
    ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
        for (ListLink* l = objects.first; l != nullptr; l = l->next) {
            gLinked.push_back(l->Get<SceneObject>());
        }
    });
    StadiumDrawDescription d = Description(3, 0, 0);
    d.word[StadiumDrawDescription::kBigCrowdHome] = 1;
    stadium_->Setup(&d);
    stadium_->Draw();
    // Part 2 (no bounding test, flags 261) is drawn first: its opaque pass in layer 0; part 3
    // (flags 258, translucent), with the roof open, in layer 6.
    ASSERT_FALSE(gLinked.empty());
    EXPECT_EQ(gLinked[0]->GetLayer(), 0);
    bool layer6 = false;
    // Looks for layer 6 anywhere in the list, since only the position of the first object is fixed
    // here.
    for (SceneObject* o : gLinked) {
        layer6 = layer6 || o->GetLayer() == 6;
    }
    EXPECT_TRUE(layer6);
    // Removes the callback so that later tests do not keep adding to gLinked.
    ScreenSceneLinkSetSource(nullptr);
}

// With a null description no part is enabled and there are no supporters. Animate, Draw and
// Release must still return normally, which is all the last three calls check.
TEST_F(StadiumTest, AMissingDescriptionOnlySetsLayers) {
    stadium_->Setup(nullptr);
    EXPECT_EQ(stadium_->Enabled(0), 0);
    EXPECT_EQ(stadium_->SupporterCount(0), 0);
    stadium_->Animate();
    stadium_->Draw();
    stadium_->Release();
}

}  // namespace
