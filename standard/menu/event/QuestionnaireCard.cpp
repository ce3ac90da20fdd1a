/*
 * Show stores a candidate and fills the message placeholders at once, while Apply plays the two
 * animations and sets the name on the control. Show and OnStart may come in either order, since
 * both end in Apply and Apply does nothing until OnStart has set started_.
 */
#include "standard/menu/event/QuestionnaireCard.h"

#include "standard/core/MemoryManager.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayoutSet = 0;
constexpr int32_t kMissingValueWord = 31;  // table 4: stands alone for a missing value

const char16_t* NameOrBlank(int32_t person) {
    return person > 0 ? PersonName(person) : u"";
}

}  // namespace

void QuestionnaireCard::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    started_ = false;
}

void QuestionnaireCard::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayoutSet, "supporter_questionnaire", heap)) {
        return;
    }
    control.Create(pack_.Item(kLayoutSet, 0), pack_.Set(kLayoutSet), Input(), 0, 0, heap);
    control.AllocPartSlots(2);
    // The order of these two calls gives the slot numbers that Apply uses: 0 plays the class and 1
    // the board style.
    control.AddPartSlot(kClassPart);
    control.AddPartSlot(kStylePart);
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(kNameParts[0], kNameParts[1], 0, 32);
    started_ = true;
    Apply();
}

void QuestionnaireCard::Show(const CommitmentCandidate& candidate, int32_t boardStyle) {
    candidate_ = candidate;
    style_ = boardStyle;
    MessageArgB(NameOrBlank(candidate.player_id), 0);
    MessageArgB(NameOrBlank(candidate.manager_id), 1);
    MessageArgB(NameOrBlank(candidate.scout_id), 2);
    // The value (the record's third word); kind 42 and a value of 0 show the missing value.
    if (candidate.index == kKindWithoutValue || candidate.club_id == 0) {
        const char16_t* word = SysMsgTable4Text(kMissingValueWord);
        int32_t n = 0;
        // Stopping at 15 characters keeps the terminator inside the 16 elements of value_. A null
        // word leaves n at 0 and so gives an empty text.
        for (; word != nullptr && word[n] != 0 && n < 15; ++n) {
            value_[n] = word[n];
        }
        value_[n] = 0;
    } else {
        FormatInt(value_, 16, candidate.club_id);
    }
    MessageArgA(value_, 0);
    Apply();
}

void QuestionnaireCard::Apply() {
    if (!started_) {
        return;
    }
    control.PlayPartAnimation(0, candidate_.level);
    control.PlayPartAnimation(1, style_);
    control.SetText(0, NameOrBlank(candidate_.player_id));
}
