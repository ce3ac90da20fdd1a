/*
 * Shows the national squad as a scrolling list with eleven visible rows. SetPlayers copies what
 * the rows need, names included, so the caller's records are not needed afterwards. It has to run
 * before OnStart, which builds one list part per stored row.
 */
#include "standard/menu/info/NationalSquadListScreen.h"

#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kVisible = 11;
constexpr int32_t kCursorItem = 13;
struct RowItems {
    int32_t part, cursor, icon, name, number, club;
};
// Layout items for the two alternating row designs. Each text takes the listed item and the next
// one, so a name in an even row uses 157 and 158.
constexpr RowItems kEven = {153, 155, 156, 157, 159, 161};
constexpr RowItems kOdd = {143, 145, 146, 147, 149, 151};

}  // namespace

void NationalSquadListScreen::SetPlayers(const InfoPlayerRecord* records, int32_t count) {
    // A negative count becomes 0 and a large one is cut to kMaxRows, which keeps the writes inside
    // rows_.
    count_ = count < 0 ? 0 : count > kMaxRows ? kMaxRows : count;
    for (int32_t i = 0; i < count_; ++i) {
        const InfoPlayerRecord& r = records[i];
        Row& row = rows_[i];
        row = Row{};
        const char16_t* name = PersonName(r.member.player_id);
        for (int32_t c = 0; name != nullptr && name[c] != 0 && c < 31; ++c) {
            row.name[c] = name[c];
        }
        row.player = r.member.player_id;
        row.line = sim_position_line(r.member.position);
        // The number column shows the player's age.
        row.number = r.member.age;
        const PlayerMaster* master = sim_player_master(r.member.player_id);
        row.country = master != nullptr ? master->country_id : 0;
        row.club = r.club_id;
    }
}

void NationalSquadListScreen::OnStart() {
    HeapScope scope(heap);
    OpenLayouts();
    control.Create(main_.Item(0), main_.Set(), Input(), 0, kVisible, kMaxRows, 1, kCancel, heap);
    for (int32_t r = 0; r < kVisible; ++r) {
        control.AddRow(2 + r, 0, 0);
    }
    AddHeader(203, 1);
    control.SetPageStep(5);
    for (int32_t i = 0; i < count_; ++i) {
        const Row& r = rows_[i];
        // The index counts from 0, so the first row uses the even design.
        const RowItems& items = i % 2 == 0 ? kEven : kOdd;
        ListPart& p = rowParts_[i];
        p.Create(parts_.Item(items.part), parts_.Set(), heap);
        p.SetCursorLayout(items.cursor, cursor_.Item(kCursorItem), cursor_.Set());
        p.AllocAttachSlots(4);
        p.AllocTextBoxes(3);
        p.AllocSubParts(1);
        p.AddSubPartNamedAnimation(items.icon, icons_.FirstItem(), icons_.Set(),
                                   PositionIconPartName(r.line));
        p.AddTextBox(items.name, items.name + 1, r.name, 0, 24, 1);
        char16_t number[8] = {};
        FormatInt(number, 8, r.number);
        p.AddTextBox(items.number, items.number + 1, number, 1, 8, 1);
        p.AddTextBox(items.club, items.club + 1, ClubNameTable2(r.club), 1, 18, 1);
        control.AttachRowPart(&p, 0);
        made_ = i + 1;
    }
    // The footer sits right below the last visible row: 4 players put it at item 6, and 11 or more
    // at item 13.
    const int32_t place = count_ < kVisible ? count_ : kVisible;
    AddFooter(163, 2 + place);
    control.CreateScrollBar(19, parts_.Item(90), parts_.Set(), 22, 23, parts_.Item(97),
                            parts_.Set());
    control.CreateArrows(20, parts_.Item(92), parts_.Set(), 21, parts_.Item(92), parts_.Set());
}
