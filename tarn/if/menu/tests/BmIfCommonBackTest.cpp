/*
 * Exercises the common background product through messages sent to its manager: showing,
 * preloading and swapping background textures, then the speaker banner with its portrait, name and
 * position. The fixture opens a recording product and the background, and steps until the
 * background is at step 6. Helpers fill the message operands at the offsets the product reads.
 * Loads and fades advance through step(), so a test picks the moment at which a request meets
 * unfinished work. Resource counts taken during set-up serve as baselines for finding references
 * that were not given back.
 */
#include "tarn/framework/ResourceServer.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"

using namespace menutest;

namespace {

constexpr const char* kEvent = "data/resource/event/data";

class BmIfCommonBackTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A fatal assertion inside MenuTest::SetUp only returns from that function, so it has to
        // be checked here before its objects are used.
        if (HasFatalFailure())
            return;
        // Taken before either product opens, so it is the count to return to after closing;
        // slotResources_ below also includes what the open product holds.
        baseline_ = ResourceServer::GetInstance()->GetResourceCount();
        // Must be opened first, since watcher() takes the first product the manager made.
        open(100);  // a recording product that is told when a background is shown
        open(10);
        // Stops after 40 steps, so a product that gets stuck fails the assertions below instead of
        // hanging the test.
        for (int i = 0; i < 40 && !(back() && back()->GetStep() == 6); ++i)
            step();
        ASSERT_NE(back(), nullptr);
        ASSERT_EQ(back()->GetStep(), 6);
        slotResources_ = ResourceServer::GetInstance()->GetResourceCount();
    }
    BmIfCommonBack* back() { return product<BmIfCommonBack>(10); }
    iftest::RecordingProduct* watcher() {
        return manager_->made.empty() ? nullptr : manager_->made[0];
    }
    // Steps until the texture is loaded, at most 20 times. The reference it returns is handed on
    // to the background by show(), so the tests do not release it themselves.
    uint64_t loaded(const char* file) {
        const uint64_t id = BmIfLoadResource(2, kEvent, file);
        for (int i = 0; i < 20 && BmIfResourceStatus(id) != kRcsvStatusLoaded; ++i)
            step();
        EXPECT_EQ(BmIfResourceStatus(id), kRcsvStatusLoaded);
        return id;
    }
    void show(uint64_t id, int32_t notify = 100) {
        IfMessage m(156);
        m.arg = 10;
        m.value2.i = notify;
        // The 64-bit id is sent as two 32-bit halves, the low one at 72 and the high one at 76.
        m.At(72).i = int32_t(uint32_t(id));
        m.At(76).i = int32_t(uint32_t(id >> 32));
        manager_->OnMessage(nullptr, &m);
    }
    // Sends 158 to preload or 156 to show. With null names, 156 is the bare request that shows
    // what an earlier preload left ready.
    void request(int32_t id, const char* dir, const char* file) {
        IfMessage m(id);
        m.arg = 10;
        m.value2.i = 100;
        m.At(48).p = dir;
        m.At(52).p = file;
        manager_->OnMessage(nullptr, &m);
    }
    void banner(uint64_t image, int32_t frame = 1, const char* text = nullptr) {
        IfMessage m(172);
        m.arg = 10;
        m.At(56).p = text;
        // Only the low 32 bits of the key are sent, which is enough for the small numbers used
        // here.
        m.At(80).i = int32_t(image);
        m.At(88).i = 77;
        m.At(96).i = frame;
        manager_->OnMessage(nullptr, &m);
    }
    int32_t resources() { return ResourceServer::GetInstance()->GetResourceCount(); }
    int32_t baseline_ = 0;
    int32_t slotResources_ = 0;
};

TEST_F(BmIfCommonBackTest, TheTextureAlreadyInFrontDropsItsExtraReferenceAndStillNotifies) {
    const uint64_t a = loaded("bg01_03.htx");
    show(a);
    EXPECT_EQ(back()->GetCurrentBackground(), a);
    EXPECT_EQ(BmIfCommonBack::GetShownBackground(), a);
    step(10);
    EXPECT_EQ(watcher()->count(155), 1);  // the fade-in ended
    const uint64_t again = BmIfLoadResource(2, kEvent, "bg01_03.htx");
    ASSERT_EQ(again, a);  // one more reference on the same resource
    show(again);
    // There is no step between show() and this check, so the second notice has to come at once,
    // without another fade.
    EXPECT_EQ(watcher()->count(155), 2);
    EXPECT_EQ(back()->GetCurrentBackground(), a);
    send(24, 10);
    step(4);
    ASSERT_EQ(back(), nullptr);
    EXPECT_EQ(resources(), baseline_);  // every reference went back
}

// Shows three textures without stepping in between, so the second fade-out is requested while the
// first is still running.
TEST_F(BmIfCommonBackTest, SwapsWhileABackgroundFadesOutLoseNoReference) {
    const uint64_t a = loaded("bg01_03.htx"), b = loaded("bg03_25.htx"), c = loaded("bg01_15.htx");
    show(a);
    show(b);
    EXPECT_EQ(back()->GetPreviousBackground(), a);
    show(c);  // a is still held by the back fader: it goes first
    EXPECT_EQ(back()->GetPreviousBackground(), b);
    EXPECT_EQ(back()->GetCurrentBackground(), c);
    // Three textures were loaded but two remain: c in front and b fading out. The reference to a
    // went back when c arrived.
    EXPECT_EQ(resources(), slotResources_ + 2);
    step(10);
    EXPECT_EQ(back()->GetPreviousBackground(), 0u);  // b's fade-out ended
    send(157, 10);
    step(10);
    EXPECT_EQ(back()->GetCurrentBackground(), 0u);
    EXPECT_EQ(resources(), slotResources_);
}

TEST_F(BmIfCommonBackTest, APreloadShowsOnlyAtALaterBareRequestOnceReady) {
    request(158, kEvent, "bg03_25.htx");
    const uint64_t pending = BmIfCommonBack::GetPendingBackground();
    ASSERT_NE(pending, 0u);
    // No step has run since the preload, so the load cannot have been seen as finished, and this
    // request must leave the pending id in place for the later one.
    request(156, nullptr, nullptr);  // still loading: nothing to show
    EXPECT_EQ(back()->GetCurrentBackground(), 0u);
    step(10);
    EXPECT_TRUE(BmIfCommonBack::IsBackgroundReady());
    EXPECT_EQ(back()->GetCurrentBackground(), 0u);  // a preload alone is not shown
    request(156, nullptr, nullptr);
    EXPECT_EQ(back()->GetCurrentBackground(), pending);
    EXPECT_EQ(BmIfCommonBack::GetPendingBackground(), 0u);
}

TEST_F(BmIfCommonBackTest, ARequestWithAFileIsShownByItsMainStepWhenLoaded) {
    request(156, kEvent, "bg01_03.htx");
    const uint64_t pending = BmIfCommonBack::GetPendingBackground();
    ASSERT_NE(pending, 0u);
    // A different request meanwhile is refused and keeps no reference.
    const int32_t before = resources();
    request(158, kEvent, "bg03_25.htx");
    EXPECT_EQ(BmIfCommonBack::GetPendingBackground(), pending);
    EXPECT_EQ(resources(), before);
    step(12);
    EXPECT_EQ(back()->GetCurrentBackground(), pending);
    EXPECT_GE(watcher()->count(155), 1);
}

// Covers parent steps, device-like prefixes, a leading slash and a folder inside the file part.
// Each refused pair is also sent as a real preload, to show that the message path applies the
// check and loads nothing.
TEST_F(BmIfCommonBackTest, NamesOutsideTheFolderTreeAreRefused) {
    const struct {
        const char* dir;
        const char* file;
        bool safe;
    } cases[] = {
        {kEvent, "bg01_03.htx", true},   {"data/resource/../../save", "bg.htx", false},
        {kEvent, "../bg.htx", false},    {"host0:/data", "bg.htx", false},
        {"root+/data", "bg.htx", false}, {"/data/resource", "bg.htx", false},
        {kEvent, "sub/bg.htx", false},   {kEvent, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dir) + " " + c.file);
        EXPECT_EQ(BmIfCommonBack::IsSafeName(c.dir, c.file), c.safe);
        if (c.safe)
            continue;
        const int32_t before = resources();
        request(158, c.dir, c.file);
        EXPECT_EQ(BmIfCommonBack::GetPendingBackground(), 0u);
        EXPECT_EQ(resources(), before);
    }
}

// Records the id of the part each banner hangs from. The expected list reads: first banner on 11,
// second on 12 with its name frame on 16, third on 11 again. The repeated 501 must not advance the
// alternation.
TEST_F(BmIfCommonBackTest, BannersOfOnePortraitBuildOnceAndAlternateTheirFrames) {
    std::vector<int32_t> frames;
    banner(501);
    ASSERT_NE(back()->GetBannerFrame(), nullptr);
    IfParts* first = back()->GetBannerFrame();
    frames.push_back(first->GetParentParts()->GetId());
    banner(501);  // the same portrait: nothing new
    EXPECT_EQ(back()->GetBannerFrame(), first);
    step(6);
    banner(502);
    ASSERT_NE(back()->GetBannerFrame(), nullptr);
    frames.push_back(back()->GetBannerFrame()->GetParentParts()->GetId());
    frames.push_back(back()->GetNameFrame()->GetParentParts()->GetId());
    step(6);
    send(173, 10);
    // While the key is set, a banner with the same portrait is ignored; clearing it is what lets
    // 502 build again below.
    EXPECT_EQ(BmIfCommonBack::GetSpeakerKey(), 0u);
    step(12);
    banner(502);  // the key is cleared: the same portrait shows again
    ASSERT_NE(back()->GetBannerFrame(), nullptr);
    frames.push_back(back()->GetBannerFrame()->GetParentParts()->GetId());
    EXPECT_EQ(frames, (std::vector<int32_t>{11, 12, 16, 11}));
}

TEST_F(BmIfCommonBackTest, SpeakerPositionsOutsideTheTableChangeNothing) {
    banner(501);
    IfParts* frame = back()->GetBannerFrame();
    ASSERT_NE(frame, nullptr);
    auto position = [&](int32_t index) {
        IfMessage m(175);
        m.arg = 10;
        m.At(100).i = index;
        manager_->OnMessage(nullptr, &m);
    };
    // A valid position comes first, so the rejected indices 8 and -1 have a known position and
    // motion to leave unchanged.
    position(6);
    EXPECT_EQ(back()->GetSpeakerPosition(), 6);
    EXPECT_EQ(frame->GetStateMotion(0), 5);
    for (int32_t bad : {8, -1}) {
        position(bad);
        EXPECT_EQ(back()->GetSpeakerPosition(), 6);
        EXPECT_EQ(frame->GetStateMotion(0), 5);
    }
    step(6);
    EXPECT_EQ(frame->GetStateMotion(0), 4);  // then the resting animation
}

TEST_F(BmIfCommonBackTest, ThePortraitTakesItsNodeScaleAndTheNamePlateItsText) {
    // Frame 1's portrait node is half as wide and twice as high; frame 0's is unscaled, and
    // frame 5 has no node.
    const struct {
        int32_t frame;
        float x, y;
    } cases[] = {{1, 0.5f, 2.0f}, {0, 1.0f, 1.0f}, {5, 1.0f, 1.0f}};
    uint64_t image = 600;
    for (const auto& c : cases) {
        // The key grows with each case (601, 602, 603), because a repeated one would be ignored
        // and leave the previous portrait in place.
        banner(++image, c.frame, "Speaker");
        // The cast also checks the part's type: a portrait of another class gives null and fails
        // the assertion.
        auto* portrait = dynamic_cast<IfPartsTalkItem*>(back()->GetPortrait());
        ASSERT_NE(portrait, nullptr) << c.frame;
        EXPECT_FLOAT_EQ(portrait->GetScale().x, c.x) << c.frame;
        EXPECT_FLOAT_EQ(portrait->GetScale().y, c.y) << c.frame;
        EXPECT_FLOAT_EQ(portrait->GetScale().z, 1.0f) << c.frame;
        ASSERT_NE(back()->GetNameText(), nullptr) << c.frame;
        EXPECT_STREQ(BmIfPartText(back()->GetNameText()), "Speaker");
        step(6);
    }
    auto rename = [&](const char* text) {
        IfMessage m(174);
        m.arg = 10;
        m.At(56).p = text;
        manager_->OnMessage(nullptr, &m);
    };
    rename("Other");
    EXPECT_STREQ(BmIfPartText(back()->GetNameText()), "Other");
    rename(nullptr);  // no text: left as it is
    EXPECT_STREQ(BmIfPartText(back()->GetNameText()), "Other");
}

}  // namespace
