/*
 * Builds a list of fixed length from a raw file image whose records lie at one of two strides.
 * OnStart opens the layouts and creates the list control, SetImage stores the image pointer and
 * drops the old rows, and BuildRows then reads the records and attaches one row for each. The
 * player id at the start of a record decides whether its row is a bare number or a full player
 * row. The rows hold their textures and modifiers until ReleaseRows.
 */
#include "standard/menu/system/SaveRecordListScreen.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/SaveImageCheck.h"
#include "standard/menu/system/SaveRowParts.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr uint32_t kMemberBytes = sizeof(SquadMember);
constexpr uint32_t kPhotoOffset = 704;

}  // namespace

// BuildRow copies both structs straight out of the file image, so their sizes are part of the file
// format: 440 bytes, then 260, then 4 more reach the photo at 704.
static_assert(sizeof(SquadMember) == 440);
static_assert(sizeof(SquadMember) + sizeof(EditPlayerRecord) + 4 == 704);

SaveRecordListScreen::~SaveRecordListScreen() {
    ReleaseResources();
}

// Id 0 lies outside the open range, so a zeroed record counts as empty; 1 and 14319 are the
// outermost ids the range lets through.
bool SaveRecordListScreen::IsValidPlayer(int32_t playerId) {
    return sim_in_open_range(playerId, 0, 14320) || sim_is_edit_player_id(playerId) ||
           sim_is_edit_player_with_face_id(playerId);
}

void SaveRecordListScreen::AcquireResources() {
    pack_ = owner != nullptr ? owner->AcquireResource(kPack, heap, 0) : nullptr;
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void SaveRecordListScreen::ReleaseResources() {
    // Rows and frame go first, while the layouts they were built from are still open.
    ReleaseRows();
    frame_.Release();
    control.Release();
    layout_.Close();
    parts_.Close();
    positionIcon_.Close();
    photoFrame_.Close();
    if (owner != nullptr && pack_ != nullptr) {
        owner->ReleaseResource(pack_);
    }
    pack_ = nullptr;
    started_ = false;
}

void SaveRecordListScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "layout", heap);
    parts_.Open(kPack, "parts", heap);
    positionIcon_.Open(kCommonPack, "position_icon", heap);
    photoFrame_.Open(kCommonPack, "man_photo", heap);
    control.Create(layout_.Item(12), layout_.Set(), &input, 99, 4, kRows, 2, kCancelled, heap);
    frame_.Create(parts_.Item(0), parts_.Set(), heap);
    control.AddFixedPart(13, &frame_, 0, 0);
    control.CreateScrollBar(16, parts_.Item(73), parts_.Set(), 17, 18, parts_.Item(71),
                            parts_.Set());
    control.CreateArrows(14, parts_.Item(67), parts_.Set(), 15, parts_.Item(67), parts_.Set());
    // Four row slots, parts 19 to 22, serve all fifty rows that BuildRows attaches.
    for (int32_t r = 0; r < 4; ++r) {
        control.AddRow(19 + r, 0, 0);
    }
    started_ = true;
}

void SaveRecordListScreen::ReleaseRows() {
    for (Row& row : rows_) {
        row.part.Release();
        row.photo.Release();
        row.number.Clear();
        // BuildRow only ever sets this to 1, so the reset here is what makes a row read as unused
        // when its next record is empty.
        row.inUse = 0;
    }
}

void SaveRecordListScreen::SetImage(const uint8_t* image, bool versus) {
    // The image is not copied: it must stay readable at least until BuildRows has run.
    image_ = image;
    versus_ = versus;
    ReleaseRows();
    control.ResetCursor();
    control.FreeFixedParts();
    // FreeFixedParts has just dropped the frame, so it is put back. Before OnStart there is no
    // frame to add, and OnStart adds it itself.
    if (started_) {
        control.AddFixedPart(13, &frame_, 0, 0);
    }
}

const uint8_t* SaveRecordListScreen::Record(int32_t i) const {
    if (image_ == nullptr || i < 0 || i >= kRows) {
        return nullptr;
    }
    // Record 2 starts at byte 36224 of an edited-player image and at byte 128384 of a versus
    // image.
    return image_ + static_cast<size_t>(i) * (versus_ ? kVersusStride : kEditStride);
}

bool SaveRecordListScreen::BuildRows() {
    for (int32_t i = 0; i < kRows; ++i) {
        const uint8_t* r = Record(i);
        int32_t id = 0;
        if (r != nullptr) {
            // The id is the record's first four bytes; copying them out works at any alignment.
            std::memcpy(&id, r, 4);
        }
        if (r != nullptr && IsValidPlayer(id)) {
            anyData_ = true;
        }
    }
    // Needs OnStart first, for the open layouts, and SetImage before each new build, since that is
    // where the old rows are released.
    for (int32_t i = 0; i < kRows; ++i) {
        BuildRow(i);
        control.AttachRowPart(&rows_[i].part, 0);
    }
    return true;
}

void SaveRecordListScreen::BuildRow(int32_t i) {
    Row& row = rows_[i];
    ListPart& part = row.part;
    part.Create(parts_.Item(10), parts_.Set(), heap);
    part.SetCursorLayout(25, parts_.Item(66), parts_.Set());
    const uint8_t* r = Record(i);
    SquadMember member;
    std::memset(&member, 0, sizeof member);
    if (r != nullptr) {
        std::memcpy(&member, r, kMemberBytes);
    }
    // A null record leaves the zeroed member with id 0 and ends here too, so r is not null below
    // this block. Record 0 shows the number 1.
    if (!IsValidPlayer(member.player_id)) {
        part.PlayAnimation(12);
        row.number.Show(part, parts_, 92, i + 1);
        return;
    }
    row.inUse = 1;
    part.PlayAnimation(11);
    EditPlayerRecord master;
    std::memcpy(&master, r + kMemberBytes, sizeof master);
    const uint8_t* photo = r + kPhotoOffset;
    // The stored photo is registered only when its image header fits its block.
    row.photo.Register(photo, kSavePhotoImageBytes, true, heap);
    part.AllocAttachSlots(7);
    part.AllocSubParts(5);
    part.AllocTextBoxes(2);
    DrawObjectQlvBase* icon = part.AddSubPart(17, positionIcon_.Item(0), positionIcon_.Set());
    SaveRowPlayNamed(icon, PositionIconPartName(sim_position_line(member.position)));
    // Without a registered photo the frame is left out, and the rest of the row is still built.
    if (row.photo.set != nullptr) {
        part.AddSubPart(20, photoFrame_.Item(0), row.photo.set);
    }
    uint8_t ratings[6] = {};
    sim_member_ratings(ratings, member, nullptr);
    for (int32_t g = 0; g < 2; ++g) {
        DrawObjectQlvBase* gauge = part.AddSubPart(23 + g, parts_.Item(90 + g), parts_.Set());
        SaveRowPlayNamed(gauge, "stay");
        // A rating of 75 is set as 75 against 100. The modifier is a field of the row because the
        // gauge is given its address.
        row.gauges[g].SetScaleXRatio(100.0f, static_cast<float>(ratings[g]));
        if (gauge != nullptr) {
            gauge->SetPartModifierByName("bar", &row.gauges[g]);
        }
    }
    const bool edit = sim_is_edit_player_id(member.player_id);
    const bool withFace = sim_is_edit_player_with_face_id(member.player_id);
    if (edit || withFace) {
        DrawObjectQlvBase* mark = part.AddSubPart(16, parts_.Item(74), parts_.Set());
        // An id that passes both tests gets the "edit" mark.
        SaveRowPlayNamed(mark, edit ? "edit" : "down");
    }
    char16_t name[kNameUnits + 1];
    int32_t n = 0;
    // An edited player's name comes from the record itself, other names from the person table.
    // Both loops stop at 18 units, which leaves the last of the 19 elements for the zero.
    if (edit || withFace) {
        for (; n < kNameUnits && n < kSimEditNameUnits && master.name[n] != 0; ++n) {
            name[n] = static_cast<char16_t>(master.name[n]);
        }
    } else {
        const char16_t* person = PersonName(member.player_id);
        for (; person != nullptr && n < kNameUnits && person[n] != 0; ++n) {
            name[n] = person[n];
        }
    }
    name[n] = 0;
    part.AddTextBox(18, 19, name, 1, 50, 1);
    char16_t age[16];
    // The age follows the same choice as the name: the edit record for edited players, the squad
    // member for the others.
    FormatCountUnit0(age, 16, edit || withFace ? master.age : member.age);
    part.AddTextBox(21, 22, age, 0, 50, 1);
}

bool SaveRecordListScreen::RowInUse(int32_t i) const {
    return i >= 0 && i < kRows && rows_[i].inUse != 0;
}

void SaveRecordListScreen::RowDigits(int32_t i, int32_t* tens, int32_t* units) const {
    *tens = *units = -1;
    if (i >= 0 && i < kRows) {
        // A row in use gives -1 for both, because its number was cleared and never shown.
        rows_[i].number.Get(tens, units);
    }
}

int32_t SaveRecordListScreen::RowPhotoTexture(int32_t i) const {
    return i >= 0 && i < kRows ? rows_[i].photo.TextureId() : -1;
}

const char16_t* SaveRecordListScreen::RowText(int32_t i, int32_t n) const {
    return i >= 0 && i < kRows ? SaveRowText(rows_[i].part, n) : nullptr;
}
