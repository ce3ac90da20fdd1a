/*
 * Builds and fills the header that the player card pages share, and leaves the panel below it to
 * virtual hooks. OnStart creates the header items, lets BuildPage append the page's own, then
 * shows blanks. SetPlayer and SetEditPlayer store the player in info_ and the page's fields and
 * raise refresh_; the next Update in the started state draws it through ShowPlayer and
 * ShowPagePlayer. The control's items draw with textures owned here, so release takes the control
 * down before them.
 */
#include "standard/menu/player/CardPageScreen.h"

#include <cstdio>
#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/menu/player/CardText.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/PhotoSource.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kShown = 0x10000;
constexpr int32_t kEmptyWord = 31;  // of system table 4
constexpr int32_t kAgeWord = 0;
constexpr int32_t kBodyAWord = 1;
constexpr int32_t kSuffixWord = 28;  // of system table 3
constexpr int32_t kBodyBTable = 5;   // of the static text pack
constexpr int32_t kFlagItem = 0;
constexpr int32_t kEmblemItem = 2;
constexpr int32_t kNoDigit = -1;
// Small flag images beyond this read as image 0.
constexpr int32_t kLastFlagImage = 125;
// Header text boxes: alignment (0 left, 1 centred), font size and characters.
constexpr int32_t kBoxAlign[6] = {0, 1, 1, 1, 0, 0};
constexpr int32_t kBoxSize[6] = {24, 8, 18, 18, 8, 8};
constexpr int32_t kBoxUnits = 24;

}  // namespace

CardPageScreen::CardPageScreen(TaskBase* owner, int32_t id, CHeap* heap,
                               const CardPageDescriptor& desc)
    : MenuViewScreen(owner, id, heap), desc_(desc) {}

CardPageScreen::~CardPageScreen() {
    // Virtual calls made from a destructor stop at this class, so the ReleasePageFiles reached
    // from here is the empty one; a page with files of its own releases them in its own
    // destructor.
    CardPageScreen::ReleaseResources();
}

bool CardPageScreen::AcceptsId(int32_t id) {
    // Ids 1 to 14319 pass at once; others, such as 14320, need one of the two edit player tests to
    // accept them.
    return (id > 0 && id < 14320) || sim_is_edit_player_id(id) ||
           sim_is_edit_player_with_face_id(id);
}

MessageTable CardPageScreen::TableOf(const FileBase* file) {
    return FileBase::IsLoaded(file) && file->size > 0
               ? MessageTable(file->GetData(), static_cast<uint32_t>(file->size))
               : MessageTable();
}

void CardPageScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
    flags_ = ScreenAcquireFile(owner, kFlagFile, heap);
    AddResourceWait(flags_);
    AcquirePageFiles();
}

void CardPageScreen::DropFace() {
    // The id is unregistered just while the manager still maps it to this face_, so an entry that
    // now belongs to another texture is left alone.
    if (gTextureManager != nullptr && face_.id >= 0 && gTextureManager->Find(face_.id) == &face_) {
        gTextureManager->Unregister(face_.id);
    }
    face_.id = -1;
    faceImage_ = -1;
}

void CardPageScreen::ReleaseResources() {
    // The page's hook runs while the control still exists, so a page whose panels hang in the
    // control has to release the control itself first.
    ReleasePageFiles();
    // The control's instances draw with the textures below: released first.
    control.Release();
    // The face is unregistered before faceBlock_, which holds its image data, is freed.
    DropFace();
    flag_.Release();
    HeapScope scope(heap);
    MemFree(faceBlock_);
    faceBlock_ = nullptr;
    delete photo_;
    photo_ = nullptr;
    delete flagTexture_;
    flagTexture_ = nullptr;
    delete emblemTexture_;
    emblemTexture_ = nullptr;
    for (CommonPackLayout* l :
         {&layout_, &parts_, &photoLayout_, &positionLayout_, &flagLayout_, &emblemLayout_}) {
        l->Close();
    }
    ScreenReleaseResource(owner, flags_);
    flags_ = nullptr;
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void CardPageScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "player card page: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
    }
    positionLayout_.Open(kCommonPack, "position_icon", heap);
    photoLayout_.Open(kCommonPack, "man_photo", heap);
    flagLayout_.Open(kCommonPack, "country_flag", heap);
    emblemLayout_.Open(kCommonPack, "team_emblem_form", heap);
    PhotoSource* photos = GetPhotoSource();
    photo_ = new QlvSingleTexture;
    photo_->Bind(photos != nullptr ? photos->GetSlotTextureId(photoSlot_) : -1, heap);
    flag_.CreateTexture();
    flagTexture_ = new QlvSingleTexture;
    flagTexture_->Bind(flag_.GetTextureId(), heap);
    emblemTexture_ = new QlvSingleTexture;
    emblemTexture_->Bind(emblem_ != nullptr ? emblem_->GetTextureId() : -1, heap);
    emblemReady_ = emblem_ != nullptr ? emblem_->ready : 0;

    control.Create(parts_.Item(desc_.item), parts_.Set(), &input, 0, 0, heap);
    control.CreatePartsInstance(layout_.FirstItem(), layout_.Set(), desc_.child);
    // These capacities cover the header and the page's own items together. The record page, for
    // example, fills all 18 text boxes with 6 of the header and 12 of its own, and the trait page
    // uses both attached objects, for the chart and its marker.
    control.AllocAttachSlots(24);
    control.AllocTextBoxes(18);
    control.AllocMessageBoxes(4);
    control.AllocAttachedObjects(2);
    control.AllocPartSlots(30);
    control.AllocSubParts(5);
    for (int32_t k = 0; k < 6; ++k) {
        control.AddEmptyTextBox(desc_.boxes[2 * k], desc_.boxes[2 * k + 1], kBoxAlign[k],
                                kBoxUnits);
        control.SetTextBoxFontSize(k, kBoxSize[k]);
    }
    // The order of these six calls fixes the slot numbers, so it must match the Slot enum that
    // later calls use as the index.
    control.AddPartInstance(desc_.slots[kPositionSlot], positionLayout_.FirstItem(),
                            positionLayout_.Set(), PositionIconAnimId(0));
    control.AddPartInstance(desc_.slots[kPhotoSlot], photoLayout_.FirstItem(), photo_, kShown);
    control.AddPartInstance(desc_.slots[kOnesSlot], parts_.Item(kDigitItem), parts_.Set(),
                            kDigitAnimation);
    control.AddPartInstance(desc_.slots[kTensSlot], parts_.Item(kDigitItem), parts_.Set(),
                            kDigitAnimation);
    control.AddPartInstance(desc_.slots[kFlagSlot], flagLayout_.Item(kFlagItem), flagTexture_,
                            kShown);
    control.AddPartInstance(desc_.slots[kEmblemSlot], emblemLayout_.Item(kEmblemItem),
                            emblemTexture_, kShown);
    chart_.chart.Start();
    const uint8_t none[6] = {};
    chart_.chart.SetValues(0, none);
    control.AttachObject(desc_.chart, &chart_);
    // The page's items come after the header's, which makes its first part slot 6 and its first
    // text box 6. ShowEmpty follows because it also fills the page's items.
    BuildPage();
    ShowEmpty();
}

void CardPageScreen::SetBoxText(int32_t k, const char16_t* text) {
    if (k >= 0 && k < 6) {
        // Just the pointer is kept, so the text has to outlive its display; composed texts
        // therefore live in member buffers.
        texts_[k] = text;
    }
    control.SetText(k, text);
}

const char16_t* CardPageScreen::HeaderText(int32_t k) const {
    return k >= 0 && k < 6 ? texts_[k] : nullptr;
}

void CardPageScreen::ShowDigit(int32_t slot, int32_t digit) {
    if (digit < 0) {
        control.SetPartSlotHidden(slot, 1);
        return;
    }
    control.SetPartSlotHidden(slot, 0);
    // Digit animations follow one another from 172, so digit 7 plays 179.
    control.PlayPartAnimation(slot, kDigitAnimation + digit);
}

int32_t CardPageScreen::SlotAnimation(int32_t slot) const {
    return control.IsPartSlotHidden(slot) != 0 ? -1 : control.PartSlotAnimation(slot);
}

int32_t CardPageScreen::PhotoImage() const {
    return photo_ != nullptr ? photo_->GetImage() : -1;
}

void CardPageScreen::ShowEmpty() {
    for (int32_t k = 0; k < 6; ++k) {
        SetBoxText(k, SysMsgTable4Text(kEmptyWord));
    }
    std::memcpy(shownRatings_, info_.ratings, sizeof shownRatings_);
    chart_.chart.SetValues(0, shownRatings_);
    control.PlayPartAnimation(kPositionSlot, PositionIconAnimId(0));
    control.PlayPartAnimation(kPhotoSlot, kShown);
    ShowDigit(kOnesSlot, 0);
    ShowDigit(kTensSlot, 0);
    control.PlayPartAnimation(kFlagSlot, kShown);
    control.PlayPartAnimation(kEmblemSlot, kShown);
    ShowPageEmpty();
}

void CardPageScreen::ShowPlayer() {
    // Id 0 is what a cleared Info holds, so a refresh with no player stored draws the blanks.
    if (info_.playerId == 0) {
        ShowEmpty();
        return;
    }
    SetBoxText(0, info_.name);
    cardtext::Builder age(ageText_);
    age.Int(info_.age).Text(SysMsgTable4Text(kAgeWord));
    SetBoxText(1, ageText_);
    cardtext::Builder club(clubText_);
    club.Text(info_.clubName);
    if (info_.style == kStyleSuffix) {
        club.Text(SysMsgTable3Text(kSuffixWord));
    }
    SetBoxText(2, clubText_);
    SetBoxText(3, SysMsgTable0Text(info_.nation));
    cardtext::Builder body(bodyAText_);
    body.Int(info_.bodyA).Text(SysMsgTable4Text(kBodyAWord));
    SetBoxText(4, bodyAText_);
    SetBoxText(5, MessageTableGetTextOrBlank(SysMsgTable(kBodyBTable), info_.bodyB));
    std::memcpy(shownRatings_, info_.ratings, sizeof shownRatings_);
    chart_.chart.SetValues(0, shownRatings_);
    control.PlayPartAnimation(kPositionSlot, PositionIconAnimId(info_.positionLine));
    if (photo_ != nullptr) {
        PhotoSource* photos = GetPhotoSource();
        // An edit player draws the face registered by SetEditPlayer; other players draw whatever
        // texture the photo slot has at this moment, and -1 leaves the part blank.
        photo_->SetImage(editFace_ != 0      ? faceImage_
                         : photos != nullptr ? photos->GetSlotTextureId(photoSlot_)
                                             : -1);
    }
    control.PlayPartAnimation(kPhotoSlot, kShown);
    const int32_t number = info_.shirtNumber;
    ShowDigit(kOnesSlot, number % 10);
    // Shirt number 7 shows a 7 with the tens slot hidden, and 23 shows 2 and 3.
    ShowDigit(kTensSlot, number >= 10 ? number / 10 % 10 : kNoDigit);
    if (FileBase::IsLoaded(flags_)) {
        const int32_t image = info_.flagNation > kLastFlagImage ? 0 : info_.flagNation;
        flag_.LoadFromPack(image, flags_->GetData());
        if (flagTexture_ != nullptr) {
            flagTexture_->Rebind();
        }
    }
    control.PlayPartAnimation(kFlagSlot, kShown);
    if (emblemTexture_ != nullptr) {
        emblemTexture_->Rebind();
    }
    control.PlayPartAnimation(kEmblemSlot, kShown);
    ShowPagePlayer();
}

int32_t CardPageScreen::SetPlayer(const SquadMember* member, int32_t club, int32_t style) {
    static const SquadMember kNone = {};
    const SquadMember& m = member != nullptr ? *member : kNone;
    // Everything in info_ is cleared before the id is checked. A null member stands in as an
    // all-zero one, and a refused player returns 0 with info_ empty and no refresh requested.
    info_ = Info();
    if (!AcceptsId(m.player_id)) {
        return 0;  // what the page shows stays
    }
    const char16_t* name = PersonName(m.player_id);
    int32_t n = 0;
    for (; name != nullptr && name[n] != 0 && n + 1 < kNameUnits; ++n) {
        info_.name[n] = name[n];
    }
    info_.name[n] = 0;
    info_.playerId = m.player_id;
    info_.style = static_cast<uint8_t>(style);
    info_.clubId = club;
    info_.clubName = ClubNameTable2(club);  // the own club's name for the own club
    if (const PlayerMaster* master = sim_player_master(m.player_id)) {
        info_.nation = info_.flagNation = master->country_id;
        info_.bodyA = master->height_cm;
        int32_t b = 0;
        // The second body figure is the 32-bit value at byte 20 of the master record, copied out
        // bytewise so alignment doesn't matter.
        std::memcpy(&b, reinterpret_cast<const uint8_t*>(master) + 20, sizeof b);
        info_.bodyB = b;
    }
    info_.age = m.age;
    info_.shirtNumber = m.shirt_number;
    info_.positionLine = sim_position_line(m.position);
    sim_member_ratings(info_.ratings, m, nullptr);
    // From here ShowPlayer uses the photo slot again; a face registered earlier stays until the
    // next edit player or the release.
    editFace_ = 0;
    if (PhotoSource* photos = GetPhotoSource()) {
        photos->RequestPlayerPhoto(photoSlot_, m.player_id);
        if (photo_ != nullptr) {
            photo_->SetImage(photos->GetSlotTextureId(photoSlot_));
        }
    }
    // The hook runs after info_ is complete because pages read it, as the record page does with
    // clubId. Drawing waits for the next update.
    StorePlayer(m);
    RequestRefresh();
    return 1;
}

int32_t CardPageScreen::SetEditPlayer(const CardEditPlayer& player) {
    info_ = Info();
    if (player.record == nullptr || !AcceptsId(player.record->player_id)) {
        return 0;
    }
    const EditPlayerRecord& r = *player.record;
    int32_t n = 0;
    // The copy stops at a zero, at the end of the record's name field or after 17 units, whichever
    // comes first.
    for (; n + 1 < kNameUnits && n < kSimEditNameUnits && r.name[n] != 0; ++n) {
        info_.name[n] = static_cast<char16_t>(r.name[n]);
    }
    info_.name[n] = 0;
    info_.playerId = r.player_id;
    info_.clubId = 0;
    info_.clubName = ClubNameTable2(0);
    info_.nation = info_.flagNation = r.country_id;
    info_.bodyA = r.height_cm;
    info_.bodyB = static_cast<int32_t>(r.edit_value);
    // The head's values win over the record's when there is a head. Without one the ratings stay
    // zero, as nothing computes them from the record.
    info_.age = player.head != nullptr ? player.head->age : r.age;
    info_.shirtNumber = player.head != nullptr ? player.head->shirt_number : r.shirt_number;
    info_.positionLine =
        sim_position_line(player.head != nullptr ? player.head->position : r.position);
    if (player.head != nullptr) {
        sim_member_ratings(info_.ratings, *player.head, nullptr);
    }
    // The face comes from the record; a face the texture manager refuses leaves it blank.
    DropFace();
    editFace_ = 1;
    if (player.face != nullptr && gTextureManager != nullptr) {
        HeapScope scope(heap);
        if (faceBlock_ == nullptr) {
            // One block is allocated on first use and reused for later faces. The earlier face was
            // unregistered above, so its data can be overwritten.
            faceBlock_ = static_cast<uint8_t*>(MemAllocAligned(kFaceBytes, 16));
        }
        if (faceBlock_ != nullptr) {
            std::memcpy(faceBlock_, player.face, kFaceBytes);
            const int32_t id =
                gTextureManager->Register(&face_, faceBlock_, kFaceBytes, 4, 1, 0, 0);
            if (id >= 0 && face_.table != nullptr) {
                TextureManager::SetTableTextureMode(face_.table, 0, 0, 0);
            }
            faceImage_ = id >= 0 ? id : -1;
        }
    }
    if (photo_ != nullptr) {
        photo_->SetImage(faceImage_);
    }
    StoreEditPlayer(player);
    RequestRefresh();
    return 1;
}

void CardPageScreen::Update() {
    // The emblem is the card's: follow its texture and its reloads.
    if (emblem_ != nullptr && emblemTexture_ != nullptr) {
        // Two changes are followed: a different texture id replaces the image, and the same id
        // whose ready flag rises from zero is bound again.
        if (emblemTexture_->GetImage() != emblem_->GetTextureId()) {
            emblemTexture_->SetImage(emblem_->GetTextureId());
        } else if (emblem_->ready != 0 && emblemReady_ == 0) {
            emblemTexture_->Rebind();
        }
        emblemReady_ = emblem_->ready;
    }
    // A player stored before OnStart has run keeps its request pending, as the header items don't
    // exist until then.
    if (refresh_ != 0 && state == kStarted) {
        ShowPlayer();
        ++refreshes_;
        refresh_ = 0;
    }
    MenuViewScreen::Update();
}
