/*
 * Drives a list part through its state animations, cursor layout, sub-parts, text boxes and
 * message boxes, and reads the results back through its getters. A part is first created from a
 * layout item, then given a capacity for each kind of attachment, and after that attachments are
 * added until the capacity or the attach slots run out. States pick the animation of the main
 * instance until an animation is played directly. Release ends each created part.
 */
#include "standard/ui/ListPart.h"

#include <string>

#include "standard/sys/Font.h"
#include "standard/sys/MessageTextWindow.h"

#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/tests/ControlTestSupport.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

using ListPartTest = ControlTest;

TEST_F(ListPartTest, StateFilterAndMissingAnimations) {
    ListPart part;
    ASSERT_NE(part.Create(LayoutItem({1, 2}, 6), nullptr, nullptr), nullptr);
    DrawObjectQlvBase* main = part.Main();
    // State s selects animation 0x10001 + s: state 4 gives 0x10005 here, and state 0 gives 0x10001
    // below.
    part.SetState(4, 0);
    EXPECT_EQ(main->GetAnimationId(), 0x10005);
    part.Update(0);
    part.SetState(4, 0);  // the same state: not restarted
    // One update moves the animation by two ticks. A restart by the second SetState would have put
    // the time back to 0.
    EXPECT_EQ(main->GetTime(), 2);
    part.SetState(3, 0);  // a resting cursor does not replay its arrival
    EXPECT_EQ(part.GetState(), 4);
    part.SetState(0, 0);
    // The request is dropped whole: both the state and the running animation stay those of state
    // 0.
    part.SetState(5, 0);  // no leave without the cursor
    EXPECT_EQ(part.GetState(), 0);
    EXPECT_EQ(main->GetAnimationId(), 0x10001);
    // State 7 has no animation here: the last frame of the normal one.
    part.SetState(7, 0);
    EXPECT_EQ(main->GetAnimationId(), 0x10001);
    EXPECT_EQ(main->GetTime(), 6);
    // A fixed animation ignores the states.
    part.PlayAnimation(0x10007);
    // By the state rule this would have picked 0x10002, so the unchanged id shows that the played
    // animation holds.
    part.SetState(1, 0);
    EXPECT_EQ(main->GetAnimationId(), 0x10007);
    part.Release();
}

TEST_F(ListPartTest, CursorLayoutAndSubParts) {
    ListPart part;
    ASSERT_NE(part.Create(LayoutItem({1, 2}, 2), nullptr, nullptr), nullptr);
    // Setting the layout does not show it; it stays hidden until state 3 puts the cursor on the
    // part.
    part.SetCursorLayout(1, LayoutItem({1}, 2), nullptr);
    part.AllocSubParts(1);
    ASSERT_NE(part.AddSubPart(2, LayoutItem({1}, 4), nullptr), nullptr);
    EXPECT_EQ(part.AddSubPart(2, LayoutItem({1}, 4), nullptr), nullptr);  // past the capacity
    EXPECT_FALSE(part.CursorLayoutShown());
    part.SetState(3, 0);
    EXPECT_TRUE(part.CursorLayoutShown());
    // The sub-part (4 ticks) holds the update one frame longer than the main instance.
    EXPECT_FALSE(part.Update(0));
    // Update returns true only once the slowest piece is done. At two ticks a call the main
    // instance (2 ticks) needs one call and the sub-part (4 ticks) needs two, hence false and then
    // true.
    EXPECT_TRUE(part.Update(0));
    // Back to normal: the cursor layout goes once its animation has finished; state 1 hides
    // it at once.
    part.SetState(0, 0);
    EXPECT_TRUE(part.CursorLayoutShown());
    part.Update(0);
    EXPECT_FALSE(part.CursorLayoutShown());
    part.SetState(3, 0);
    EXPECT_TRUE(part.CursorLayoutShown());
    part.SetState(1, 0);
    EXPECT_FALSE(part.CursorLayoutShown());
    part.Release();
}

TEST_F(ListPartTest, TextBoxesNeedTheInstanceAndTheirCapacity) {
    ListPart bare;
    // There is room for one box, but without Create there is no main instance to attach it to, so
    // the add fails for that reason alone.
    bare.AllocTextBoxes(1);
    EXPECT_FALSE(bare.AddTextBox(1, 2, u"x", 0, 4, 0));
    ListPart part;
    ASSERT_NE(part.Create(LayoutItem({1, 2}), nullptr, nullptr), nullptr);
    // Two slots against one box: the second add below is refused by the box capacity, not for want
    // of a slot.
    part.AllocAttachSlots(2);
    part.AllocTextBoxes(1);
    EXPECT_TRUE(part.AddTextBox(1, 2, u"Forward", 0, 12, 0));
    EXPECT_FALSE(part.AddEmptyTextBox(1, 2, 0, 12, 0));
    part.SetText(0, u"Keeper");
    // Both sides are compared as strings, since comparing the raw char16_t pointers would compare
    // addresses.
    EXPECT_EQ(std::u16string(part.TextBoxFont(0)->GetText()), u"Keeper");
    part.Draw();
    part.Release();
}

TEST_F(ListPartTest, NamedPartsAndAnimations) {
    ListPart part;
    // The last two lists give the animation names and the part names that the named calls below
    // look up.
    ASSERT_NE(part.Create(LayoutItem({1, 2}, 2, {"open", "idle"}, {"a", "b"}), nullptr, nullptr),
              nullptr);
    DrawObjectQlvBase* main = part.Main();
    part.SetCursorLayoutNamed("a", LayoutItem({1}, 2), nullptr);
    part.SetState(3, 0);
    EXPECT_TRUE(part.CursorLayoutShown());
    // A named animation on the main instance stops it following the states.
    part.PlayAnimationNamed("idle");
    part.SetState(0, 0);
    EXPECT_STREQ(main->GetAnimationName(), "idle");
    part.AllocSubParts(2);
    // One item serves both sub-parts, which together use up the capacity of 2.
    const uint8_t* item = LayoutItem({1}, 2, {"open", "idle"});
    ASSERT_NE(part.AddSubPartNamed("b", item, nullptr), nullptr);
    DrawObjectQlvBase* numbered = part.AddSubPartNamedAnimation(1, item, nullptr, "open");
    ASSERT_NE(numbered, nullptr);
    EXPECT_STREQ(numbered->GetAnimationName(), "open");
    // Moves the sub-part off tick 0, so that the time of 0 read after the switch proves the new
    // animation starts from its beginning.
    part.Update(0);
    part.SetSubPartAnimationNamed(1, "idle");
    EXPECT_STREQ(numbered->GetAnimationName(), "idle");
    EXPECT_EQ(numbered->GetTime(), 0);
    part.AllocAttachSlots(2);
    part.AllocTextBoxes(2);
    // Both part names must be found; the first one exists, yet the unknown second one refuses the
    // box.
    EXPECT_FALSE(part.AddTextBoxNamed("a", "nope", u"x", 0, 4, 0));
    EXPECT_TRUE(part.AddTextBoxNamed("a", "b", u"Wing", 0, 8, 0));
    EXPECT_EQ(std::u16string(part.TextBoxFont(0)->GetText()), u"Wing");
    EXPECT_EQ(part.TextBoxFont(1), nullptr);  // the refused box took no place
    part.Draw();
    part.Release();
}

TEST_F(ListPartTest, MessageBoxesShowPagesAtTheirParts) {
    const stdfix::Bytes bytes = stdfix::messageTable(
        {{20, stdfix::u16("Striker"), {}, {}}, {21, stdfix::u16("Winger"), {}, {}}});
    MessageTable table(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ListPart bare;
    bare.AllocMessageBoxes(1);  // no main instance: nothing
    EXPECT_FALSE(bare.AddMessageBox(1, 0));
    ListPart part;
    ASSERT_NE(part.Create(LayoutItem({1, 2}), nullptr, nullptr), nullptr);
    // One slot for two boxes makes the slots the limit here. The failed add at part 7 must not use
    // the slot up, or the add at part 2 would fail as well.
    part.AllocAttachSlots(1);
    part.AllocMessageBoxes(2);
    EXPECT_FALSE(part.AddMessageBox(7, 0));  // no part 7
    EXPECT_TRUE(part.AddMessageBox(2, 0));
    EXPECT_FALSE(part.AddMessageBox(1, 0));  // the one attach slot is taken
    // A box holds message id -1 until it is given a message.
    EXPECT_EQ(part.MessageBoxWindow(0)->GetMessageId(), -1);
    // The page is added to the first id: 20 + 1 shows message 21.
    part.SetMessageBoxMessage(0, &table, 20, 1);
    EXPECT_EQ(part.MessageBoxWindow(0)->GetMessageId(), 21);
    part.Draw();  // placed at part 2, (20, 10)
    EXPECT_EQ(part.MessageBoxWindow(0)->GetDrawX(), 20);
    EXPECT_EQ(part.MessageBoxWindow(0)->GetDrawY(), 10);
    part.SetMessageBoxStyle(0, 7);
    EXPECT_EQ(part.MessageBoxWindow(0)->GetLineHeight(), 15);
    part.Release();
    // After Release the lookup gives null instead of a pointer to a window that is gone.
    EXPECT_EQ(part.MessageBoxWindow(0), nullptr);
}

TEST_F(ListPartTest, TextBoxesFromMessages) {
    const stdfix::Bytes bytes = stdfix::messageTable(
        {{20, stdfix::u16("Striker"), {}, {}}, {21, stdfix::u16("Winger"), {}, {}}});
    MessageTable table(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ListPart part;
    ASSERT_NE(part.Create(LayoutItem({1, 2}), nullptr, nullptr), nullptr);
    part.AllocAttachSlots(4);
    part.AllocTextBoxes(4);
    // Page p of the message at id 20 is message 20 + p, cut to the box's characters.
    const struct {
        const MessageTable* table;
        int32_t first, page, maxChars;
        const char16_t* text;
    } cases[] = {
        {&table, 20, 1, 12, u"Winger"},
        {&table, 20, 0, 12, u"Striker"},
        {&table, 20, 0, 4, u"Stri"},
        {nullptr, 20, 0, 12, u""},
    };
    // Boxes are numbered in the order they were added, so the counter follows the cases and also
    // names the failing one in the trace.
    int32_t box = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(box);
        // A null table still yields a box, only without text. The assert stops the test on a
        // refusal, because the font read next belongs to the box just added.
        ASSERT_TRUE(part.AddTextBoxMessage(1, 2, c.table, c.first, c.page, 1, c.maxChars, 0));
        const Font* font = part.TextBoxFont(box++);
        const char16_t* text = font->GetText();
        // The font may hand back null for an empty text, and building a std::u16string from null
        // is undefined, so null is read as the empty string.
        EXPECT_EQ(std::u16string(text != nullptr ? text : u""), c.text);
    }
    // The four cases filled all four boxes.
    EXPECT_FALSE(part.AddTextBoxMessage(1, 2, &table, 20, 0, 1, 12, 0));  // past the capacity
    part.Release();
}

}  // namespace
