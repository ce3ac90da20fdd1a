/*
 * Builds the small event panels from layout packs: a title, a two-way choice, a tutorial text and
 * two logo views. Each one opens its layouts and creates its control in OnStart, and later
 * releases the control before the pack it was built from. The tutorial panel also waits for two
 * text files and accepts its tutorial number before or after the start. The logo panels share a
 * template that loads an image on request, polls it from Update and calls OnLoaded once per
 * request.
 */
#include "standard/menu/event/TalkPanels.h"

#include <utility>

#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;

}  // namespace

void EventTitlePanel::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void EventTitlePanel::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    // Titles lie four items apart, so title 3 shows item 12. The item is read only here, so a
    // title set later does not change the panel.
    control.Create(pack_.Item(kParts, 4 * title_), pack_.Set(kParts), Input(), 0, 0, heap);
}

void TwoChoiceGrid::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void TwoChoiceGrid::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    // Cancel is switched off, so the player has to decide on one of the two cells.
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), GridControl::kFlagNoCancel, 1,
                   0, 2, 2, heap, 2);
    control.AllocCells(2);
    control.AddCell(0, 2, nullptr, 4, 0);
    control.AddCell(1, 3, nullptr, 4, 0);
}

void TutorialPanel::AcquireResources() {
    pack_.Acquire(*this, kPack);
    HeapScope scope(heap);
    for (auto [file, id] : {std::pair<FileBase**, int32_t>{&names_, kNames}, {&texts_, kTexts}}) {
        *file = ScreenAcquireFile(owner, id, heap);
        // A file that could not be taken is not waited for; its table then stays empty.
        if (*file != nullptr) {
            AddResourceWait(*file);
        }
    }
}

void TutorialPanel::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    for (FileBase** file : {&names_, &texts_}) {
        if (*file != nullptr) {
            ScreenReleaseResource(owner, *file);
            *file = nullptr;
        }
    }
    // The tables were built over the data of the files just released, so they are emptied with
    // them.
    nameTable_ = MessageTable();
    textTable_ = MessageTable();
    // Apply does nothing from here until the next OnStart, as the control's boxes are gone.
    started_ = false;
}

void TutorialPanel::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 4, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
    control.AllocAttachSlots(2);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(2, 3, 1, 18);
    control.SetTextBoxFontSize(0, 2);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(4, 2);
    for (auto [file, table] :
         {std::pair<FileBase*, MessageTable*>{names_, &nameTable_}, {texts_, &textTable_}}) {
        // Only a loaded file has data to build a table over.
        if (file != nullptr && FileBase::IsLoaded(file)) {
            *table = MessageTable(file->GetData(), static_cast<uint32_t>(file->GetSize()));
        }
    }
    // Set only once the boxes and tables exist; Apply then shows a tutorial chosen before the
    // start.
    started_ = true;
    Apply();
}

void TutorialPanel::SetVariant(int32_t flag) {
    // Zero leaves the flags as they are, so a flag set earlier is not cleared by it.
    if (flag != 0) {
        SetFlags(0x10u);
    }
}

void TutorialPanel::SetTutorial(int32_t n, int32_t /*value*/) {
    tutorial_ = n;
    Apply();
}

void TutorialPanel::Apply() {
    // Called from both SetTutorial and OnStart, so whichever comes last fills the boxes. A
    // negative number, as at construction, means no tutorial has been chosen.
    if (!started_ || tutorial_ < 0) {
        return;
    }
    control.SetTextBoxMessage(0, &nameTable_, tutorial_, 0);
    control.SetMessageBoxMessage(0, &textTable_, tutorial_, 0);
}

template <class Logo>
void LogoPanel<Logo>::ReleaseResources() {
    // The control goes first because it was created with the texture, and the texture goes before
    // the logo whose id it binds.
    control.Release();
    delete texture_;
    texture_ = nullptr;
    logo_.Release();
    pack_.Release(*this);
}

template <class Logo>
int32_t LogoPanel<Logo>::IsReady() {
    // With no file pending there is nothing to wait for, so a panel that was never asked for a
    // logo counts as ready.
    return logo_.PollLoad() != 0 || logo_.pendingFile == nullptr ? 1 : 0;
}

template <class Logo>
void LogoPanel<Logo>::Update() {
    // The flag is cleared before the call, so OnLoaded runs once for each Ask and not on every
    // frame.
    if (pending_ != 0 && IsReady() != 0) {
        pending_ = 0;
        OnLoaded();
    }
    MenuViewScreen::Update();
}

template <class Logo>
void LogoPanel<Logo>::Ask(int32_t n) {
    // The previous logo is dropped first, so a new request replaces one that is shown or still
    // loading.
    logo_.Release();
    logo_.Load(n, heap);
    pending_ = 1;
}

template <class Logo>
void LogoPanel<Logo>::BindLogo() {
    logo_.CreateTexture();
    // The panel owns this object and deletes it in ReleaseResources.
    texture_ = new QlvSingleTexture;
    texture_->Bind(logo_.GetTextureId(), heap);
}

// The template's members are defined in this source file only, so each logo type in use needs its
// instantiation here to link.
template class LogoPanel<SponsorLogoTexture>;
template class LogoPanel<TaikaiLogoTexture>;

void SponsorLogoPanel::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "sponsor_layout", heap);
    pack_.Open(kParts, "sponsor_parts", heap);
    pack_.Open(2, "sponsor_logo", heap, ScreenLayoutPack::kCommonPack);
    // Must come before Create, which is handed texture_.
    BindLogo();
    control.Create(pack_.Item(2, 0), texture_, Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 21), pack_.Set(kLayout), 23);
}

void SponsorLogoPanel::SetSponsor(int32_t id) {
    sponsor_ = id;
    Ask(id);
}

void SponsorLogoPanel::OnLoaded() {
    // The logo can finish loading before OnStart has made the texture; there is nothing to rebind
    // then.
    if (texture_ != nullptr) {
        texture_->Rebind();
    }
}

void CompetitionLogoPanel::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    pack_.Open(2, "competition_logo_l", heap, ScreenLayoutPack::kCommonPack);
    // Makes texture_ for the logo part added at the end of this method.
    BindLogo();
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
    control.AllocAttachSlots(1);
    control.AllocPartSlots(1);
    control.AddPartInstance(2, pack_.Item(2, 0), texture_, 0x10000);
}

void CompetitionLogoPanel::SetCompetition(int32_t id) {
    competition_ = id;
    Ask(id);
}
