#include "tarn/vok/DebugMenu.h"

#include <gtest/gtest.h>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/yq/YqPad.h"

namespace {

class CountingItem : public DebugWidget {
  public:
    CountingItem(Task* parent, DebugWidget* root) : DebugWidget(parent, root, "item", "") {}
    void Input() override { ++inputs; }
    int inputs = 0;
};

class CountingMenu : public DebugMenu {
  public:
    using DebugMenu::DebugMenu;
    void Input() override { ++inputs; }
    void OnOpen() override { ++opens; }
    // New tasks hold the bit that keeps input from the widgets.
    void Unblock() { ClearFlags(0x40000u); }
    int inputs = 0;
    int opens = 0;
};

class DebugMenuTest : public KdTestBase {};

TEST_F(DebugMenuTest, SelectWrapsByIndex) {
    TaskSystem sys;
    Task top(&sys);
    auto* root = new DebugMenu(&top, nullptr, "root");
    DebugMenuContext* c = root->GetContext();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->currentMenu, root);
    root->Select(0);
    EXPECT_EQ(c->currentItem, nullptr);  // no items
    EXPECT_EQ(root->GetSelected(), 0);
    CountingItem* items[3];
    for (auto*& item : items)
        item = new CountingItem(root, root);
    struct Case {
        int32_t index, selected, item;
    } cases[] = {{-1, 2, 2}, {5, 0, 0}, {1, 1, 1}, {3, 0, 0}};
    for (const Case& k : cases) {
        root->Select(k.index);
        EXPECT_EQ(root->GetSelected(), k.selected) << k.index;
        EXPECT_EQ(c->currentItem, items[k.item]) << k.index;
    }
}

TEST_F(DebugMenuTest, RootUpdatePassesInputFromTheSecondFrame) {
    TaskSystem sys;
    Task top(&sys);
    auto* root = new CountingMenu(&top, nullptr, "root");
    DebugMenuContext* c = root->GetContext();
    EXPECT_EQ(c->currentMenu, root);  // a root opens itself
    auto* item = new CountingItem(root, root);
    auto* sub = new CountingMenu(root, root, "sub");
    EXPECT_EQ(c->currentMenu, root);
    sub->Open();
    EXPECT_EQ(sub->opens, 1);
    EXPECT_EQ(c->currentMenu, sub);
    root->Open();
    root->Unblock();
    YqPadClient pad;
    c->pad = &pad;
    root->Update();
    EXPECT_NE(root->GetStatus() & Task::kStatusReady, 0u);
    EXPECT_EQ(root->inputs, 0);
    EXPECT_EQ(item->inputs, 0);
    root->Update();
    EXPECT_EQ(root->inputs, 1);
    EXPECT_EQ(root->opens, 1);
    EXPECT_EQ(item->inputs, 1);  // the selection made the first item current
    c->hold = 1;
    root->Update();
    EXPECT_EQ(root->inputs, 2);
    EXPECT_EQ(item->inputs, 1);
    // A menu that is not the root changes nothing.
    const uint32_t before = sub->GetStatus();
    sub->Update();
    EXPECT_EQ(sub->GetStatus(), before);
}

}  // namespace
