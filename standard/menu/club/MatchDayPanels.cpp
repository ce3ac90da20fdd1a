/*
 * Runs the match-day panels shown before and after a fixture. The shared base opens the pack's two
 * layouts, owns the club emblems and releases everything; the derived classes build their slots in
 * OnStart and write texts and digits in Fill. Match data and the view may arrive in either order:
 * the setters store their data and call Fill, which does nothing until built_ is set, and OnStart
 * calls Fill again at its end. Slot numbers come from the order of the add calls, so that order is
 * part of the contract.
 */
#include "standard/menu/club/MatchDayPanels.h"

#include <cstdio>

#include "standard/menu/club/PictureBlocks.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kAnswerMode = 5;
constexpr int32_t kNameChars = 24;
constexpr int32_t kTotalItem = 30;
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
// Each row lists the home digits first and then the away digits, the order in which SetResult
// fills digits_. In the shoot-out row home has 72, 74, 76, 78, 80 and away 73, 75, 77, 79, 81.
constexpr int32_t kDigitParts[3][GameEndPanel::kMaxDigits] = {
    {56, 57, 58, 59}, {62, 64, 66, 68, 63, 65, 67, 69}, {72, 74, 76, 78, 80, 73, 75, 77, 79, 81}};
constexpr int32_t kDigitCounts[3] = {4, 8, 10};
// Part slots: the two totals, the three panels, then the digits of each panel.
constexpr int32_t kPanelSlot = 2;
constexpr int32_t kDigitSlot = 5;

// Skips the digits of the earlier panels: digit 3 of panel 2 is slot 5 + 4 + 8 + 3 = 20.
int32_t DigitSlot(int32_t panel, int32_t k) {
    int32_t slot = kDigitSlot;
    for (int32_t p = 0; p < panel; ++p) {
        slot += kDigitCounts[p];
    }
    return slot + k;
}

// True when the load has finished or when none is pending, so a picture that was never requested
// does not hold up the panel.
template <class T>
bool Settled(T& t) {
    return t.PollLoad() != 0 || t.pendingFile == nullptr;
}

}  // namespace

// ---- what the panels share ----

MatchDayPanel::MatchDayPanel(TaskBase* owner, int32_t id, CHeap* heap, int32_t pack,
                             const char* layout, const char* parts)
    : MenuViewScreen(owner, id, heap), pack_(pack), layout_(layout), partsName_(parts) {}

MatchDayPanel::~MatchDayPanel() {
    MatchDayPanel::ReleaseResources();
}

void MatchDayPanel::AcquireResources() {
    HeapScope scope(heap);
    file_ = ScreenAcquirePack(owner, pack_, heap);
    AddResourceWait(file_);
}

// Goes from user to used: the control first, then the textures bound to the emblems, the emblems,
// the layouts and last the pack. Pointers are nulled because the destructors run this more than
// once, and clearing built_ keeps a later Fill off the released control.
void MatchDayPanel::ReleaseResources() {
    control.Release();
    for (QlvSingleTexture*& t : textures_) {
        delete t;
        t = nullptr;
    }
    for (TeamEmblemTextureL& e : emblems_) {
        e.Release();
    }
    ReleaseExtras();
    main_.Close();
    parts_.Close();
    emblemForm_.Close();
    ScreenReleaseResource(owner, file_);
    file_ = nullptr;
    built_ = false;
}

int32_t MatchDayPanel::IsReady() {
    // All loads are polled before the results are combined; a single && chain would stop polling
    // the others while the first was still loading.
    const bool home = Settled(emblems_[0]);
    const bool away = Settled(emblems_[1]);
    const bool extras = ExtrasReady();
    return home && away && extras ? 1 : 0;
}

bool MatchDayPanel::OpenView(int32_t viewItem, int32_t childPart) {
    // Both layouts must be open before the control is created from their items. On failure OnStart
    // returns early and built_ stays false.
    if (!main_.OpenIn(file_, layout_, heap) || !parts_.OpenIn(file_, partsName_, heap)) {
        std::fprintf(stderr, "match-day panel: pack %d lacks its layouts\n",
                     static_cast<int>(pack_));
        return false;
    }
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    control.Create(parts_.Item(viewItem), parts_.Set(), Input(), 0, kAnswerMode, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), childPart);
    return true;
}

void MatchDayPanel::AddEmblems(int32_t homePart, int32_t awayPart) {
    const int32_t at[2] = {homePart, awayPart};
    for (int32_t s = 0; s < 2; ++s) {
        // The texture must exist before its id can be bound to the picture that the part slot
        // shows.
        emblems_[s].CreateTexture();
        textures_[s] = new QlvSingleTexture;
        textures_[s]->Bind(emblems_[s].GetTextureId(), heap);
        control.AddPartInstance(at[s], emblemForm_.Item(0), textures_[s], 0x10000);
    }
}

void MatchDayPanel::LoadEmblems(int32_t home, int32_t away) {
    const int32_t clubs[2] = {home, away};
    for (int32_t s = 0; s < 2; ++s) {
        // The old emblem is dropped before the new load, so a panel can be given another match
        // while it is open.
        emblems_[s].Release();
        emblems_[s].LoadClubEmblem(clubs[s], heap);
        // A released texture registers again: its frame takes the new binding.
        RebindPicture(textures_[s], emblems_[s]);
    }
}

// ---- the pre-match panels ----

GameBeforePanel::GameBeforePanel(TaskBase* owner, int32_t id, CHeap* heap, bool logo)
    : MatchDayPanel(owner, id, heap, kPack, "game_before_layout", "game_before_parts"),
      hasLogo_(logo) {}

GameBeforePanel::~GameBeforePanel() {
    // ReleaseExtras is virtual, so the logo has to be released from here; by the time the base
    // destructor runs, the call no longer reaches this class.
    MatchDayPanel::ReleaseResources();
}

bool GameBeforePanel::ExtrasReady() {
    // No wait is needed for a panel without a logo or before the first SetMatch, when logoShown_
    // is -1.
    return !hasLogo_ || logoShown_ < 0 || Settled(logo_);
}

void GameBeforePanel::ReleaseExtras() {
    delete logoTexture_;
    logoTexture_ = nullptr;
    logo_.Release();
    logoForm_.Close();
}

void GameBeforePanel::SetMatch(int32_t competition, int32_t home, int32_t away) {
    // The id is kept as given for the name text; only the logo choice below falls back to 0.
    competition_ = competition;
    home_ = home;
    away_ = away;
    LoadEmblems(home, away);
    logoShown_ = -1;
    if (hasLogo_) {
        // A competition id from the season data outside the logo archive's 24 reads logo 0.
        logoShown_ = competition >= 0 && competition < kCompetitions ? competition : 0;
        logo_.Release();
        logo_.Load(logoShown_, heap);
        RebindPicture(logoTexture_, logo_);
    }
    Fill();
}

void GameBeforePanel::OnStart() {
    HeapScope scope(heap);
    // Panel A: the view item 0, texts (2, 3), (7, 8), (9, 10), the logo at 4, the emblems at 5
    // and 6; panel B: item 13, texts (15, 16), (19, 20), (21, 22), the emblems at 17 and 18.
    const int32_t item = hasLogo_ ? 0 : 13;
    if (!OpenView(item, 1)) {
        return;
    }
    // One attach slot for each of the three texts and two emblems, and one more for the logo.
    control.AllocAttachSlots(hasLogo_ ? 6 : 5);
    control.AllocTextBoxes(3);
    const int32_t boxes[2][3][2] = {{{2, 3}, {7, 8}, {9, 10}}, {{15, 16}, {19, 20}, {21, 22}}};
    for (const auto& box : boxes[hasLogo_ ? 0 : 1]) {
        control.AddEmptyTextBox(box[0], box[1], 1, kNameChars);
    }
    control.AllocPartSlots(3);
    if (hasLogo_) {
        logoForm_.Open(kCommonPack, "competition_logo_m", heap);
        logo_.CreateTexture();
        logoTexture_ = new QlvSingleTexture;
        logoTexture_->Bind(logo_.GetTextureId(), heap);
        control.AddPartInstance(4, logoForm_.Item(0), logoTexture_, 0x10000);
        AddEmblems(5, 6);
    } else {
        AddEmblems(17, 18);
    }
    built_ = true;
    Fill();
}

void GameBeforePanel::Fill() {
    if (!built_) {
        return;
    }
    control.SetText(0, SysMsgTable11Text(competition_));
    control.SetText(1, ClubNameTable2(home_));
    control.SetText(2, ClubNameTable2(away_));
}

// ---- the result panels ----

GameEndPanel::GameEndPanel(TaskBase* owner, int32_t id, CHeap* heap, int32_t offset)
    : MatchDayPanel(owner, id, heap, kPack, "game_end_layout", "game_end_parts"), offset_(offset) {}

// A count is drawn as a single digit, so 12 goals show as 9.
int32_t GameEndPanel::Digit(int32_t count) {
    return count < 10 ? count : 9;
}

// Adds all four periods whichever panel is shown, and wraps like a byte: 200 + 100 gives 44.
// Shoot-out goals are not part of it.
int32_t GameEndPanel::Total(const uint8_t goals[4]) {
    return (goals[0] + goals[1] + goals[2] + goals[3]) % 256;
}

// The shoot-out flag counts only together with extra time: flags 2 give extra time, 6 the
// shoot-out, and 4 alone still normal time.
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
        // Totals and digits are stored as animation numbers: a total of 3 becomes 31 + 3 = 34.
        totals_[s] = kTotalFirst + Digit(Total(goals[s]));
    }
    // Normal time: periods 1 and 2 of each side; extra time: 1 to 4; the shoot-out adds its goals.
    const int32_t periods = panel_ == kNormalTime ? 2 : 4;
    // Home digits come first, then away. In normal time 1, 0 against 2, 1 gives 44, 43, 45, 44;
    // the count ends at 4, 8 or 10, matching kDigitCounts for the panel.
    digitCount_ = 0;
    for (int32_t s = 0; s < 2; ++s) {
        for (int32_t p = 0; p < periods; ++p) {
            digits_[digitCount_++] = kDigitFirst + Digit(goals[s][p]);
        }
        if (panel_ == kShootOut) {
            digits_[digitCount_++] = kDigitFirst + Digit(shootout[s]);
        }
    }
    LoadEmblems(fixture.home, fixture.away);
    Fill();
}

void GameEndPanel::OnStart() {
    HeapScope scope(heap);
    if (!OpenView(offset_, offset_ == 0 ? 1 : 2)) {
        return;
    }
    control.AllocAttachSlots(10);
    control.AllocTextBoxes(3);
    for (const auto& box : kTextBoxes) {
        control.AddEmptyTextBox(box[0] + offset_, box[1] + offset_, 1, kNameChars);
    }
    // Room for 5 + 4 + 8 + 10 + 2 = 29 slots, the final two being the emblems. They are added last
    // so that the totals, panels and digits keep the numbers Fill and DigitSlot use.
    control.AllocPartSlots(kDigitSlot + kDigitCounts[0] + kDigitCounts[1] + kDigitCounts[2] + 2);
    for (int32_t s = 0; s < 2; ++s) {
        control.AddPartInstance(kTotals[s] + offset_, parts_.Item(kTotalItem), parts_.Set(),
                                kTotalFirst);
    }
    for (int32_t p = 0; p < 3; ++p) {
        // The panels must exist before the digits, which are placed at parts inside them.
        control.AddPartInstance(kPanelPlaces[p] + offset_, parts_.Item(kPanelParts[p]),
                                parts_.Set(), 0x10000);
    }
    for (int32_t p = 0; p < 3; ++p) {
        for (int32_t k = 0; k < kDigitCounts[p]; ++k) {
            control.AddPartInstance(kDigitParts[p][k], parts_.Item(kDigitItem), parts_.Set(),
                                    kDigitFirst);
        }
    }
    AddEmblems(kEmblems[0] + offset_, kEmblems[1] + offset_);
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
    // Exactly one panel fits the result; the others are hidden along with their digits, so a
    // refill with a different kind of result leaves nothing of the old one visible.
    for (int32_t p = 0; p < 3; ++p) {
        const bool shown = p == panel_;
        control.SetPartSlotHidden(kPanelSlot + p, shown ? 0 : 1);
        for (int32_t k = 0; k < kDigitCounts[p]; ++k) {
            const int32_t slot = DigitSlot(p, k);
            control.SetPartSlotHidden(slot, shown ? 0 : 1);
            // Reads no further than the digits SetResult has stored.
            if (shown && k < digitCount_) {
                control.PlayPartAnimation(slot, digits_[k]);
            }
        }
    }
}
