/*
 * Shows a two-column list that holds either the words of one of several groups or the combined
 * name candidates. OnStart builds the fixed parts and the first rows and sets built_; methods
 * called before that only store state, which OnStart then applies. ShowWordList and ShowCandidates
 * switch the mode, and Refill or BuildCandidates replace the rows. rowIds_ links each word row to
 * its word and description, while candidate rows read candidates_ directly. Update handles the
 * group change with L and R and then leaves the rest to the base list.
 */
#include "standard/menu/club/ClubNameEditScreen.h"

#include "standard/core/RandomStreams.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kParts = 1;
constexpr int32_t kVisibleRows = 12;
constexpr int32_t kRandomStream = 5;
constexpr int32_t kWordTable = 7;
constexpr int32_t kDescriptionTable = 8;
constexpr int32_t kFormTable1 = 1;
constexpr int32_t kFormTable2 = 2;

// Each first index is the sum of the sizes before it: 36, 36 + 24 = 60, 60 + 36 = 96, 96 + 28 =
// 124. The last group ends at 140. A changed size means changing the later first indices too.
constexpr int32_t kGroupWords[5] = {36, 24, 36, 28, 16};
constexpr int32_t kGroupFirst[5] = {0, 36, 60, 96, 124};
// Visible rows alternate between the left (29..34) and the right column (35..40).
constexpr int32_t kRowItems[kVisibleRows] = {29, 35, 30, 36, 31, 37, 32, 38, 33, 39, 34, 40};

}  // namespace

int32_t ClubNameEditScreen::GroupWords(int32_t g) {
    // An unknown group has no words, so filling from it gives an empty list.
    return g >= 0 && g < kGroups ? kGroupWords[g] : 0;
}

int32_t ClubNameEditScreen::GroupFirst(int32_t g) {
    return g >= 0 && g < kGroups ? kGroupFirst[g] : 0;
}

void ClubNameEditScreen::AcquireResources() {
    pack_.Acquire(*this, 140);
    texts_.Acquire(*this, kTextFile);
}

void ClubNameEditScreen::ReleaseRows() {
    // Only the first made_ parts were created, so only those are released. Zeroing the counters
    // makes a second call harmless and lets AddRow start again at part 0.
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
    rows_ = 0;
}

void ClubNameEditScreen::ReleaseResources() {
    // Releases go from the dependent to the source: rows and fixed parts, then the control they
    // are attached to, and last the texts and the pack they were made from.
    ReleaseRows();
    // OnStart can leave early without creating the fixed parts, so they are released only when
    // built_ says they exist.
    if (built_) {
        for (ListPart& t : tabs_) {
            t.Release();
        }
        for (ListPart* p : {&tabBar_, &footerPart_, &descriptionPart_, &modePart_}) {
            p->Release();
        }
        built_ = false;
    }
    control.Release();
    // This table came from texts_, so it is emptied before texts_ is released.
    descriptions_ = MessageTable();
    texts_.Release(*this);
    pack_.Release(*this);
}

void ClubNameEditScreen::OnStart() {
    HeapScope scope(heap);
    // When the pack does not open, built_ stays false and the later methods skip their drawing
    // steps.
    if (!pack_.Open(heap)) {
        return;
    }
    descriptions_ = texts_.Table(kDescriptionTable);
    control.Create(pack_.Item(kParts, 18), pack_.Set(kParts), Input(), 2, kVisibleRows, kMaxRows, 2,
                   10000, heap);
    for (int32_t item : kRowItems) {
        control.AddRow(item, 0, 0);
    }
    control.CreateScrollBar(45, pack_.Item(kParts, 80), pack_.Set(kParts), 45, 46,
                            pack_.Item(kParts, 82), pack_.Set(kParts));
    control.CreateArrows(42, pack_.Item(kParts, 75), pack_.Set(kParts), 43, pack_.Item(kParts, 75),
                         pack_.Set(kParts));
    footerPart_.Create(pack_.Item(kParts, 105), pack_.Set(kParts), heap);
    footerPart_.AllocAttachSlots(1);
    footerPart_.AllocTextBoxes(1);
    footerPart_.AddEmptyTextBox(106, 107, 1, 32, 1);
    // Shows a footer that was set before the screen was built; SetFooterText could only store it
    // then.
    footerPart_.SetText(0, footer_);
    control.AddFixedPart(28, &footerPart_, 0, 0);
    descriptionPart_.Create(pack_.Item(kParts, 108), pack_.Set(kParts), heap);
    descriptionPart_.AllocAttachSlots(1);
    descriptionPart_.AllocMessageBoxes(1);
    descriptionPart_.AddMessageBox(109, 2);
    descriptionPart_.SetMessageBoxStyle(0, 6);
    control.AddFixedPart(41, &descriptionPart_, 0, 0);
    modePart_.Create(pack_.Item(kParts, 111), pack_.Set(kParts), heap);
    control.AddFixedPart(21, &modePart_, 0, 0);
    for (int32_t g = 0; g < kGroups; ++g) {
        tabs_[g].Create(pack_.Item(kParts, 84), pack_.Set(kParts), heap);
        control.AddFixedPart(23 + g, &tabs_[g], 0, 0);
    }
    tabBar_.Create(pack_.Item(kParts, 71), pack_.Set(kParts), heap);
    control.AddFixedPart(22, &tabBar_, 0, 0);
    // Has to be set before SetTabs and ShowDescription below, since both do nothing visible while
    // it is false.
    built_ = true;
    FillGroup(group_);
    SetTabs(candidateMode_ ? -1 : group_);
    // A description chosen before the start was only remembered, so it is shown now.
    if (description_ >= 0) {
        ShowDescription(description_);
    }
}

void ClubNameEditScreen::AddRow(const char16_t* text) {
    // rowParts_ has kMaxRows places; further rows are dropped without a sign to the caller.
    if (made_ >= kMaxRows) {
        return;
    }
    HeapScope scope(heap);
    ListPart& p = rowParts_[made_];
    p.Create(pack_.Item(kParts, 96), pack_.Set(kParts), heap);
    p.SetCursorLayout(100, pack_.Item(kParts, 101), pack_.Set(kParts));
    p.AllocAttachSlots(2);
    p.AllocTextBoxes(2);
    p.AddTextBox(98, 99, text, 0, 18, 1);
    control.AttachRowPart(&p, 0);
    ++made_;
}

void ClubNameEditScreen::FillGroup(int32_t g) {
    const int32_t n = GroupWords(g);
    for (int32_t i = 0; i < n; ++i) {
        // The id is the word's index over all groups: row 5 of group 2 is word 60 + 5 = 65.
        rowIds_[i] = GroupFirst(g) + i;
        AddRow(texts_.Text(kWordTable, rowIds_[i]));
    }
    rows_ = n;
}

void ClubNameEditScreen::Refill(int32_t g) {
    // The old parts are released and the cursor is reset before new rows are attached, as the new
    // rows reuse the same part objects.
    ReleaseRows();
    control.ResetCursor();
    if (built_) {
        FillGroup(g);
        // Applied again after the fill so that the newly attached rows get the screen's layer as
        // well.
        control.SetLayer(static_cast<uint8_t>(sortLayer));
    }
    // From here RowText reads the word table again, even if candidate mode is still on.
    candidatesBuilt_ = false;
}

void ClubNameEditScreen::SetTabs(int32_t lit) {
    for (int32_t g = 0; g < kGroups && built_; ++g) {
        // Exactly one tab gets the lit animation; -1 matches no group and leaves all of them
        // unlit.
        tabs_[g].PlayAnimation(g == lit ? 0x10002 : 0x10001);
    }
}

const char16_t* ClubNameEditScreen::RowText(int32_t row) const {
    if (row < 0 || row >= rows_) {
        return nullptr;
    }
    // Both flags are needed. Between ShowCandidates and BuildCandidates the rows are still words,
    // so they are read as words.
    return candidateMode_ && candidatesBuilt_ ? candidates_.text[row]
                                              : texts_.Text(kWordTable, rowIds_[row]);
}

void ClubNameEditScreen::ShowWordList() {
    candidateMode_ = false;
    // The word list reopens at the first group, whichever group was shown before.
    group_ = 0;
    Refill(0);
    if (built_) {
        modePart_.PlayAnimation(112);
    }
    SetTabs(0);
    descriptionsOn_ = true;
    ShowDescription(0);
}

void ClubNameEditScreen::ShowCandidates() {
    candidateMode_ = true;
    if (built_) {
        modePart_.PlayAnimation(113);
    }
    SetTabs(-1);
    // Candidate rows have no word description, so cursor moves must not change the text. The rows
    // themselves are replaced only by BuildCandidates.
    descriptionsOn_ = false;
}

void ClubNameEditScreen::BuildCandidates(const char16_t* nickname, int32_t town, int32_t prefecture,
                                         bool keepRows) {
    const char16_t* a = texts_.Text(kFormTable1, town);
    const char16_t* b = texts_.Text(kFormTable2, town);
    // Missing forms become blank text, and town 0 makes the rules use form A for all places.
    BuildClubNameCandidates(a != nullptr ? a : u"", b != nullptr ? b : u"",
                            SysMsgTable22Text(prefecture), nickname != nullptr ? nickname : u"",
                            town == 0, &candidates_);
    // The number of candidates depends on the town's words and not on the nickname, so a new
    // nickname for the same town can keep the rows. That path only rewrites their texts and leaves
    // the row count and cursor alone.
    if (!keepRows) {
        ReleaseRows();
        control.ResetCursor();
        if (built_) {
            for (int32_t i = 0; i < candidates_.count; ++i) {
                AddRow(candidates_.text[i]);
            }
            control.SetLayer(static_cast<uint8_t>(sortLayer));
        }
        rows_ = candidates_.count;
        SetCursor(-1);
        SetCursor(0);
    } else {
        for (int32_t i = 0; i < made_ && i < kClubNameCandidates; ++i) {
            rowParts_[i].SetText(0, candidates_.text[i]);
        }
    }
    // Set last, in both paths, so RowText and ConfirmDecision switch to the candidates once they
    // are complete.
    candidatesBuilt_ = true;
}

void ClubNameEditScreen::SetFooterText(const char16_t* text) {
    StoreClubName(footer_, kClubNameTextUnits, text != nullptr ? text : u"");
    if (built_) {
        footerPart_.SetText(0, footer_);
    }
}

const char16_t* ClubNameEditScreen::GetWordAtCursor() const {
    int32_t row = control.GetCursor();
    // With no cursor the first row counts. The word table is read whatever the mode, so the answer
    // is only meaningful while words are listed.
    row = row < 0 ? 0 : row;
    const char16_t* text = row < rows_ ? texts_.Text(kWordTable, rowIds_[row]) : nullptr;
    return text != nullptr ? text : u"";
}

const char16_t* ClubNameEditScreen::PickRandomWord() {
    // The word is drawn from all groups, not just the one shown, and its number also selects the
    // description.
    const int32_t w = static_cast<int32_t>(RandomStreams::Next(kRandomStream) % kWords);
    ShowDescription(w);
    const char16_t* text = texts_.Text(kWordTable, w);
    return text != nullptr ? text : u"";
}

int32_t ClubNameEditScreen::PickRandomCandidate() {
    const uint32_t draw = RandomStreams::Next(kRandomStream);
    // An empty list counts as one row, which avoids a modulo by zero and returns 0.
    const uint32_t n = rows_ > 0 ? static_cast<uint32_t>(rows_) : 1u;
    // The last modulo keeps the result inside the six candidate texts. With 4 rows a draw of 11
    // gives 3; with 36 word rows a draw of 20 gives 2.
    return static_cast<int32_t>(draw % n % 6u);
}

void ClubNameEditScreen::ShowDescription(int32_t n) {
    description_ = n;
    if (built_) {
        descriptionPart_.SetMessageBoxMessage(0, &descriptions_, n, 0);
    }
}

void ClubNameEditScreen::OnCursorMoved(int32_t row) {
    if (descriptionsOn_ && row >= 0 && row < rows_) {
        // Descriptions are numbered by word, so the row is first turned into its word id.
        ShowDescription(rowIds_[row]);
    }
}

int32_t ClubNameEditScreen::ConfirmDecision(int32_t decision) {
    // A decision on a word row leaves candidateCursor unchanged; the result is 1 either way.
    if (candidatesBuilt_ && decision >= 0 && decision < 6) {
        candidateCursor = decision;
    }
    return 1;
}

void ClubNameEditScreen::Update() {
    PadInput* pad = Input();
    // Groups change only in word mode, with nothing decided yet and the screen in phase 1.
    if (!candidateMode_ && built_ && decided < 0 && pad != nullptr && phase == 1) {
        int32_t to = group_;
        const char* move = nullptr;
        // The ends do not wrap. L is tested first and wins when both are pressed, except in group
        // 0, where R can still act.
        if (pad->IsRepeat(kPadL) && group_ > 0) {
            to = group_ - 1;
            move = "L_move";
        } else if (pad->IsRepeat(kPadR) && group_ < kGroups - 1) {
            to = group_ + 1;
            move = "R_move";
        }
        if (move != nullptr) {
            tabBar_.PlayAnimationNamed(move);
            group_ = to;
            SetTabs(to);
            Refill(to);
            SetCursor(1);
            SetCursor(0);
            // Shows the description of the new group's first word: moving from group 0 to 1 shows
            // number 36.
            ShowDescription(GroupFirst(to));
            MenuPlaySeOfBank(0, 3);
        }
    }
    // Runs after the group change, so the base list works on the new rows in the same update.
    MenuListScreen::Update();
}
