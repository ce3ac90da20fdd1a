/*
 * Looks up system texts and names, and supplies the callbacks that join them to the formatter. A
 * numbered text goes from SysMsgTable, which opens one entry of the static text file, to the
 * search by id; nothing is cached, so the file has to be loaded at each call. Club, town and
 * person names put records of the running game before the tables where both exist.
 * MessagePlaceholder draws on these lookups and on the argument slots, and MessageFormatToBuffer
 * runs the whole chain without a window. Returned texts point into loaded data or game state, not
 * into copies.
 */
#include "standard/sys/MessageTexts.h"

#include <initializer_list>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageArgSlots.h"

const char16_t kMessageNoTableText[2] = {static_cast<char16_t>(0x8149), 0};

namespace {

const void* (*gPersonNameSource)() = nullptr;

// Entry n of a pack checked against its size, as a table.
MessageTable PackEntryTable(const void* pack, uint32_t size, uint32_t n) {
    // The count may be read only from a pack that passed Check, hence the order. A refusal gives
    // the null table, which the text lookups turn into kMessageNoTableText.
    if (pack == nullptr || !DataPack::Check(pack, size) || n >= DataPack::GetCount(pack)) {
        return MessageTable();
    }
    const int32_t entrySize = DataPack::GetEntrySize(pack, static_cast<uint16_t>(n));
    if (entrySize <= 0) {
        return MessageTable();
    }
    return MessageTable(DataPack::GetEntry(pack, n), static_cast<uint32_t>(entrySize));
}

const char16_t* Text(int32_t table, int32_t id) {
    return MessageTableGetTextOrBlank(SysMsgTable(table), id);
}

// Pulls a bad id to the nearer end: -1 reads town 0, and kSimTowns reads the last town.
int32_t ClampTown(int32_t town) {
    return town < 0 ? 0 : (town >= kSimTowns ? kSimTowns - 1 : town);
}

// Reads the 16-bit storage in place, so the result shows later changes to the name and must not
// outlive its record.
const char16_t* Season16(const uint16_t* text) {
    return reinterpret_cast<const char16_t*>(text);
}

// A town without a master record counts as region 0.
int32_t TownRegion(int32_t town) {
    const TownMaster* record = sim_town_master(ClampTown(town));
    return record != nullptr ? record->map_point_id : 0;
}

int32_t Hometown() {
    return sim_state().own.club_record.town_id;
}

}  // namespace

MessageTable SysMsgTable(int32_t n) {
    const void* data = nullptr;
    uint32_t size = 0;
    // A negative n is refused before the cast below would turn it into a huge index.
    if (n < 0 || !FileLoadedData(kStaticTextFile, &data, &size)) {
        return MessageTable();
    }
    return PackEntryTable(data, size, static_cast<uint32_t>(n));
}

const char16_t* MessageTableGetTextOrBlank(const MessageTable& table, int32_t id) {
    // The two failures stay distinguishable: a missing table gives this text, a missing id gives
    // "!" from GetText.
    if (table.IsNull()) {
        return kMessageNoTableText;
    }
    return MessageTable::GetText(&table, id, nullptr);
}

const char16_t* SysMsgTable0Text(int32_t id) {
    return Text(0, id);
}
// Ids above 316 get the no-table text without a lookup, while negative ids still go to the search.
// Table 4 has the same kind of bound at 75.
const char16_t* SysMsgTable3Text(int32_t id) {
    return id > 316 ? kMessageNoTableText : Text(3, id);
}
const char16_t* SysMsgTable4Text(int32_t id) {
    return id > 75 ? kMessageNoTableText : Text(4, id);
}
const char16_t* SysMsgTable5Text(int32_t id) {
    return Text(5, id);
}
const char16_t* SysMsgTable6Text(int32_t id) {
    return Text(6, id);
}
const char16_t* SysMsgTable7Text(int32_t id) {
    return Text(7, id);
}
const char16_t* SysMsgTable8Text(int32_t id) {
    return Text(8, id);
}
const char16_t* SysMsgTable9Text(int32_t id) {
    return Text(9, id);
}
const char16_t* SysMsgTable10Text(int32_t id) {
    return Text(10, id);
}
const char16_t* SysMsgTable11Text(int32_t id) {
    return Text(11, id);
}
const char16_t* SysMsgTable12Text(int32_t id) {
    return Text(12, id);
}
const char16_t* SysMsgTable13Text(int32_t id) {
    return Text(13, id);
}
// The clamp means a bad town id shows the first or last town's text. Table 23 does the same.
const char16_t* SysMsgTable14Text(int32_t townId) {
    return Text(14, ClampTown(townId));
}
const char16_t* SysMsgTable15Text(int32_t id) {
    return Text(15, id);
}
const char16_t* SysMsgTable16Text(int32_t id) {
    return Text(16, id);
}
const char16_t* SysMsgTable17Text(int32_t id) {
    return Text(17, id);
}
const char16_t* SysMsgTable18Text(int32_t id) {
    return Text(18, id);
}
const char16_t* SysMsgTable19Text(int32_t id) {
    return Text(19, id);
}
const char16_t* SysMsgTable20Text(int32_t id) {
    return Text(20, id);
}
const char16_t* SysMsgTable21Text(int32_t id) {
    return Text(21, id);
}
const char16_t* SysMsgTable22Text(int32_t id) {
    return Text(22, id);
}
const char16_t* SysMsgTable23Text(int32_t townId) {
    return Text(23, ClampTown(townId));
}
const char16_t* SysMsgTable24Text(int32_t id) {
    return Text(24, id);
}
const char16_t* SysMsgTable25Text(int32_t id) {
    return Text(25, id);
}
const char16_t* SysMsgTable26Text(int32_t id) {
    return Text(26, id);
}
const char16_t* SysMsgTable27Text(int32_t id) {
    return Text(27, id);
}
MessageTable SysMsgTable29() {
    return SysMsgTable(29);
}
const char16_t* SysMsgTable30Text(int32_t id) {
    return Text(30, id);
}
const char16_t* SysMsgTable31Text(int32_t id) {
    return Text(31, id);
}
const char16_t* SysMsgTable32Text(int32_t id) {
    return Text(32, id);
}
const char16_t* SysMsgTable33Text(int32_t id) {
    return Text(33, id);
}
const char16_t* SysMsgTable34Text(int32_t id) {
    return Text(34, id);
}

// The index is read from the game state at call time, so the text follows a change there; the next
// two work alike.
const char16_t* SysMsgTable21Current() {
    return SysMsgTable21Text(sim_state().own.secretary_index);
}

const char16_t* SysMsgTable6Current() {
    return SysMsgTable6Text(sim_state().own.squad.manager.staff_id);
}

const char16_t* SysMsgTable7Current() {
    return SysMsgTable7Text(sim_state().own.scout_staff.staff_id);
}

// The own club is tested first, then the versus clubs, then ids 229 and 228, whose names live in
// the game state; only the remaining ids reach table 2. A versus club without side data shows the
// own club's name.
const char16_t* ClubNameTable2(int32_t clubId) {
    SeasonState& state = sim_state();
    if (sim_is_own_club(clubId)) {
        return Season16(state.own.club_name);
    }
    if (sim_is_versus_club(clubId)) {
        const VersusSideImage* side = sim_vsmatch_side(sim_versus_side_of_club(clubId));
        return Season16(side != nullptr ? side->club_name : state.own.club_name);
    }
    if (clubId == 229) {
        return Season16(state.club229_name);
    }
    if (clubId == 228) {
        return Season16(state.club228_name);
    }
    return Text(2, clubId);
}

const char16_t* ClubNameTable1(int32_t clubId) {
    SeasonState& state = sim_state();
    if (sim_is_own_club(clubId)) {
        // The stored short name is used only while the club record carries the alias id; with
        // another base id the own club shows that club's text from table 1.
        const int32_t base = state.own.club_record.club_id;
        return base == kSimOwnClubAlias ? Season16(state.own.short_name) : Text(1, base);
    }
    if (sim_is_versus_club(clubId)) {
        const VersusSideImage* side = sim_vsmatch_side(sim_versus_side_of_club(clubId));
        return Season16(side != nullptr ? side->short_name : state.own.short_name);
    }
    if (clubId == 229) {
        return Season16(state.club229_short_name);
    }
    if (clubId == 228) {
        return Season16(state.club228_short_name);
    }
    return Text(1, clubId);
}

// Joins region and town without a separator and cuts the result to fit. With capacity 8, "North"
// and "Hill" give "NorthHi" plus the terminator.
void TownFullName(char16_t* buffer, int32_t capacity, int32_t townId) {
    if (buffer == nullptr || capacity <= 0) {
        return;
    }
    int32_t out = 0;
    for (const char16_t* part :
         {SysMsgTable13Text(TownRegion(townId)), SysMsgTable14Text(townId)}) {
        for (int32_t i = 0; part[i] != 0 && out < capacity - 1; ++i) {
            buffer[out++] = part[i];
        }
    }
    buffer[out] = 0;
}

// The function is kept, not its result, and is called at each pack lookup, so the block may move
// between calls.
void PersonNameSetSource(const void* (*block)()) {
    gPersonNameSource = block;
}

const char16_t* PersonName(int32_t personId) {
    // An edit player without a record falls through to the pack, where its id is clamped like the
    // others.
    if (sim_is_edit_player_id(personId) || sim_is_edit_player_with_face_id(personId)) {
        const EditPlayerRecord* record = sim_edit_player_master(personId);
        if (record != nullptr) {
            return Season16(record->name);
        }
    }
    const void* block = gPersonNameSource != nullptr ? gPersonNameSource() : nullptr;
    // The source reports no size, so its block has to be at least kPersonNameBlockSize bytes long.
    const MessageTable table = PackEntryTable(block, kPersonNameBlockSize, 0);
    if (table.IsNull()) {
        return kMessageNoTableText;
    }
    const int32_t id =
        personId < 0 ? 0 : (personId > kSimPlayerRows - 1 ? kSimPlayerRows - 1 : personId);
    return MessageTable::GetText(&table, id, nullptr);
}

// Kinds in the switch are answered from the current game state; the others map to a slot that a
// screen must have filled before the message is expanded.
const char16_t* MessagePlaceholder(int32_t kind) {
    SeasonState& state = sim_state();
    switch (kind) {
        case 1:
            return Season16(state.own.placeholder_1_name);
        case 2:
            return Season16(state.own.club_name);
        case 101:
            return Season16(state.own.placeholder_e_name);
        case 3:
        case 64:
            return SysMsgTable21Current();
        case 4:
            return SysMsgTable6Current();
        case 5:
            return SysMsgTable7Current();
        case 7:
            return SysMsgTable22Text(TownRegion(Hometown()));
        case 9:
            return SysMsgTable13Text(TownRegion(Hometown()));
        case 100:
            return ClubNameTable1(state.own.club_record.club_id);
        case 102:
            return SysMsgTable23Text(Hometown());
        case 103:
            return SysMsgTable14Text(Hometown());
        default:
            break;
    }
    // Slots are flat numbers, group * 3 + slot: kind 31 reads slot 43, which is group 14, slot 1.
    // Several kinds may share a slot, as 30, 32, 80, 84 and 200 do with 42, so filling it changes
    // them all.
    static const struct {
        int16_t kind;
        int16_t slot;
    } kSlots[] = {{61, 0},  {71, 0},  {72, 1},  {75, 1},  {79, 2},   {10, 3},  {11, 4},  {12, 5},
                  {51, 6},  {52, 7},  {40, 9},  {50, 9},  {62, 12},  {63, 15}, {20, 18}, {21, 19},
                  {22, 20}, {66, 21}, {67, 22}, {78, 23}, {76, 24},  {77, 25}, {65, 27}, {68, 30},
                  {69, 33}, {82, 33}, {70, 34}, {83, 34}, {73, 36},  {74, 37}, {60, 39}, {85, 40},
                  {30, 42}, {32, 42}, {80, 42}, {84, 42}, {200, 42}, {31, 43}, {33, 43}, {81, 43}};
    for (const auto& entry : kSlots) {
        if (entry.kind == kind) {
            return MessageArgSlots::Get(entry.slot);
        }
    }
    // For an unknown kind Expand removes the placeholder's source characters and puts nothing in
    // their place.
    return kMessageEmptyText;
}

namespace {

// The line break is handled before the null test because it needs no font. Kind 10 returns to the
// font's own colour, kind 11 takes the line height from the first data byte, and kinds found
// nowhere here are ignored.
void TagToCursor(Font* font, const MessageTag& tag) {
    static const struct {
        uint8_t kind;
        uint32_t colour;
    } kColours[] = {{1, 0xFFFFFFFFu}, {2, 0xFF0000FFu},  {3, 0xFF00FF00u},
                    {4, 0xFFFF0000u}, {5, 0xFF00FFFFu},  {6, 0xFF4CB7FFu},
                    {7, 0xFF000000u}, {20, 0xFFE4FF67u}, {21, 0xFF60FFFFu}};
    if (tag.kind == 0) {
        TextCursor::NewLine();
        return;
    }
    if (font == nullptr) {
        return;
    }
    if (tag.kind == 10) {
        TextCursor::SetColour(font, font->GetColour());
        return;
    }
    if (tag.kind == 11) {
        TextCursor::SetLineHeight(font, tag.length > 0 ? tag.data[0] : -1);
        return;
    }
    for (const auto& entry : kColours) {
        if (entry.kind == tag.kind) {
            TextCursor::SetColour(font, entry.colour);
            return;
        }
    }
}

}  // namespace

// The begin and end callbacks stay null, which Step allows for.
MessageFormatterCallbacks MessageStandardCallbacks() {
    MessageFormatterCallbacks callbacks;
    callbacks.tag = &TagToCursor;
    callbacks.placeholder = &MessagePlaceholder;
    return callbacks;
}

void MessageFormatToBuffer(char16_t* buffer, int32_t length, const MessageTable& table,
                           int32_t id) {
    // One formatter serves all calls, so they must not overlap. Init on each call drops the
    // previous id; without it, a repeated id would return the old text even after the table or the
    // arguments had changed.
    static MessageFormatter formatter;
    if (buffer == nullptr || length < 0) {
        return;
    }
    formatter.Init(table, MessageStandardCallbacks());
    formatter.Format(id);
    int32_t i = 0;
    // The buffer needs length + 1 units: length 5 turns "Hi Bob!" into "Hi Bo" plus the
    // terminator. Step is not run, so tags leave no trace in the copy.
    for (; i < length && i < MessageFormatter::kCells - 1 && formatter.Text()[i] != 0; ++i) {
        buffer[i] = formatter.Text()[i];
    }
    buffer[i] = 0;
}
