/*
 * Checks two ways of creating a menu controller: by registered name on a menu slot's heap, and as
 * the child of an existing controller. Both hand a set-up block to Tuned, which records what it
 * received and how often its screens were made. By name, a controller gets a pad state of its own
 * and starts its music; as a child it reads the parent's pad, shares the parent's heap and stays
 * silent.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sys/sound.h"
#include "standard/ui/MenuCtrl.h"

namespace {

// A controller with music of its own that keeps a copy of its set-up block.
class Tuned : public MenuCtrl {
  public:
    // The music number is read from the static at construction, so a test has to set it before it
    // creates the controller.
    Tuned(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) { musicId = music; }
    void Setup(const void* block, uint32_t size) {
        // At most the eight bytes of words are copied; a shorter block leaves the remaining bytes
        // of the -1 values as they were.
        std::memcpy(words, block, size < sizeof words ? size : sizeof words);
        CreateScreens();
    }
    void CreateScreens() override {
        AllocChildren(2);
        ++created;
    }
    int32_t Update() override { return 2; }
    static inline int32_t music = 30;
    int32_t words[2] = {-1, -1};
    int32_t created = 0;
};

class MenuCreationTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        FreshPlatform("4");
        ASSERT_TRUE(RegisterMenuController<Tuned>("MenuCtrl_Tuned"));
    }
    Tuned* Make(int32_t slot, const int32_t block[2]) {
        return static_cast<Tuned*>(
            CreateMenuCtrl("MenuCtrl_Tuned", menu_, block, 8, &menu_->GetMenuSlot(slot)->heap));
    }
    bool Plays(int32_t music) {
        return Until([&] { return sound_find_playing_bgm() == music; }, 120);
    }
};

TEST_F(MenuCreationTest, AControllerOfItsOwnOwnsItsPadAndStartsItsMusic) {
    RunHeld([&] {
        sound_stop_all_bgm();
        const int32_t slot = menu_->OpenMenuSlot("TUNED", 0x20000, 16);
        ASSERT_GE(slot, 0);
        const int32_t block[2] = {4, 9};
        Tuned* a = Make(slot, block);
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->OwnPadState(), nullptr);
        EXPECT_EQ(a->GetPadState(), a->OwnPadState());
        EXPECT_EQ(a->ChildFlag(), 0);
        EXPECT_EQ(a->Parent(), nullptr);
        EXPECT_EQ(a->created, 1);
        EXPECT_TRUE(Plays(30));
        // A second creation is a controller of its own with its own copy of the block.
        const int32_t other[2] = {5, 6};
        Tuned* b = Make(slot, other);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->OwnPadState(), a->OwnPadState());
        EXPECT_EQ(a->words[0], 4);
        EXPECT_EQ(b->words[0], 5);
        // Both controllers go before the slot closes, because they were created on that slot's
        // heap.
        MenuCtrl::Destroy(b);
        MenuCtrl::Destroy(a);
        menu_->CloseMenuSlot(slot);
    });
}

TEST_F(MenuCreationTest, AChildReadsItsParentsPadAndStartsNoSound) {
    RunHeld([&] {
        sound_stop_all_bgm();
        // The holder has no music; its child of music 31 starts none.
        hold_->AllocChildren(2);
        // The child is built with 31, then the static returns to 30 at once because it outlives
        // this test and the other one expects 30.
        Tuned::music = 31;
        const int32_t block[2] = {7, 8};
        Tuned* child = hold_->CreateChild<Tuned>(block, sizeof block);
        Tuned::music = 30;
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetPadState(), hold_->GetPadState());
        EXPECT_EQ(child->OwnPadState(), nullptr);
        EXPECT_EQ(child->ChildFlag(), 1);
        EXPECT_EQ(child->Parent(), hold_);
        EXPECT_EQ(hold_->GetChild(0), child);
        EXPECT_EQ(child->words[1], 8);
        EXPECT_EQ(child->created, 1);
        EXPECT_TRUE(child->Heap() == hold_->Heap());
        // Proving silence takes the whole limit of 120, since there is no event to wait for.
        EXPECT_FALSE(Plays(31));
        // A full child array refuses the next child.
        ASSERT_NE(hold_->CreateChild<Tuned>(block, sizeof block), nullptr);
        // AllocChildren(2) made two places: the first child and the second fill them, the third
        // gets null and the count stays at 2.
        EXPECT_EQ(hold_->CreateChild<Tuned>(block, sizeof block), nullptr);
        EXPECT_EQ(hold_->ChildCount(), 2);
    });
}

}  // namespace
