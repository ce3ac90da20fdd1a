/*
 * Builds and refreshes a manager card page of formation icons, a style name and a style
 * description. The practice file is requested first, BuildPage creates the slots, StorePage keeps
 * the needed parts of the manager's record, and RefreshPage draws from those members and the file.
 * Boxes and icons are addressed by number, so the creation order in BuildPage and the numbers in
 * RefreshPage must change together.
 */
#include "standard/menu/club/ManagerFormationPage.h"

#include <cstdio>
#include <cstring>

#include "standard/sim/sim_types.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/FormationSystemIcon.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr uint32_t kStyleNames = 5;
constexpr uint32_t kStyleDescriptions = 6;
constexpr int32_t kStyleText = 4;
constexpr int32_t kMessageFont = 2;

}  // namespace

const CardPageItems kManagerFormationItems = {
    {3, 63, 69, 70, 73, 74, 76, 77, 79, 80, 68, 78, 75, 66, 81, 82, 83, 67}};

ManagerFormationPage::~ManagerFormationPage() {
    // The qualified call runs this class's own release; after this destructor ends, a virtual call
    // from the base no longer reaches it.
    ManagerFormationPage::ReleaseOwnResources();
}

void ManagerFormationPage::AcquirePageFiles() {
    practice_ = ScreenAcquireFile(owner, kPracticeFile, heap);
    AddResourceWait(practice_);
}

void ManagerFormationPage::ReleaseOwnResources() {
    icons_.Close();
    ScreenReleaseResource(owner, practice_);
    practice_ = nullptr;
    // The table was made from the practice file's data, so it is reset together with the file.
    styleDescriptions_ = MessageTable();
}

MessageTable ManagerFormationPage::PracticeTable(uint32_t n) const {
    if (!FileBase::IsLoaded(practice_) || practice_->size <= 0) {
        return MessageTable();
    }
    const void* pack = practice_->GetData();
    // The range check also has to precede the 16-bit cast below, which would turn 65541 into entry
    // 5.
    if (!DataPack::Check(pack, static_cast<uint32_t>(practice_->size)) ||
        n >= DataPack::GetCount(pack)) {
        return MessageTable();
    }
    const int32_t size = DataPack::GetEntrySize(pack, static_cast<uint16_t>(n));
    return size > 0 ? MessageTable(DataPack::GetEntry(pack, n), static_cast<uint32_t>(size))
                    : MessageTable();
}

void ManagerFormationPage::BuildPage() {
    if (!icons_.Open(kCommonPack, "system_icon", heap)) {
        std::fprintf(stderr, "manager card: the common pack lacks the system icons\n");
    }
    styleDescriptions_ = PracticeTable(kStyleDescriptions);
    control.AddEmptyTextBox(71, 72, 1, kTextUnits);
    control.SetTextBoxFontSize(kStyleText, kFontSize);
    control.AddMessageBox(92, kMessageFont);
    char name[32];
    // Slots are added in system order after the common ones, so system k is slot kCommonSlots + k,
    // as RefreshPage expects.
    for (int32_t k = 0; k < kSystems; ++k) {
        std::snprintf(name, sizeof name, "pos_%s", FormationSystemIconName(k, 0));
        control.AddPartSlotNamed(name);
    }
}

void ManagerFormationPage::StorePage(const StaffEntry&, const ManagerMaster* master) {
    if (master != nullptr) {
        std::memcpy(systems_, master->systems, sizeof systems_);
        style_ = master->tactic_kind;
    } else {
        // Without a master record the old manager's values are wiped: every icon turns off and the
        // style falls back to 0.
        std::memset(systems_, 0, sizeof systems_);
        style_ = 0;
    }
}

void ManagerFormationPage::RefreshPage() {
    const MessageTable names = PracticeTable(kStyleNames);
    control.SetText(kStyleText, MessageTableGetTextOrBlank(names, style_));
    control.SetMessageBoxMessage(0, &styleDescriptions_, style_, 0);
    for (int32_t k = 0; k < kSystems; ++k) {
        const char* system = FormationSystemIconName(k, 0);
        control.ReplacePartInstanceNamed(kCommonSlots + k, icons_.ItemByName(system), icons_.Set(),
                                         systems_[k] != 0 ? "on" : "off");
    }
}
