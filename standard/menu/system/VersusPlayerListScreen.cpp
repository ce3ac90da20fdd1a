/*
 * Keeps up to 50 rows of player data in parallel arrays and shows them through list parts built
 * from the pack's layouts. Data and parts have separate lives: a Fill before the start only stores
 * rows and texts, and OnStart then builds the parts. Filling goes in the order set the count,
 * rebuild the parts, fill the texts. A swap changes only the data of two lists, so FillTexts or
 * the pool's Rebuild has to follow before the rows show it.
 */
#include "standard/menu/system/VersusPlayerListScreen.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/system/SaveRowParts.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;

// At most `units` units of a name, terminated.
void CopyName(char16_t* out, const uint16_t* name, int32_t capacity, int32_t units) {
    // `units` bounds the output and `capacity` the source, so a name that fills its array without
    // a terminator is not read past its end. The output needs units + 1 places, and a null name
    // gives an empty text.
    int32_t n = 0;
    for (; n < units && n < capacity && name != nullptr && name[n] != 0; ++n) {
        out[n] = static_cast<char16_t>(name[n]);
    }
    out[n] = 0;
}

void CopyText(char16_t* out, const char16_t* text, int32_t units) {
    int32_t n = 0;
    for (; text != nullptr && n < units && text[n] != 0; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

// Both kinds of edit player take their name, country and position from a package and not from the
// player master.
bool IsEditId(int32_t id) {
    return sim_is_edit_player_id(id) || sim_is_edit_player_with_face_id(id);
}

}  // namespace

// The release can run twice, here and earlier through the owner: the pack pointer is cleared after
// the first time, so the pack is given back once.
VersusPlayerListScreen::~VersusPlayerListScreen() {
    ReleaseResources();
}

bool VersusPlayerListScreen::HoldsPlayer(const SquadMember& member) {
    return sim_is_valid_player_id(member.player_id);
}

// Without an owner no pack is acquired and no wait is added.
void VersusPlayerListScreen::AcquireResources() {
    pack_ = owner != nullptr ? owner->AcquireResource(kPack, heap, 0) : nullptr;
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void VersusPlayerListScreen::ReleaseResources() {
    // Row parts go first and the pack last, because the parts and the control were built from
    // layouts that lie in it.
    ReleaseRows();
    control.Release();
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    positionIcon_.Close();
    if (owner != nullptr && pack_ != nullptr) {
        owner->ReleaseResource(pack_);
    }
    pack_ = nullptr;
    // From here on RebuildRows does nothing until the next OnStart.
    started_ = false;
}

void VersusPlayerListScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "layout", heap);
    parts_.Open(kPack, "parts", heap);
    control.Create(layout_.Item(3), layout_.Set(), &input, 67, 8, kRows, 1, kCancelled, heap);
    if (squad_) {
        control.CreateFrameLayout(layout_.Item(0), parts_.Set(), 2);
    }
    // Eight row places, on layout parts 4 to 11, serve a list that can hold 50 rows.
    for (int32_t r = 0; r < 8; ++r) {
        control.AddRow(4 + r, 0, 0);
    }
    control.CreateScrollBar(15, parts_.Item(43), parts_.Set(), 15, 16, parts_.Item(45),
                            parts_.Set());
    control.CreateArrows(13, parts_.Item(38), parts_.Set(), 14, parts_.Item(38), parts_.Set());
    // The cursor and icon layouts must be open before RebuildRows, since BuildRow takes each row's
    // cursor, marker and icon from them.
    cursor_.Open(kCommonPack, "cursor", heap);
    positionIcon_.Open(kCommonPack, "position_icon", heap);
    // RebuildRows returns at once while this flag is false, so it is set before the call. Rows
    // stored by an earlier Fill get their parts here.
    started_ = true;
    RebuildRows();
    FillTexts();
}

void VersusPlayerListScreen::ReleaseRows() {
    for (Row& row : rows_) {
        row.part.Release();
        // These pointers came from the part just released, so they must not outlive it.
        row.marker = nullptr;
        row.position = nullptr;
        row.markerAnim = nullptr;
    }
    // With no built rows, SetMarker and FillTexts leave the parts alone.
    built_ = 0;
}

void VersusPlayerListScreen::BuildRow(int32_t i) {
    Row& row = rows_[i];
    ListPart& part = row.part;
    part.Create(parts_.Item(11), parts_.Set(), heap);
    part.SetCursorLayout(14, cursor_.ItemByName("list_cursor_short"), cursor_.Set());
    part.AllocAttachSlots(5);
    part.AllocTextBoxes(3);
    // The order of the three boxes is the index order of the row's texts: 0 name, 1 age, 2
    // country. FillTexts relies on it.
    part.AddEmptyTextBox(16, 17, 0, kNameUnits, 1);
    part.AddEmptyTextBox(18, 19, 1, kNameUnits, 1);
    part.AddEmptyTextBox(20, 21, 1, kNameUnits, 1);
    part.AllocSubParts(2);
    row.marker = part.AddSubPart(13, cursor_.ItemByName("list_cursor_lock"), cursor_.Set());
    row.position = part.AddSubPart(15, positionIcon_.Item(0), positionIcon_.Set());
    control.AttachRowPart(&part, 0);
}

void VersusPlayerListScreen::RebuildRows() {
    if (!started_) {
        return;
    }
    HeapScope scope(heap);
    ReleaseRows();
    // The old parts are gone by now and the row count may have changed, so the cursor is reset
    // before new parts are attached.
    control.ResetCursor();
    for (int32_t i = 0; i < count_; ++i) {
        BuildRow(i);
    }
    // Set only after all rows are built; it is the limit for touching parts, while count_ is the
    // limit for data.
    built_ = count_;
}

void VersusPlayerListScreen::SetCount(int32_t count) {
    // Only the rows from the new count on are cleared; those below it keep their data. Parts
    // already built stay until RebuildRows.
    count_ = count < 0 ? 0 : (count > kRows ? kRows : count);
    for (int32_t i = count_; i < kRows; ++i) {
        std::memset(&members_[i], 0, sizeof members_[i]);
        packages_[i] = nullptr;
        packageFlags_[i] = 0;
        ownSquad_[i] = 0;
    }
}

void VersusPlayerListScreen::SetMarker(int32_t row, const char* anim) {
    // Checked against the built rows and not the count, because the marker exists only with its
    // part.
    if (row < 0 || row >= built_) {
        return;
    }
    rows_[row].markerAnim = anim;
    SaveRowPlayNamed(rows_[row].marker, anim);
}

void VersusPlayerListScreen::FillTexts() {
    // The flag is worked out anew here, so after a swap it is out of date until the next call.
    hasPlayers_ = false;
    for (int32_t i = 0; i < count_; ++i) {
        const SquadMember& m = members_[i];
        Row& row = rows_[i];
        for (auto& text : row.texts) {
            text[0] = 0;
        }
        // Stays -1 for an empty place or when no package or master record is found; the icon is
        // then not set.
        int32_t position = -1;
        if (HoldsPlayer(m)) {
            hasPlayers_ = true;
            const EditPlayerPackage* package = packages_[i];
            // An edit player without a package matches neither branch: the name and country stay
            // empty, and only the age is shown.
            if (IsEditId(m.player_id) && package != nullptr) {
                CopyName(row.texts[0], package->record.name, kNameUnits, kSimEditNameUnits);
                CopyText(row.texts[2], SysMsgTable0Text(package->record.country_id), kNameUnits);
                position = package->record.position;
            } else if (!IsEditId(m.player_id)) {
                CopyText(row.texts[0], PersonName(m.player_id), kNameUnits);
                if (const PlayerMaster* master = sim_player_master_of(&m)) {
                    CopyText(row.texts[2], SysMsgTable0Text(master->country_id), kNameUnits);
                    position = master->position;
                }
            }
            FormatInt(row.texts[1], kNameUnits + 1, m.age);
        }
        // The texts are kept for rows without a part too, so RowText works before the screen has
        // started.
        if (i >= built_) {
            continue;
        }
        for (int32_t t = 0; t < 3; ++t) {
            row.part.SetText(t, row.texts[t]);
        }
        SetMarker(i, "off");
        // Only positions 0 to 12 are turned into a line and from there into an icon name.
        if (position >= 0 && position <= 12) {
            SaveRowPlayNamed(row.position, PositionIconPartName(sim_position_line(position)));
        }
    }
    // All built rows were just switched to "off", so a mark set before this call is gone.
    marked_ = false;
    SetSortLayer(sortLayer);
}

// One mark at a time: a second call is ignored until Unmark or FillTexts clears the first.
void VersusPlayerListScreen::Mark(int32_t row) {
    if (marked_) {
        return;
    }
    SetMarker(row, "active_stay");
    marked_ = true;
}

// The marked row is not remembered, so the caller must pass the same row it gave to Mark; with
// another one the old marker would stay lit while the flag is cleared.
void VersusPlayerListScreen::Unmark(int32_t row) {
    if (!marked_) {
        return;
    }
    SetMarker(row, "off");
    marked_ = false;
}

// The four pointers are meant to come from RowMember, RowPackage, RowPackageFlag and RowOwnSquad
// of one row in the other list. Any null leaves everything unchanged, so a row is never half
// swapped. The other row may be empty; the player then simply moves over.
void VersusPlayerListScreen::SwapWith(int32_t row, SquadMember* member, EditPlayerPackage** package,
                                      int32_t* packageFlag, int32_t* ownSquad) {
    if (row < 0 || row >= count_ || member == nullptr || package == nullptr ||
        packageFlag == nullptr || ownSquad == nullptr) {
        return;
    }
    SquadMember kept = members_[row];
    members_[row] = *member;
    *member = kept;
    // The package has to travel with its member, since texts and WriteBack read the edit player's
    // record through it.
    EditPlayerPackage* p = packages_[row];
    packages_[row] = *package;
    *package = p;
    const int32_t f = packageFlags_[row];
    packageFlags_[row] = *packageFlag;
    *packageFlag = f;
    const int32_t o = ownSquad_[row];
    ownSquad_[row] = *ownSquad;
    *ownSquad = o;
}

bool VersusPlayerListScreen::RowHoldsPlayer(int32_t row) const {
    return row >= 0 && row < count_ && HoldsPlayer(members_[row]);
}

// The pointer names a place in the array and not a player: after a swap or a Rebuild it can hold
// someone else. It is null outside the current count.
SquadMember* VersusPlayerListScreen::RowMember(int32_t row) {
    return row >= 0 && row < count_ ? &members_[row] : nullptr;
}

const SquadMember* VersusPlayerListScreen::RowMember(int32_t row) const {
    return row >= 0 && row < count_ ? &members_[row] : nullptr;
}

EditPlayerPackage** VersusPlayerListScreen::RowPackage(int32_t row) {
    return row >= 0 && row < count_ ? &packages_[row] : nullptr;
}

int32_t* VersusPlayerListScreen::RowPackageFlag(int32_t row) {
    return row >= 0 && row < count_ ? &packageFlags_[row] : nullptr;
}

int32_t* VersusPlayerListScreen::RowOwnSquad(int32_t row) {
    return row >= 0 && row < count_ ? &ownSquad_[row] : nullptr;
}

const char16_t* VersusPlayerListScreen::RowText(int32_t row, int32_t n) const {
    return row >= 0 && row < count_ && n >= 0 && n < 3 ? rows_[row].texts[n] : nullptr;
}

// Limited by the built rows, unlike the data getters, which go by the count.
const char* VersusPlayerListScreen::RowMarker(int32_t row) const {
    return row >= 0 && row < built_ ? rows_[row].markerAnim : nullptr;
}

VersusSquadListScreen::VersusSquadListScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : VersusPlayerListScreen(owner, id, heap, true) {
    // The base class gives members_ no initial value, and the searches below read all 23 rows even
    // before the first Fill.
    std::memset(members_, 0, sizeof members_);
    std::memset(&swap_, 0, sizeof swap_);
    std::memset(&editPackage_, 0, sizeof editPackage_);
    std::memset(&facePackage_, 0, sizeof facePackage_);
}

void VersusSquadListScreen::Fill(const VersusSideImage& image) {
    // SetCount clears only what lies beyond the count, so 0 first wipes every row; the second call
    // then opens the 23 empty places.
    SetCount(0);
    SetCount(kSquadRows);
    int32_t next = 0;
    SeasonState& s = sim_state();
    for (const SquadMember& m : image.squad.members) {
        if (!HoldsPlayer(m)) {
            continue;
        }
        // Empty places of the image are skipped, so the players move up: places 0 and 2 filled
        // with 1 empty become rows 0 and 1.
        const int32_t row = next++;
        members_[row] = m;
        packages_[row] = nullptr;
        packageFlags_[row] = 0;
        ownSquad_[row] = 1;
        if (sim_is_edit_player_id(m.player_id)) {
            // The package is filled once in the screen's life; later calls keep its contents and
            // only point the row at it.
            if (editFilled_ == 0) {
                editPackage_.member = m;
                editPackage_.record = image.edit_player;
                // This also writes to the season state, so filling the list has an effect outside
                // the screen.
                s.own.edit_player = image.edit_player;
                editFilled_ = 1;
            }
            packages_[row] = &editPackage_;
            packageFlags_[row] = 1;
        } else if (sim_is_edit_player_with_face_id(m.player_id)) {
            if (faceFilled_ == 0) {
                facePackage_.member = m;
                facePackage_.record = image.edit_player_2;
                std::memcpy(facePackage_.face, image.edit_face, sizeof facePackage_.face);
                faceFilled_ = 1;
            }
            packages_[row] = &facePackage_;
            packageFlags_[row] = 1;
        }
    }
    // The empty places count as the club's own too, and the flag moves along when one is swapped.
    for (int32_t row = next; row < kSquadRows; ++row) {
        ownSquad_[row] = 1;
    }
    RebuildRows();
    FillTexts();
}

void VersusSquadListScreen::WriteBack(VersusSideImage& image) {
    // Shirt numbers 1..99 made unique: the club's own players keep theirs first, the players
    // who came with a package give way on a clash.
    bool taken[100] = {};
    // Pass 0 numbers the rows without the package flag, pass 1 those with it. Within a pass the
    // lower row wins a clash. If own players hold 1, 2 and 10, a package player who also wears 10
    // gets 3.
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t row = 0; row < kSquadRows; ++row) {
            SquadMember& m = members_[row];
            if (!HoldsPlayer(m) || (packageFlags_[row] != 0) != (pass == 1)) {
                continue;
            }
            int32_t n = m.shirt_number;
            if (n < 1 || n > 99 || taken[n]) {
                // Takes the lowest free number. With at most 23 players there is one below 99, so
                // the search does not run out.
                n = 1;
                while (n < 99 && taken[n]) {
                    ++n;
                }
            }
            // `m` refers to the list's own row, so the new number stays in the list as well as
            // going into the image.
            m.shirt_number = static_cast<uint8_t>(n);
            taken[n] = true;
        }
    }
    for (int32_t row = 0; row < kSquadRows; ++row) {
        const SquadMember& m = members_[row];
        // Empty rows are copied too, which removes players who were swapped out from the image.
        image.squad.members[row] = m;
        const EditPlayerPackage* package = packages_[row];
        // Without a package the image's edit-player records stay as they are.
        if (package == nullptr) {
            continue;
        }
        if (sim_is_edit_player_id(m.player_id)) {
            image.edit_player = package->record;
        } else if (sim_is_edit_player_with_face_id(m.player_id)) {
            // This kind has its own record in the image and also a face, which must be copied with
            // it.
            image.edit_player_2 = package->record;
            std::memcpy(image.edit_face, package->face, sizeof image.edit_face);
        }
    }
}

bool VersusSquadListScreen::HasEditPlayer() const {
    for (int32_t row = 0; row < kSquadRows; ++row) {
        if (sim_is_edit_player_id(members_[row].player_id)) {
            return true;
        }
    }
    return false;
}

bool VersusSquadListScreen::HasEditPlayerWithFace() const {
    for (int32_t row = 0; row < kSquadRows; ++row) {
        if (sim_is_edit_player_with_face_id(members_[row].player_id)) {
            return true;
        }
    }
    return false;
}

// Compares the raw id, so 0 finds a cleared place.
bool VersusSquadListScreen::ContainsPlayer(int32_t id) const {
    for (int32_t row = 0; row < kSquadRows; ++row) {
        if (members_[row].player_id == id) {
            return true;
        }
    }
    return false;
}

VersusPoolListScreen::VersusPoolListScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : VersusPlayerListScreen(owner, id, heap, false) {
    std::memset(members_, 0, sizeof members_);
}

// `records` must have 50 entries or be null, which gives an empty list. The rows keep pointers to
// the records and do not copy them, so the file image must stay loaded as long as the list or a
// swapped squad row uses it.
void VersusPoolListScreen::Fill(EditPlayerPackage* const* records) {
    int32_t next = 0;
    for (int32_t i = 0; i < kRows; ++i) {
        EditPlayerPackage* p = records != nullptr ? records[i] : nullptr;
        if (p == nullptr || !HoldsPlayer(p->member)) {
            continue;
        }
        members_[next] = p->member;
        packages_[next] = p;
        packageFlags_[next] = 1;
        ownSquad_[next] = 0;
        ++next;
    }
    // Called after the copying, so that rows left over from a longer earlier fill are cleared.
    SetCount(next);
    RebuildRows();
    FillTexts();
}

void VersusPoolListScreen::Rebuild() {
    int32_t next = 0;
    for (int32_t i = 0; i < RowCount(); ++i) {
        if (!HoldsPlayer(members_[i])) {
            continue;
        }
        // `next` never passes `i`, so a row is read before it can be overwritten. The four arrays
        // move together to keep each player with his package and flags.
        if (next != i) {
            members_[next] = members_[i];
            packages_[next] = packages_[i];
            packageFlags_[next] = packageFlags_[i];
            ownSquad_[next] = ownSquad_[i];
        }
        ++next;
    }
    // Clears the old copies behind the packed rows: player, empty, player becomes two rows, and
    // the third is wiped.
    SetCount(next);
    RebuildRows();
    FillTexts();
}
