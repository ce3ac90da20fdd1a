/*
 * Fills two text pages about a player from message tables, and on the directory page also pictures
 * and digit animations. Both pages follow one cycle: AcquireResources requests the files, OnStart
 * builds the control with empty boxes, and SetPlayer stores the player and calls Show if the page
 * has started. A player set earlier is shown at the end of OnStart. Tables and composed strings
 * are kept as members because the controls are handed their addresses. The directory page also
 * loads a club emblem, which IsReady waits for and Update binds again when it arrives.
 */
#include "standard/menu/player/ProfileScreens.h"

#include <cstdio>
#include <cstring>

#include "standard/menu/player/CardText.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/PhotoSource.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kShown = 0x10000;
constexpr int32_t kStartOrCancel = 7;
constexpr int32_t kSelectOrCancel = 8;
constexpr int32_t kTextUnits = 48;
constexpr int32_t kLongTextLines = 10;
constexpr int32_t kLongTextWindow = 1;  // room for 512 glyphs

// An unloaded or empty file yields a null table, which callers test with IsNull instead of
// checking the file themselves.
MessageTable WholeTable(const FileBase* file) {
    return FileBase::IsLoaded(file) && file->size > 0
               ? MessageTable(file->GetData(), static_cast<uint32_t>(file->size))
               : MessageTable();
}

MessageTable EntryTable(const FileBase* file, int32_t entry) {
    if (!FileBase::IsLoaded(file) || file->size <= 0) {
        return MessageTable();
    }
    const void* pack = file->GetData();
    // The pack is checked before its entry count is read, and the index before the entry is looked
    // up. A missing or empty entry ends as a null table, just like an unloaded file.
    if (!DataPack::Check(pack, static_cast<uint32_t>(file->size)) || entry < 0 ||
        static_cast<uint32_t>(entry) >= DataPack::GetCount(pack)) {
        return MessageTable();
    }
    const int32_t size = DataPack::GetEntrySize(pack, static_cast<uint16_t>(entry));
    return size > 0 ? MessageTable(DataPack::GetEntry(pack, static_cast<uint32_t>(entry)),
                                   static_cast<uint32_t>(size))
                    : MessageTable();
}

bool InDefaultDivision(int32_t club) {
    return sim_is_default_div1_club(club) || sim_is_default_div2_club(club);
}

}  // namespace

// The profile page.

ProfileScreen::~ProfileScreen() {
    // Inside a destructor a virtual call does not reach a derived class; the qualified name makes
    // that plain.
    ProfileScreen::ReleaseResources();
}

void ProfileScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
    texts_ = ScreenAcquireFile(owner, kTextFile, heap);
    AddResourceWait(texts_);
}

void ProfileScreen::ReleaseResources() {
    // The control goes first because it was built from the layouts' items, and the files go last
    // because the layouts and the table were opened on them.
    control.Release();
    layout_.Close();
    parts_.Close();
    table_ = MessageTable();
    ScreenReleaseResource(owner, texts_);
    texts_ = nullptr;
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

const char16_t* ProfileScreen::ProfileText(const FileBase* file, int32_t playerId) {
    const MessageTable table = WholeTable(file);
    return table.IsNull() ? nullptr : MessageTableGetTextOrBlank(table, playerId);
}

void ProfileScreen::OnStart() {
    HeapScope scope(heap);
    // A missing layout is only reported on stderr; the setup then carries on.
    if (!layout_.OpenIn(pack_, "profile_layout", heap) ||
        !parts_.OpenIn(pack_, "profile_parts", heap)) {
        std::fprintf(stderr, "profile page: pack %d lacks its layouts\n", static_cast<int>(kPack));
    }
    control.Create(parts_.FirstItem(), parts_.Set(), &input, 0, kStartOrCancel, heap);
    control.CreatePartsInstance(layout_.FirstItem(), layout_.Set(), 1);
    control.AllocAttachSlots(2);  // the name and the profile text
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(2, 3, 1, kTextUnits);
    control.SetTextBoxFontSize(0, 24);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(4, 3);
    Show();
}

void ProfileScreen::SetPlayer(int32_t playerId) {
    playerId_ = playerId;
    // Before the start there are no boxes to fill, so only the id is kept and OnStart shows it.
    if (state == kStarted) {
        Show();
    }
}

void ProfileScreen::Show() {
    table_ = WholeTable(texts_);
    control.SetText(0, playerId_ != 0 ? PersonName(playerId_) : u"");
    // Id 0 means no player: the name is blank and the message box gets no table. Otherwise the
    // player id itself is the message index in the file.
    control.SetMessageBoxMessage(0, playerId_ != 0 ? &table_ : nullptr, playerId_, 0);
}

// The directory page.

MeikanScreen::~MeikanScreen() {
    MeikanScreen::ReleaseResources();
}

int32_t MeikanScreen::ClubAnimation(int32_t club) {
    if (club == 0) {
        return 31;
    }
    // Clubs 0 and 1 both play 31, and club 36 plays 66. The -1 for other ids makes ShowSlot empty
    // the club slot.
    return club >= 1 && club <= 36 ? 30 + club : -1;
}

const char16_t* MeikanScreen::EntryText(const FileBase* file, int32_t entry, int32_t playerId) {
    const MessageTable table = EntryTable(file, entry);
    return table.IsNull() ? nullptr : MessageTableGetTextOrBlank(table, playerId);
}

void MeikanScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
    // Only the fixed files are requested here; the emblem depends on the club and is requested by
    // SetPlayer.
    data_ = ScreenAcquireFile(owner, kDataFile, heap);
    AddResourceWait(data_);
    flags_ = ScreenAcquireFile(owner, kFlagFile, heap);
    AddResourceWait(flags_);
}

void MeikanScreen::ReleaseResources() {
    control.Release();
    longText_.Release();
    emblem_.Release();
    flag_.Release();
    // The textures were allocated in OnStart under the same heap scope, so it is set again for the
    // deletes.
    HeapScope scope(heap);
    // Walking over the pointers' addresses lets each one be cleared after its delete, so a second
    // release deletes null, which does nothing.
    for (QlvSingleTexture** t : {&emblemTexture_, &flagTexture_, &photo_}) {
        delete *t;
        *t = nullptr;
    }
    for (CommonPackLayout* l : {&layout_, &parts_, &emblemLayout_, &flagLayout_, &photoLayout_}) {
        l->Close();
    }
    longTable_ = MessageTable();
    // The files are released in the reverse order of their request, after everything that was
    // opened on them.
    for (FileBase** f : {&flags_, &data_, &pack_}) {
        ScreenReleaseResource(owner, *f);
        *f = nullptr;
    }
}

int32_t MeikanScreen::IsReady() {
    // A load that was never asked for counts as loaded.
    const bool emblem = emblem_.pendingFile == nullptr || emblem_.PollLoad() != 0;
    const bool ready = emblem && FileBase::IsLoaded(flags_);
    // A latch: it turns 1 the first time the page is ready and stays so, even if a later emblem
    // load makes the page unready again.
    if (ready && settled_ == 0) {
        settled_ = 1;
    }
    return ready ? 1 : 0;
}

void MeikanScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "meikan_layout", heap) ||
        !parts_.OpenIn(pack_, "meikan_parts", heap)) {
        std::fprintf(stderr, "directory page: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
    }
    emblemLayout_.Open(kCommonPack, "team_emblem_form", heap);
    flagLayout_.Open(kCommonPack, "country_flag", heap);
    photoLayout_.Open(kCommonPack, "man_photo", heap);
    // The textures exist before any slot is filled, because ShowSlot passes them on as the image
    // sets of the emblem and photo slots.
    emblem_.CreateTexture();
    flag_.CreateTexture();
    emblemTexture_ = new QlvSingleTexture;
    emblemTexture_->Bind(emblem_.GetTextureId(), heap);
    flagTexture_ = new QlvSingleTexture;
    flagTexture_->Bind(flag_.GetTextureId(), heap);
    PhotoSource* photos = GetPhotoSource();
    photo_ = new QlvSingleTexture;
    // Without a photo source the texture is bound to -1; Show looks the slot's texture up again
    // for each player.
    photo_->Bind(photos != nullptr ? photos->GetSlotTextureId(record_.photoSlot) : -1, heap);

    control.Create(parts_.FirstItem(), parts_.Set(), &input, 0, kSelectOrCancel, heap);
    control.CreatePartsInstance(layout_.FirstItem(), layout_.Set(), 1);
    control.AllocAttachSlots(9);
    control.AllocTextBoxes(9);
    control.AllocPartSlots(7);
    control.AllocSubParts(1);
    // Each row holds the three arguments of AddEmptyTextBox and then the font size. The row number
    // is the box index that Show passes to SetBox, so reordering rows would move texts to other
    // boxes.
    static constexpr int32_t kBoxes[9][4] = {{5, 6, 0, 24},   {7, 8, 0, 18},   {9, 10, 0, 4},
                                             {13, 14, 0, 18}, {15, 16, 0, 24}, {17, 18, 1, 18},
                                             {19, 20, 1, 18}, {22, 23, 0, 18}, {24, 25, 0, 8}};
    for (int32_t k = 0; k < 9; ++k) {
        control.AddEmptyTextBox(kBoxes[k][0], kBoxes[k][1], kBoxes[k][2], kTextUnits);
        control.SetTextBoxFontSize(k, kBoxes[k][3]);
    }
    // The order must match the Slot enum, since a slot is addressed by its position here: part 4
    // is the photo slot 0, part 26 the position slot 3, part 29 the single digit slot 6.
    for (int32_t part : {4, 11, 12, 26, 27, 28, 29}) {
        control.AddPartSlot(part);
    }
    // The long directory text: ten lines on item 95, scrolled by the page's pad input.
    longText_.Release();
    longText_.Init(parts_.Item(95), parts_.Set(), &input, kLongTextLines, heap);
    longText_.SetSlotCount(1);
    longText_.ReserveTextRows(1);
    longText_.AddTextRow(97, 98, kLongTextWindow);
    longText_.SetupScrollBar(101, parts_.Item(91), parts_.Set(), 102, 103, parts_.Item(93),
                             parts_.Set());
    longText_.SetupArrows(99, parts_.Item(86), parts_.Set(), 100, parts_.Item(86), parts_.Set());
    control.AddSubPart(21, &longText_);
    // The emblem slot is filled once here and not by Show; a new club changes only the image
    // behind its texture.
    ShowSlot(kEmblemSlot, emblemLayout_.Item(4), kShown);
    if (shown_ != 0) {
        Show();
    }
}

void MeikanScreen::SetBox(int32_t k, const char16_t* text) {
    // The pointer is stored, not the characters, so the text has to outlive the call for BoxText
    // to return it.
    texts_[k] = text;
    control.SetText(k, text);
}

void MeikanScreen::ShowSlot(int32_t slot, const uint8_t* item, int32_t animation) {
    // A null item or a negative animation both mean an empty slot, so a picture left from the
    // previous player is removed.
    if (item == nullptr || animation < 0) {
        control.DestroyPartInstance(slot);
        return;
    }
    const QlvTextureSet* set = slot == kEmblemSlot  ? emblemTexture_
                               : slot == kPhotoSlot ? photo_
                                                    : parts_.Set();
    control.ReplacePartInstance(slot, item, set, animation);
}

int32_t MeikanScreen::SlotAnimation(int32_t slot) const {
    return control.PartSlotAnimation(slot);
}

void MeikanScreen::SetPlayer(int32_t playerId, int32_t photoSlot) {
    const PlayerMaster* master = sim_player_master(playerId);
    // A refused player changes nothing: the old record, photo and emblem stay, and no new load is
    // started.
    if (master == nullptr || !InDefaultDivision(master->start_club_id)) {
        return;  // the page stays as it was
    }
    // The record is reset as a whole, which also clears photoSlot; SetPhotoSlot must therefore
    // come after this.
    record_ = Record();
    record_.playerId = playerId;
    record_.club = master->start_club_id;
    record_.positionLine = sim_position_line(master->position);
    record_.shirtNumber = master->shirt_number;
    record_.nation = master->country_id;
    // Copying four raw bytes from a fixed offset avoids an unaligned read, but ties the code to
    // the layout of PlayerMaster: moving its fields would silently change the values read here.
    std::memcpy(&record_.region, reinterpret_cast<const uint8_t*>(master) + 12, 4);
    std::memcpy(&record_.bodyB, reinterpret_cast<const uint8_t*>(master) + 20, 4);
    record_.bodyA = master->height_cm;
    record_.bodyA2 = reinterpret_cast<const uint8_t*>(master)[25];
    // Nation 1 is normally shown by its region. With region 0 the number at offset 8 takes the
    // nation's place: if it holds 5, Show prints text 5 of table 0 instead of a region name.
    if (record_.nation == 1 && record_.region == 0) {
        int32_t second = 0;
        std::memcpy(&second, reinterpret_cast<const uint8_t*>(master) + 8, 4);
        record_.nation = second;
    }
    SetPhotoSlot(photoSlot);
    if (PhotoSource* photos = GetPhotoSource()) {
        photos->RequestPlayerPhoto(record_.photoSlot, playerId);
    }
    // This may run before the start: the load is then already under way when IsReady polls it.
    emblem_.LoadClubEmblem(record_.club, heap);
    shown_ = 1;
    if (state == kStarted) {
        Show();
    }
}

void MeikanScreen::Show() {
    const int32_t id = record_.playerId;
    // Turns a missing table into an empty string, so a box is cleared instead of keeping the last
    // player's text. Entries 0 to 4 fill text boxes; entry 5 is the long text below.
    auto entry = [&](int32_t n) {
        const char16_t* t = EntryText(data_, n, id);
        return t != nullptr ? t : u"";
    };
    SetBox(0, PersonName(id));
    SetBox(1, entry(0));
    SetBox(2, entry(1));
    // Composed in a member buffer because SetBox keeps the pointer. With 180 and 75 the result is
    // 180, text 1, a slash, 75, text 2.
    cardtext::Builder(bodyText_)
        .Int(record_.bodyA)
        .Text(SysMsgTable4Text(1))
        .Text(u"/")
        .Int(record_.bodyA2)
        .Text(SysMsgTable4Text(2));
    SetBox(7, bodyText_);
    cardtext::Builder(bodyBText_)
        .Text(SysMsgTable4Text(38))
        .Text(MessageTableGetTextOrBlank(SysMsgTable(5), record_.bodyB));
    SetBox(8, bodyBText_);
    // Nation 1 names the region from table 13; other nations are named from table 0.
    SetBox(3, record_.nation == 1 ? MessageTableGetTextOrBlank(SysMsgTable(13), record_.region)
                                  : SysMsgTable0Text(record_.nation));
    SetBox(4, entry(2));
    SetBox(5, entry(3));
    SetBox(6, entry(4));
    PhotoSource* photos = GetPhotoSource();
    if (photo_ != nullptr) {
        photo_->SetImage(photos != nullptr ? photos->GetSlotTextureId(record_.photoSlot) : -1);
    }
    ShowSlot(kPhotoSlot, photoLayout_.FirstItem(), kShown);
    ShowSlot(kPositionSlot, parts_.Item(80), 81 + record_.positionLine);
    ShowSlot(kClubSlot, parts_.Item(30), ClubAnimation(record_.club));
    const int32_t n = record_.shirtNumber;
    // One digit uses the single slot, two digits the tens and ones slots, and the unused slots are
    // emptied so no old digit remains. 7 plays 76; 23 plays 71 and 72; 123 shows as 23.
    if (n < 10) {
        ShowSlot(kTensSlot, nullptr, -1);
        ShowSlot(kOnesSlot, nullptr, -1);
        ShowSlot(kSingleSlot, parts_.Item(68), 69 + n % 10);
    } else {
        ShowSlot(kTensSlot, parts_.Item(68), 69 + n / 10 % 10);
        ShowSlot(kOnesSlot, parts_.Item(68), 69 + n % 10);
        ShowSlot(kSingleSlot, nullptr, -1);
    }
    // Kept as a member because the list row is given its address. A null table clears the row
    // instead.
    longTable_ = EntryTable(data_, 5);
    longText_.SetRowMessage(0, longTable_.IsNull() ? nullptr : &longTable_, id);
}

void MeikanScreen::Update() {
    // The club's emblem drawn again once it has loaded.
    const int32_t loaded = emblem_.PollLoad();
    // Acts only on the change from not loaded to loaded, so the texture is bound again once per
    // load and not on every update. emblemShown_ follows the poll result, which arms the test
    // again when a later load is pending.
    if (loaded != 0 && emblemShown_ == 0 && emblemTexture_ != nullptr) {
        emblemTexture_->Rebind();
    }
    emblemShown_ = loaded;
    MenuViewScreen::Update();
}
