/*
 * Shows a knockout draw as club panels joined by path bars. SetParams fixes the size class and
 * half and requests the logo; SetData turns the table into slots using those two values, so it has
 * to come after SetParams. OnStart then builds one panel and one path per slot. Slots, panels,
 * paths and colours share the same index, and made_ counts the panels that ReleaseResources has to
 * release.
 */
#include "standard/menu/match/TaikaiInfoBracketScreen.h"

#include "standard/sim/sim_ids.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kMainParts[4] = {301, 259, 176, 176};
// The child part of the competition logo by class.
constexpr int32_t kLogoParts[4] = {306, 264, 181, 181};
// The view's answer mode by half.
constexpr int32_t kAnswerMode[3] = {4, 10, 9};
// The first slot attach item of each class.
constexpr int32_t kSlotItems[4] = {307, 265, 182, 182};

// The slot panels by kind: panel item, label part, highlight slot part, name parts, name
// alignment, highlight item and animation (own club / other club).
struct KindPanel {
    int32_t panel, label, highlightSlot, nameA, nameB, emblem, align;
    int32_t ownItem, otherItem, ownAnim, otherAnim;
};
// Indexed by the slot's kind. For example, a kind 2 slot of another club plays animation 352 on
// item 351, while the own club's plays 360 on item 359.
constexpr KindPanel kPanels[4] = {{323, 325, 324, 326, 327, 328, 0, 355, 347, 356, 348},
                                  {329, 331, 330, 332, 333, 334, 0, 355, 347, 357, 349},
                                  {335, 337, 336, 338, 339, 340, 2, 359, 351, 360, 352},
                                  {341, 343, 342, 344, 345, 346, 2, 359, 351, 361, 353}};

}  // namespace

// The length is clamped to 0..kPath before the copy, so a negative length gives no points and a
// long one cannot run past the local array. The view pointer is kept without ownership and must
// stay valid for as long as Draw is called.
void BracketPath::Set(const CompeInfoBracketSlot& slot, bool own, const DrawObjectQlvBase* view) {
    ConnectorPoint points[CompeInfoBracketSlot::kPath];
    const int32_t n = slot.pathLength < 0                             ? 0
                      : slot.pathLength > CompeInfoBracketSlot::kPath ? CompeInfoBracketSlot::kPath
                                                                      : slot.pathLength;
    for (int32_t i = 0; i < n; ++i) {
        points[i] = {slot.path[i].segment, slot.path[i].flags};
    }
    bars_.SetPoints(points, n);
    bars_.SetColour(own ? 1 : 0);
    view_ = view;
}

// The bars are laid out against the view again at each draw, not once in Set.
void BracketPath::Draw() {
    bars_.Layout(view_);
    bars_.Draw();
}

// Values out of range fall back to 0, not to the nearest limit: size class 4 becomes 0, not 3.
void TaikaiInfoBracketScreen::SetParams(int32_t competition, int32_t sizeClass, int32_t half) {
    competition_ = competition;
    sizeClass_ = sizeClass < 0 || sizeClass > 3 ? 0 : sizeClass;
    half_ = half < 0 || half > 2 ? 0 : half;
    // The screen was made (and took its files) before it knew its competition.
    LoadLogo();
}

void TaikaiInfoBracketScreen::SetData(const CompeInfoTable& table) {
    count_ = CompeInfoBracketSlots(table, sizeClass_, half_, slots_);
}

void TaikaiInfoBracketScreen::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
    emblems_ = ScreenAcquireFile(owner, kEmblems, heap);
    if (emblems_ != nullptr) {
        AddResourceWait(emblems_);
    }
    // On a first acquire before SetParams the competition is still 0 and the logo waits for
    // SetParams. This branch loads it again when the files are taken anew after ReleaseResources
    // has cleared logoAsked_.
    if (competition_ != 0 && !logoAsked_) {
        LoadLogo();
    }
}

void TaikaiInfoBracketScreen::LoadLogo() {
    HeapScope scope(heap);
    logo_.Release();
    logo_.Load(competition_, heap);
    logoAsked_ = true;
}

// PollLoad is called only after a logo was asked for. Having no pending file also counts as ready,
// so a load that never started does not hold the screen back.
int32_t TaikaiInfoBracketScreen::IsReady() {
    return !logoAsked_ || logo_.PollLoad() != 0 || logo_.pendingFile == nullptr ? 1 : 0;
}

// Works from the users down to what they use: panels and control, then textures, then layouts, and
// the files last. logoTexture_ goes before logo_, whose texture id it is bound to. Counters and
// pointers are reset, so the destructor can run this again after an explicit release.
void TaikaiInfoBracketScreen::ReleaseResources() {
    for (int32_t i = 0; i < made_; ++i) {
        panels_[i].Release();
    }
    made_ = 0;
    control.Release();
    emblemPictures_.Release(heap);
    delete logoTexture_;
    logoTexture_ = nullptr;
    logo_.Release();
    logoAsked_ = false;
    main_.Close();
    parts_.Close();
    emblemForm_.Close();
    logoForm_.Close();
    for (FileBase** f : {&pack_, &emblems_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
}

void TaikaiInfoBracketScreen::OnStart() {
    HeapScope scope(heap);
    // If either layout fails to open, no panels are made and made_ stays 0; a layout that did open
    // is closed later by ReleaseResources.
    if (!main_.OpenIn(pack_, "taikai_info_layout", heap) ||
        !parts_.OpenIn(pack_, "taikai_info_parts", heap)) {
        return;
    }
    control.Create(parts_.Item(kMainParts[sizeClass_]), parts_.Set(), Input(), 0,
                   kAnswerMode[half_], heap);
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    logoForm_.Open(kCommonPack, "competition_logo_m", heap);
    // The logo's texture is created first because the set binds its id just below.
    logo_.CreateTexture();
    logoTexture_ = new QlvSingleTexture;
    logoTexture_->Bind(logo_.GetTextureId(), heap);
    control.AllocSubParts(16);
    control.AllocPartSlots(2);
    control.AllocAttachSlots(16);
    control.AllocAttachedObjects(16);
    control.AddPartInstance(kLogoParts[sizeClass_], logoForm_.Item(0), logoTexture_, 0x10000);
    // Classes 2 and 3 share main part 176, logo part 181 and slot items from 182, so this extra
    // part is what sets a class 3 view apart.
    if (sizeClass_ == 3) {
        control.AddPartInstance(258, parts_.Item(576), parts_.Set(), half_ == 2 ? 578 : 577);
    }
    for (int32_t i = 0; i < count_; ++i) {
        const CompeInfoBracketSlot& slot = slots_[i];
        // The mask keeps the index within the four table entries; a kind of 5 would use entry 1.
        const KindPanel& k = kPanels[slot.kind & 3];
        const bool own = sim_is_own_club(slot.club);
        PanelPart& p = panels_[i];
        DrawObjectQlvBase* main = p.Create(parts_.Item(k.panel), parts_.Set(), heap);
        const float black[4] = {0, 0, 0, 255};
        // The same components, on a 0..255 scale, as TaikaiInfoListScreen::ClubColour gives the
        // own club; the two have to change together to keep the screens alike.
        const float ownColour[4] = {15, 96, 91, 255};
        colours_[i].SetColor(own ? ownColour : black);
        if (main != nullptr) {
            // The modifier is passed by address, so it lives in a member array and not in this
            // loop.
            main->SetPartModifierById(k.label, &colours_[i]);
        }
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AllocSubParts(2);
        p.AddTextBox(k.nameA, k.nameB, ClubNameTable2(slot.club), k.align, 24, 1);
        p.AddSubPart(k.emblem, emblemForm_.Item(4),
                     emblemPictures_.Make(slot.club, emblems_, kEmblems, heap));
        if (slot.eliminated == 0) {
            p.AddSubPartSlot(k.highlightSlot);
            p.ReplaceSubPartAndPlay(0, parts_.Item(own ? k.ownItem : k.otherItem), parts_.Set(),
                                    own ? k.ownAnim : k.otherAnim);
        }
        // Slot items are consecutive within a class: slot 3 of class 1 goes to 265 + 3 = 268. The
        // path below is attached to the same item as its panel.
        control.AddSubPart(kSlotItems[sizeClass_] + i, &p);
        paths_[i].Set(slot, own, control.Main());
        control.AttachObject(kSlotItems[sizeClass_] + i, &paths_[i]);
        made_ = i + 1;
    }
}
