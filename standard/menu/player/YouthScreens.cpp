/*
 * Turns the youth team into sorted rows and builds the scrolling list from them. SetMembers fills
 * rows_ and count_, and OnStart sizes the control and creates the parts from these, so the members
 * have to be set before the screen starts. Sorting breaks the link between row and team position,
 * so each row keeps its member index for GetMemberIndex. SetRowValue and UpdateMark change single
 * rows, before or after the start: the stored copy is updated first, then the control or part if
 * it exists.
 */
#include "standard/menu/player/YouthScreens.h"

#include "standard/menu/player/ListTableRelease.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

// Slots of the layout pack: pack 261's two layouts, then the common pack's two.
constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCursor = 2;
constexpr int32_t kIcons = 3;
constexpr int32_t kListItem = 2;
constexpr int32_t kHeaderPlace = 3;
constexpr int32_t kFirstRowPlace = 4;
constexpr int32_t kCursorItem = 11;
constexpr int32_t kFontSize = 1;
constexpr int32_t kMarkerItem = 59;
constexpr int32_t kStatusItem = 54;
constexpr int32_t kMarked = 60;
constexpr int32_t kUnmarked = 61;
constexpr int32_t kShown = 0x10001;
// Indexed by status: 0 gives 57, 1 gives 55 and 2 gives 56.
constexpr int32_t kStatusLooks[3] = {57, 55, 56};
constexpr int32_t kRankItems[3] = {69, 66, 63};
// Sub-parts of a row, in the order they are added.
enum SubPart : int32_t { kMarker = 0, kStatus = 1, kRank = 2, kPosition = 3 };

// The first number is the layout item a row is made from; the others are places inside it. A text
// field also uses the place after its own, so name 33 covers 33 and 34.
struct RowItems {
    int32_t part, cursor, name, age, nation, marker, status, rank, icon;
};
constexpr RowItems kEven{28, 30, 33, 35, 37, 39, 31, 42, 32};
// Each number is the even row's less 15, such as name 33 and 18, so a change to one set usually
// needs the same change in the other.
constexpr RowItems kOdd{13, 15, 18, 20, 22, 24, 16, 27, 17};

enum Align : int32_t { kLeft = 0, kCentred = 1 };

// Older groups have higher numbers, which is why SetMembers counts the groups down.
int32_t AgeGroup(int32_t age) {
    return age >= 18 ? 2 : (age == 17 ? 1 : 0);
}

bool TakesPart(int32_t id) {
    return sim_in_open_range(id, 0, 14320) || sim_is_edit_player_id(id) ||
           sim_is_edit_player_with_face_id(id);
}

// A status outside 0 to 2 is shown as status 0, which keeps the index inside the table; RankItem
// does the same for ranks.
int32_t StatusLook(int32_t status) {
    return kStatusLooks[status < 0 || status > 2 ? 0 : status];
}

int32_t RankItem(int32_t rank) {
    return kRankItems[rank < 0 || rank > 2 ? 0 : rank];
}

}  // namespace

int32_t YouthListScreen::AbilityRank(int32_t value) {
    return value >= 830 ? 2 : (value < 416 ? 0 : 1);
}

void YouthListScreen::SetMembers(const YouthTeamData& team) {
    Row all[kMaxRows];
    int32_t n = 0;
    for (int32_t m = 0; m < kSimYouthMembers; ++m) {
        const SquadMember& member = team.members[m];
        if (!TakesPart(member.player_id)) {
            continue;
        }
        // Members and growth entries are paired by index, so m must be the team position, not the
        // row number.
        const YouthGrowthRecord& e = team.entries[m];
        const PlayerMaster* master = sim_player_master_of(&member);
        // Skipped members leave no gap in all, while m still records the team position. A player
        // without a master record gets nation 0.
        all[n++] = Row{member.player_id,
                       m,
                       sim_position_line(member.position),
                       member.age,
                       master != nullptr ? master->country_id : 0,
                       e.star_class,
                       e.extra_training,
                       AbilityRank(e.points_gained)};
    }
    // One stable pass over the groups and lines: every member keeps a place.
    count_ = 0;
    for (int32_t group = 2; group >= 0; --group) {
        for (int32_t line = 0; line < 4; ++line) {
            for (int32_t i = 0; i < n; ++i) {
                if (AgeGroup(all[i].age) == group && all[i].line == line) {
                    rows_[count_++] = all[i];
                }
            }
        }
    }
}

int32_t YouthListScreen::GetMemberIndex(int32_t row) const {
    // The cancel result 10000 also gives 0 here, the same as the team's first member, so callers
    // need to tell a cancel apart beforehand.
    return row >= 0 && row < count_ ? rows_[row].member : 0;
}

void YouthListScreen::SetRowValue(int32_t row, int32_t value) {
    // On an empty list Clamp would return -1 and the write would fall outside the array.
    if (count_ <= 0) {
        return;
    }
    const int32_t r = Clamp(row);
    values_[r] = value;
    // Before the start the value just waits in values_, and OnStart hands it over with the row's
    // part.
    if (state == kStarted) {
        control.SetRowValue(r, value);
    }
}

void YouthListScreen::UpdateMark(const YouthGrowthRecord& entry, int32_t row) {
    if (count_ <= 0) {
        return;
    }
    const int32_t r = Clamp(row);
    Row& target = rows_[r];
    target.status = entry.star_class;
    target.mark = entry.extra_training;
    target.rank = AbilityRank(entry.points_gained);
    // Parts exist only for rows below made_. Just the marker is redrawn; the new status and rank
    // stay in the row until OnStart builds the icons from it.
    if (r < made_) {
        parts_[r].SetSubPartNumber(kMarker, target.mark == 1 ? kMarked : kUnmarked);
    }
}

void YouthListScreen::ReleaseResources() {
    ReleaseListTable(*this, pack_, {parts_, made_, header_, footer_, fixedMade_});
}

void YouthListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "youth_layout", heap);
    pack_.Open(kParts, "youth_parts", heap);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kIcons, "position_icon", heap, ScreenLayoutPack::kCommonPack);
    // With 8 members the list shows 8 rows; with 15 it shows 11 and scrolls.
    const int32_t visible = count_ < kVisibleRows ? count_ : kVisibleRows;
    control.Create(pack_.Item(kLayout, kListItem), pack_.Set(kLayout), Input(), 3, visible, count_,
                   1, kCancelResult, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < visible; ++r) {
        control.AddRow(kFirstRowPlace + r, 0, 0);
    }
    header_.Create(pack_.Item(kParts, 11), pack_.Set(kParts), heap);
    control.AddFixedPart(kHeaderPlace, &header_, 0, 0);
    // Every row gets a part, including those beyond the visible ones, since scrolling can bring
    // any of them into view.
    for (int32_t i = 0; i < count_; ++i) {
        const Row& r = rows_[i];
        const RowItems& items = i % 2 == 0 ? kEven : kOdd;
        ListPart& p = parts_[i];
        p.Create(pack_.Item(kParts, items.part), pack_.Set(kParts), heap);
        p.SetCursorLayout(items.cursor, pack_.Item(kCursor, kCursorItem), pack_.Set(kCursor));
        p.AllocSubParts(4);
        // The marker has to be added first, because UpdateMark addresses it as sub-part 0.
        p.AddSubPartWithNumber(items.marker, pack_.Item(kParts, kMarkerItem), pack_.Set(kParts),
                               r.mark == 1 ? kMarked : kUnmarked);
        p.AddSubPartWithNumber(items.status, pack_.Item(kParts, kStatusItem), pack_.Set(kParts),
                               StatusLook(r.status));
        p.AddSubPartWithNumber(items.rank, pack_.Item(kParts, RankItem(r.rank)), pack_.Set(kParts),
                               kShown);
        p.AddSubPartWithNumber(items.icon, pack_.Item(kIcons, 0), pack_.Set(kIcons),
                               PositionIconAnimId(r.line));
        p.AllocAttachSlots(3);
        p.AllocTextBoxes(3);
        p.AddTextBox(items.name, items.name + 1, PersonName(r.playerId), kLeft, 24, kFontSize);
        char16_t age[12] = {};
        FormatInt(age, 12, r.age);
        p.AddTextBox(items.age, items.age + 1, age, kCentred, 8, kFontSize);
        p.AddTextBox(items.nation, items.nation + 1, SysMsgTable0Text(r.nation), kCentred, 18,
                     kFontSize);
        control.AttachRowPart(&p, values_[i]);
        // Counted up row by row, so made_ covers exactly the parts created so far.
        made_ = i + 1;
    }
    footer_.Create(pack_.Item(kParts, 43), pack_.Set(kParts), heap);
    // The footer sits right below the last visible row: place 12 after 8 rows, place 15 after 11,
    // just before the scroll bar's 16.
    control.AddFixedPart(kFirstRowPlace + visible, &footer_, 0, 0);
    fixedMade_ = true;
    if (count_ > kVisibleRows) {
        control.CreateScrollBar(16, pack_.Item(kParts, 50), pack_.Set(kParts), 19, 20,
                                pack_.Item(kParts, 52), pack_.Set(kParts));
        control.CreateArrows(17, pack_.Item(kParts, 45), pack_.Set(kParts), 18,
                             pack_.Item(kParts, 45), pack_.Set(kParts));
    }
}
