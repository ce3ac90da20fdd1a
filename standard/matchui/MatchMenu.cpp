/*
 * Runs two grid menus from one body of code, with a constant design table for each that supplies
 * the layout items, texts and entry kinds. OnStart builds the grid hidden, Activate opens it and
 * sets the entries from the core's flags, and Poll is then called until it returns 1 with the
 * request filled. The index of a decided cell is looked up in the table, so the order of the
 * entries there fixes what each cell does.
 */
#include "standard/matchui/MatchMenu.h"

#include "standard/matchui/PkbResourceManager.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/TextFormat.h"

// The arrays run in parallel: index 3 is cell 260 with labels 270 and 271, text 106 and
// kEntryCode23. An entry that is added, removed or moved must change in all four arrays, and the
// count must match.
const MatchMenu::Design MatchMenu7::kDesign = {
    7,
    252,
    18,
    {257, 258, 259, 260, 261, 262, 263},
    {{264, 265}, {266, 267}, {268, 269}, {270, 271}, {272, 273}, {274, 275}, {276, 277}},
    {108, 104, 105, 106, 109, 107, 232},
    {kEntryResume, kEntrySubstitution, kEntryTactics, kEntryCode23, kEntryPrompt, kEntryGameOption,
     kEntryOptionMenu},
};

// Five entries are used; the last two places of each array are zero, which in entries reads as
// kEntryResume, so loops must stop at count. This design has no resume entry of its own, and its
// resume code is 5.
const MatchMenu::Design MatchMenu5::kDesign = {
    5,
    234,
    5,
    {237, 238, 239, 240, 241},
    {{242, 243}, {244, 245}, {246, 247}, {248, 249}, {250, 251}},
    {104, 105, 106, 107, 232},
    {kEntrySubstitution, kEntryTactics, kEntryCode23, kEntryGameOption, kEntryOptionMenu},
};

namespace {

// The entries that Activate disables in a versus match; Decide also turns these three into the
// resume code there, so the two must be kept in step.
bool NeedsVersusClear(MatchMenu::Entry e) {
    return e == MatchMenu::kEntryCode23 || e == MatchMenu::kEntryGameOption ||
           e == MatchMenu::kEntryOptionMenu;
}

}  // namespace

// The design is held by reference and must outlive the menu, as the static kDesign tables do.
MatchMenu::MatchMenu(TaskBase* owner, int32_t id, CHeap* heap, const Design& design)
    : MatchGridControl(owner, id, heap), design_(design) {
    drawLayer = 6;
}

int32_t MatchMenu::IndexOf(Entry entry) const {
    for (int32_t i = 0; i < design_.count; ++i) {
        if (design_.entries[i] == entry) {
            return i;
        }
    }
    return -1;
}

void MatchMenu::ReleaseResources() {
    control.Release();
    // The object came from the control, so the pointer goes with it; Activate then skips the label
    // colours.
    main_ = nullptr;
}

// Without the layout or its main item no cells or texts are added, but the menu still ends up
// hidden like a complete one.
void MatchMenu::OnStart() {
    const MatchLayoutRecord* game = resources->GetLayout(PkbResourceManager::kLayoutGame);
    const uint8_t* item = nullptr;
    if (game != nullptr) {
        item = QlvLayout::FindItemById(game->Items(), design_.mainItem);
    }
    if (item != nullptr) {
        main_ =
            control.Create(item, game->GetInstance(0), &input, 0, 3, 0, design_.count, 1, heap, 2);
    }
    if (main_ != nullptr) {
        control.AllocCells(design_.count);
        for (int32_t i = 0; i < design_.count; ++i) {
            control.AddCell(design_.cells[i], design_.cells[i], nullptr, kCellFrameItem, 0);
        }
        control.AllocAttachSlots(design_.count);
        control.AllocTextBoxes(design_.count);
        control.SetLayer(1);
        for (int32_t i = 0; i < design_.count; ++i) {
            if (control.AddTextBox(design_.labels[i][0], design_.labels[i][1],
                                   GetCommonText(design_.texts[i]), 1, 32)) {
                control.SetTextBoxFontSize(i, 18);
            }
        }
    }
    SetFlags(kFlagHidden);
}

void MatchMenu::Activate() {
    // Clears the decision of an earlier opening, so that it cannot be taken as the answer to this
    // one.
    decided = -1;
    lastCursor = -1;
    // The grid opens with its opening animation (status 2) and is then open (status 3).
    control.Reopen();
    phase = 0;
    opened_ = true;
    TakePad();
    ClearFlags(kFlagHidden);
    // The flags are read anew at each opening. Without a core both count as clear: tactics is grey
    // and disabled, the versus entries stay enabled.
    const bool tactics = matchCore != nullptr && matchCore->tacticsByte != 0;
    const bool versus = matchCore != nullptr && matchCore->versus != 0;
    tacticsColour_.SetColor(tactics ? kWhite : kGrey);
    versusColour_.SetColor(kGrey);
    for (int32_t i = 0; i < design_.count; ++i) {
        if (design_.entries[i] == kEntryTactics) {
            if (main_ != nullptr) {
                main_->SetPartModifierById(design_.labels[i][0], &tacticsColour_);
            }
            control.SetCellDisabled(i, tactics ? 0 : 1);
        } else if (NeedsVersusClear(design_.entries[i])) {
            if (main_ != nullptr) {
                // A null modifier takes off the grey that an earlier opening in a versus match may
                // have left. The tactics label instead keeps its modifier and changes that
                // modifier's colour.
                main_->SetPartModifierById(design_.labels[i][0], versus ? &versusColour_ : nullptr);
            }
            control.SetCellDisabled(i, versus ? 1 : 0);
        }
    }
}

int32_t MatchMenu::Poll(MatchRequest& request, int32_t& nextFocus) {
    const int32_t status = StartWhenReady();
    return status == 4 ? Decide(request, nextFocus) : 0;
}

// Returns 0 and leaves the request alone while nothing is decided. Otherwise it starts from the
// resume code with focus 0 and lets the entry override them: the game option entry gives code 15
// and focus 8, but in a versus match code 18 (MatchMenu7) or 5 (MatchMenu5) and focus 0.
int32_t MatchMenu::Decide(MatchRequest& request, int32_t& nextFocus) {
    const int32_t index = GetDecidedIndex();
    if (index < 0) {
        return 0;
    }
    const bool versus = matchCore != nullptr && matchCore->versus != 0;
    const Entry entry = index < design_.count ? design_.entries[index] : kEntryResume;
    request.side = UserSide();
    request.kind = 0;
    int32_t code = design_.resumeCode;
    int32_t focus = 0;
    switch (entry) {
        case kEntrySubstitution:
            request.kind = 1;
            focus = -1;
            break;
        case kEntryTactics:
            code = 13;
            focus = -1;
            break;
        case kEntryCode23:
            code = versus ? design_.resumeCode : 23;
            break;
        case kEntryPrompt:
            code = 19;
            focus = 12;
            if (matchCore != nullptr) {
                matchCore->ShowPresentationPanel();
            }
            break;
        case kEntryGameOption:
        case kEntryOptionMenu:
            if (!versus) {
                code = entry == kEntryGameOption ? 15 : 16;
                focus = entry == kEntryGameOption ? 8 : 9;
            }
            break;
        case kEntryResume:
            break;
    }
    // A substitution request (kind 1) leaves the code as the caller had it.
    if (request.kind == 0) {
        request.code = code;
    }
    // Focus -1 means that nextFocus is not written, as for the substitution and tactics entries.
    if (focus >= 0) {
        nextFocus = focus;
    }
    ReleasePad();
    Hide();
    return 1;
}

void MatchMenu::DrawContents() {
    if (IsDrawn()) {
        control.Submit();
    }
}

void MatchMenu::Hide() {
    SetFlags(kFlagHidden);
    decided = -1;
    Close();
}

// Ends the menu without a decided entry, with the same resume code and focus 0 that the resume
// entry gives.
int32_t MatchMenu::Finish(MatchRequest& request, int32_t& nextFocus) {
    FinishWith(request, nextFocus, 0, design_.resumeCode);
    Hide();
    return 1;
}
