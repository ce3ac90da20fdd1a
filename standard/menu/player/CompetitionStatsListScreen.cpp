/*
 * Stores a table of player statistics and turns it into the parts of a list. One of the two
 * setters fills rows_ and count_ first; OnStart then opens the layouts, sizes the control from
 * count_ and builds header, rows and footer in that order. made_ and fixedMade_ record how much
 * has been built, and ReleaseResources passes them on together with the parts. The rows have to be
 * set before OnStart, because nothing here rebuilds the parts after a later change.
 */
#include "standard/menu/player/CompetitionStatsListScreen.h"

#include "standard/menu/player/ListTableRelease.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/PlayerListEntry.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

// Slots of the layout pack: pack 200's two layouts, then the common pack's two.
constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kIcons = 2;
constexpr int32_t kCursor = 3;

constexpr uint32_t kOptions = 3;
constexpr int32_t kFirstRowItem = 2;
constexpr int32_t kHeaderPart = 224;
constexpr int32_t kFooterPart = 62;
constexpr int32_t kCursorItem = 11;
constexpr int32_t kValueFont = 18;

// The items of an even and an odd row: the row, its cursor, icon, name, then the six values
// (each a pair of parts).
struct RowItems {
    int32_t part, cursor, icon, name, values;
};
// Each text takes two neighbouring items, so an even row's name uses 248 and 249 and its six
// values run from 250 to 261. The odd row has the same shape, its values running from 232 to 243.
constexpr RowItems kEven{244, 246, 247, 248, 250};
constexpr RowItems kOdd{226, 228, 229, 230, 232};

enum Align : int32_t { kLeft = 0, kCentred = 1 };

}  // namespace

void CompetitionStatsListScreen::SetCompetitionRows(const PlayerListEntry* entries, int32_t count,
                                                    int32_t competition) {
    count_ = BuildCompetitionStatsRows(rows_, entries, count, competition);
}

void CompetitionStatsListScreen::SetSeasonRows(const PlayerListEntry* entries, int32_t count) {
    count_ = 0;
    const SquadRecord& squad = sim_state().own.squad;
    // The limit is on rows kept, not on entries read, so entries with an invalid id use up no
    // place: of 30 entries with 10 invalid, all 20 others are listed. A null list leaves the table
    // empty.
    for (int32_t i = 0; entries != nullptr && i < count && count_ < kMaxRows; ++i) {
        const SquadMember& m = entries[i].member;
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        CompetitionStatsRow& row = rows_[count_++];
        // rows_ may still hold an earlier fill, so the row is cleared before any early exit below
        // can leave it partly written.
        row = CompetitionStatsRow{};
        row.playerId = m.player_id;
        row.line = sim_position_line(m.position);
        // A player who is not in the own squad keeps his row with six zeros. The test has to come
        // before the slot lookup, whose result selects the statistics record that is read.
        if (sim_squad_lacks_player(squad, m.player_id)) {
            continue;
        }
        const uint8_t* r = sim_own_member_stats(sim_squad_slot_of_player(squad, m.player_id));
        row.values[0] = sim_stat16(r, kSimSeasonAppearances);
        row.values[1] = r[kSimSeasonRating];
        row.values[2] = sim_stat16(r, kSimSeasonGoals);
        row.values[3] = sim_stat16(r, kSimSeasonAssists);
        row.values[4] = sim_stat16(r, kSimSeasonCountA);
        // The last column is a flag, so a count of 3 is stored as 1.
        row.values[5] = sim_stat16(r, kSimSeasonCountB) != 0 ? 1 : 0;
    }
}

void CompetitionStatsListScreen::ReleaseResources() {
    ReleaseListTable(*this, pack_, {parts_, made_, header_, footer_, fixedMade_});
}

void CompetitionStatsListScreen::FillRow(int32_t i) {
    const CompetitionStatsRow& r = rows_[i];
    // The parity follows the row's index in the whole list, not its place on the screen, so a row
    // keeps its look while the list scrolls.
    const RowItems& items = i % 2 == 0 ? kEven : kOdd;
    ListPart& p = parts_[i];
    p.Create(pack_.Item(kParts, items.part), pack_.Set(kParts), heap);
    p.SetCursorLayout(items.cursor, pack_.Item(kCursor, kCursorItem), pack_.Set(kCursor));
    p.AllocSubParts(1);
    p.AddSubPartWithNumber(items.icon, pack_.Item(kIcons, 0), pack_.Set(kIcons),
                           PositionIconAnimId(r.line));
    p.AllocAttachSlots(7);
    // One box for the name and six for the values; a further column needs a larger number here.
    p.AllocTextBoxes(7);
    p.AddTextBox(items.name, items.name + 1, PersonName(r.playerId), kLeft, 24, 1);
    char16_t text[24] = {};
    for (int32_t k = 0; k < 6; ++k) {
        // The rating formatter gets the whole row, because its text depends on the appearances as
        // well as on the rating.
        if (k == 1) {
            FormatCompetitionRating(text, 24, r);
        } else {
            FormatInt(text, 24, r.values[k]);
        }
        // For k = 3 in an odd row this gives 232 + 6 = 238, so the text uses items 238 and 239.
        const int32_t a = items.values + 2 * k;
        p.AddTextBox(a, a + 1, text, kCentred, 8, kValueFont);
    }
}

void CompetitionStatsListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "list_layout", heap);
    pack_.Open(kParts, "list_parts", heap);
    pack_.Open(kIcons, "position_icon", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    // With 5 players the rows take items 2 to 6 and the footer item 7; with 23 they take items 2
    // to 12 and the footer item 13. The footer thus sits directly below the last visible row.
    const int32_t visible = count_ < kVisibleRows ? count_ : kVisibleRows;
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), kOptions, visible, count_,
                   1, kCancelResult, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < visible; ++r) {
        control.AddRow(kFirstRowItem + r, 0, 0);
    }
    header_.Create(pack_.Item(kParts, kHeaderPart), pack_.Set(kParts), heap);
    control.AddFixedPart(1, &header_, 0, 0);
    // A part is made for each row, including those beyond the visible ones, so scrolling needs no
    // further building.
    for (int32_t i = 0; i < count_; ++i) {
        FillRow(i);
        control.AttachRowPart(&parts_[i], 0);
        // Counted up only after the row is filled and attached, so made_ is the number of finished
        // rows.
        made_ = i + 1;
    }
    footerItem_ = kFirstRowItem + visible;
    footer_.Create(pack_.Item(kParts, kFooterPart), pack_.Set(kParts), heap);
    control.AddFixedPart(footerItem_, &footer_, 0, 0);
    fixedMade_ = true;
    control.CreateScrollBar(14, pack_.Item(kParts, 69), pack_.Set(kParts), 17, 18,
                            pack_.Item(kParts, 73), pack_.Set(kParts));
    control.CreateArrows(15, pack_.Item(kParts, 64), pack_.Set(kParts), 16, pack_.Item(kParts, 64),
                         pack_.Set(kParts));
}
