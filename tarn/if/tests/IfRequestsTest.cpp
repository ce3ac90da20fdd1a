/*
 * Checks the free functions that send requests to the interface's products through the registered
 * manager. Message 14 with a product id in arg makes the manager open that product, and a request
 * then becomes the product's last message, whose words are read back by byte offset. A message
 * window request opens its product itself, while a panel request to a product that is not open is
 * dropped. Without a manager the calls do nothing and the queries answer 0 or null.
 */
#include "tarn/if/IfRequestProduct.h"
#include "tarn/if/tests/IfTestSupport.h"

using namespace iftest;

namespace {

class IfRequestsTest : public IfTest {
  protected:
    // Finds the product through its root part, the first manager's child with that id, and takes
    // the root's owner. Null means no manager or no such product. The cast is unchecked, so pass
    // only ids whose product is an IfRequestProduct.
    IfRequestProduct* product(int32_t id) {
        IfManager* m = server_->GetFirstManager();
        IfParts* root = m ? m->FindChildById(id) : nullptr;
        return root ? static_cast<IfRequestProduct*>(root->GetOwner()) : nullptr;
    }
};

TEST_F(IfRequestsTest, NothingHappensBeforeAManagerRegisters) {
    IfShowMessageWindow("text", 0, 1, 2, 3, 4, 5, 6, 1.0f);
    IfMenuRequest161();
    EXPECT_EQ(IfPanelRequest158(1, 2), 0);
    EXPECT_EQ(IfIsLastValueTwo(), 0);
    EXPECT_EQ(IfIsPanelResourceReady(), 0);
    EXPECT_EQ(IfGetRequestManager(), nullptr);
    EXPECT_EQ(server_->GetServerRoot()->GetChildren().GetCount(), 0);
}

TEST_F(IfRequestsTest, MessageWindowChoosesItsProductAndFlags) {
    auto* m = new TestManager(top_, 2);
    struct Case {
        uint32_t flags;
        float time;
        int32_t product;
        int32_t sentFlags;
    };
    // Flag 0x40 or 0x2 leads to product 5, while 0x0 and 0x1 go to 4. A time above zero adds 0x10
    // to the flags sent, so 0x2 with 3.0 arrives as 0x12.
    const Case cases[] = {
        {0x0, 0.0f, 4, 0x0}, {0x40, 0.0f, 5, 0x40}, {0x2, 3.0f, 5, 0x12}, {0x1, 3.0f, 4, 0x11}};
    const char* text = "hello";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        IfShowMessageWindow(text, c.flags, 11, 0x12345, -2, 22, 3, 4, c.time);
        IfRequestProduct* p = product(c.product);
        ASSERT_NE(p, nullptr);
        IfMessage last = p->GetLastRequest();
        EXPECT_EQ(last.id, 115);
        EXPECT_EQ(last.arg, c.product);
        EXPECT_EQ(last.value.i, 11);
        EXPECT_EQ(last.value2.i, 22);
        EXPECT_EQ(last.At(48).p, text);
        EXPECT_EQ(last.GetHalf(52), 0x2345);  // cut to 16 bits
        EXPECT_EQ(last.GetHalf(54), -2);
        EXPECT_EQ(last.GetHalf(64), 3);
        EXPECT_EQ(last.GetHalf(66), 4);
        EXPECT_FLOAT_EQ(last.At(56).f, c.time);
        EXPECT_EQ(last.At(60).i, c.sentFlags);
        // The window closes at once (24) and the manager drops it next frame.
        IfCloseMessageWindows();
        // The window must be gone before the next case, since products 4 and 5 are used twice and
        // a leftover would satisfy the lookup above.
        frame();
        frame();
        EXPECT_EQ(product(c.product), nullptr);
    }
    (void)m;
}

TEST_F(IfRequestsTest, TextIdFormsSendANullTextWithoutTextPacks) {
    auto* m = new TestManager(top_, 3);
    IfMessage open(14);
    open.arg = 11;
    ASSERT_EQ(m->OnMessage(nullptr, &open), 1);
    IfRequestProduct* menu = product(11);
    ASSERT_NE(menu, nullptr);
    const char* text = "x";
    IfMenuRequest162(text);
    EXPECT_EQ(menu->GetLastRequest().At(56).p, text);
    // Without text packs the id finds no text, yet the request still goes out, so a receiver has
    // to accept a null pointer in this word.
    IfMenuRequest162ById(1234);
    EXPECT_EQ(menu->GetLastRequest().id, 162);
    EXPECT_EQ(menu->GetLastRequest().At(56).p, nullptr);
    const float v[4] = {1, 2, 3, 4};
    IfMenuRequest167ById(5, 6, 1234, v);
    EXPECT_EQ(menu->GetLastRequest().At(68).i, 5);
    EXPECT_EQ(menu->GetLastRequest().At(64).i, 6);
    EXPECT_EQ(menu->GetLastRequest().At(56).p, nullptr);
    EXPECT_FLOAT_EQ(menu->GetLastRequest().vector[3], 4.0f);
    // The message window by id sends nothing at all.
    IfShowMessageWindowById(1234, 0, 0, 0, 0, 0, 0, 0, 0.0f);
    EXPECT_EQ(product(4), nullptr);
    EXPECT_EQ(IfIsMenuProductClosed(m), 0);
    EXPECT_EQ(IfIsPanelProductClosed(m), 1);
}

TEST_F(IfRequestsTest, PanelRequestsFillTheirWords) {
    auto* m = new TestManager(top_, 0);
    IfMessage open(14);
    open.arg = 10;
    m->OnMessage(nullptr, &open);
    IfRequestProduct* panel = product(10);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(IfIsPanelResourceReady(), 1);
    EXPECT_EQ(IfPanelRequest158(3, 4), 1);
    EXPECT_EQ(panel->GetLastRequest().At(48).i, 3);
    EXPECT_EQ(panel->GetLastRequest().At(52).i, 4);
    // The words checked start at 80, four bytes apart: argument 1 at 80, argument 5 at 80 + 16 =
    // 96, argument 7 at 104.
    IfPanelRequest172(1, 2, 3, 4, 5, "t", 7);
    const IfMessage& r = panel->GetLastRequest();
    EXPECT_EQ(r.id, 172);
    EXPECT_EQ(r.At(80).i, 1);
    EXPECT_EQ(r.At(96).i, 5);
    EXPECT_EQ(r.At(104).i, 7);
    IfPanelRequest156(9);
    EXPECT_EQ(panel->GetLastRequest().value2.i, 9);
    const int before = panel->GetRequestCount();
    IfPanelRequest151();  // to 10, then 11 (not open: dropped)
    EXPECT_EQ(panel->GetRequestCount(), before + 1);
    // The option screen keeps the manager's slot and the opener's user value.
    IfMessage option(14);
    option.arg = 8;
    // The sender is the panel's root, whose id 10 becomes the opener value; slot 0 is the one the
    // manager was made with.
    m->OnMessage(m->FindChildById(10), &option);
    ASSERT_NE(product(8), nullptr);
    EXPECT_EQ(product(8)->GetOpenerValue(), 10);
    EXPECT_EQ(product(8)->GetManagerSlot(), 0);
    IfMessage two(19);
    two.value.i = 2;
    m->OnMessage(nullptr, &two);
    EXPECT_EQ(IfIsLastValueTwo(), 1);
}

}  // namespace
