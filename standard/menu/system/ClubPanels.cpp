/*
 * Three panels share one life cycle here: the base class opens the two layouts, lets the subclass
 * build its control, then has it show the club. A club set before start is only stored, and
 * OnStart shows it once the control exists. After that each change of club goes through SetClub to
 * the subclass's Show, which fetches the data afresh and pushes it into the text boxes or the
 * chart. Releasing ends this, and later clubs are only stored again.
 */
#include "standard/menu/system/ClubPanels.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kFontSize = 18;
constexpr int32_t kLeft = 0;
constexpr int32_t kRight = 2;
constexpr int32_t kFigureByte = 52;

// Cuts the text to capacity - 1 characters and always ends it with a zero, so capacity must be at
// least 1. A null text gives an empty string.
void CopyText(char16_t* out, size_t capacity, const char16_t* text) {
    size_t n = 0;
    for (; text != nullptr && n + 1 < capacity && text[n] != 0; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

}  // namespace

void ClubPanel::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    started_ = false;
}

void ClubPanel::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "team_layout", heap);
    pack_.Open(kParts, "team_parts", heap);
    // Build comes before the club test because a subclass may change club_ in it, as the strength
    // panel does. started_ goes up only when the boxes that Show writes to exist.
    Build();
    started_ = true;
    if (club_ != 0) {
        Show(club_);
    }
}

// Club 0 is stored without a call to Show, so what the panel holds stays as it is. Going from club
// 5 to 0 and back to 5 therefore shows club 5 anew.
void ClubPanel::SetClub(int32_t club) {
    if (club == club_) {
        return;
    }
    club_ = club;
    if (started_ && club != 0) {
        Show(club);
    }
}

void ClubNamePanel::Build() {
    control.Create(pack_.Item(kParts, 31), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 5);
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(33, 34, kLeft, 16);
    control.SetTextBoxFontSize(0, kFontSize);
}

void ClubNamePanel::Show(int32_t club) {
    ++shows_;
    if (sim_is_own_club(club)) {
        const uint16_t* own = sim_state().own.club_name;
        // The own club's name comes from the season state, not the name table. The count stops at
        // 16, which leaves the last of the 17 characters of name_ for the zero.
        size_t n = 0;
        for (; n < 16 && own[n] != 0; ++n) {
            name_[n] = static_cast<char16_t>(own[n]);
        }
        name_[n] = 0;
    } else {
        CopyText(name_, 17, ClubNameTable2(club));
    }
    control.SetText(0, name_);
}

void ClubDataPanel::AcquireResources() {
    ClubPanel::AcquireResources();
    // The null test keeps a second call from acquiring the file again while it is still held.
    if (owner != nullptr && standing_ == nullptr) {
        standing_ = owner->AcquireFileResource(kStandingFile, heap, 0);
        if (standing_ != nullptr) {
            HeapScope scope(heap);
            AddResourceWait(standing_);
        }
    }
}

void ClubDataPanel::ReleaseResources() {
    // The file goes back through the owner that lent it, and the pointer is cleared so that a
    // repeated release does nothing with it.
    if (standing_ != nullptr && owner != nullptr) {
        owner->ReleaseResource(standing_);
    }
    standing_ = nullptr;
    ClubPanel::ReleaseResources();
}

void ClubDataPanel::Build() {
    control.Create(pack_.Item(kParts, 35), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 3);
    control.AllocAttachSlots(3);
    control.AllocTextBoxes(3);
    control.AddEmptyTextBox(37, 38, kRight, 24);
    control.AddEmptyTextBox(39, 40, kLeft, 24);
    control.AddEmptyTextBox(41, 42, kLeft, 24);
    for (int32_t k = 0; k < 3; ++k) {
        control.SetTextBoxFontSize(k, kFontSize);
    }
}

void ClubDataPanel::Show(int32_t club) {
    ++shows_;
    FormatMoney(texts_[0], 40, NewGameClubStartBudget(club));
    const MessageTable table =
        FileBase::IsLoaded(standing_)
            ? MessageTable(standing_->GetData(), static_cast<uint32_t>(standing_->GetSize()))
            : MessageTable();
    // Until the file is loaded the table is an empty one.
    CopyText(texts_[1], 40, MessageTableGetTextOrBlank(table, club));
    const auto* record = reinterpret_cast<const uint8_t*>(sim_club_record(club));
    // The byte counts thousands: 45 gives 45000, and 255000 is the most it can give. A club
    // without a record gets 0.
    FormatCountUnit12(texts_[2], 40, record != nullptr ? record[kFigureByte] * 1000 : 0);
    for (int32_t k = 0; k < 3; ++k) {
        control.SetText(k, texts_[k]);
    }
}

void ClubStrengthPanel::Build() {
    control.Create(pack_.Item(kParts, 28), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 4);
    control.AllocAttachSlots(1);
    control.AllocAttachedObjects(1);
    control.AttachObject(30, &chart_);
    chart_.chart.Start();
    // A panel started without a club takes club 1, so OnStart shows club 1 and a later SetClub(1)
    // changes nothing.
    if (club_ == 0) {
        club_ = 1;
    }
}

void ClubStrengthPanel::Show(int32_t club) {
    ++shows_;
    // The squad is built in match squad 0 between the mark and the clear, so the ratings have to
    // be taken into ratings_ before the clear.
    sim_match_squads_mark();
    SquadRecord* squad = sim_build_squad(club, sim_match_squad(0));
    if (squad != nullptr) {
        sim_lineup_mean_ratings(ratings_, *squad);
    }
    const uint8_t* six = ratings_;
    chart_.chart.SetScheme(0);
    chart_.chart.SetValues(reinterpret_cast<const uint8_t*>(&six));
    sim_match_squads_clear();
}
