/*
 * Builds and refreshes what staff card pages have in common: photo, flag, emblem, position icons
 * and four text boxes, placed in parts of the page's own pack. StoreCommon only keeps the values
 * and asks for a refresh; Update carries it out through RefreshContents once the page has started.
 * The Refresh helpers write the stored values into the control. The emblem belongs to the card, so
 * the page holds just a pointer and checks it for changes in each Update.
 */
#include "standard/menu/club/StaffCardPage.h"

#include <cstdio>

#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/CardPartModifier.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kShownAnimation = 0x10000;
constexpr int32_t kEmblemItem = 2;
constexpr int32_t kAgeUnitWord = 0;
constexpr int32_t kNoClubWord = 37;
// The flag the country layout shows before any person is set.
constexpr int32_t kFirstNation = 1;

}  // namespace

StaffCardPage::StaffCardPage(TaskBase* owner, int32_t id, CHeap* heap, int32_t packId,
                             TeamEmblemTextureM* emblem)
    : MenuViewScreen(owner, id, heap), emblem_(emblem), packId_(packId) {}

StaffCardPage::~StaffCardPage() {
    // Named with its class because derived parts are already destroyed at this point. After an
    // earlier release the texture pointers are null, so nothing is deleted twice.
    StaffCardPage::ReleaseResources();
}

void StaffCardPage::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, packId_, heap);
    AddResourceWait(pack_);
    flags_ = ScreenAcquireFile(owner, kFlagFile, heap);
    AddResourceWait(flags_);
    AcquirePageFiles();
}

void StaffCardPage::ReleaseResources() {
    // Runs first, while the control and the common textures still exist.
    ReleasePageResources();
    flag_.Release();
    // The control's instances draw with the textures below: released first.
    control.Release();
    HeapScope scope(heap);
    delete photo_;
    photo_ = nullptr;
    delete flagTexture_;
    flagTexture_ = nullptr;
    delete emblemTexture_;
    emblemTexture_ = nullptr;
    // layout_ and parts_ were opened in pack_, so they are closed before the pack is released
    // below.
    layout_.Close();
    parts_.Close();
    photoLayout_.Close();
    positionLayout_.Close();
    flagLayout_.Close();
    emblemLayout_.Close();
    ScreenReleaseResource(owner, flags_);
    flags_ = nullptr;
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

int32_t StaffCardPage::EmblemTextureId() const {
    return emblemTexture_ != nullptr ? emblemTexture_->GetImage() : -1;
}

void StaffCardPage::BuildCommonView(int32_t viewItem, int32_t carrierPart, const ViewCounts& counts,
                                    const int32_t texts[8]) {
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        // Nothing to show: hidden, the page passes the card's status tests.
        std::fprintf(stderr, "staff card: pack %d lacks its layouts\n", static_cast<int>(packId_));
        SetFlags(kFlagHidden);
    }
    photoLayout_.Open(kCommonPack, "man_photo", heap);
    positionLayout_.Open(kCommonPack, "position_icon", heap);
    flagLayout_.Open(kCommonPack, "country_flag", heap);
    emblemLayout_.Open(kCommonPack, "team_emblem_form", heap);
    photo_ = new QlvSingleTexture;
    // Without the photo render texture the image id is -1. RefreshPhoto asks for the id again each
    // time, since the photo slot can change after the build.
    photo_->Bind(gRenderTextureHumanPhoto != nullptr
                     ? gRenderTextureHumanPhoto->GetSlotTextureId(photoSlot_)
                     : -1,
                 heap);
    // Created before the load, so the bind below does not depend on the flag file being there.
    // RefreshFlag later loads into the same object and only rebinds.
    flag_.CreateTexture();
    if (FileBase::IsLoaded(flags_)) {
        flag_.LoadFromPack(kFirstNation, flags_->GetData());
    }
    flagTexture_ = new QlvSingleTexture;
    flagTexture_->Bind(flag_.GetTextureId(), heap);
    emblemTexture_ = new QlvSingleTexture;
    emblemTexture_->Bind(emblem_ != nullptr ? emblem_->GetTextureId() : -1, heap);
    // Remembers the load state at the time of the bind, so Update rebinds only if the emblem
    // becomes ready later.
    emblemReady_ = emblem_ != nullptr ? emblem_->ready : 0;

    control.Create(parts_.Item(viewItem), parts_.Set(), &input, 0, 0, heap);
    control.CreatePartsInstance(layout_.FirstItem(), layout_.Set(), carrierPart);
    control.AllocAttachSlots(counts.attachSlots);
    // This count has to cover the four boxes added below as well as those a page adds itself.
    control.AllocTextBoxes(counts.textBoxes);
    control.AllocMessageBoxes(counts.messageBoxes);
    control.AllocAttachedObjects(counts.attachedObjects);
    control.AllocPartSlots(counts.partSlots);
    control.AllocSubParts(counts.subParts);
    // texts holds four pairs: box 2 takes texts[4] and texts[5]. The order fixes the indices
    // RefreshCommonTexts writes to: name, age, club, nation.
    for (int32_t k = 0; k < 4; ++k) {
        control.AddEmptyTextBox(texts[2 * k], texts[2 * k + 1], k == 0 ? 0 : 1, kTextUnits);
        control.SetTextBoxFontSize(k, kFontSize);
    }
}

bool StaffCardPage::AddEmptySlot(int32_t partId) {
    return control.AddPartSlot(partId) != nullptr;
}

bool StaffCardPage::AddFlagSlot(int32_t partId) {
    return control.AddPartInstance(partId, flagLayout_.FirstItem(), flagTexture_,
                                   kShownAnimation) != nullptr;
}

bool StaffCardPage::AddEmblemSlot(int32_t partId) {
    return control.AddPartInstance(partId, emblemLayout_.Item(kEmblemItem), emblemTexture_,
                                   kShownAnimation) != nullptr;
}

bool StaffCardPage::AddPositionIconSlot(int32_t partId, int32_t animation) {
    return control.AddPartInstance(partId, positionLayout_.FirstItem(), positionLayout_.Set(),
                                   animation) != nullptr;
}

// Swaps the icon in a slot that exists already, so it takes the slot's index, where
// AddPositionIconSlot takes a part id.
void StaffCardPage::ShowPositionIcon(int32_t slotIndex, int32_t animation) {
    control.ReplacePartInstance(slotIndex, positionLayout_.FirstItem(), positionLayout_.Set(),
                                animation);
}

bool StaffCardPage::AttachModifier(CardPartModifier* modifier, int32_t anchor, int32_t second) {
    // A modifier that could not be attached gets no anchors. A negative second means a single
    // anchor, with null passed for the other.
    if (!control.AttachObject(anchor, modifier)) {
        return false;
    }
    modifier->SetAnchors(control.FindPart(anchor),
                         second >= 0 ? control.FindPart(second) : nullptr);
    return true;
}

void StaffCardPage::StoreCommon(const StaffEntry& entry, int32_t nationId, int32_t clubId) {
    personId_ = entry.staff_id;
    age_ = entry.age;
    nationId_ = nationId;
    clubId_ = clubId;
    // Twelve units hold the longest 32-bit value, -2147483648, with its terminator.
    char16_t number[12];
    FormatInt(number, sizeof number / sizeof number[0], age_);
    const char16_t* unit = SysMsgTable4Text(kAgeUnitWord);
    size_t n = 0;
    // n + 1 keeps one element free for the terminator, so a long text is cut short. Age 34 fills
    // elements 0 and 1 and the unit starts at 2; a null unit leaves just the number.
    for (const char16_t* p = number; *p != 0 && n + 1 < sizeof ageText_ / sizeof ageText_[0];) {
        ageText_[n++] = *p++;
    }
    for (const char16_t* p = unit;
         p != nullptr && *p != 0 && n + 1 < sizeof ageText_ / sizeof ageText_[0];) {
        ageText_[n++] = *p++;
    }
    ageText_[n] = 0;
    RequestRefresh();
}

void StaffCardPage::RefreshCommonTexts(const char16_t* name) {
    control.SetText(0, name);
    control.SetText(1, ageText_);
    // Club 0 stands for no club and shows a fixed word in place of a name.
    control.SetText(2, clubId_ != 0 ? ClubNameTable2(clubId_) : SysMsgTable4Text(kNoClubWord));
    control.SetText(3, SysMsgTable0Text(nationId_));
}

void StaffCardPage::RefreshPhoto(int32_t slotIndex) {
    RequestPhoto(photoSlot_, personId_);
    const int32_t id = gRenderTextureHumanPhoto != nullptr
                           ? gRenderTextureHumanPhoto->GetSlotTextureId(photoSlot_)
                           : -1;
    if (photo_ != nullptr) {
        photo_->SetImage(id);
    }
    // Comes after SetImage, so the new instance starts with the slot's current texture.
    control.ReplacePartInstance(slotIndex, photoLayout_.FirstItem(), photo_, kShownAnimation);
}

void StaffCardPage::RefreshFlag() {
    // If the flag file is not loaded, the earlier flag stays.
    if (FileBase::IsLoaded(flags_)) {
        flag_.LoadFromPack(nationId_, flags_->GetData());
        if (flagTexture_ != nullptr) {
            flagTexture_->Rebind();
        }
    }
}

void StaffCardPage::RefreshEmblem(int32_t slotIndex) {
    // Only replays the animation; Update keeps the image itself current.
    control.PlayPartAnimation(slotIndex, kShownAnimation);
}

void StaffCardPage::Update() {
    // The emblem is the card's: follow its texture and its reloads.
    if (emblem_ != nullptr && emblemTexture_ != nullptr) {
        // A different texture id is set as a new image, while a load that finishes in the same
        // texture needs a rebind. With emblemReady_ 0 and ready 1 the rebind happens once, as
        // emblemReady_ then becomes 1; a reload is noticed again only after an Update has seen
        // ready at 0.
        if (emblemTexture_->GetImage() != emblem_->GetTextureId()) {
            emblemTexture_->SetImage(emblem_->GetTextureId());
        } else if (emblem_->ready != 0 && emblemReady_ == 0) {
            emblemTexture_->Rebind();
        }
        emblemReady_ = emblem_->ready;
    }
    // A request made before the start waits here, and several requests between two updates cost
    // one refresh. The flag is cleared after RefreshContents, so a request made inside that call
    // does not lead to another refresh.
    if (refresh_ != 0 && state == kStarted) {
        RefreshContents();
        ++refreshes_;
        refresh_ = 0;
    }
    // Called last, so the base class works on the refreshed contents in the same update.
    MenuViewScreen::Update();
}
