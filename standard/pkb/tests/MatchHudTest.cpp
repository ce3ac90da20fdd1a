#include "standard/pkb/PkbMatchHud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSoundHooks.h"
#include "standard/pkb/tests/StartedMatch.h"
#include "tools/stdfixtures/MatchPackFixtures.h"

namespace {

std::vector<uint8_t>& Texts() {
    static std::vector<uint8_t> texts = stdfix::hudEventTextTable();
    return texts;
}

std::vector<int32_t>& Effects() {
    static std::vector<int32_t> effects;
    return effects;
}

class MatchHud : public StartedMatch {
  protected:
    void SetUp() override {
        StartedMatch::SetUp();
        PkbResourceHooks hooks;
        hooks.messageTable = [](int32_t table) {
            return table == 0 ? MessageTable(Texts().data(), static_cast<uint32_t>(Texts().size()))
                              : MessageTable();
        };
        PkbSetResourceHooks(hooks);
        static PkbSoundHooks sound;
        sound.startEffectAtEffectVolume = [](int32_t bank, int32_t id) {
            Effects().push_back(bank * 100 + id);
            return 0;
        };
        PkbSetSoundHooks(&sound);
        Effects().clear();
        ASSERT_NE(StartMatch(), nullptr);
        hud = dynamic_cast<PkbMatchHud*>(system.GetComponent(PkbMatchHud::kId));
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override {
        PkbSetSoundHooks(nullptr);
        PkbSetResourceHooks(PkbResourceHooks{});
        StartedMatch::TearDown();
    }
    static PkbCommentary Event(int32_t type, float draw = 0.0f, int32_t serial = 0) {
        PkbCommentary e{type, serial, {0, 0, 0, 0}, 0, 3};
        std::memcpy(&e.clock[3], &draw, sizeof draw);
        return e;
    }
    void Add(int32_t n, int32_t type = 5) {
        for (int32_t i = 0; i < n; ++i) {
            hud->AddEvent(Event(type));
        }
    }
    PkbMatchHud* hud = nullptr;
};

// The rows follow the newest five: with 3 events the first row stays 0 and both arrows are
// inactive; the sixth moves it to 1 and wakes the up arrow.
TEST_F(MatchHud, RowsFollowTheNewestEvents) {
    Add(3);
    hud->Draw();
    EXPECT_EQ(hud->GetEventCount(), 3);
    EXPECT_EQ(hud->GetFirstRow(), 0);
    EXPECT_EQ(hud->GetArrowState(0), PkbMatchHud::kArrowInactive);
    EXPECT_EQ(hud->GetArrowState(1), PkbMatchHud::kArrowInactive);
    EXPECT_EQ(hud->RowEntry(3), nullptr);
    Add(2);
    EXPECT_EQ(hud->GetFirstRow(), 0);
    Add(1);
    EXPECT_EQ(hud->GetFirstRow(), 1);
    hud->Draw();
    EXPECT_EQ(hud->GetArrowState(0), PkbMatchHud::kArrowIdle);
    EXPECT_EQ(hud->GetArrowState(1), PkbMatchHud::kArrowInactive);
    EXPECT_EQ(hud->RowEntry(0), hud->GetEvent(1));
    EXPECT_EQ(hud->RowEntry(4), hud->GetEvent(5));
}

// Scroll(+10) with 7 events stops at row 2 with one scroll sound; again +1 plays nothing; a
// step back presses the up arrow once.
TEST_F(MatchHud, ScrollStopsAtTheLastRow) {
    Add(7);
    EXPECT_EQ(hud->GetFirstRow(), 2);  // the newest five
    hud->Scroll(-2);
    EXPECT_EQ(hud->GetFirstRow(), 0);
    EXPECT_EQ(hud->GetArrowState(0), PkbMatchHud::kArrowPressed);
    Effects().clear();
    hud->Scroll(10);
    EXPECT_EQ(hud->GetFirstRow(), 2);
    EXPECT_EQ(hud->GetHeldFirstRow(), 2);
    EXPECT_EQ(Effects(), std::vector<int32_t>{1});
    EXPECT_EQ(hud->GetArrowState(1), PkbMatchHud::kArrowPressed);
    hud->Scroll(1);
    EXPECT_EQ(hud->GetFirstRow(), 2);
    EXPECT_EQ(Effects(), std::vector<int32_t>{1});
    hud->Draw();
    EXPECT_EQ(hud->GetArrowState(1), PkbMatchHud::kArrowInactive);
    EXPECT_EQ(hud->GetArrowState(0), PkbMatchHud::kArrowIdle);
    hud->StepList(-1);  // the engine's scroll commands
    EXPECT_EQ(hud->GetListIndex(), 1);
}

// The events kept and dropped, the text id with its variant and the marks and icons.
TEST_F(MatchHud, EventsTheirTextsMarksAndIcons) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int32_t type;
        float draw;
        bool kept;
        int32_t textId, rowKind, markSide, iconKind;
    };
    const Case cases[] = {
        {5, 0.0f, true, 500, 0, 0, 0},   {5, 4.0f, true, 501, 0, 0, 0},
        {5, 2.9f, true, 502, 0, 0, 0},   {5, -1.0f, true, 500, 0, 0, 0},
        {5, nan, true, 500, 0, 0, 0},    {5, -3.0e9f, true, 500, 0, 0, 0},
        {5, 3.0e9f, true, 501, 0, 0, 0}, {23, 9.0f, true, 2304, 0, 0, 0},
        {30, 7.0f, true, 3002, 0, 0, 0}, {15, 8.0f, true, 1500, 1, 2, 0},
        {14, 1.0f, true, 1401, 1, 1, 0}, {46, 5.0f, true, 4600, 0, 0, 1},
        {52, 0.0f, true, 5200, 0, 0, 7}, {53, 0.0f, true, 5300, 0, 0, 0},
        {128, 0.0f, false, 0, 0, 0, 0},  // no text
        {129, 0.0f, false, 0, 0, 0, 0},  {-1, 0.0f, false, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " draw " << k.draw);
        const int32_t before = hud->GetEventCount();
        hud->AddEvent(Event(k.type, k.draw));
        ASSERT_EQ(hud->GetEventCount(), before + (k.kept ? 1 : 0));
        if (!k.kept) {
            continue;
        }
        const HudEventEntry* e = hud->GetEvent(before);
        EXPECT_EQ(e->textId, k.textId);
        EXPECT_EQ(e->rowKind, k.rowKind);
        EXPECT_EQ(e->markSide, k.markSide);
        EXPECT_EQ(e->iconKind, k.iconKind);
    }
    // Beyond 249 events nothing more is listed.
    Add(400);
    EXPECT_EQ(hud->GetEventCount(), 249);
}

// A type-14 goal mark animates for 30 frames, a type-15 mark for 72; a type-15 event while
// 15 is the current pop-up type shows its mark at once and clears the type.
TEST_F(MatchHud, GoalMarksAnimateThenShow) {
    hud->AddEvent(Event(14));
    hud->AddEvent(Event(15));
    for (int32_t frame = 1; frame <= 72; ++frame) {
        hud->AnimateMarks(0);
        EXPECT_EQ(hud->GetEvent(0)->rowKind, frame <= 30 ? 1 : 2) << frame;
        EXPECT_EQ(hud->GetEvent(1)->rowKind, 1) << frame;
    }
    hud->AnimateMarks(0);
    EXPECT_EQ(hud->GetEvent(1)->rowKind, 2);
    hud->SetPopup(15);
    EXPECT_EQ(hud->GetPopupType(), 15);
    EXPECT_EQ(hud->GetPopupState(), 0);  // no pop-up instances: none starts
    hud->AddEvent(Event(15));
    EXPECT_EQ(hud->GetEvent(2)->rowKind, 2);
    EXPECT_EQ(hud->GetPopupType(), 0);
    // Frames of the play clock count: a step of 40 frames shows a type-15 mark in two draws.
    hud->AddEvent(Event(15));
    hud->AnimateMarks(40);
    EXPECT_EQ(hud->GetEvent(3)->rowKind, 1);
    hud->AnimateMarks(40);
    EXPECT_EQ(hud->GetEvent(3)->rowKind, 2);
}

// The hold mark keeps the rows where they were until an event at or before it arrives.
TEST_F(MatchHud, HoldMarkKeepsTheRows) {
    Add(6);
    hud->Scroll(-1);
    EXPECT_EQ(hud->GetHeldFirstRow(), 0);
    hud->SetHoldMark(10);
    hud->AddEvent(Event(5, 0.0f, 20));  // after the mark: the held rows stay
    EXPECT_EQ(hud->GetFirstRow(), 2);
    EXPECT_EQ(hud->GetHeldFirstRow(), 0);
    EXPECT_EQ(hud->RowEntry(0), hud->GetEvent(0));
    hud->AddEvent(Event(5, 0.0f, 10));
    EXPECT_EQ(hud->GetHeldFirstRow(), 3);
    hud->ShowNewest();
    EXPECT_EQ(hud->GetHoldMark(), -1);
    EXPECT_EQ(hud->RowEntry(0), hud->GetEvent(3));
}

}  // namespace
