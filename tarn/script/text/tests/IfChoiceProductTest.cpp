/*
 * Drives a two-way choice through its messages and a scripted pad, checking what it shows, which
 * sounds it plays and what its owner hears. A test loads a model set built from layout text, makes
 * the choice under a recording owner, and opens it with message 115. The pad then acts through
 * update messages that the test sends itself, and hand-sent StateEnd messages stand for animations
 * that have finished. The chosen answer reaches the owner once the root's StateEnd with sub 2
 * arrives, so the tests keep that order.
 */
#include "tarn/script/text/IfChoiceProduct.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/script/text/TextSystemWindow.h"
#include "tarn/script/text/tests/TextWindowTestSupport.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/LayoutBuilder.h"

namespace {

// The choice's screen layout: 1 frame, 2 question, 3 and 4 the labels, 5 the cursor.
constexpr const char* kLayout =
    "main 0\n"
    "part kind=2 id=0\n"
    "part kind=3 id=1 parent=0 x=4 y=4\n"
    "part kind=5 id=2 parent=1\n"
    "part kind=5 id=3 parent=1 text=\"Yes\"\n"
    "part kind=5 id=4 parent=1 text=\"No\"\n"
    "part kind=3 id=5 parent=1\n";

// A choice over the model set, its owner recording what it hears.
class IfChoiceProductTest : public texttest::WindowTest {
  protected:
    void SetUp() override {
        texttest::WindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the owner would be made on a half-built fixture.
        if (HasFatalFailure())
            return;
        owner_ = new iftest::RecordingProduct(top_, nullptr, 0);
    }
    void loadSet(const std::string& layout) {
        std::string error;
        const tarnfix::Bytes bytes = tarnfix::layoutFile(tarnfix::parseLayout(layout, &error));
        // ASSERT returns from this helper but not from the test, which is why callers wrap loadSet
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(error, "");
        ASSERT_NO_FATAL_FAILURE(loadModelSet(bytes));
    }
    IfChoiceProduct* make() { return new IfChoiceProduct(owner_); }
    static int open(IfChoiceProduct* c, uint32_t options, int32_t initial, IfParts* requester,
                    const char* text = "Go?") {
        IfMessage m(115);
        m.At(48).p = text;
        m.At(60).i = int32_t(options);
        m.value.i = initial;
        m.value.p = requester;
        m.SetHalf(52, 100);
        m.SetHalf(54, 60);
        return c->OnMessage(nullptr, &m);
    }
    static void send(IfChoiceProduct* c, IfParts* sender, int32_t id, int32_t sub = 0) {
        IfMessage m(id);
        m.sub = sub;
        c->OnMessage(sender, &m);
    }
    static std::string text(IfChoiceProduct* c, int32_t part) {
        auto* t = dynamic_cast<IfPartsTextBase*>(c->GetParts(part));
        // The cast gives null for a missing part or one that holds no text; the fallback keeps
        // std::string from being built from a null pointer.
        return t && t->GetText() ? t->GetText() : "(none)";
    }
    // The value of the last message `id` the owner heard (-99 when none).
    int32_t last(int32_t id) const {
        // The test comes before the decrement, so the unsigned index stops at 0 without wrapping
        // and an empty record falls through to -99. ids and values are parallel: entry i of both
        // belongs to the same message.
        for (size_t i = owner_->ids.size(); i-- > 0;)
            if (owner_->ids[i] == id)
                return owner_->values[i];
        return -99;
    }
    iftest::RecordingProduct* owner_ = nullptr;
};

TEST_F(IfChoiceProductTest, OpensFromItsLayoutAtTheMessagesPlace) {
    ASSERT_NO_FATAL_FAILURE(loadSet(kLayout));
    EXPECT_EQ(IfGetProductMaker(5), &IfChoiceProductMake);  // the managers make product 5
    IfResetSeCount();
    IfChoiceProduct* c = make();
    // No message has been sent yet, so sound 5 and the owner's 15 come from construction alone.
    EXPECT_EQ(IfLastSe(), 5);
    EXPECT_EQ(owner_->count(15), 1);
    for (int32_t id = 1; id <= 5; ++id)
        EXPECT_NE(c->GetParts(id), nullptr) << id;
    EXPECT_TRUE(c->GetRoot()->HasFlag(kIfClosed));
    struct Case {
        uint32_t options;
        int32_t initial;
        int32_t node;
        const char* first;
        const char* second;
    } const cases[] = {{0, 3, IfChoiceProduct::kFirstNode, "Yes", "No"},
                       {0, 4, IfChoiceProduct::kSecondNode, "Yes", "No"},
                       {0x40, 4, IfChoiceProduct::kSecondNode, "EASY", "NORMAL"}};
    // The rows reopen one object without closing it, so each open must set the choice and cursor
    // node again: 3 goes with the first node, 4 with the second. The 0x40 row, which replaces the
    // labels, comes last, so the other two read the layout's own Yes and No.
    for (const Case& k : cases) {
        EXPECT_EQ(open(c, k.options, k.initial, nullptr), 1);
        EXPECT_FALSE(c->GetRoot()->HasFlag(kIfClosed));
        EXPECT_EQ(last(19), 2);  // no requester
        EXPECT_EQ(c->GetChoice(), k.initial);
        EXPECT_EQ(c->GetParts(5)->GetLocatorKey(), k.node);
        EXPECT_EQ(text(c, 2), "Go?");
        EXPECT_EQ(text(c, 3), k.first);
        EXPECT_EQ(text(c, 4), k.second);
        EXPECT_EQ(c->GetParts(1)->GetPosition().x, 100.0f);
        EXPECT_EQ(c->GetParts(1)->GetPosition().y, 60.0f);
    }
    auto* question = dynamic_cast<IfPartsFontText*>(c->GetParts(2));
    ASSERT_NE(question, nullptr);
    EXPECT_FLOAT_EQ(question->GetFontScale(), 14.0f / 16.0f);
    // A null text closes.
    IfMessage none(116);
    c->OnMessage(nullptr, &none);
    // Closing this way sends 16 within the call itself, with no StateEnd needed first.
    EXPECT_EQ(last(16), 5);
    EXPECT_EQ(IfLastSe(), 6);
}

TEST_F(IfChoiceProductTest, AChoiceWithoutItsLabelsOrCursorDoesNotOpen) {
    ASSERT_NO_FATAL_FAILURE(
        loadSet("main 0\npart kind=2 id=0\npart kind=3 id=1 parent=0\n"
                "part kind=5 id=2 parent=1\npart kind=5 id=3 parent=1\n"));
    IfChoiceProduct* c = make();
    // Parts 4 and 5 are both absent, so the 0 does not tell which of them stopped the opening.
    EXPECT_EQ(open(c, 0, 3, nullptr), 0);
}

TEST_F(IfChoiceProductTest, ThePadMovesDecidesAndCancels) {
    ASSERT_NO_FATAL_FAILURE(loadSet(kLayout));
    IfParts requester(90, nullptr, 13);
    struct Case {
        const char* script;
        uint32_t options;
        int32_t initial;
        std::vector<int32_t> choices;  // after each frame
        std::vector<int32_t> sounds;   // the last sound after each frame
        int32_t answer;                // 17's choice; -99: none yet
        bool cancelled;
    } const cases[] = {
        // Right, right again (no change, no sound), left, then decide on the first: sound 1.
        {"1 RIGHT\n3 RIGHT\n5 LEFT\n7 CIRCLE\n",
         0,
         3,
         {4, 4, 4, 4, 3, 3, 3},
         {3, 3, 3, 3, 3, 3, 1},
         3,
         false},
        // Deciding the second plays 2, in difficulty mode 1.
        {"1 CIRCLE\n", 0, 4, {4}, {2}, 4, false},
        {"1 CIRCLE\n", 0x40, 4, {4}, {1}, 4, false},
        // Cancels: the second with option 2, 0 in difficulty mode, else the choice stays.
        {"1 CROSS\n", 0x2, 3, {3}, {6}, 4, true},
        {"1 CROSS\n", 0x40, 3, {3}, {6}, 0, true},
        {"1 CROSS\n", 0, 3, {3}, {6}, 3, true},
    };
    for (const Case& k : cases) {
        IfChoiceProduct* c = make();
        ASSERT_EQ(open(c, k.options, k.initial, &requester), 1);
        // The owner is shared by all rows. Both lists are cleared together to keep them paired,
        // and so that the -99 checks below don't find messages from the opening or an earlier row.
        owner_->ids.clear();
        owner_->values.clear();
        IfResetSeCount();
        std::vector<int32_t> choices, sounds;
        kdtest::runWithPad(
            k.script,
            [&](const std::function<void()>& padFrame) {
                // Element i holds the state after script frame i + 1. In the first row LEFT at
                // frame 5 turns element 4 from 4 to 3, and CIRCLE at frame 7 keeps choice 3 but
                // makes element 6 of the sounds 1.
                for (size_t i = 0; i < k.choices.size(); ++i) {
                    padFrame();
                    choices.push_back(c->GetChoice());
                    sounds.push_back(IfLastSe());
                }
            },
            [&] { send(c, c->GetRoot(), kIfMsgUpdate); });
        EXPECT_EQ(choices, k.choices) << k.script << " " << k.options;
        EXPECT_EQ(sounds, k.sounds) << k.script << " " << k.options;
        EXPECT_EQ(c->IsCancelled(), k.cancelled);
        // No row earns a 117: the first moves the cursor without option 0x40, and the 0x40 rows
        // never move it.
        EXPECT_EQ(owner_->count(117), 0);
        if (!k.cancelled) {
            EXPECT_TRUE(c->IsDecided());
            EXPECT_EQ(c->GetParts(5)->GetState(), 6);  // the decide animation plays
            EXPECT_TRUE(c->GetParts(5)->HasFlag(kIfPlaying));
            EXPECT_FALSE(c->GetRoot()->HasFlag(kIfActive));
            EXPECT_EQ(last(16), -99);  // it closes when the animation ends
            // The sub matches the cursor's state 6 checked above; this message is what lets a
            // decided choice go on to close.
            send(c, c->GetParts(5), kIfMsgStateEnd, 6);
            EXPECT_EQ(last(16), 5);
        }
        // The root's closing animation ends: the answer, once.
        EXPECT_EQ(last(17), -99);
        send(c, c->GetRoot(), kIfMsgStateEnd, 2);
        send(c, c->GetRoot(), kIfMsgStateEnd, 2);
        // A cancel's answer can differ from GetChoice: with option 2 the choice still reads 3
        // after the cancel frame, yet 4 is sent.
        EXPECT_EQ(last(17), k.answer) << k.script << " " << k.options;
        EXPECT_EQ(last(19), k.answer);
        EXPECT_EQ(owner_->count(17), 1);
        // The next row makes a new choice under the same owner, so this one is killed and a frame
        // run first.
        c->Kill();
        frame();
    }
}

TEST_F(IfChoiceProductTest, ADifficultyChoiceTellsItsOwnerEachChange) {
    ASSERT_NO_FATAL_FAILURE(loadSet(kLayout));
    IfParts requester(90, nullptr, 13);
    IfChoiceProduct* c = make();
    ASSERT_EQ(open(c, 0x40, 4, &requester), 1);
    std::vector<int32_t> choices;
    kdtest::runWithPad(
        "1 LEFT\n3 RIGHT\n",
        [&](const std::function<void()>& padFrame) {
            for (int i = 0; i < 3; ++i) {
                padFrame();
                choices.push_back(c->GetChoice());
            }
        },
        [&] { send(c, c->GetRoot(), kIfMsgUpdate); });
    EXPECT_EQ(choices, (std::vector<int32_t>{3, 3, 4}));
    // LEFT at frame 1 goes from 4 to 3 and RIGHT at frame 3 goes back to 4, one 117 for each. The
    // record was not cleared after opening, so a count of 2 also shows that the initial choice is
    // not announced.
    ASSERT_EQ(owner_->count(117), 2);
    EXPECT_EQ(last(117), 4);
}

}  // namespace

namespace {

// A product named by its id in the window request gets the answer through the manager.
TEST_F(IfChoiceProductTest, TheAnswerGoesToTheReplyProductOfTheRequest) {
    ASSERT_NO_FATAL_FAILURE(loadSet(kLayout));
    struct ArgOwner : iftest::RecordingProduct {
        using RecordingProduct::RecordingProduct;
        // Notes the arg of each 19 beside its value, then passes the message on so the usual
        // recording continues.
        int OnMessage(IfParts* sender, IfMessage* message) override {
            if (message->id == 19)
                answers.push_back({message->arg, message->value.i});
            return RecordingProduct::OnMessage(sender, message);
        }
        std::vector<std::pair<int32_t, int32_t>> answers;
    };
    auto* owner = new ArgOwner(top_, nullptr, 0);
    auto* c = new IfChoiceProduct(owner);
    IfMessage m(115);
    m.At(48).p = "Go?";
    m.value.i = 4;
    m.value2.i = 8;  // no requester part: the option screen waits by its id
    ASSERT_EQ(c->OnMessage(nullptr, &m), 1);
    // Opening with a null requester and no reply id sends 19 with value 2 at once; the id in
    // value2 holds that back.
    EXPECT_TRUE(owner->answers.empty());  // no "no requester" answer
    kdtest::runWithPad(
        "1 CIRCLE\n", [&](const std::function<void()>& padFrame) { padFrame(); },
        [&] { send(c, c->GetRoot(), kIfMsgUpdate); });
    // The cursor's StateEnd is not sent here; the root's alone brings the answer.
    send(c, c->GetRoot(), kIfMsgStateEnd, 2);
    ASSERT_EQ(owner->answers.size(), 1u);
    // The arg is the 8 given in value2 and the value is the choice, still 4 because CIRCLE decided
    // without moving.
    EXPECT_EQ(owner->answers[0], (std::pair<int32_t, int32_t>{8, 4}));
    c->Kill();
    frame();
}

}  // namespace
