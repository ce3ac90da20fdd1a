#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/MenuTaskFixture.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuCtrl.h"

namespace {

// Shared by the controllers, which the factory builds out of the test's reach, and the tests that
// read the log afterwards. SetUp clears it for each test.
std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

// A class with a Setup function: the factory hands it the block and leaves the call of
// CreateScreens to it. A second call by the factory would show as an extra entry in the log.
class WithSetup : public MenuCtrl {
  public:
    WithSetup(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) { Steps().push_back("ctor"); }
    // The entry tells whether the pad state was already attached when Init ran.
    void Init() override { Steps().push_back(GetPadState() != nullptr ? "Init(pad)" : "Init"); }
    void CreateScreens() override { Steps().push_back("CreateScreens"); }
    void Setup(const void* block, uint32_t size) {
        // Copies at most the 12 bytes of words, whatever the block's size, while the log keeps the
        // full size.
        std::memcpy(words, block, size < sizeof words ? size : sizeof words);
        Steps().push_back("Setup" + std::to_string(size));
        CreateScreens();
    }
    // Starts at -1 so that a copied 0 can be told from a word never written.
    int32_t words[3] = {-1, -1, -1};
};

// Has no Setup, so the factory itself must call CreateScreens. The inherited constructor and Init
// log nothing.
class WithoutSetup : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void CreateScreens() override { Steps().push_back("CreateScreens"); }
};

class MenuFactory : public MenuTaskFixture {
  protected:
    void SetUp() override {
        Steps().clear();
        // Registrations are kept outside the fixture, so they are cleared before and after each
        // test; otherwise a class from one test would still be known in the next.
        ClearMenuControllers();
        MenuCtrlStandIn::ResetReports();
        MenuTaskFixture::SetUp();
    }
    void TearDown() override {
        MenuTaskFixture::TearDown();
        ClearMenuControllers();
    }
    // Controllers built on the returned heap live inside the slot, so they must be destroyed
    // before it is closed.
    CHeap* SlotHeap(const char* name, int32_t* slot) {
        *slot = menu_->OpenMenuSlot(name, 0x10000, 16);
        return &menu_->GetMenuSlot(*slot)->heap;
    }
};

TEST_F(MenuFactory, RegisteredClassesAreBuiltOnTheGivenHeapInFactoryOrder) {
    ASSERT_TRUE(RegisterMenuController<WithSetup>("MenuCtrl_A"));
    ASSERT_TRUE(RegisterMenuController<WithoutSetup>("MenuCtrl_B"));
    EXPECT_TRUE(IsMenuControllerRegistered("MenuCtrl_A"));
    EXPECT_FALSE(IsMenuControllerRegistered("MenuCtrl_C"));

    int32_t slot = -1;
    CHeap* heap = SlotHeap("A", &slot);
    const int32_t block[3] = {3, 0, 7};
    MenuCtrl* a = CreateMenuCtrl("MenuCtrl_A", menu_, block, sizeof block, heap);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(heap->Holds(a));
    // The pad state is a separate allocation and must come from the slot's heap too.
    EXPECT_TRUE(heap->Holds(a->OwnPadState()));
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ctor", "Init(pad)", "Setup12", "CreateScreens"}));
    EXPECT_EQ(static_cast<WithSetup*>(a)->words[0], 3);
    EXPECT_EQ(static_cast<WithSetup*>(a)->words[2], 7);

    // No set-up: the screens are created by the factory; a null block is all zero.
    Steps().clear();
    MenuCtrl* b = CreateMenuCtrl("MenuCtrl_B", menu_, nullptr, 0, heap);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"CreateScreens"}));
    // Both controllers go before CloseMenuSlot, which ends the heap they live on.
    MenuCtrl::Destroy(b);
    MenuCtrl::Destroy(a);
    menu_->CloseMenuSlot(slot);

    // A controller that does not fit its heap is not made.
    const int32_t tiny = menu_->OpenMenuSlot("T", 64, 16);
    EXPECT_EQ(
        CreateMenuCtrl("MenuCtrl_A", menu_, block, sizeof block, &menu_->GetMenuSlot(tiny)->heap),
        nullptr);
    EXPECT_FALSE(RegisterMenuController("", nullptr, nullptr));
}

TEST_F(MenuFactory, AnUnregisteredClassIsAStandInThatClosesAtOnce) {
    int32_t slot = -1;
    CHeap* heap = SlotHeap("X", &slot);
    // 17 words make the 68 bytes checked below; the words after the first two are zero.
    const int32_t block[17] = {5, 6};
    MenuCtrl* c = CreateMenuCtrl("MenuCtrl_X", menu_, block, sizeof block, heap);
    auto* standIn = dynamic_cast<MenuCtrlStandIn*>(c);
    ASSERT_NE(standIn, nullptr);
    EXPECT_STREQ(standIn->ClassName(), "MenuCtrl_X");
    EXPECT_EQ(standIn->SetupSize(), 68u);
    EXPECT_EQ(standIn->SetupBlock()[4], 6);
    ASSERT_TRUE(menu_->PushScreen(c, 0, 0, slot));
    menu_->CommitTransition();

    menu_->Update();  // ready: started
    EXPECT_EQ(menu_->Top(), 0);
    // The pass that starts the controller does not run it yet, so nothing is reported and it is
    // still on top at index 0.
    EXPECT_FALSE(MenuCtrlStandIn::WasReported("MenuCtrl_X"));
    menu_->Update();  // first running update: reported, popped and committed
    EXPECT_TRUE(MenuCtrlStandIn::WasReported("MenuCtrl_X"));
    EXPECT_EQ(menu_->Top(), -1);
    // The pop also gave the slot back, without a CloseMenuSlot call by the test.
    EXPECT_EQ(menu_->GetMenuSlot(slot)->inUse, 0);
    menu_->Update();  // empty stack: the task goes at the end of the pass
    EXPECT_EQ(menu_->Current(), nullptr);
}

}  // namespace
