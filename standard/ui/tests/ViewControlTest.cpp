/*
 * Exercises the view control: its steps from opening through waiting to an answer, and the parts,
 * text boxes, message boxes and objects hung on its layout. A test creates a control over a small
 * layout, reserves room with the Alloc calls, and then adds items until the reserved places run
 * out. Tick advances the control by a frame and passes out the answer, while pad presses go in
 * through the shared input. The last test records what Submit hands to the scene and checks the
 * drawing order.
 */
#include "standard/ui/ViewControl.h"

#include <memory>
#include <string>
#include <vector>

#include "standard/sys/Font.h"
#include "standard/sys/MessageTextWindow.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvSprite.h"
#include "standard/ui/ScreenFrameworkServices.h"

#include "standard/ui/tests/ControlTestSupport.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// Adds nothing to its base; the tests need just an object whose address can be attached.
struct FakeModifier : AttachedDrawable {};

class ViewControlTest : public ControlTest {
  protected:
    // A control in its waiting step.
    void Build(int32_t mode, uint32_t flags) {
        // Replaces any control from an earlier case, so a loop can call Build again and start from
        // a fresh opening.
        view_ = std::make_unique<ViewControl>();
        ASSERT_NE(view_->Create(LayoutItem({1, 2}), nullptr, &input_, flags, mode, nullptr),
                  nullptr);
        NoPad();
        int32_t answer;
        // The bound of ten ticks stops a control that never leaves its opening from hanging the
        // test; the assertion below then reports it.
        for (int n = 0; n < 10 && view_->GetStep() == ViewControl::kOpening; ++n) {
            view_->Tick(&answer);
        }
        // A failed assertion here leaves Build but not the calling test, which goes on with the
        // control as it stands.
        ASSERT_EQ(view_->GetStep(), ViewControl::kWaiting);
        // Sounds played during the opening are dropped, so the log holds just those caused by the
        // answer.
        SoundLog().clear();
    }
    // The control is given a pointer to the base fixture's input_. Members of a derived class are
    // destroyed before those of its base, so the control goes first.
    std::unique_ptr<ViewControl> view_;
};

TEST_F(ViewControlTest, TimeLimitEndsTheWaitWithoutAnAnswer) {
    Build(0, ViewControl::kFlagTimeLimit);
    int32_t answer = 0;
    int frames = 0;
    while (view_->GetStep() == ViewControl::kWaiting && frames < 100) {
        // The buttons are pressed on every frame, so if mode 0 accepted one of them the wait would
        // end before frame 45.
        Pad({kPadCircle, kPadCross, kPadR});  // mode 0 takes no button
        view_->Tick(&answer);
        ++frames;
    }
    EXPECT_EQ(frames, 45);  // 90 units at 2 a frame
    EXPECT_EQ(view_->GetStep(), ViewControl::kShowingAnswer);
    NoPad();
    int done = 0;
    for (int n = 0; n < 10 && done == 0; ++n) {
        // Tick returns nonzero once the control has reached its answered step, which comes some
        // frames after the limit runs out.
        done = view_->Tick(&answer);
    }
    EXPECT_EQ(view_->GetStep(), ViewControl::kAnswered);
    EXPECT_EQ(answer, -1);
    EXPECT_TRUE(SoundLog().empty());
    // Open restarts the limit; Reopen does not.
    view_->Reopen();
    // The spent limit is kept on Reopen, while Open sets it back to its full 90 units.
    EXPECT_LE(view_->GetTimeLimit(), 0);
    view_->Open();
    EXPECT_EQ(view_->GetTimeLimit(), 90);
}

TEST_F(ViewControlTest, AnswerModes) {
    // Circle answers 0 and cross answers 1 in mode 5. The silent flag changes the sounds but not
    // the answer, and the R button of mode 1 plays none even without that flag.
    const struct {
        int32_t mode;
        uint32_t flags;
        int32_t button, answer;
        std::vector<int32_t> sounds;
    } cases[] = {
        {5, 0, kPadCircle, 0, {2}},
        {5, 0, kPadCross, 1, {2}},
        {5, ViewControl::kFlagSilent, kPadCross, 1, {}},
        {4, 0, kPadCircle, 0, {0}},
        {3, 0, kPadCross, 1, {2}},
        {1, 0, kPadR, 0, {}},
        {11, 0, kPadSquare, 0, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " button " << c.button);
        Build(c.mode, c.flags);
        Pad({c.button});
        // Starts at a value no case expects, so the -1 checked below must have been written by
        // Tick.
        int32_t answer = 7;
        view_->Tick(&answer);
        EXPECT_EQ(answer, -1);  // the answer as it stood on entry
        // The new answer is already stored in the control here, although this Tick still passed
        // out the old one.
        EXPECT_EQ(view_->GetAnswer(), c.answer);
        EXPECT_EQ(view_->GetStep(), ViewControl::kShowingAnswer);
        EXPECT_EQ(SoundLog(), c.sounds);
        EXPECT_TRUE(pad_.IsPressed(c.button));  // not consumed without flag 1
    }
    // Flag 1 consumes the answering press.
    Build(5, ViewControl::kFlagConsume);
    Pad({kPadCircle});
    int32_t answer;
    view_->Tick(&answer);
    EXPECT_EQ(view_->GetAnswer(), 0);
    // Consumption is checked on input_, which is where the control reads its buttons.
    EXPECT_FALSE(input_.IsEnterPressed());
}

TEST_F(ViewControlTest, StartSkipsTheOpeningOnlyWithItsFlag) {
    // Both elements of the braced list must have the same type for the loop, hence the cast of the
    // flag.
    for (const uint32_t flags : {0u, uint32_t(ViewControl::kFlagStartSkips)}) {
        view_ = std::make_unique<ViewControl>();
        // The animation length of 20 takes several frames to play, so a single Tick can reach the
        // waiting step only through the start button.
        ASSERT_NE(view_->Create(LayoutItem({1}, 20), nullptr, &input_, flags, 4, nullptr), nullptr);
        SoundLog().clear();
        Pad({kPadStart});
        int32_t answer;
        EXPECT_EQ(view_->Tick(&answer), flags != 0 ? 1 : 0);
        EXPECT_EQ(view_->GetStep(), flags != 0 ? ViewControl::kWaiting : ViewControl::kOpening);
        EXPECT_EQ(SoundLog(), flags != 0 ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    }
}

TEST_F(ViewControlTest, SubPartsFollowTheStatesAndCapacities) {
    view_ = std::make_unique<ViewControl>();
    ASSERT_NE(view_->Create(LayoutItem({1, 2}), nullptr, &input_, 0, 4, nullptr), nullptr);
    view_->AllocSubParts(1);
    FakePart a;
    FakePart b;
    EXPECT_TRUE(view_->AddSubPart(1, &a));
    EXPECT_FALSE(view_->AddSubPart(2, &b));  // past the capacity
    view_->AllocPartSlots(1);
    EXPECT_NE(view_->AddPartSlot(1), nullptr);
    EXPECT_EQ(view_->AddPartSlot(2), nullptr);
    EXPECT_EQ(view_->AddPartSlot(77), nullptr);  // no such part
    // Closing passes state 2 to the sub-part that was accepted; the refused one must not have
    // received any state at all.
    view_->Close();
    EXPECT_EQ(a.state, 2);
    EXPECT_TRUE(b.states.empty());
}

TEST_F(ViewControlTest, OwnAnimationKeepsTheMainInstanceOutOfTheStates) {
    for (const uint32_t flags : {0u, uint32_t(ViewControl::kFlagOwnAnimation)}) {
        SCOPED_TRACE(flags);
        view_ = std::make_unique<ViewControl>();
        // A long main animation: only the flag lets the opening end before it.
        DrawObjectQlvBase* main =
            view_->Create(LayoutItem({1, 2}, 40), nullptr, &input_, flags, 4, nullptr);
        ASSERT_NE(main, nullptr);
        // This animation is short enough to end on the first Tick, so with the flag set nothing is
        // left to hold the opening back.
        DrawObjectQlvBase* parts = view_->CreatePartsInstance(LayoutItem({7}, 2), nullptr, 7);
        ASSERT_NE(parts, nullptr);
        int32_t answer;
        NoPad();
        int frames = 0;
        while (view_->Tick(&answer) == 0 && frames < 40) {
            ++frames;
        }
        // The main animation of 40 units at 2 a frame ends on the twentieth Tick, and the loop
        // counts the 19 before it. With the flag the first Tick already ends the opening.
        EXPECT_EQ(frames, flags != 0 ? 0 : 19);
        EXPECT_EQ(parts->GetAnimationId(), 0x10001);  // the waiting state
        // With the flag the main instance keeps 0x10002 from the opening, since the control no
        // longer passes its states on to it.
        EXPECT_EQ(main->GetAnimationId(), flags != 0 ? 0x10002 : 0x10001);
    }
}

TEST_F(ViewControlTest, TextBoxesTakeAttachSlotsUpToTheirCapacity) {
    view_ = std::make_unique<ViewControl>();
    ASSERT_NE(view_->Create(LayoutItem({1, 2, 3}), nullptr, &input_, 0, 4, nullptr), nullptr);
    // Text boxes and attached objects draw on the same attach slots, besides having a limit of
    // their own.
    view_->AllocAttachSlots(2);
    view_->AllocTextBoxes(1);
    view_->AllocAttachedObjects(2);
    EXPECT_TRUE(view_->AddTextBox(1, 2, u"Club", 1, 8));
    EXPECT_FALSE(view_->AddEmptyTextBox(2, 3, 0, 8));   // one text box only
    EXPECT_FALSE(view_->AddTextBox(1, 9, u"x", 0, 8));  // no part 9
    FakeModifier a;
    FakeModifier b;
    // The two refused text boxes took no attach slot, so the second slot is still free for this
    // object.
    EXPECT_TRUE(view_->AttachObject(3, &a));
    // There is room reserved for two attached objects, so it is the shared attach slots that
    // refuse this one.
    EXPECT_FALSE(view_->AttachObject(3, &b));  // both attach slots taken
    view_->SetText(0, u"Team");
    const char16_t* text = view_->TextBoxFont(0)->GetText();
    EXPECT_EQ(std::u16string(text), u"Team");
    EXPECT_EQ(view_->TextBoxFont(1), nullptr);
    int32_t answer;
    view_->Tick(&answer);
}

TEST_F(ViewControlTest, PartsFoundByName) {
    view_ = std::make_unique<ViewControl>();
    ASSERT_NE(view_->Create(LayoutItem({1, 2, 3}, 2, {}, {"a", "b", "c"}), nullptr, &input_, 0, 4,
                            nullptr),
              nullptr);
    view_->AllocPartSlots(4);
    view_->AllocAttachSlots(2);
    view_->AllocTextBoxes(2);
    EXPECT_EQ(view_->AddPartSlotNamed("b"), view_->FindPart(2));
    // Neither failed call uses up a slot. The four reserved slots are just enough for the one at b
    // and the three instances below.
    EXPECT_EQ(view_->AddPartSlotNamed("zz"), nullptr);
    EXPECT_EQ(view_->AddPartSlotNamed(nullptr), nullptr);
    const uint8_t* item = LayoutItem({5}, 2, {"open", "idle"});
    // A braced list is evaluated from left to right, so the instances are added in row order and
    // land in slots 1, 2 and 3.
    const struct {
        DrawObjectQlvBase* instance;
        int32_t slot;  // 0 is the slot at "b"
        const char* animation;
    } cases[] = {
        {view_->AddPartInstanceByName("c", item, nullptr, "idle"), 1, "idle"},
        {view_->AddPartInstanceNamed(1, item, nullptr, "open"), 2, "open"},
        {view_->AddPartInstanceByName("a", item, nullptr, nullptr), 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_NE(c.instance, nullptr);
        if (c.animation != nullptr) {
            EXPECT_STREQ(c.instance->GetAnimationName(), c.animation);
        } else {
            // An instance added with a null name is still made, but it has no named animation.
            EXPECT_EQ(c.instance->GetAnimationName(), nullptr);
        }
    }
    // The slots are full; a name the layout lacks adds nothing either.
    EXPECT_EQ(view_->AddPartInstanceByName("a", item, nullptr, "open"), nullptr);
    EXPECT_TRUE(view_->AddTextBoxNamed("a", "c", 1, 8));
    EXPECT_FALSE(view_->AddTextBoxNamed("a", "nope", 1, 8));
    ASSERT_NE(view_->TextBoxFont(0), nullptr);
    const char16_t* text = view_->TextBoxFont(0)->GetText();
    // A box without text may give a null pointer or an empty string, and both count as empty.
    EXPECT_TRUE(text == nullptr || text[0] == 0);
    view_->SetText(0, u"Cup");
    EXPECT_EQ(std::u16string(view_->TextBoxFont(0)->GetText()), u"Cup");
}

TEST_F(ViewControlTest, ReplacedPartInstances) {
    view_ = std::make_unique<ViewControl>();
    ASSERT_NE(view_->Create(LayoutItem({1, 2}), nullptr, &input_, 0, 4, nullptr), nullptr);
    view_->AllocPartSlots(2);
    const uint8_t* item = LayoutItem({5}, 2, {"open", "idle"});
    // Goes into slot 0. The first case below replaces it, so this pointer is not used after the
    // check that follows.
    DrawObjectQlvBase* first = view_->AddPartInstance(2, item, nullptr, 0x10001);
    ASSERT_NE(first, nullptr);
    // Slot 1 is made without an instance, so the cases cover filling an empty slot as well as
    // replacing a full one.
    ASSERT_NE(view_->AddPartSlot(1), nullptr);
    // The layer is set before the replacements so that the check in the loop shows new instances
    // taking it over.
    view_->SetLayer(7);
    // A named animation reads back as 0x20000 plus its place in the item's name list: open is
    // 0x20000 and idle is 0x20001. The rows build on each other, so the fourth one empties the
    // slot that the first one filled.
    const struct {
        int32_t slot;
        const uint8_t* item;
        const char* name;  // null: by id 0x10003
        bool made;
        int32_t animation;  // of the slot afterwards
    } cases[] = {
        {0, item, "idle", true, 0x20001},
        {1, item, "open", true, 0x20000},
        {1, item, nullptr, true, 0x10003},
        {0, nullptr, "idle", false, -1},  // no item: the slot stays empty
        {2, item, "idle", false, -1},     // no such slot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        DrawObjectQlvBase* made =
            c.name != nullptr ? view_->ReplacePartInstanceNamed(c.slot, c.item, nullptr, c.name)
                              : view_->ReplacePartInstance(c.slot, c.item, nullptr, 0x10003);
        EXPECT_EQ(made != nullptr, c.made);
        EXPECT_EQ(view_->PartSlotAnimation(c.slot), c.animation);
        if (made != nullptr) {
            EXPECT_EQ(made->Root()[0].GetSortByte(3), 7);  // the control's layer
        }
    }
}

TEST_F(ViewControlTest, NamedSubPartsAndObjectsAnchorsAndTextBoxMessages) {
    const stdfix::Bytes bytes = stdfix::messageTable(
        {{10, stdfix::u16("Keeper"), {}, {}}, {11, stdfix::u16("Winger"), {}, {}}});
    // The table is built from a pointer into bytes, so bytes is declared first and outlives it.
    MessageTable table(bytes.data(), static_cast<uint32_t>(bytes.size()));
    view_ = std::make_unique<ViewControl>();
    ASSERT_NE(view_->Create(LayoutItem({1, 2, 3}, 2, {}, {"a", "b", "c"}), nullptr, &input_, 0, 4,
                            nullptr),
              nullptr);
    view_->AllocSubParts(1);
    EXPECT_FALSE(view_->AddSubPartSlotNamed("zz"));
    EXPECT_TRUE(view_->AddSubPartSlotNamed("b"));
    EXPECT_FALSE(view_->AddSubPartSlotNamed("c"));  // past the capacity
    // The anchor calls in this test have no expectation of their own; the closing Tick runs the
    // control with them in place.
    view_->SetSubPartAnchor(0, 3);
    view_->AllocAttachSlots(2);
    view_->AllocAttachedObjects(1);
    FakeModifier object;
    EXPECT_FALSE(view_->AttachObjectNamed("nope", &object));
    // The attach at the unknown name must not have used the single object place, or this call
    // would be refused.
    EXPECT_TRUE(view_->AttachObjectNamed("c", &object));
    // A slot's instance destroyed: the slot stays, empty.
    view_->AllocPartSlots(1);
    ASSERT_NE(view_->AddPartInstance(2, LayoutItem({5}), nullptr, 0x10001), nullptr);
    view_->SetPartSlotAnchor(0, 1);
    EXPECT_EQ(view_->PartSlotAnimation(0), 0x10001);
    view_->DestroyPartInstance(0);
    EXPECT_EQ(view_->PartSlotAnimation(0), -1);
    // The emptied slot still knows its part, so it can be filled again without naming the part.
    EXPECT_NE(view_->ReplacePartInstance(0, LayoutItem({5}), nullptr, 0x10002), nullptr);
    // Page p of the message at id 10 is message 10 + p, cut to the box's four characters.
    view_->AllocTextBoxes(1);
    // This box takes the second attach slot; the attached object holds the first.
    ASSERT_TRUE(view_->AddEmptyTextBox(1, 2, 0, 4));
    // Page 1 picks message 11, Winger, and the box's four characters leave Wing.
    view_->SetTextBoxMessage(0, &table, 10, 1);
    EXPECT_EQ(std::u16string(view_->TextBoxFont(0)->GetText()), u"Wing");
    view_->SetTextBoxMessage(0, &table, 10, 0);
    EXPECT_EQ(std::u16string(view_->TextBoxFont(0)->GetText()), u"Keep");
    // Without a table the box is emptied and does not keep the text of the last message.
    view_->SetTextBoxMessage(0, nullptr, 10, 0);
    const char16_t* text = view_->TextBoxFont(0)->GetText();
    EXPECT_TRUE(text == nullptr || text[0] == 0);
    NoPad();
    int32_t answer;
    view_->Tick(&answer);
}

TEST_F(ViewControlTest, MessageBoxesShowPagesAtTheirParts) {
    const stdfix::Bytes bytes = stdfix::messageTable({{10, stdfix::u16("First"), {}, {}},
                                                      {11, stdfix::u16("Second"), {}, {}},
                                                      {12, stdfix::u16("Third"), {}, {}}});
    MessageTable table(bytes.data(), static_cast<uint32_t>(bytes.size()));
    view_ = std::make_unique<ViewControl>();
    ASSERT_NE(view_->Create(LayoutItem({1, 2, 3}), nullptr, &input_, 0, 4, nullptr), nullptr);
    // Three attach slots leave one spare after two boxes, so the refusal of the third box comes
    // from the box limit.
    view_->AllocAttachSlots(3);
    view_->AllocMessageBoxes(2);
    EXPECT_FALSE(view_->AddMessageBox(9, 0));  // no part 9
    EXPECT_TRUE(view_->AddMessageBoxWithMessage(2, &table, 10, 1, 0));
    EXPECT_TRUE(view_->AddMessageBox(3, 0));
    EXPECT_FALSE(view_->AddMessageBox(1, 0));  // two boxes only
    EXPECT_EQ(view_->MessageBoxWindow(2), nullptr);
    // Page p of the message at id 10 is message 10 + p; a box without a message shows none.
    const struct {
        int32_t box, first, page, id;
    } cases[] = {{0, 10, 1, 11}, {1, 10, 2, 12}, {0, 10, 0, 10}, {1, -1, 0, -1}};
    for (const auto& c : cases) {
        // The first row is already in place from AddMessageBoxWithMessage, so it is checked
        // without setting the message again; otherwise that call's own page would go untested.
        if (c.box != 0 || c.page != 1) {
            view_->SetMessageBoxMessage(c.box, c.first >= 0 ? &table : nullptr, c.first, c.page);
        }
        EXPECT_EQ(view_->MessageBoxWindow(c.box)->GetMessageId(), c.id) << c.box << " " << c.page;
    }
    // Each frame the box is placed at its part: part 2 lies at (20, 10).
    NoPad();
    int32_t answer;
    // The boxes get their positions during a Tick, so the coordinates are read after one has run.
    view_->Tick(&answer);
    EXPECT_EQ(view_->MessageBoxWindow(0)->GetDrawX(), 20);
    EXPECT_EQ(view_->MessageBoxWindow(0)->GetDrawY(), 10);
    // Box 1 sits at part 3, which lies at x 30.
    EXPECT_EQ(view_->MessageBoxWindow(1)->GetDrawX(), 30);
    // A box's style is its window's line-height kind: kind 5 is 13 pixels, kind 3 16, and an
    // unknown kind counts as kind 0 (14).
    const struct { int32_t style, height; } styles[] = {{5, 13}, {3, 16}, {40, 14}};
    for (const auto& c : styles) {
        // The style is changed on a box that already exists, so its window has to take the new
        // line height at once.
        view_->SetMessageBoxStyle(1, c.style);
        EXPECT_EQ(view_->MessageBoxWindow(1)->GetLineHeight(), c.height) << c.style;
    }
    view_->SetMessageBoxStyle(2, 5);  // no box 2: nothing
}

}  // namespace

// The parts instance is the backdrop the main layout is placed on: the scene takes it before
// the main instance and the part slots, so at equal sort keys (the backdrop keeps sort layer 0)
// the layout and its text boxes are drawn over it.
TEST_F(ViewControlTest, BackdropGoesToTheSceneBeforeTheLayout) {
    // Static storage lets the lambda below use the list without capturing it. The list would also
    // survive a repeated run, hence the clear.
    static std::vector<const SceneObject*> linked;
    linked.clear();
    // Collects the objects in the order they are linked, which is the order the checks below
    // compare.
    ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
        for (ListLink* l = objects.first; l != nullptr; l = l->next) {
            linked.push_back(l->Get<SceneObject>());
        }
    });
    // Three quads with pictures of their own: the layout with parts 1 and 2, the backdrop with
    // its anchor part 5, and the instance of the part slot at part 2.
    const auto quad = [](std::vector<stdfix::ItemPart> parts) {
        // Each call loads a separate layout, so the three instances share no picture that could
        // blur which is which.
        return LoadQlvImage(stdfix::qlvLayout(
            {stdfix::colouredItem("quad", 0, 200, 100, 0xFF304830u, parts, {0x10001}, 2)}, {}));
    };
    view_ = std::make_unique<ViewControl>();
    ASSERT_NE(view_->Create(quad({{1, 10, 10}, {2, 20, 20}}), nullptr, &input_, 0, 4, nullptr),
              nullptr);
    DrawObjectQlvBase* backdrop = view_->CreatePartsInstance(quad({{5, 20, 16}}), nullptr, 5);
    ASSERT_NE(backdrop, nullptr);
    view_->AllocPartSlots(1);
    DrawObjectQlvBase* slot = view_->AddPartInstance(2, quad({}), nullptr, 0x10001);
    ASSERT_NE(slot, nullptr);
    view_->Submit();
    // The source is removed before the order checks, so a failed one does not leave the recording
    // in place for later tests.
    ScreenSceneLinkSetSource(nullptr);
    // Where the first object of an instance went, -1 nowhere.
    const auto at = [](const DrawObjectQlvBase* instance) {
        for (size_t i = 0; i < linked.size(); ++i) {
            // An object's group points to the instance it belongs to, which is how the mixed list
            // is told apart.
            if (linked[i]->group == instance) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Finding the backdrop is enough: a missing main or slot instance would answer -1 and fail one
    // of the comparisons below.
    ASSERT_GE(at(backdrop), 0);
    EXPECT_LT(at(backdrop), at(view_->Main()));
    EXPECT_LT(at(view_->Main()), at(slot));
}
