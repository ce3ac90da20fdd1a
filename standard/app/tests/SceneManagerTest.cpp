/*
 * Checks how the scene manager collects objects into layers and draws them, how scenes are
 * created, replaced and destroyed, and how a layer is sorted. Test objects append their names to a
 * shared list when drawn, so the draw order can be compared as text. A slot goes through
 * CreateScene, BeginSlot, LinkObject and DrawSlot in that order. The sort tests leave the manager
 * out and call SceneBase::SortLayer on a list they build themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "standard/app/SceneManager.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/ui/SceneObject.h"

namespace {

// Shared by all tests here. The Scenes fixture clears it in SetUp; the SceneSort tests have no
// fixture and must clear it themselves before drawing.
std::vector<std::string> gDrawn;

// A scene object with a fixed key and enabled state that logs its name instead of drawing. It also
// counts the calls for its key; the counter is mutable because GetSortKey is const.
class KeyObject : public SceneObject {
  public:
    KeyObject(int layer, uint32_t key, std::string name, bool enabled = true)
        : SceneObject(layer), key_(key), name_(std::move(name)), enabled_(enabled) {}
    uint32_t GetSortKey() const override {
        ++asked;
        return key_;
    }
    void Draw() override { gDrawn.push_back(name_); }
    bool IsEnabled() const override { return enabled_; }

    mutable int asked = 0;  // times the sort asked for the key

  private:
    uint32_t key_;
    std::string name_;
    bool enabled_;
};

class Scenes : public ::testing::Test {
  protected:
    void SetUp() override {
        gDrawn.clear();
        // The manager is created and deleted under a scope on the same instance heap, here and in
        // TearDown.
        HeapScope scope(MemRootHeap(kHeapInstance));
        gSceneManager = new SceneManager;
    }
    void TearDown() override {
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete gSceneManager;
        gSceneManager = nullptr;
    }
    // As a member it is built before SetUp runs and destroyed after TearDown, so it outlives the
    // scene manager.
    FrameManagers managers_;
};

TEST_F(Scenes, SortedLayerDrawsByKeyKeepingLinkOrderOfEqualKeys) {
    gSceneManager->CreateScene(4);
    KeyObject a(11, 256, "256a"), b(11, 1, "1"), c(11, 256, "256b");
    // The two keys differ in order when read as signed numbers: 0xff000000 would be negative and
    // come first. They are linked in the wrong order, so the sort has to compare them as unsigned
    // to draw lo before hi.
    KeyObject hi(12, 0xff000000u, "hi"), lo(12, 0x00ffffffu, "lo");
    gSceneManager->BeginSlot(4);
    for (SceneObject* o : std::initializer_list<SceneObject*>{&a, &b, &c, &hi, &lo}) {
        gSceneManager->LinkObject(o);
    }
    gSceneManager->DrawSlot(4);
    // Layer 11 is drawn before layer 12, whatever the keys: sorting happens within a layer.
    EXPECT_EQ(gDrawn, (std::vector<std::string>{"1", "256a", "256b", "lo", "hi"}));
}

TEST_F(Scenes, UnsortedLayersKeepLinkOrderAndObjectLinkedTwiceDrawsOnce) {
    gSceneManager->CreateScene(4);
    // The keys 9 and 1 would put b before a in a sorted layer. Layer 2 ignores them, and b comes
    // first just because a is linked a second time and moves to the end. The object in layer 3 is
    // linked but disabled, so it does not draw.
    KeyObject a(2, 9, "a"), b(2, 1, "b"), hidden(3, 0, "hidden", false);
    KeyObject s1(11, 5, "s1"), s2(11, 6, "s2");
    gSceneManager->BeginSlot(4);
    gSceneManager->LinkObject(&a);
    gSceneManager->LinkObject(&b);
    gSceneManager->LinkObject(&hidden);
    gSceneManager->LinkObject(&a);  // second place wins
    gSceneManager->LinkObject(&s2);
    gSceneManager->LinkObject(&s1);
    gSceneManager->LinkObject(&s2);
    gSceneManager->DrawSlot(4);
    // In sorted layer 11 the keys decide, so s1 with 5 precedes s2 with 6 although s2 was linked
    // first and last.
    EXPECT_EQ(gDrawn, (std::vector<std::string>{"b", "a", "s1", "s2"}));
    // The next begin empties the layers.
    gDrawn.clear();
    gSceneManager->BeginSlot(4);
    gSceneManager->DrawSlot(4);
    EXPECT_TRUE(gDrawn.empty());
    // Emptying a layer also resets the link inside each object, so that it can be linked again and
    // holds no pointer into the old list.
    EXPECT_FALSE(a.link.Linked());
}

TEST_F(Scenes, LayerMaskSelectsTheLayersDrawn) {
    gSceneManager->CreateScene(0);  // layer 13 only
    KeyObject l5(5, 0, "l5"), l13(13, 0, "l13");
    gSceneManager->BeginSlot(0);
    gSceneManager->LinkObject(&l5);
    gSceneManager->LinkObject(&l13);
    gSceneManager->DrawSlot(0);
    EXPECT_EQ(gDrawn, (std::vector<std::string>{"l13"}));
    // -1 means that no slot is open; DrawSlot closes the one that BeginSlot opened.
    EXPECT_EQ(gSceneManager->GetCurrentSlot(), -1);
}

TEST_F(Scenes, OneFrameSceneIsGoneAfterItsDrawAndOccupiedSlotIsReplaced) {
    gSceneManager->CreateSceneForOneFrame(7);
    ASSERT_NE(gSceneManager->GetScene(7), nullptr);
    gSceneManager->BeginSlot(7);
    gSceneManager->DrawSlot(7);
    EXPECT_EQ(gSceneManager->GetScene(7), nullptr);

    CHeap* instance = MemRootHeap(kHeapInstance);
    // Measured with slot 3 still empty and the scene of slot 7 gone. The comparison at the end
    // therefore covers both scenes created in slot 3.
    const uint32_t before = instance->FreeTotal();
    gSceneManager->CreateScene(3);
    KeyObject o(1, 0, "o");
    gSceneManager->BeginSlot(3);
    gSceneManager->LinkObject(&o);
    // Creating again destroys the old scene first: its object is unlinked, nothing leaks.
    SceneBase* second = gSceneManager->CreateScene(3);
    // The scene does not own its objects: o lives on the stack and survives the scene, so its link
    // must not keep pointing into the destroyed one.
    EXPECT_FALSE(o.link.Linked());
    EXPECT_EQ(gSceneManager->GetScene(3), second);
    gSceneManager->DestroyScene(3);
    EXPECT_EQ(instance->FreeTotal(), before);
}

TEST_F(Scenes, RenderTargetCanBeSetOnlyWhileNoneIsActive) {
    // CreateScene returns the base type. The cast holds because slot 1 creates a render-target
    // scene; it would not for slot 2, for example.
    auto* scene = static_cast<SceneRenderTargetBase*>(gSceneManager->CreateScene(1));
    RenderTarget target;
    EXPECT_TRUE(scene->SetTarget(&target, nullptr));
    // Set by hand to stand for a scene in the middle of its draw.
    scene->active = 1;
    EXPECT_FALSE(scene->SetTarget(&target, nullptr));
}

// A capture request goes to a render-target scene only; a null target takes back one not drawn
// yet; a scene that is drawing refuses both.
TEST_F(Scenes, CaptureRequestsReachRenderTargetScenes) {
    RenderTarget target;
    ImageCopy copy = {};
    EXPECT_FALSE(SceneRequestCapture(gSceneManager, 1, &target, &copy));  // no scene yet
    auto* scene = static_cast<SceneRenderTargetBase*>(gSceneManager->CreateScene(1));
    gSceneManager->CreateScene(2);
    EXPECT_FALSE(SceneRequestCapture(gSceneManager, 2, &target, &copy));  // not a target kind
    EXPECT_FALSE(SceneRequestCapture(nullptr, 1, &target, &copy));
    ASSERT_TRUE(SceneRequestCapture(gSceneManager, 1, &target, &copy));
    // The scene keeps the pointers themselves, so the target and the copy must stay alive until
    // the scene has drawn or the request is taken back.
    EXPECT_EQ(scene->target, &target);
    EXPECT_EQ(scene->copyOut, &copy);
    ASSERT_TRUE(SceneRequestCapture(gSceneManager, 1, nullptr, nullptr));
    EXPECT_EQ(scene->target, nullptr);
    scene->active = 1;
    EXPECT_FALSE(SceneRequestCapture(gSceneManager, 1, &target, &copy));
    scene->active = 0;
}

TEST(SceneSort, RadixSortIsStableOverAllFourBytes) {
    std::vector<std::unique_ptr<KeyObject>> objects;
    // Keys with a single bit set in each of the four bytes make a skipped or misordered pass
    // visible. 0x100 and 0x01000000 occur twice to test stability, and 0x80000000 and 0xffffffff
    // must come last, as unsigned values.
    const uint32_t keys[] = {0x01000000, 0x00010000, 0x00000100, 0x00000001, 0xffffffff,
                             0,          0x00000100, 0x80000000, 0x01000000, 7};
    for (size_t i = 0; i < std::size(keys); ++i) {
        objects.push_back(std::make_unique<KeyObject>(11, keys[i], std::to_string(i)));
    }
    IntrusiveList layer;
    for (auto& o : objects) {
        layer.Append(&o->link, o.get());
    }
    SceneBase::SortLayer(layer);
    gDrawn.clear();
    for (ListLink* l = layer.first; l != nullptr; l = l->next) {
        l->Get<SceneObject>()->Draw();
    }
    // The names are indices into keys: 0, 1 and 7 come first (5, 3, 9), then the two 0x100 in link
    // order (2, 6), 0x10000 (1), the two 0x01000000 (0, 8), and the two largest (7, 4).
    EXPECT_EQ(gDrawn, (std::vector<std::string>{"5", "3", "9", "2", "6", "1", "0", "8", "7", "4"}));
    // Detaches the objects while the list still exists; layer is declared after objects and so is
    // destroyed before them.
    layer.Clear();
}

// Layers of many sizes and key spreads come out ascending by key, equal keys in link order; the
// key of every object is asked once in each of the four passes, and the list's links are
// whole afterwards (each points back at the layer, the last one ends the list).
TEST(SceneSort, AnyLayerComesOutAsAStableSortAskingEachKeyOncePerPass) {
    uint32_t seed = 12345;
    // A small generator with a fixed start value, so each run tests the same keys. Dropping the
    // low 8 bits leaves 24 bits per call.
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // The masks choose which bytes vary. 0x3 leaves four possible keys and so many ties, and 0
    // makes all keys equal, so the link order must come out unchanged.
    const uint32_t masks[] = {0xffffffffu, 0xff000000u, 0x000000ffu, 0x00ff0f00u, 0x3u, 0};
    // Includes the empty list and a single object. 300 objects under the mask 0xff must share
    // keys, since there are just 256 of them.
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(17), size_t(300)}) {
        for (uint32_t mask : masks) {
            std::vector<std::unique_ptr<KeyObject>> objects;
            for (size_t i = 0; i < n; ++i) {
                // One call yields 24 bits, too few for a key: the shifted one fills bits 16 to 31
                // and the other bits 0 to 23.
                const uint32_t key = ((next() << 16) ^ next()) & mask;
                objects.push_back(std::make_unique<KeyObject>(11, key, std::to_string(i)));
            }
            std::vector<std::pair<uint32_t, std::string>> expected;
            for (size_t i = 0; i < n; ++i) {
                expected.emplace_back(objects[i]->GetSortKey(), std::to_string(i));
                // Building the expected list asked for the key once; without the reset the count
                // below would be 5.
                objects[i]->asked = 0;
            }
            // Compares the keys alone. Comparing whole pairs would order ties by name, where "10"
            // comes before "2", and not by link order.
            std::stable_sort(expected.begin(), expected.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            IntrusiveList layer;
            for (auto& o : objects) {
                layer.Append(&o->link, o.get());
            }
            SceneBase::SortLayer(layer);
            gDrawn.clear();
            // Holds the address of the pointer that leads to the current node: layer.first at the
            // start, then the next field of the node before. Each node's prevNext must equal it.
            ListLink** prev = &layer.first;
            for (ListLink* l = layer.first; l != nullptr; l = l->next) {
                EXPECT_EQ(l->list, &layer);
                EXPECT_EQ(l->prevNext, prev);
                prev = &l->next;
                l->Get<SceneObject>()->Draw();
            }
            // After the walk prev is the address of the final null pointer, where the next append
            // goes. In an empty list that is &layer.first.
            EXPECT_EQ(layer.lastNext, prev);
            // Stops the test on a wrong count, because the loop below indexes gDrawn up to n.
            ASSERT_EQ(gDrawn.size(), n);
            for (size_t i = 0; i < n; ++i) {
                EXPECT_EQ(gDrawn[i], expected[i].second) << n << " " << std::hex << mask;
                // The count is 4 even for a single object or when all keys are equal, so a
                // shortcut that skips passes would fail here.
                EXPECT_EQ(objects[i]->asked, 4) << n << " " << std::hex << mask;
            }
            layer.Clear();
        }
    }
}

}  // namespace
