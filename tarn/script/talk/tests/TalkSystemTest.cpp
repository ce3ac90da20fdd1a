// The talk system: its resource lists, scenes, item operations, animations by target, the
// frame passes and the balloon text formatting.
#include <cstring>
#include <string>

#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/script/talk/BmTalkItemImage.h"
#include "tarn/script/talk/tests/TalkTestSupport.h"
#include "tarn/script/vm/ScriptValue.h"

namespace {

class TalkSystemTest : public talktest::TalkTest {
  protected:
    void SetUp() override {
        TalkTest::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so this check stops the
        // set-up before top_ is used while still null.
        if (HasFatalFailure())
            return;
        // TearDown deletes it through GetInstance(), ahead of the managers and the resource
        // server, so a test must not delete it.
        talk = new BmTalkSystem(top_);
        ASSERT_EQ(BmTalkSystem::GetInstance(), talk);
        ASSERT_FALSE(talk->IsFailed());
        ASSERT_EQ(talk->Start(), 1);
    }
    BmTalkItem* item(uint8_t id) { return BmTalkItemManager::Instance()->SearchItem(id); }
    BmTalkSystem* talk = nullptr;
};

TEST_F(TalkSystemTest, ResourcesAreListedOnceAndGrowByEight) {
    write("a.htx", textureFile(16, 16));
    const uint64_t a = talk->AddResource("a.htx");
    ASSERT_NE(a, 0u);
    EXPECT_EQ(ResourceServer::GetInstance()->GetResourceType(a), 2);
    // The same name gives the same id and no second entry, but it counts as a second enable, which
    // the release of a further down depends on.
    EXPECT_EQ(talk->AddResource("a.htx"), a);
    EXPECT_EQ(talk->GetListCount(0), 1);
    EXPECT_EQ(talk->IsResourceLoading(a), 1);
    settle(a);
    EXPECT_EQ(talk->IsResourceLoading(a), 0);
    EXPECT_EQ(talk->IsResourceLoading(0), 0);
    const struct {
        const char* name;
        int32_t kind;
    } kinds[] = {{"b.HSP", 19}, {"c.mlx", 8}, {"d.ncp", 12}, {"e", 12}};
    // An upper-case extension is recognised too, and a name with no extension gets kind 12, the
    // same as .ncp. The bytes are a texture file in each case, so the kind comes from the name
    // alone.
    for (const auto& k : kinds) {
        write(k.name, textureFile(16, 16));
        EXPECT_EQ(ResourceServer::GetInstance()->GetResourceType(talk->AddResource(k.name)), k.kind)
            << k.name;
    }
    for (int i = 0; i < 4; ++i) {
        const std::string name = "f" + std::to_string(i) + ".htx";
        write(name, textureFile(16, 16));
        talk->AddResource(name.c_str());
    }
    // a, b, c, d, e and f0 to f3 make nine entries, one more than eight, so the capacity has grown
    // to 16.
    EXPECT_EQ(talk->GetListCount(0), 9);
    EXPECT_EQ(talk->GetListCapacity(0), 16);
    // A release while loading waits in list 1 until the first sweep after the load.
    const uint64_t last = talk->GetListEntry(0, 8);
    ASSERT_EQ(talk->IsResourceLoading(last), 1);
    talk->ReleaseResource(last);
    EXPECT_EQ(talk->GetListCount(0), 8);
    EXPECT_EQ(talk->GetListCount(1), 1);
    // The bound of 200 steps turns a release that does not complete into a failed expectation
    // instead of a hang.
    for (int i = 0; i < 200 && talk->GetListCount(1); ++i)
        step();
    EXPECT_EQ(talk->GetListCount(1), 0);
    EXPECT_EQ(ResourceServer::GetInstance()->FindResource(last), nullptr);
    // A loaded one waits while the server releases it; adding it again meanwhile fails.
    const uint64_t f0 = talk->GetListEntry(0, 5);  // after a, b, c, d, e
    settle(f0);
    talk->ReleaseResource(f0);
    EXPECT_EQ(talk->GetListCount(0), 7);
    EXPECT_EQ(talk->AddResource("f0.htx"), 0u);
    for (int i = 0; i < 200 && talk->GetListCount(1); ++i)
        step();
    EXPECT_EQ(talk->GetListCount(1), 0);
    EXPECT_EQ(ResourceServer::GetInstance()->FindResource(f0), nullptr);
    // Added twice, it was enabled twice: one release leaves it enabled, pending, and an add
    // takes it back into use.
    talk->ReleaseResource(a);
    EXPECT_EQ(talk->GetListCount(1), 1);
    EXPECT_EQ(talk->AddResource("a.htx"), a);
    EXPECT_EQ(talk->GetListCount(1), 0);
    EXPECT_EQ(talk->GetListCount(0), 7);
    // End empties both lists but keeps the grown storage, so the capacity stays 16.
    talk->End();
    EXPECT_EQ(talk->GetListCount(0), 0);
    EXPECT_EQ(talk->GetListCount(1), 0);
    EXPECT_EQ(talk->GetListCapacity(0), 16);
    EXPECT_TRUE(talk->GetFlags() & BmTalkSystem::kPasses);
}

TEST_F(TalkSystemTest, ScenesPivotsAndPositions) {
    const uint8_t s0 = talk->GetCurrentSceneId();
    talk->ChangeScene(1);
    const uint8_t s1 = talk->GetCurrentSceneId();
    EXPECT_NE(s0, s1);
    // 7 selects s1 and -3 selects s0: an index out of range still picks a scene and is not
    // refused.
    talk->ChangeScene(7);
    EXPECT_EQ(talk->GetCurrentSceneId(), s1);
    talk->ChangeScene(-3);
    EXPECT_EQ(talk->GetCurrentSceneId(), s0);
    // Item 0 is the current scene for animations.
    const uint8_t move = talk->MoveItem(0, 12, 34, 0, 0);
    // No step follows, so a move with a duration of 0 must reach its end inside StartAnime.
    talk->StartAnime(move, 0);
    EXPECT_EQ(item(s0)->State().translate.x, 12.0f);
    EXPECT_EQ(item(s0)->State().translate.y, 34.0f);
    const uint8_t image = talk->MakeImage(0, 0, 0, 0, 100, 40);
    ASSERT_NE(image, 0);
    const struct {
        int32_t anchor;
        float x, y;
    } anchors[] = {{0, 0, 0},   {1, 0, 20},  {2, 0, 40},   {3, 50, 0},   {4, 50, 20},
                   {5, 50, 40}, {6, 100, 0}, {7, 100, 20}, {8, 100, 40}, {9, 0, 0}};
    // For 0 to 8, x is anchor / 3 halves of the width and y is anchor % 3 halves of the height: 5
    // gives 1 and 2, so 50 and 40 on this 100 x 40 image. 9 gives 0, 0 although 8 has just set
    // 100, 40, so it resets the pivot instead of leaving it.
    for (const auto& a : anchors) {
        talk->SetItemPivot(image, a.anchor);
        EXPECT_EQ(item(image)->State().pivot.x, a.x) << a.anchor;
        EXPECT_EQ(item(image)->State().pivot.y, a.y) << a.anchor;
    }
    talk->AddChildItem(0, image);
    EXPECT_EQ(item(image)->State().parent, &item(s0)->State());
    const uint8_t other = talk->MakeImage(0, 0, 0, 0, 10, 10);
    item(other)->State().SetTranslate({100.0f, 50.0f, 0.0f, 1.0f});
    // The image is a child of the scene at 12, 34, so the target 100, 50 becomes 100 - 12 = 88 and
    // 50 - 34 = 16 in its own coordinates.
    talk->MoveItemTo(image, other);
    // The image's own position plus the scene's is now where the other stands.
    EXPECT_EQ(item(image)->State().translate.x + 12.0f, 100.0f);
    EXPECT_EQ(talk->GetItemX(image), 88);
    EXPECT_EQ(talk->GetItemY(image), 16);
    // No item has id 200 here, and the answer is -268435456, far away from ordinary coordinates.
    EXPECT_EQ(talk->GetItemX(200), int32_t(0xF0000000u));
    talk->SetItemValue(image, 0x1234);
    EXPECT_EQ(talk->FindItemByValue(0x1234), image);
    EXPECT_EQ(talk->CloneImage(image) != 0, true);
    talk->FadeItem(other, 0, 0, 0, 0, 0, 0);
    // The started fade takes effect without a step, as the move above did, so the delete on the
    // next line already finds the item transparent.
    talk->StartAnime(talk->FadeItem(other, 0, 0, 0, 0, 0, 0), 0);
    talk->DeleteTransparentItems();
    EXPECT_EQ(BmTalkItemManager::Instance()->FindQuiet(other), nullptr);
}

TEST_F(TalkSystemTest, FramePassesStepAnimationsAndWalkTheCurrentScene) {
    const uint8_t image = talk->MakeImage(0, 0, 0, 0, 20, 10);
    talk->AddChildItem(0, image);
    talk->ShowItem(image);
    const uint8_t move = talk->MoveItem(image, 100, 0, 1000, 0);
    talk->StartAnime(move, 0);
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_GT(item(image)->State().translate.x, 0.0f);
    EXPECT_EQ(BmTalkItemManager::Instance()->GetRequestCount(), 1);
    talk->HideItem(image);
    step();
    EXPECT_EQ(BmTalkItemManager::Instance()->GetRequestCount(), 0);
    // Hiding takes away the draw request alone: the move is still there after four steps, neither
    // finished nor dropped.
    EXPECT_EQ(talk->AnimeExists(move), 1);
    talk->EndItemAnimes(image, 0);
    step();
    EXPECT_EQ(talk->AnimeExists(move), 0);
}

TEST_F(TalkSystemTest, BalloonTextFormatting) {
    const ScriptValue five = ScriptValue::Int(5), twenty = ScriptValue::Int(20);
    const ScriptValue mixed[] = {ScriptValue::Int(7), ScriptValue::Float(2.5f),
                                 ScriptValue::String("name"), ScriptValue::Int(255)};
    // In the case with five values the last one is left over and ignored, since %% writes a
    // percent sign without taking a value. A %s given an integer writes nothing.
    struct Case {
        const char* text;
        std::vector<ScriptValue> values;
        int result;
        const char* out;
    } const cases[] = {
        {"%d of %d left", {five, twenty}, 1, "5 of 20 left"},
        {"[%s]", {five}, 1, "[]"},
        {"%d %f %s %x%%", {mixed[0], mixed[1], mixed[2], mixed[3], five}, 1, "7 2.500000 name ff%"},
        {"%X", {mixed[3]}, 1, "FF"},
        {"%d and %d and %s!", {five}, 1, "5 and 0 and !"},  // missing values: 0 and ""
        {"a%5d", {five}, 0, "a"},                           // widths are not supported
        {"plain", {}, 1, "plain"},
    };
    for (const Case& c : cases) {
        char out[1024];
        std::string log;
        int r = -1;
        log = capture([&] {
            r = BmTalkSystem::StringFormat(out, sizeof(out), c.text, c.values.data(),
                                           int32_t(c.values.size()));
        });
        EXPECT_EQ(r, c.result) << c.text;
        EXPECT_STREQ(out, c.out) << c.text;
        if (!c.result) {
            EXPECT_TRUE(has(log, "[_stringFormat]!failed! format not support")) << log;
        }
    }
    // A long expansion stops at the buffer's end, terminated.
    std::string many;
    std::vector<ScriptValue> values;
    // 300 values of six digits would need 1800 characters, well over the 1023 that fit beside the
    // terminator.
    for (int i = 0; i < 300; ++i) {
        many += "%d";
        values.push_back(ScriptValue::Int(123456));
    }
    char out[1024];
    // With the buffer full of x, strlen can give 1023 only if the terminator was written in the
    // last byte.
    std::memset(out, 'x', sizeof(out));
    ASSERT_EQ(BmTalkSystem::StringFormat(out, sizeof(out), many.c_str(), values.data(), 300), 1);
    EXPECT_EQ(std::strlen(out), 1023u);
}

TEST_F(TalkSystemTest, EndRemovesItemsAndAnimationsAndASecondSystemReplacesTheFirst) {
    talk->MakeImage(0, 0, 0, 0, 20, 10);
    const uint8_t a = talk->MoveItem(0, 1, 1, 100, 0);
    talk->End();
    EXPECT_EQ(talk->AnimeExists(a), 0);
    // Scene ids are item ids, so 0 shows that End removed the scenes too.
    EXPECT_EQ(talk->GetCurrentSceneId(), 0);
    BmTalkSystem* second = nullptr;
    const std::string log = capture([&] {
        second = new BmTalkSystem(top_);
        EXPECT_EQ(BmTalkSystem::GetInstance(), second);
    });
    EXPECT_TRUE(has(log, "[BmTalkSystem]!failed! aleady created")) << log;
    // The flags must be read before the step: its cleanup destroys the first system, and talk
    // dangles from then on.
    EXPECT_TRUE(talk->GetFlags() & Task::kKilled);
    ASSERT_EQ(second->Start(), 1);
    const uint8_t image = second->MakeImage(0, 0, 0, 0, 8, 8);
    step();  // the old one goes: the new one keeps its managers and items
    ASSERT_NE(BmTalkItemManager::Instance(), nullptr);
    EXPECT_NE(BmTalkItemManager::Instance()->FindQuiet(image), nullptr);
    EXPECT_NE(second->GetCurrentSceneId(), 0);
}

}  // namespace
