/*
 * Builds a player card from shared layouts and shows a name, position icon, shirt number, ratings
 * chart and photo, with variants adding a flag, competition figures or condition and aptitude
 * icons. SetPlayer and SetEditPlayer store the values in display_ and mark a refresh; the next
 * Update writes them to the control through RefreshContents, while photo images are switched at
 * once. The variants extend the acquire, set, refresh and release steps around the base versions.
 * BuildVariant appends their boxes and parts behind the shared ones, so both are addressed by
 * fixed indices.
 */
#include "standard/ui/PlayerCard.h"

#include <cstdio>
#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/PhotoSource.h"
#include "standard/ui/PlayerMarkIcon.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kNameFont = 24;
constexpr int32_t kFigureChars = 8;
constexpr int32_t kEmptyText = 31;  // of system table 4
constexpr int32_t kFlagPart = 220;
constexpr int32_t kFlagAnimation = 0x10000;
// Part slots of the view control, in the order they are reserved.
enum Slot : int32_t { kPositionSlot = 0, kOnesSlot = 1, kTensSlot = 2, kPhotoPart = 3 };

// The animation that shows digit d on a digit part.
int32_t DigitAnimation(int32_t d) {
    return PlayerCard::kDigitAnimation + d;
}

}  // namespace

// The ids in each list keep the same distances from the first one: +8, +9, +7, +3, +4, +5 and +6,
// so 210 goes with 218 and 270 with 278.
const PlayerCardDescriptor kPlayerFlagCardItems = {210, 218, 219, 217, 213, 214, 215, 216};
const PlayerCardDescriptor kPlayerStyleCardItems = {239, 247, 248, 246, 242, 243, 244, 245};
const PlayerCardDescriptor kPlainPlayerCardItems = {270, 278, 279, 277, 273, 274, 275, 276};

void PlayerCardChart::Draw() {
    chart.Draw();
}

PlayerCard::PlayerCard(TaskBase* owner, int32_t id, CHeap* heap,
                       const PlayerCardDescriptor& descriptor, int32_t keptChild)
    : MenuViewScreen(owner, id, heap), descriptor_(descriptor), keptChild_(keptChild) {}

// Each destructor names its own class's ReleaseResources, as the derived part is gone by then.
// Derived versions call the base one too, so the base release runs more than once and has to leave
// null pointers and id -1 behind.
PlayerCard::~PlayerCard() {
    PlayerCard::ReleaseResources();
}

void PlayerCard::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
}

void PlayerCard::ReleaseResources() {
    // Unregisters the id only while it still maps to this card's own photo, so that an id now held
    // by another texture is left alone.
    if (gTextureManager != nullptr && editPhoto_.id >= 0 &&
        gTextureManager->Find(editPhoto_.id) == &editPhoto_) {
        gTextureManager->Unregister(editPhoto_.id);
    }
    editPhoto_.id = -1;
    HeapScope scope(heap);
    MemFree(editPhotoBlock_);
    editPhotoBlock_ = nullptr;
    // The control's instances were built from photo_ and the layouts, so they go before those are
    // deleted and closed.
    control.Release();
    delete photo_;
    photo_ = nullptr;
    layout_.Close();
    parts_.Close();
    photoLayout_.Close();
    positionLayout_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void PlayerCard::OnStart() {
    HeapScope scope(heap);
    int32_t args[4];
    LayoutArguments(args);
    BuildLayout(args[0], args[1], args[2], args[3]);
    BuildContents();
}

// The arguments are the variant's extra room: a text boxes, b attach slots alone, c part slots and
// d attached objects. Text boxes and attached objects each need an attach slot too, hence 2 + a +
// b + d for the name box, the chart and the extras. The flag card's 9, 0, 1, 0 gives 11 attach
// slots, 10 text boxes, 1 attached object and 5 part slots.
void PlayerCard::BuildLayout(int32_t a, int32_t b, int32_t c, int32_t d) {
    const PlayerCardDescriptor& desc = descriptor_;
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "player card pack %d lacks its layouts\n", static_cast<int>(kPack));
    }
    photoLayout_.Open(kCommonPack, "man_photo", heap);
    positionLayout_.Open(kCommonPack, "position_icon", heap);
    photo_ = new QlvSingleTexture;
    PhotoSource* photos = GetPhotoSource();
    const int32_t slotTexture = photos != nullptr ? photos->GetSlotTextureId(PhotoSlot()) : -1;
    photo_->Bind(slotTexture, heap);
    photoTextureId_ = slotTexture;
    control.Create(parts_.Item(desc.root), parts_.Set(), &input, 0, 5, heap);
    control.CreatePartsInstance(layout_.FirstItem(), layout_.Set(), keptChild_);
    control.AllocAttachSlots(2 + a + b + d);
    control.AllocTextBoxes(1 + a);
    control.AllocAttachedObjects(1 + d);
    control.AllocPartSlots(4 + c);
    control.AddEmptyTextBox(desc.nameA, desc.nameB, 0, kNameUnits);
    control.SetTextBoxFontSize(0, kNameFont);
    control.AddPartInstance(desc.positionSlot, positionLayout_.FirstItem(), positionLayout_.Set(),
                            PositionIconAnimId(0));
    control.AddPartInstance(desc.onesSlot, parts_.Item(kDigitItem), parts_.Set(),
                            DigitAnimation(0));
    control.AddPartInstance(desc.tensSlot, parts_.Item(kDigitItem), parts_.Set(),
                            DigitAnimation(0));
    control.AddPartInstance(desc.photoSlot, photoLayout_.FirstItem(), photo_, 0x10000);
    control.AttachObject(desc.chartAnchor, &chart_);
    chart_.chart.Start();
    // This comes last, so the variant's boxes follow box 0 and its part slots follow slots 0..3.
    BuildVariant();
}

void PlayerCard::BuildContents() {
    control.SetText(0, SysMsgTable4Text(kEmptyText));
    ShowDigits(-1);
    positionIcon_ = PositionIconPartName(0);
    control.PlayPartAnimation(kPositionSlot, PositionIconAnimId(0));
    const uint8_t none[6] = {};
    chart_.chart.SetValues(0, none);
}

// A refused id resets display_ and requests a refresh, so the card goes blank instead of keeping
// the last player. The variants see the 0 from SetPlayer and reset values of their own.
bool PlayerCard::AcceptId(int32_t id) {
    if (sim_in_open_range(id, 0, 14320) || sim_is_edit_player_id(id) ||
        sim_is_edit_player_with_face_id(id)) {
        return true;
    }
    display_ = Display();
    RequestRefresh();
    return false;
}

int32_t PlayerCard::SetPlayer(const SquadMember& member, int32_t value) {
    if (!AcceptId(member.player_id)) {
        return 0;
    }
    display_.playerId = member.player_id;
    const char16_t* name = PersonName(member.player_id);
    int32_t n = 0;
    // Cuts the name at kNameUnits and then writes the terminator at index n, which can be
    // kNameUnits itself; a null name ends as an empty string.
    for (; name != nullptr && name[n] != 0 && n < kNameUnits; ++n) {
        display_.name[n] = name[n];
    }
    display_.name[n] = 0;
    display_.positionLine = sim_position_line(member.position);
    display_.shirtNumber = member.shirt_number;
    sim_member_ratings(display_.ratings, member, nullptr);
    display_.value = value;
    if (PhotoSource* photos = GetPhotoSource()) {
        photos->RequestPlayerPhoto(PhotoSlot(), member.player_id);
        // The request is only queued, so this can still be -1; the image is switched only when the
        // id differs. photo_ is null until BuildLayout, which binds the slot's id itself.
        const int32_t id = photos->GetSlotTextureId(PhotoSlot());
        if (photo_ != nullptr && id != photoTextureId_) {
            photo_->SetImage(id);
        }
        photoTextureId_ = id;
    }
    RequestRefresh();
    return 1;
}

// `photo`, when given, must hold kPhotoBytes; the bytes are copied into a block the card owns, so
// the caller need not keep them. display_ is reset first because the ratings and the value are not
// filled from the record here.
int32_t PlayerCard::SetEditPlayer(const EditPlayerRecord& record, const void* photo) {
    if (!AcceptId(record.player_id)) {
        return 0;
    }
    display_ = Display();
    display_.playerId = record.player_id;
    int32_t n = 0;
    for (; n < kNameUnits && record.name[n] != 0; ++n) {
        display_.name[n] = static_cast<char16_t>(record.name[n]);
    }
    display_.name[n] = 0;
    display_.positionLine = sim_position_line(record.position);
    display_.shirtNumber = record.shirt_number;
    if (photo != nullptr && gTextureManager != nullptr) {
        // The old registration refers to the block about to be overwritten, so it is dropped
        // first; the block itself is kept and used again.
        if (editPhoto_.id >= 0 && gTextureManager->Find(editPhoto_.id) == &editPhoto_) {
            gTextureManager->Unregister(editPhoto_.id);
        }
        HeapScope scope(heap);
        if (editPhotoBlock_ == nullptr) {
            editPhotoBlock_ = static_cast<uint8_t*>(MemAllocAligned(kPhotoBytes, 16));
        }
        if (editPhotoBlock_ != nullptr) {
            std::memcpy(editPhotoBlock_, photo, kPhotoBytes);
            const int32_t id =
                gTextureManager->Register(&editPhoto_, editPhotoBlock_, kPhotoBytes, 4, 1, 0, 0);
            if (id >= 0 && editPhoto_.table != nullptr) {
                TextureManager::SetTableTextureMode(editPhoto_.table, 0, 0, 0);
            }
            if (photo_ != nullptr) {
                photo_->SetImage(id);
            }
            photoTextureId_ = id;
        }
    }
    RequestRefresh();
    return 1;
}

int32_t PlayerCard::GetPhotoImage() const {
    return photo_ != nullptr ? photo_->GetImage() : -1;
}

void PlayerCard::RequestRefresh() {
    refresh_ = 1;
}

// Several setter calls between two updates cost one refresh. The request is consumed in any state,
// but the contents are written only in kStarted.
void PlayerCard::Update() {
    if (refresh_ != 0) {
        if (state == kStarted) {
            RefreshContents();
            ++refreshes_;
        }
        refresh_ = 0;
    }
    MenuViewScreen::Update();
}

// Shows the last two decimal digits and hides a zero tens digit: 7 gives ones 7 alone, 10 gives 1
// and 0, 123 gives 2 and 3. A negative number hides the tens and leaves the ones digit at 0.
void PlayerCard::ShowDigits(int32_t number) {
    if (number < 0) {
        onesAnimation_ = tensAnimation_ = DigitAnimation(0);
        tensShown_ = 0;
    } else {
        const int32_t ones = number % 10;
        const int32_t tens = number / 10 % 10;
        onesAnimation_ = DigitAnimation(ones);
        tensAnimation_ = DigitAnimation(tens);
        tensShown_ = tens != 0 ? 1 : 0;
    }
    control.PlayPartAnimation(kOnesSlot, onesAnimation_);
    control.PlayPartAnimation(kTensSlot, tensAnimation_);
    control.SetPartSlotHidden(kTensSlot, tensShown_ == 0 ? 1 : 0);
}

// Player id 0 means a blank card here. The variants call this first and then fill their own parts.
void PlayerCard::RefreshContents() {
    control.SetText(0, display_.playerId != 0 ? display_.name : SysMsgTable4Text(kEmptyText));
    positionIcon_ = PositionIconPartName(display_.positionLine);
    control.PlayPartAnimation(kPositionSlot, PositionIconAnimId(display_.positionLine));
    ShowDigits(display_.playerId != 0 ? display_.shirtNumber : -1);
    chart_.chart.SetValues(0, display_.ratings);
}

// The nation flag of a card.

void CardNationFlag::Acquire(PlayerCard& card, TaskBase* owner, CHeap* heap) {
    HeapScope scope(heap);
    file_ = ScreenAcquireFile(owner, kFlagFile, heap);
    card.AddResourceWait(file_);
}

void CardNationFlag::Release(TaskBase* owner) {
    delete texture_;
    texture_ = nullptr;
    layout_.Close();
    flag_.Release();
    ScreenReleaseResource(owner, file_);
    file_ = nullptr;
}

void CardNationFlag::Build(ViewControl& control, int32_t part, CHeap* heap) {
    flag_.CreateTexture();
    texture_ = new QlvSingleTexture;
    texture_->Bind(flag_.GetTextureId(), heap);
    if (!layout_.Open(kCommonPack, "country_flag", heap)) {
        std::fprintf(stderr, "player card: the common pack lacks its flag layout\n");
    }
    control.AddPartInstance(part, layout_.FirstItem(), texture_, kFlagAnimation);
}

// While the flag file is not loaded the flag stays as it was. The rebind follows the load because
// the texture set was bound before this image came in.
void CardNationFlag::Show(int32_t nation) {
    if (FileBase::IsLoaded(file_)) {
        flag_.LoadFromPack(nation, file_->GetData());
        if (texture_ != nullptr) {
            texture_->Rebind();
        }
    }
}

int32_t CardNationFlag::NationOf(int32_t playerId) {
    const PlayerMaster* master = sim_player_master(playerId);
    return master != nullptr ? master->country_id : 0;
}

// The flag card.

PlayerFlagCard::~PlayerFlagCard() {
    PlayerFlagCard::ReleaseResources();
}

void PlayerFlagCard::AcquireResources() {
    PlayerCard::AcquireResources();
    flag_.Acquire(*this, owner, heap);
}

void PlayerFlagCard::ReleaseResources() {
    // The control's instances draw with the flag's texture set: released first.
    PlayerCard::ReleaseResources();
    flag_.Release(owner);
}

// Nine extra boxes: the nation, four figures and four labels. The one extra part slot is the flag.
void PlayerFlagCard::LayoutArguments(int32_t out[4]) const {
    out[0] = 9;
    out[1] = 0;
    out[2] = 1;
    out[3] = 0;
}

void PlayerFlagCard::BuildVariant() {
    flag_.Build(control, kFlagPart, heap);
    // Box indices follow the order of these calls: 1 is the nation, 2..5 the figures on parts
    // 225/226, 229/230, 233/234 and 237/238, 6..9 the labels with messages 43..46. RefreshContents
    // relies on 1..5.
    control.AddEmptyTextBox(221, 222, 0, kNameUnits);
    for (int32_t i = 0; i < 4; ++i) {
        control.AddEmptyTextBox(225 + 4 * i, 226 + 4 * i, 2, kFigureChars);
    }
    for (int32_t i = 0; i < 4; ++i) {
        control.AddTextBox(223 + 4 * i, 224 + 4 * i, SysMsgTable4Text(43 + i), 0, kFigureChars);
    }
    for (int32_t i = 0; i < 4; ++i) {
        control.SetText(2 + i, SysMsgTable4Text(kEmptyText));
    }
}

int32_t PlayerFlagCard::SetPlayer(const SquadMember& member, int32_t value) {
    if (PlayerCard::SetPlayer(member, value) == 0) {
        nation_ = 0;
        return 0;
    }
    nation_ = CardNationFlag::NationOf(member.player_id);
    // `value` serves as the club here: 1 for the first division, 2 for the second, 0 for neither,
    // which leaves the figures at zero and unread.
    figureCompetition_ = sim_in_first_division(value) ? 1 : sim_in_second_division(value) ? 2 : 0;
    std::memset(figures_, 0, sizeof figures_);
    CompetitionResult result;
    if (figureCompetition_ != 0 &&
        sim_club_competition_result(&result, figureCompetition_, value) == 0) {
        const PlayerCompetitionRecord* r =
            sim_player_competition_record_of(figureCompetition_, value, member.player_id);
        if (r != nullptr) {
            figures_[0] = r->matches;
            figures_[1] = r->goals;
            figures_[2] = r->assists;
            figures_[3] = r->rating;
        }
    }
    return 1;
}

void PlayerFlagCard::RefreshContents() {
    PlayerCard::RefreshContents();
    control.SetText(1, display_.playerId != 0 ? SysMsgTable0Text(nation_) : u"");
    // Matches, the rating in tenths (only after a match), goals, assists; the empty text for
    // a club in neither division.
    if (display_.playerId == 0 || figureCompetition_ == 0) {
        for (int32_t i = 0; i < 4; ++i) {
            control.SetText(2 + i, SysMsgTable4Text(kEmptyText));
        }
    } else {
        char16_t text[kFigureChars + 1];
        // figures_ holds the rating last, at index 3, while its box comes second, so the indices
        // below run 0, 3, 1, 2.
        FormatInt(text, sizeof text / sizeof text[0], figures_[0]);
        control.SetText(2, text);
        text[0] = 0;
        if (figures_[0] != 0) {
            // A stored 65 shows as 6.5.
            FormatOneDecimal(text, sizeof text / sizeof text[0], figures_[3] / 10.0f);
        }
        control.SetText(3, text);
        FormatInt(text, sizeof text / sizeof text[0], figures_[1]);
        control.SetText(4, text);
        FormatInt(text, sizeof text / sizeof text[0], figures_[2]);
        control.SetText(5, text);
    }
    if (display_.playerId != 0) {
        flag_.Show(nation_);
    }
}

// The style card.

namespace {

struct ConditionIcons {
    int32_t item;
    int32_t animations[16];
};
// Rows 1..3 are row 0 with 17, 34 and 51 added, and rows 5..7 are row 4 with 9, 18 and 27 added,
// so a changed id has to be carried through its group.
constexpr ConditionIcons kConditionIcons[8] = {
    {0, {1, 2, 3, 4, 5, 8, 9, 7, 6, 6, 10, 11, 12, 13, 14, 15}},
    {17, {18, 19, 20, 21, 22, 25, 26, 24, 23, 23, 27, 28, 29, 30, 31, 32}},
    {34, {35, 36, 37, 38, 39, 42, 43, 41, 40, 40, 44, 45, 46, 47, 48, 49}},
    {51, {52, 53, 54, 55, 56, 59, 60, 58, 57, 57, 61, 62, 63, 64, 65, 66}},
    {0, {1, 2, 3, 4, 5, 3, 3, 3, 6, 7, 1, 2, 3, 3, 4, 5}},
    {9, {10, 11, 12, 13, 14, 12, 12, 12, 15, 16, 10, 11, 12, 12, 13, 14}},
    {18, {19, 20, 21, 22, 23, 21, 21, 21, 24, 25, 19, 20, 21, 21, 22, 23}},
    {27, {28, 29, 30, 31, 32, 30, 30, 30, 33, 34, 28, 29, 30, 30, 31, 32}},
};
constexpr int32_t kAptitudePart = 183;
constexpr int32_t kFirstAptitudeSlot = 253;
// Part slots after the shared four: 251, 252, the 13 aptitudes, 249.
constexpr int32_t kFirstAptitudeIndex = 6;

int32_t ClampLine(int32_t line) {
    return line < 0 ? 0 : line > 7 ? 7 : line;
}

}  // namespace

PlayerStyleCard::~PlayerStyleCard() {
    PlayerStyleCard::ReleaseResources();
}

int32_t PlayerStyleCard::ConditionItem(int32_t line) {
    return kConditionIcons[ClampLine(line)].item;
}

int32_t PlayerStyleCard::ConditionAnimation(int32_t line, int32_t level) {
    return kConditionIcons[ClampLine(line)].animations[level < 0 ? 0 : level > 15 ? 15 : level];
}

// 0 means nothing to show, and RefreshContents hides the part for it; aptitudes 3 and 4 share one
// animation.
int32_t PlayerStyleCard::AptitudeAnimation(int32_t aptitude) {
    constexpr int32_t kAnimations[5] = {0, 184, 185, 186, 186};
    return aptitude >= 0 && aptitude <= 4 ? kAnimations[aptitude] : 0;
}

int32_t PlayerStyleCard::GetAptitude(int32_t position) const {
    return position >= 0 && position < kAptitudes ? aptitudes_[position] : 0;
}

void PlayerStyleCard::AcquireResources() {
    PlayerCard::AcquireResources();
    HeapScope scope(heap);
    styles_ = ScreenAcquireFile(owner, kStyleFile, heap);
    AddResourceWait(styles_);
}

void PlayerStyleCard::ReleaseResources() {
    icon_.Release();
    conditionLayout_.Close();
    styleLayout_.Close();
    ScreenReleaseResource(owner, styles_);
    styles_ = nullptr;
    PlayerCard::ReleaseResources();
}

void PlayerStyleCard::LayoutArguments(int32_t out[4]) const {
    out[0] = 0;
    out[1] = 0;
    out[2] = 16;
    out[3] = 0;
}

// Slots continue from the shared four: 4 is the condition icon, 5 the style icon, 6..18 the
// aptitudes on parts 253..265 and 19 the bare slot on part 249, which makes the 16 asked for in
// LayoutArguments. RefreshContents uses slot 4 and kFirstAptitudeIndex by number, so a new
// instance belongs at the end.
void PlayerStyleCard::BuildVariant() {
    conditionLayout_.Open(155, "condition_icon", heap);
    styleLayout_.Open(155, "playstyle_icon", heap);
    control.AddPartInstance(251, conditionLayout_.Item(ConditionItem(0)), conditionLayout_.Set(),
                            ConditionAnimation(0, 0));
    control.AddPartInstance(252, styleLayout_.FirstItem(), styleLayout_.Set(), 0x10000);
    for (int32_t i = 0; i < kAptitudes; ++i) {
        control.AddPartInstance(kFirstAptitudeSlot + i, parts_.Item(kAptitudePart), parts_.Set(),
                                AptitudeAnimation(1));
        control.SetPartSlotHidden(kFirstAptitudeIndex + i, 1);
    }
    control.AddPartSlot(249);
}

int32_t PlayerStyleCard::SetPlayer(const SquadMember& member, int32_t value) {
    if (PlayerCard::SetPlayer(member, value) == 0) {
        condition_ = styleIcon_ = 0;
        for (int32_t& a : aptitudes_) {
            a = 0;
        }
        return 0;
    }
    // The condition level is the member's status mark (0..15); the card reads no competition
    // record for it.
    condition_ = PlayerMarkIcon(&member, 0, 0, 0);
    // An index of 5 or more falls back to the first style.
    const int32_t index = member.play_style_index < 5 ? member.play_style_index : 0;
    styleIcon_ = member.play_styles[index];
    if (FileBase::IsLoaded(styles_)) {
        icon_.LoadFromPack(styleIcon_, styles_->GetData());
    }
    for (int32_t p = 0; p < kAptitudes; ++p) {
        aptitudes_[p] = sim_member_position_aptitude(member, p);
    }
    return 1;
}

void PlayerStyleCard::RefreshContents() {
    PlayerCard::RefreshContents();
    control.PlayPartAnimation(4, ConditionAnimation(display_.positionLine, condition_));
    for (int32_t i = 0; i < kAptitudes; ++i) {
        // A blank card hides all aptitude parts, since aptitude 0 gives animation 0.
        const int32_t a = display_.playerId != 0 ? aptitudes_[i] : 0;
        control.PlayPartAnimation(kFirstAptitudeIndex + i, AptitudeAnimation(a));
        control.SetPartSlotHidden(kFirstAptitudeIndex + i, AptitudeAnimation(a) == 0 ? 1 : 0);
    }
}

// The match-day card.

PlayerCardMatchScreen::~PlayerCardMatchScreen() {
    PlayerCardMatchScreen::ReleaseResources();
}

void PlayerCardMatchScreen::AcquireResources() {
    PlayerStyleCard::AcquireResources();
    flag_.Acquire(*this, owner, heap);
}

void PlayerCardMatchScreen::ReleaseResources() {
    PlayerStyleCard::ReleaseResources();
    flag_.Release(owner);
}

void PlayerCardMatchScreen::LayoutArguments(int32_t out[4]) const {
    PlayerStyleCard::LayoutArguments(out);
    // One part slot more for the flag, 17 in all.
    ++out[2];
}

// The flag is added after the style parts and lands in slot 20, which keeps the style card's slot
// numbers valid.
void PlayerCardMatchScreen::BuildVariant() {
    PlayerStyleCard::BuildVariant();
    flag_.Build(control, kFlagPart, heap);
}

int32_t PlayerCardMatchScreen::SetPlayer(const SquadMember& member, int32_t value) {
    if (PlayerStyleCard::SetPlayer(member, value) == 0) {
        nation_ = 0;
        return 0;
    }
    nation_ = CardNationFlag::NationOf(member.player_id);
    return 1;
}

void PlayerCardMatchScreen::RefreshContents() {
    PlayerStyleCard::RefreshContents();
    // Id 0 also follows a refused player, whose nation_ of 0 is not loaded as a flag.
    if (display_.playerId != 0) {
        flag_.Show(nation_);
    }
}
