/*
 * Fills a one-page board of the own club from the season state: a header of digits and icons, a
 * panel for each squad member and up to six transfer panels. AcquireResources starts the emblem
 * load, OnStart builds header, members and transfers in that order, and UpdateContents polls the
 * load and later moves the starters to their formation places. The panels belong to this screen
 * and are lent to the control, so they are released before it. The member slot numbers rely on the
 * members being added first.
 */
#include "standard/menu/system/ScreenShotBoardScreen.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/FormationSystemIcon.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
// The part slots of the header, by slot: the season digits (0..2), the month (3), the month
// number (4, 5), the week (6), the secretary's seasons (7..9), the division (10), the league
// rank (11, 12), the formation (13) and its icon (14).
constexpr int32_t kSlotParts[16] = {13, 14, 15, 11, 16, 17, 12, 2, 3, 4, 42, 18, 19, 20, 21, 22};

// The own club's transfer lists: six arrivals, then six departures, each {player id, club}.
struct TransferEntry {
    int32_t player;
    int32_t club;
};
// BuildTransfers copies the state's block into twelve entries as raw bytes, which needs this size
// to match.
static_assert(sizeof(TransferEntry) * 12 == sizeof(OwnClubBlock::transfer_lists));

int32_t CountValid(const TransferEntry* list) {
    int32_t n = 0;
    for (int32_t i = 0; i < 6; ++i) {
        // Tests all six entries, because a valid one may follow a gap.
        if (sim_is_valid_player_id(list[i].player)) {
            ++n;
        }
    }
    return n;
}

}  // namespace

// Shares six panels between the two lists. Up to six transfers in total are shown unchanged;
// beyond that the shorter list gives up half of the excess and the longer one takes what is left
// of the six.
void ScreenShotBoardScreen::SplitTransfers(int32_t arrivals, int32_t departures,
                                           int32_t* shownArrivals, int32_t* shownDepartures) {
    int32_t a = arrivals;
    int32_t d = departures;
    const int32_t total = arrivals + departures;
    if (total > 6) {
        // With 6 arrivals and 3 departures the excess is 3 and b is 1, so 2 departures and 4
        // arrivals are shown.
        const int32_t b = (total - 6) / 2;
        if (departures < arrivals) {
            d = departures - b;
            // The shorter list keeps at least one panel if it has an entry: 12 arrivals and 2
            // departures give b = 4 and d = -2, raised to 1, which leaves 5 arrivals.
            d = d > (departures < 1 ? departures : 1) ? d : (departures < 1 ? departures : 1);
            a = arrivals < 6 - d ? arrivals : 6 - d;
        } else {
            // Equal counts come here as well: 6 and 6 give b = 3, so 3 of each are shown.
            a = arrivals - b;
            a = a > (arrivals < 1 ? arrivals : 1) ? a : (arrivals < 1 ? arrivals : 1);
            d = departures < 6 - a ? departures : 6 - a;
        }
    }
    *shownArrivals = a;
    *shownDepartures = d;
}

// The counter runs from zero and is shown from one, with -1 for a leading zero: 0 gives -1, -1, 1
// and 104 gives 1, 0, 5. The hundreds stop at 9.
void ScreenShotBoardScreen::CounterDigits(int32_t counter, int32_t digits[3]) {
    const int32_t v = counter + 1;
    int32_t hundreds = v / 100;
    hundreds = hundreds > 9 ? 9 : hundreds;
    const int32_t tens = v / 10 % 10;
    digits[0] = hundreds != 0 ? hundreds : -1;
    digits[1] = hundreds != 0 || tens != 0 ? tens : -1;
    digits[2] = v % 10;
}

void ScreenShotBoardScreen::AcquireResources() {
    pack_ = owner != nullptr ? owner->AcquireResource(kPack, heap, 0) : nullptr;
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
    // Starts the load early, so that BuildHeader can ask for the texture id; UpdateContents polls
    // it to its end.
    emblem_.LoadClubEmblem(sim_state().own.squad.club_id, heap);
}

void ScreenShotBoardScreen::ReleaseResources() {
    for (PanelPart& p : transfers_) {
        p.Release();
    }
    for (PanelPart& p : members_) {
        p.Release();
    }
    // Cleared with the panels, so that a new start waits for its first frame and places the board
    // again.
    placed_ = false;
    updates_ = 0;
    control.Release();
    layout_.Close();
    parts_.Close();
    positionIcon_.Close();
    systemIcon_.Close();
    emblemForm_.Close();
    // Destroyed after the control, whose emblem part uses this set, and before emblem_, whose
    // texture it is bound to.
    if (emblemSet_ != nullptr) {
        QlvTextureSet::Destroy(emblemSet_);
        emblemSet_ = nullptr;
    }
    emblem_.Release();
    if (owner != nullptr && pack_ != nullptr) {
        owner->ReleaseResource(pack_);
    }
    pack_ = nullptr;
    built_ = false;
}

void ScreenShotBoardScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "layout", heap);
    parts_.Open(kPack, "parts", heap);
    positionIcon_.Open(kCommonPack, "position_icon", heap);
    systemIcon_.Open(kCommonPack, "system_icon", heap);
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    control.Create(parts_.Item(0), parts_.Set(), &input, 0, 0, heap);
    control.CreatePartsInstance(layout_.Item(0), layout_.Set(), 0);
    control.AllocPartSlots(16);
    control.AllocSubParts(kTransferPanels + kMembers);
    control.AllocAttachSlots(2);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(23, 24, 0, 18);
    control.AddEmptyTextBox(25, 26, 2, 18);
    BuildHeader();
    // Must come before BuildTransfers: BuildMembers numbers its sub-part slots from 0, which holds
    // only while no other sub-part has been added.
    BuildMembers();
    BuildTransfers();
    built_ = true;
}

void ScreenShotBoardScreen::BuildHeader() {
    const SeasonState& s = sim_state();
    control.SetText(0, ClubNameTable2(s.own.squad.club_id));
    control.SetTextBoxFontSize(0, 2);
    char16_t funds[32];
    FormatMoney(funds, 32, s.own.funds);
    control.SetText(1, funds);
    control.SetTextBoxFontSize(1, 2);
    // Season number: digits n as animation 92 + n of "parts" item 91; a hidden digit keeps an
    // empty slot.
    CounterDigits(s.date.year_index, seasonDigits_);
    for (int32_t k = 0; k < 3; ++k) {
        if (seasonDigits_[k] >= 0) {
            control.AddPartInstance(kSlotParts[k], parts_.Item(91), parts_.Set(),
                                    92 + seasonDigits_[k]);
        } else {
            control.AddPartSlot(kSlotParts[k]);
        }
    }
    const int32_t month = s.date.month % 12;
    control.AddPartInstance(kSlotParts[3], parts_.Item(65), parts_.Set(), 66 + month);
    // Month 9 shows as 1 and 0. Month 3 shows as 4, with the tens slot left empty.
    const int32_t number = month + 1;
    if (number / 10 != 0) {
        control.AddPartInstance(kSlotParts[4], parts_.Item(79), parts_.Set(), 80 + number / 10);
    } else {
        control.AddPartSlot(kSlotParts[4]);
    }
    control.AddPartInstance(kSlotParts[5], parts_.Item(79), parts_.Set(), 80 + number % 10);
    // There is one digit for the week, so week 4 shows 5 and anything from week 8 on shows 9.
    const int32_t week = s.date.week + 1 > 9 ? 9 : s.date.week + 1;
    control.AddPartInstance(kSlotParts[6], parts_.Item(91), parts_.Set(), 92 + week);
    // The seasons with the current secretary, two digits on item 53.
    int32_t two[3];
    TwoDigitSlots(s.own.secretary_seasons, two);
    for (int32_t k = 0; k < 3; ++k) {
        AddDigit(7 + k, 53, 54, two[k]);
    }
    control.AddPartInstance(kSlotParts[10], parts_.Item(103), parts_.Set(),
                            sim_own_club_division() == 1 ? 104 : 105);
    // The rank in the division's league, tens (hidden when 0) and ones (hidden only with both).
    const int32_t rank = OwnLeagueRank();
    // Rank 7 shows only the ones, rank 10 shows 1 and 0, and rank 0, the answer when the club is
    // not found, hides both.
    const int32_t tens = rank / 10 % 10;
    const int32_t ones = rank % 10;
    AddDigit(11, 79, 80, tens != 0 ? tens : -1);
    AddDigit(12, 79, 80, tens != 0 || ones != 0 ? ones : -1);
    // The active tactic's formation: its number and its icon.
    formation_ = sim_active_tactic(s.own.squad).formation_id;
    // The number is added to animation 108 below, so the clamp keeps it within 108 to 115.
    formation_ = formation_ < 0 ? 0 : (formation_ > 7 ? 7 : formation_);
    control.AddPartInstance(kSlotParts[13], parts_.Item(107), parts_.Set(), 108 + formation_);
    control.AddPartInstanceNamed(kSlotParts[14],
                                 systemIcon_.ItemByName(FormationSystemIconName(formation_, 0)),
                                 systemIcon_.Set(), "on");
    // The club emblem: its texture is registered at once and filled when the load arrives.
    const int32_t emblem = emblem_.GetTextureId();
    if (emblem >= 0) {
        // The set is needed to draw the texture through a layout; a negative id leaves it null and
        // the emblem slot empty.
        emblemSet_ = new QlvSingleTexture;
        if (emblemSet_ != nullptr) {
            emblemSet_->Bind(emblem, heap);
        }
    }
    if (emblemSet_ != nullptr) {
        control.AddPartInstance(kSlotParts[15], emblemForm_.Item(2), emblemSet_, 0x10000);
    } else {
        control.AddPartSlot(kSlotParts[15]);
    }
}

// Takes one part slot in either case, so a digit of -1 does not shift the slots after it.
void ScreenShotBoardScreen::AddDigit(int32_t slot, int32_t item, int32_t firstAnimation,
                                     int32_t digit) {
    if (digit >= 0) {
        control.AddPartInstance(kSlotParts[slot], parts_.Item(item), parts_.Set(),
                                firstAnimation + digit);
    } else {
        control.AddPartSlot(kSlotParts[slot]);
    }
}

// Lays a value out over three places: two digits use the first two, a single digit uses the last
// alone. 12 gives 1, 2, -1 and 7 gives -1, -1, 7. Values are held to 0..99, so 150 shows 99.
void ScreenShotBoardScreen::TwoDigitSlots(int32_t value, int32_t slots[3]) {
    const int32_t v = value < 0 ? 0 : (value > 99 ? 99 : value);
    if (v / 10 == 0) {
        slots[0] = slots[1] = -1;
        slots[2] = v;
    } else {
        slots[0] = v / 10;
        slots[1] = v % 10;
        slots[2] = -1;
    }
}

int32_t ScreenShotBoardScreen::OwnLeagueRank() {
    LeagueTable table;
    // No table means rank 0, which the header shows as no digits.
    if (!sim_league_table_of(&table, sim_own_club_division())) {
        return 0;
    }
    for (int32_t r = 0; r < 20; ++r) {
        // The table row gives the rank, so the club in row 0 is first. Rows with club 0 are passed
        // over.
        if (table.rows[r].club != 0 && sim_is_own_club(table.rows[r].club)) {
            return r + 1;
        }
    }
    return 0;
}

void ScreenShotBoardScreen::BuildMembers() {
    const SquadRecord& squad = sim_state().own.squad;
    int32_t slot = 0;
    for (int32_t i = 0; i < kMembers; ++i) {
        // Members from 18 on use the smaller panel, whose part numbers differ; the first seven on
        // the bench still get the large one.
        const bool small = i >= 18;
        const SquadMember& m = sim_squad_member(squad, i);
        const bool starter = i < 11;
        // The panel's slot on the board: starters on the pitch (the keeper apart), the bench
        // in its twelve places.
        const int32_t at = starter ? (m.position == 0 ? 27 : 28) : 30 + (i - 11);
        // The keeper hangs on part 27 and the other starters all on 28, from where PlaceBoard
        // moves them. Member 11 sits on part 30 and member 22 on part 41.
        control.AddSubPartSlot(at);
        memberSlot_[i] = slot++;
        // Tested after the slot was taken, so a missing player leaves an empty place and the later
        // slots keep their numbers.
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        PanelPart& p = members_[i];
        p.Create(parts_.Item(small ? 126 : 117), parts_.Set(), heap);
        p.AllocSubParts(3);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddEmptyTextBox(small ? 132 : 123, small ? 133 : 124, 1, 18, 0);
        uint16_t shortName[5] = {};
        SetShortPersonName(shortName, m.player_id);
        char16_t text[5];
        for (int32_t k = 0; k < 5; ++k) {
            text[k] = static_cast<char16_t>(shortName[k]);
        }
        // Forces an end after four units, whatever the name call wrote.
        text[4] = 0;
        p.SetText(0, text);
        DrawObjectQlvBase* icon =
            p.AddSubPart(small ? 128 : 119, positionIcon_.Item(0), positionIcon_.Set());
        if (icon != nullptr) {
            icon->SelectAnimationByName(PositionIconPartName(sim_position_line(m.position)));
        }
        uint8_t ratings[6] = {};
        sim_member_ratings(ratings, m, &squad);
        for (int32_t b = 0; b < 2; ++b) {
            DrawObjectQlvBase* bar =
                p.AddSubPart((small ? 129 : 120) + b, parts_.Item(135 + b), parts_.Set());
            DrawObjectQlvBase::PlayAnimation(bar, 0x10000);
            // The width stays as it is and the height follows the rating: 60 is set as 60 against
            // 100.
            bars_[b][i].SetScaleXRatio(1, 1);
            bars_[b][i].SetScaleYRatio(100, static_cast<float>(ratings[b]));
            if (bar != nullptr) {
                // The modifiers are kept per member in bars_, because the bar is given their
                // address and needs it after this loop.
                bar->SetPartModifierByName(b == 0 ? "Cast_0423" : "Cast_0424", &bars_[b][i]);
            }
        }
        control.SetSubPart(memberSlot_[i], &p);
    }
}

void ScreenShotBoardScreen::UpdateContents() {
    // Runs on every update, also before the board is built, so the emblem load can go on
    // meanwhile.
    emblem_.PollLoad();
    // The board's parts have their screen places once the view has drawn its first frame.
    if (!placed_ && built_ && ++updates_ > 1) {
        PlaceBoard();
    }
}

void ScreenShotBoardScreen::PlaceBoard() {
    DrawObjectQlvBase* board = control.Main();
    const QlvPart* p27 = board != nullptr ? board->FindPartById(27) : nullptr;
    const QlvPart* p28 = board != nullptr ? board->FindPartById(28) : nullptr;
    const QlvPart* p29 = board != nullptr ? board->FindPartById(29) : nullptr;
    // Part 27 gives the keeper's place, 28 the pitch origin and 29 the opposite end of the grid. A
    // part that is not found leaves its point at 0, 0.
    float a[2] = {0, 0}, b[2] = {0, 0}, c[2] = {0, 0};
    if (p27 != nullptr) {
        p27->GetPosition(&c[0], &c[1]);
    }
    if (p28 != nullptr) {
        p28->GetPosition(&a[0], &a[1]);
    }
    if (p29 != nullptr) {
        p29->GetPosition(&b[0], &b[1]);
    }
    const SquadRecord& squad = sim_state().own.squad;
    const TacticRecord& tactic = sim_active_tactic(squad);
    for (int32_t k = 0; k < 11; ++k) {
        const FormationEntry& e = tactic.entries[k];
        // An entry of zeros in all three fields is the keeper's; the others are read as grid
        // places.
        if (e.position == 0 && e.column == 0 && e.row == 0) {
            places_[k][0] = c[0];
            places_[k][1] = c[1];
        } else {
            // Linear steps between parts 28 and 29, with 20 columns across and 17 rows down. If x
            // runs from 100 to 300, column 5 lies at 150.
            places_[k][0] = a[0] + (b[0] - a[0]) * static_cast<float>(e.column) / 20.0f;
            places_[k][1] = a[1] + (b[1] - a[1]) * static_cast<float>(e.row) / 17.0f;
        }
        const SquadMember& m = sim_squad_member(squad, k);
        // The offset is measured from part 28, where BuildMembers hung the outfield starters. It
        // made that choice by the same m.position test, so the two must stay alike; the keeper
        // remains on part 27.
        if (m.position != 0) {
            const float offset[2] = {places_[k][0] - a[0], places_[k][1] - a[1]};
            control.SetSubPartOffset(memberSlot_[k], offset);
        }
        // Draw order on the board: rows in front of the rows behind them.
        const int32_t ka = e.row + 1;
        const int32_t kb = 21 - e.column;
        // The row leads the value: row 3 with column 10 gives 4 * 4 = 16, and row 4 gives 20.
        members_[k].SetPriority(static_cast<uint8_t>(ka * 4 + kb / 64));
    }
    for (int32_t i = 11; i < kMembers; ++i) {
        const int32_t bench = i - 11;
        // The bench counts as lines of six, so members 11 and 17 both get 4 and member 12 gets 8.
        members_[i].SetPriority(static_cast<uint8_t>((bench % 6 + 1) * 4 + (bench / 6 + 1) / 64));
    }
    placed_ = true;
}

void ScreenShotBoardScreen::BuildTransfers() {
    TransferEntry lists[12];
    std::memcpy(lists, sim_state().own.transfer_lists, sizeof lists);
    const TransferEntry* arrivals = lists;
    const TransferEntry* departures = lists + 6;
    // Invalid entries are left out of the counts, so they use up none of the six panels.
    SplitTransfers(CountValid(arrivals), CountValid(departures), &shownArrivals_,
                   &shownDepartures_);
    // Shared by both calls of show, so the departures continue right after the last arrival.
    int32_t panel = 0;
    auto show = [&](const TransferEntry* list, int32_t count, int32_t animation) {
        // i walks the stored entries while shown counts the valid ones, so gaps are skipped
        // without costing a panel.
        for (int32_t i = 0, shown = 0; i < 6 && shown < count && panel < kTransferPanels; ++i) {
            if (!sim_is_valid_player_id(list[i].player)) {
                continue;
            }
            PanelPart& p = transfers_[panel];
            p.Create(parts_.Item(43), parts_.Set(), heap);
            p.PlayAnimation(animation);
            p.AllocSubParts(1);
            p.AllocAttachSlots(2);
            p.AllocTextBoxes(2);
            p.AddEmptyTextBox(47, 48, 0, 18, 1);
            p.AddEmptyTextBox(49, 50, 0, 18, 1);
            p.SetText(0, ClubNameTable2(list[i].club));
            p.SetText(1, PersonName(list[i].player));
            DrawObjectQlvBase* icon = p.AddSubPart(51, positionIcon_.Item(0), positionIcon_.Set());
            const SquadMember* m = sim_own_member_by_player(list[i].player);
            // A player who is not in the own squad gives no member, and the icon then keeps the
            // animation it was added with.
            if (icon != nullptr && m != nullptr) {
                icon->SelectAnimationByName(PositionIconPartName(sim_position_line(m->position)));
            }
            // The panels sit on parts 5 to 10, one for each of the six that SplitTransfers allows
            // at most.
            control.AddSubPart(5 + panel, &p);
            ++panel;
            ++shown;
        }
    };
    show(arrivals, shownArrivals_, 44);
    show(departures, shownDepartures_, 45);
}
