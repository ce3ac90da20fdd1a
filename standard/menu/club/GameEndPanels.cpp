/*
 * Turns a fixture record into animation ids and shows them on one of three score panels. SetResult
 * computes the ids and starts the emblem loads, IsReady polls those loads, and OnStart builds the
 * control with all three panels at once. Fill then writes the texts and ids and hides the two
 * panels not in use; it is called from both SetResult and OnStart and does nothing until the
 * control is built. The emblem textures are bound only in OnStart, so the result has to be set and
 * its emblems loaded before then.
 */
#include "standard/menu/club/GameEndPanels.h"

#include <cstdio>

#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kAnswerMode = 5;
constexpr int32_t kNameChars = 24;
constexpr int32_t kTotalItem = 30;
// Animation of the digit 0; the others follow in order, so a total of 3 plays 34.
constexpr int32_t kTotalFirst = 31;
constexpr int32_t kDigitItem = 42;
constexpr int32_t kDigitFirst = 43;
constexpr uint8_t kExtraTimeFlag = 2;
constexpr uint8_t kShootOutFlag = 4;

// Panel A's places; panel B's are 15 higher (the panels' own parts are shared).
constexpr int32_t kTextBoxes[3][2] = {{2, 3}, {6, 7}, {8, 9}};
constexpr int32_t kEmblems[2] = {4, 5};
constexpr int32_t kTotals[2] = {10, 11};
constexpr int32_t kPanelPlaces[3] = {12, 13, 14};
constexpr int32_t kPanelParts[3] = {54, 60, 70};
// Listed home side first, then away, in the order SetResult fills digits_; on the extra-time panel
// the home periods are parts 62, 64, 66, 68 and the away ones 63, 65, 67, 69.
constexpr int32_t kDigitParts[3][GameEndPanel::kMaxDigits] = {
    {56, 57, 58, 59}, {62, 64, 66, 68, 63, 65, 67, 69}, {72, 74, 76, 78, 80, 73, 75, 77, 79, 81}};
// Two sides times 2, 4 or 5 digits; these must match what SetResult produces for each panel.
constexpr int32_t kDigitCounts[3] = {4, 8, 10};
// Part slots: the two totals, the three panels, then the digits of each panel.
constexpr int32_t kPanelSlot = 2;
constexpr int32_t kDigitSlot = 5;

// Skips the digits of the panels before this one: the shoot-out's first digit is slot 5 + 4 + 8 =
// 17 and its last is 26.
int32_t DigitSlot(int32_t panel, int32_t k) {
    int32_t slot = kDigitSlot;
    for (int32_t p = 0; p < panel; ++p) {
        slot += kDigitCounts[p];
    }
    return slot + k;
}

template <class T>
bool Settled(T& t) {
    // The poll runs first because it may finish the load; an emblem with no file pending counts as
    // settled, so it does not hold the panel back.
    return t.PollLoad() != 0 || t.pendingFile == nullptr;
}

}  // namespace

GameEndPanel::GameEndPanel(TaskBase* owner, int32_t id, CHeap* heap, int32_t offset)
    : MenuViewScreen(owner, id, heap), offset_(offset) {}

GameEndPanel::~GameEndPanel() {
    GameEndPanel::ReleaseResources();
}

int32_t GameEndPanel::Digit(int32_t count) {
    return count < 10 ? count : 9;
}

int32_t GameEndPanel::Total(const uint8_t goals[4]) {
    return (goals[0] + goals[1] + goals[2] + goals[3]) % 256;
}

// The shoot-out flag counts only together with the extra-time flag: flags 2 give extra time, 6 the
// shoot-out, and 4 alone normal time.
int32_t GameEndPanel::PanelOf(const FixtureRecord& f) {
    if ((f.flags & kExtraTimeFlag) == 0) {
        return kNormalTime;
    }
    return (f.flags & kShootOutFlag) == 0 ? kExtraTime : kShootOut;
}

void GameEndPanel::SetResult(int32_t competition, const FixtureRecord& fixture) {
    competition_ = competition;
    fixture_ = fixture;
    panel_ = PanelOf(fixture);
    const uint8_t* goals[2] = {fixture.home_goals, fixture.away_goals};
    const uint8_t shootout[2] = {fixture.home_shootout, fixture.away_shootout};
    for (int32_t s = 0; s < 2; ++s) {
        totals_[s] = kTotalFirst + Digit(Total(goals[s]));
    }
    // Normal time: periods 1 and 2 of each side; extra time: 1 to 4; the shoot-out adds its goals.
    const int32_t periods = panel_ == kNormalTime ? 2 : 4;
    digitCount_ = 0;
    // For extra time with home periods 1, 0, 1, 0 and away 0, 1, 0, 0 this yields 44, 43, 44, 43,
    // 43, 44, 43, 43. In a shoot-out each side has a fifth digit, so the away side starts at index
    // 5.
    for (int32_t s = 0; s < 2; ++s) {
        for (int32_t p = 0; p < periods; ++p) {
            digits_[digitCount_++] = kDigitFirst + Digit(goals[s][p]);
        }
        if (panel_ == kShootOut) {
            digits_[digitCount_++] = kDigitFirst + Digit(shootout[s]);
        }
    }
    const int32_t clubs[2] = {fixture.home, fixture.away};
    for (int32_t s = 0; s < 2; ++s) {
        emblems_[s].Release();
        emblems_[s].LoadClubEmblem(clubs[s], heap);
    }
    Fill();
}

void GameEndPanel::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
}

void GameEndPanel::ReleaseResources() {
    // The control goes first, as its parts use the textures and layouts released below; the
    // textures go before the emblems whose ids they are bound to.
    control.Release();
    for (QlvSingleTexture*& t : textures_) {
        delete t;
        t = nullptr;
    }
    for (TeamEmblemTextureL& e : emblems_) {
        e.Release();
    }
    main_.Close();
    parts_.Close();
    emblemForm_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
    built_ = false;
}

int32_t GameEndPanel::IsReady() {
    // Both are polled before the results are combined; a direct && would leave the away emblem
    // unpolled until the home one had settled.
    const bool home = Settled(emblems_[0]);
    const bool away = Settled(emblems_[1]);
    return home && away ? 1 : 0;
}

void GameEndPanel::OnStart() {
    HeapScope scope(heap);
    if (!main_.OpenIn(pack_, "game_end_layout", heap) ||
        !parts_.OpenIn(pack_, "game_end_parts", heap)) {
        std::fprintf(stderr, "result panel: pack %d lacks its layouts\n", static_cast<int>(kPack));
        // built_ stays false here, so later calls of Fill do nothing.
        return;
    }
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    control.Create(parts_.Item(offset_), parts_.Set(), Input(), 0, kAnswerMode, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), offset_ == 0 ? 1 : 2);
    control.AllocAttachSlots(10);
    control.AllocTextBoxes(3);
    for (const auto& box : kTextBoxes) {
        control.AddEmptyTextBox(box[0] + offset_, box[1] + offset_, 1, kNameChars);
    }
    // 5 + 22 digits + 2 emblems = 29 slots. Slots are numbered by the order of the AddPartInstance
    // calls, so totals, panels, digits and emblems must be added in just this order for Fill to
    // reach the right ones.
    control.AllocPartSlots(kDigitSlot + kDigitCounts[0] + kDigitCounts[1] + kDigitCounts[2] + 2);
    for (int32_t s = 0; s < 2; ++s) {
        control.AddPartInstance(kTotals[s] + offset_, parts_.Item(kTotalItem), parts_.Set(),
                                kTotalFirst);
    }
    for (int32_t p = 0; p < 3; ++p) {
        control.AddPartInstance(kPanelPlaces[p] + offset_, parts_.Item(kPanelParts[p]),
                                parts_.Set(), 0x10000);
    }
    for (int32_t p = 0; p < 3; ++p) {
        for (int32_t k = 0; k < kDigitCounts[p]; ++k) {
            control.AddPartInstance(kDigitParts[p][k], parts_.Item(kDigitItem), parts_.Set(),
                                    kDigitFirst);
        }
    }
    for (int32_t s = 0; s < 2; ++s) {
        // The texture has to exist before its id is bound below.
        emblems_[s].CreateTexture();
        textures_[s] = new QlvSingleTexture;
        textures_[s]->Bind(emblems_[s].GetTextureId(), heap);
        control.AddPartInstance(kEmblems[s] + offset_, emblemForm_.Item(0), textures_[s], 0x10000);
    }
    built_ = true;
    Fill();
}

void GameEndPanel::Fill() {
    if (!built_) {
        return;
    }
    control.SetText(0, SysMsgTable11Text(competition_));
    control.SetText(1, ClubNameTable2(fixture_.home));
    control.SetText(2, ClubNameTable2(fixture_.away));
    for (int32_t s = 0; s < 2; ++s) {
        control.PlayPartAnimation(s, totals_[s]);
    }
    for (int32_t p = 0; p < 3; ++p) {
        const bool shown = p == panel_;
        control.SetPartSlotHidden(kPanelSlot + p, shown ? 0 : 1);
        for (int32_t k = 0; k < kDigitCounts[p]; ++k) {
            const int32_t slot = DigitSlot(p, k);
            control.SetPartSlotHidden(slot, shown ? 0 : 1);
            // Before any result is set digitCount_ is 0, and the digits keep the animation they
            // were created with.
            if (shown && k < digitCount_) {
                control.PlayPartAnimation(slot, digits_[k]);
            }
        }
    }
}
