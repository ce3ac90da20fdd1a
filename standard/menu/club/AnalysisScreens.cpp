/*
 * Builds two windows of three charts and three comments each on one shared frame. The base creates
 * the control from the pack's two layouts and asks the derived screen for its view item, carrier
 * part, answer mode and chart modifiers. The derived Refresh computes the record from the squad,
 * then fills the charts and passes text ids to SetComment. Refresh may run before the control
 * exists; built_ decides whether the texts also reach it.
 */
#include "standard/menu/club/AnalysisScreens.h"

#include <cstdio>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_query.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
// Parts of a view item after its own id: the three chart anchors, then the text pairs.
constexpr int32_t kFirstChart = 1;
// Text k takes parts item + 4 + 2k and the one after: for view item 10 the charts are 11 to 13 and
// the text pairs 14/15, 16/17 and 18/19.
constexpr int32_t kFirstText = 4;

}  // namespace

// The control goes before the pack whose items it was created from; clearing built_ keeps later
// SetComment calls off the released text boxes.
void AnalysisScreenBase::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    built_ = false;
}

void AnalysisScreenBase::OnStart() {
    HeapScope scope(heap);
    // When a layout does not open, the record and comments are still computed, but built_ stays
    // false and no text box is touched.
    if (!pack_.Open(kLayout, "analysis_layout", heap, kPack) ||
        !pack_.Open(kParts, "analysis_parts", heap, kPack)) {
        Refresh();
        return;
    }
    const int32_t item = ViewItem();
    control.Create(pack_.Item(kParts, item), pack_.Set(kParts), Input(), 0, AnswerMode(), heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), CarrierPart());
    control.AllocAttachSlots(6);
    control.AllocAttachedObjects(3);
    control.AllocTextBoxes(3);
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t anchor = item + kFirstChart + k;
        CardPartModifier* m = Modifier(k);
        if (control.AttachObject(anchor, m)) {
            m->SetAnchors(control.FindPart(anchor));
        }
        const int32_t a = item + kFirstText + 2 * k;
        control.AddEmptyTextBox(a, a + 1, 0, kCommentChars);
    }
    // Set before Refresh, so that SetComment writes the first texts into the boxes just added.
    built_ = true;
    Refresh();
}

void AnalysisScreenBase::Open() {
    MenuViewScreen::Open();
    Refresh();
}

const char16_t* AnalysisScreenBase::Comment(int32_t k) const {
    return k >= 0 && k < 3 && comments_[k] != nullptr ? comments_[k] : u"";
}

void AnalysisScreenBase::SetComment(int32_t k, uint32_t table, int32_t id) {
    const MessageTable t = PackMessageTable(texts_, table);
    comments_[k] = MessageTableGetTextOrBlank(t, id);
    if (built_) {
        control.SetText(k, comments_[k]);
    }
}

void TeamAnalysisScreen::Refresh() {
    if (squad_ != nullptr) {
        TeamAnalysis::Compute(record_, *squad_);
    } else {
        record_ = {};
    }
    const uint8_t* values[3] = {record_.current, record_.seasonStart, record_.projected};
    for (int32_t k = 0; k < 3; ++k) {
        AbilityHexChartAlt& c = charts_[k].chart;
        c.SetScale(kChartScale);
        c.SetScheme(k);
        c.SetValues(reinterpret_cast<const uint8_t*>(&values[k]));
    }
    SetComment(0, kCommentTable, record_.StrongComment());
    SetComment(1, kCommentTable, record_.GrowthComment());
    SetComment(2, kCommentTable, record_.WeakComment());
}

void PlayerAnalysisScreen::SetMember(int32_t slot) {
    slot_ = slot;
    // The null and range tests come first because the slot lookup needs a squad and a valid index.
    hasMember_ = squad_ != nullptr && slot >= 0 && slot < kSimSquadSlots &&
                 !sim_squad_slot_empty(*squad_, slot);
    if (hasMember_) {
        // A copy: later changes to the squad's slot show only after another SetMember.
        member_ = squad_->members[slot];
    }
    Refresh();
}

void PlayerAnalysisScreen::SetMemberRecord(const SquadMember& member) {
    slot_ = -1;
    member_ = member;
    hasMember_ = true;
    // Without a squad or a valid id the record is only stored, and nothing is recomputed here.
    if (squad_ != nullptr && sim_is_valid_player_id(member.player_id)) {
        Refresh();
    }
}

void PlayerAnalysisScreen::Refresh() {
    if (squad_ != nullptr && hasMember_) {
        PlayerAnalysis::Compute(record_, *squad_, member_, slot_);
    } else {
        record_ = {};
    }
    const uint8_t* values[3] = {record_.current, record_.recorded, record_.projected};
    for (int32_t k = 0; k < 3; ++k) {
        AbilityHexChart& c = charts_[k].chart;
        c.SetScale(kChartScale);
        c.SetValues(k, values[k]);
    }
    SetComment(0, 0, record_.BestComment());
    SetComment(1, 1, record_.RoomComment());
    SetComment(2, 2, record_.WeakComment());
}
