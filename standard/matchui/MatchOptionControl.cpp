/*
 * Drives the match option panel as a small state machine: StartPanel opens it, InputStep turns
 * keys into changes of column, row and option, and StepPanel advances the animations and moves the
 * state on when they end. Finish fixes the answer and the result bytes and starts the closing; the
 * owner collects them with ClosePanel once the state is finished. The shown options, the custom
 * set and the result are separate copies, so browsing the columns changes neither the edited
 * custom set nor the result. The functions at the top read and write the stored season settings,
 * which the panel itself never touches.
 */
#include "standard/matchui/MatchOptionControl.h"

#include <cstring>

#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kAnimIdle = 0x10001;
constexpr int32_t kAnimOpen = 0x10002;
constexpr int32_t kAnimClose = 0x10003;
// Highlight and leave are passing animations; StepPanel follows them with highlighted and idle
// when they end.
constexpr int32_t kAnimHighlight = 0x10004;
constexpr int32_t kAnimHighlighted = 0x10005;
constexpr int32_t kAnimLeave = 0x10006;
// Row states: 0 idle, 1 highlighting, 2 highlighted, 3 leaving.
constexpr int32_t kRowIdle = 0;
constexpr int32_t kRowHighlighting = 1;
constexpr int32_t kRowHighlighted = 2;
constexpr int32_t kRowLeaving = 3;
constexpr int32_t kChoiceWordOffset = 12;

// Parts of the frame the objects sit at.
constexpr int32_t kPartBackground = 1;
constexpr int32_t kPartPresetMark = 2;  // + column 0 or 1
constexpr int32_t kPartCustomMark = 4;
constexpr int32_t kPartRow = 5;       // + row
// Row 2 has its off marker at part 31 and its on marker at 32; row 6 ends at part 40, just before
// the choice cursor's part.
constexpr int32_t kPartOffMark = 27;  // + 2 row; the on marker one part after
constexpr int32_t kPartChoiceCursor = 41;

void Play(DrawObjectQlvBase* o, int32_t anim) {
    DrawObjectQlvBase::PlayAnimation(o, anim);
}

// Gives null when there is no frame, so callers need no test of their own.
const QlvPart* FramePart(const DrawObjectQlvBase* frame, int32_t id) {
    return frame != nullptr ? frame->FindPartById(id) : nullptr;
}

}  // namespace

const uint8_t MatchOptionControl::kPresets[2][kOptions] = {{1, 1, 1, 1, 1, 1, 1},
                                                           {1, 0, 1, 1, 0, 0, 0}};
// Differs from the second preset only in the last two options, which are on here.
const uint8_t MatchOptionControl::kCustomDefault[kOptions] = {1, 0, 1, 1, 0, 1, 1};

// Points straight into the simulation state, so a write through it changes the stored options at
// once.
uint8_t* MatchOptionBytes() {
    return sim_state().match_settings;
}

int32_t MatchOptionChoice() {
    int32_t v = 0;
    // The word lies inside a byte array, so it is copied rather than read through an int32_t
    // pointer.
    std::memcpy(&v, sim_state().match_settings + kChoiceWordOffset, sizeof v);
    return v;
}

void SetMatchOptionChoice(int32_t choice) {
    std::memcpy(sim_state().match_settings + kChoiceWordOffset, &choice, sizeof choice);
}

void MatchOptionControl::BuildPanel(const CommonPackLayout& main, const CommonPackLayout& parts,
                                    CHeap* heap) {
    BuildPanelWith([&](int32_t id) { return main.Create(id, heap); },
                   [&](int32_t id) { return parts.Create(id, heap); });
}

// Runs from the destructor and also before each rebuild, so each pointer is cleared once its
// object is destroyed.
void MatchOptionControl::DestroyPanelObjects() {
    auto destroy = [](DrawObjectQlvBase*& o) {
        DrawObjectQlvBase::Destroy(o);
        o = nullptr;
    };
    destroy(frame_);
    destroy(background_);
    destroy(choiceMarks_[0]);
    destroy(choiceMarks_[1]);
    for (DrawObjectQlvBase*& r : rows_) {
        destroy(r);
    }
    destroy(rowCursor_);
    destroy(choiceCursor_);
    for (auto& pair : marks_) {
        destroy(pair[0]);
        destroy(pair[1]);
    }
}

// Resets every field the last run may have left, so a built panel can be opened again without a
// rebuild.
void MatchOptionControl::StartPanel(const uint8_t start[kOptions], int32_t storedChoice) {
    state_ = kOpening;
    answer_ = -1;
    area_ = kAreaChoice;
    row_ = 0;
    Play(frame_, kAnimOpen);
    Play(background_, kAnimOpen);
    for (int32_t i = 0; i < kOptions; ++i) {
        // Any nonzero byte becomes 1, which lets ShowColumn compare the shown values directly with
        // the 0 and 1 of the presets.
        start_[i] = start[i] != 0 ? 1 : 0;
        shown_[i] = start_[i];
        // Rows start in the leaving state, so StepPanel brings each to idle when its animation
        // ends.
        rowState_[i] = kRowLeaving;
        Play(rows_[i], kAnimLeave);
        ShowMarks(i);
    }
    // A stored 1 stays 1, while 2, 7 or -1 all open the custom column.
    openChoice_ = storedChoice == 0 || storedChoice == 1 ? storedChoice : 2;
    choice_ = openChoice_;
    // The starting options belong to the custom column only if the panel opens on it; otherwise
    // that column starts from its default set.
    std::memcpy(custom_, choice_ == 2 ? start_ : kCustomDefault, sizeof custom_);
    Play(choiceCursor_, kAnimLeave);
    if (choiceCursor_ != nullptr) {
        choiceCursor_->SetTime(12);
    }
    Play(choiceMarks_[choice_ == 2 ? 1 : 0], kAnimHighlighted);
    // Until Finish runs, the result is the set the panel opened with.
    std::memcpy(result_, start_, sizeof result_);
    visible_ = true;
}

// Index 0 is the on marker and index 1 the off marker; exactly one of the two is highlighted.
void MatchOptionControl::ShowMarks(int32_t row) {
    const bool on = shown_[row] != 0;
    Play(marks_[row][0], on ? kAnimHighlighted : kAnimIdle);
    Play(marks_[row][1], on ? kAnimIdle : kAnimHighlighted);
}

// The row state must change together with the animation, because StepPanel picks the following
// animation from it.
void MatchOptionControl::Highlight(int32_t row) {
    rowState_[row] = kRowHighlighting;
    Play(rows_[row], kAnimHighlight);
}

void MatchOptionControl::Leave(int32_t row) {
    rowState_[row] = kRowLeaving;
    Play(rows_[row], kAnimLeave);
}

// Only rows whose value differs restart their markers: going from the first preset to the second
// changes rows 1, 4, 5 and 6 and leaves the others undisturbed.
void MatchOptionControl::ShowColumn() {
    const uint8_t* set = choice_ < 2 ? kPresets[choice_] : custom_;
    for (int32_t i = 0; i < kOptions; ++i) {
        if (shown_[i] != set[i]) {
            shown_[i] = set[i];
            ShowMarks(i);
        }
    }
    // Both presets share marker 0, so moving between them replays its highlight at the new column.
    Play(choiceMarks_[choice_ == 2 ? 1 : 0], kAnimHighlight);
}

// With keep the shown options become the result; without it the starting options do, whatever was
// browsed or edited.
void MatchOptionControl::Finish(int32_t answer, bool keep) {
    answer_ = answer;
    if (keep) {
        std::memcpy(result_, shown_, sizeof result_);
    } else {
        std::memcpy(result_, start_, sizeof result_);
    }
    state_ = kClosing;
    Play(frame_, kAnimClose);
    // With no frame there is no closing animation to wait for, so the panel is finished at once.
    if (frame_ == nullptr) {
        state_ = kFinished;
    }
}

void MatchOptionControl::InputStep(const PadInput& pad) {
    // Keys already count during the opening animation, but not once the panel is closing.
    if (state_ != kRunning && state_ != kOpening) {
        return;
    }
    // Up and down also react to key repeat; left and right need a new press each time.
    auto moved = [&pad](int32_t button) { return pad.IsPressed(button) || pad.IsRepeat(button); };
    if (area_ == kAreaChoice) {
        if (pad.IsEnterPressed()) {
            MenuPlaySe(0);
            if (choice_ == 2) {
                area_ = kAreaRows;
                row_ = 0;
                Highlight(0);
            } else {
                Finish(choice_, true);
            }
        } else if (pad.IsCancelPressed()) {
            MenuPlaySe(2);
            // The answer and the choice both go back to the opening column, so after a cancel on
            // column 1 the record reads the same there as after taking column 1.
            choice_ = openChoice_;
            Finish(openChoice_, false);
        } else if (pad.IsPressed(kPadLeft) && choice_ > 0) {
            --choice_;
            ShowColumn();
            MenuPlaySe(1);
        } else if (pad.IsPressed(kPadRight) && choice_ < 2) {
            ++choice_;
            ShowColumn();
            MenuPlaySe(1);
        }
        // Without this return, the enter press that steps into the rows would fall through to the
        // row keys and close the panel in the same frame.
        return;
    }
    if (pad.IsEnterPressed()) {
        MenuPlaySe(0);
        Leave(row_);
        Finish(2, true);
    } else if (pad.IsCancelPressed()) {
        MenuPlaySe(2);
        Leave(row_);
        // Edits survive the way back: shown_ and custom_ keep them, and only a cancel on the
        // choice row drops them from the result.
        area_ = kAreaChoice;
    } else if (moved(kPadUp) && row_ > 0) {
        Leave(row_);
        Highlight(--row_);
        MenuPlaySe(1);
    } else if (moved(kPadDown) && row_ < kOptions - 1) {
        Leave(row_);
        Highlight(++row_);
        MenuPlaySe(1);
    } else if ((pad.IsPressed(kPadLeft) && shown_[row_] != 0) ||
               (pad.IsPressed(kPadRight) && shown_[row_] == 0)) {
        // Reached only when the key changes the value: left switches an option off, right switches
        // it on. The custom set follows, so the edit is still there after a visit to a preset
        // column.
        shown_[row_] = shown_[row_] != 0 ? 0 : 1;
        custom_[row_] = shown_[row_];
        ShowMarks(row_);
        MenuPlaySe(1);
    }
}

void MatchOptionControl::ClosePanel(int32_t record[10], int32_t* second) {
    for (int32_t i = 0; i < 10; ++i) {
        record[i] = 0;
    }
    for (int32_t i = 0; i < kOptions; ++i) {
        record[i] = result_[i];
    }
    // Stays -1 when the panel is closed before any answer was given.
    record[7] = answer_;
    record[8] = choice_;
    if (second != nullptr) {
        *second = 0;
    }
    visible_ = false;
}

void MatchOptionControl::StepPanel() {
    if (!visible_) {
        return;
    }
    // The frame goes first because the other objects are placed at its parts.
    const int32_t frameDone = DrawObjectQlvBase::UpdateAtPart(nullptr, frame_, false);
    // A missing frame counts as a finished animation, so the state still moves on instead of
    // waiting forever.
    if (state_ == kOpening && (frameDone != 0 || frame_ == nullptr)) {
        state_ = kRunning;
        Play(frame_, kAnimIdle);
    } else if (state_ == kClosing && (frameDone != 0 || frame_ == nullptr)) {
        state_ = kFinished;
    } else if (state_ == kRunning && frameDone != 0 && frame_ != nullptr) {
        // Rewinds the idle animation so that it loops while the panel runs.
        frame_->SetTime(0);
    }
    DrawObjectQlvBase::UpdateAtPart(FramePart(frame_, kPartBackground), background_, true);
    const int32_t mark = choice_ == 2 ? 1 : 0;
    // Columns 0 and 1 put the preset marker at part 2 or 3; column 2 puts the custom marker at
    // part 4.
    DrawObjectQlvBase::UpdateAtPart(
        FramePart(frame_, choice_ == 2 ? kPartCustomMark : kPartPresetMark + choice_),
        choiceMarks_[mark], false);
    for (int32_t i = 0; i < kOptions; ++i) {
        const QlvPart* at = FramePart(frame_, kPartRow + i);
        // A missing row object counts as done, so its state still settles. Idle and highlighted
        // rows keep their state here.
        if (DrawObjectQlvBase::UpdateAtPart(at, rows_[i], false) != 0 || rows_[i] == nullptr) {
            if (rowState_[i] == kRowHighlighting) {
                rowState_[i] = kRowHighlighted;
                Play(rows_[i], kAnimHighlighted);
            } else if (rowState_[i] == kRowLeaving) {
                rowState_[i] = kRowIdle;
                Play(rows_[i], kAnimIdle);
            }
        }
        DrawObjectQlvBase::UpdateAtPart(FramePart(frame_, kPartOffMark + 2 * i + 1), marks_[i][0],
                                        false);
        DrawObjectQlvBase::UpdateAtPart(FramePart(frame_, kPartOffMark + 2 * i), marks_[i][1],
                                        false);
    }
    // Only the cursor of the active area is advanced, the same one that DrawPanel adds to the
    // scene.
    if (area_ == kAreaRows) {
        DrawObjectQlvBase::UpdateAtPart(FramePart(frame_, kPartRow + row_), rowCursor_, true);
    } else {
        DrawObjectQlvBase::UpdateAtPart(FramePart(frame_, kPartChoiceCursor), choiceCursor_, true);
    }
}

void MatchOptionControl::DrawPanel() const {
    if (!visible_) {
        return;
    }
    DrawObjectQlvBase::AddToScene(frame_);
    DrawObjectQlvBase::AddToScene(background_);
    // The marker and cursor not in use are left out, matching the choice StepPanel makes.
    DrawObjectQlvBase::AddToScene(choiceMarks_[choice_ == 2 ? 1 : 0]);
    for (int32_t i = 0; i < kOptions; ++i) {
        DrawObjectQlvBase::AddToScene(rows_[i]);
        DrawObjectQlvBase::AddToScene(marks_[i][0]);
        DrawObjectQlvBase::AddToScene(marks_[i][1]);
    }
    DrawObjectQlvBase::AddToScene(area_ == kAreaRows ? rowCursor_ : choiceCursor_);
}

void MatchOptionControl::SetPanelLayer(int32_t layer) {
    // The layer is cut to eight bits, so 256 would become 0.
    const auto b = static_cast<uint8_t>(layer);
    auto set = [b](DrawObjectQlvBase* o) {
        if (o != nullptr) {
            o->SetPartsSortLayer(b);
        }
    };
    set(frame_);
    set(background_);
    set(choiceMarks_[0]);
    set(choiceMarks_[1]);
    // Objects that are not drawn at the moment get the layer too, since a change of column or area
    // can bring them in later.
    for (int32_t i = 0; i < kOptions; ++i) {
        set(rows_[i]);
        set(marks_[i][0]);
        set(marks_[i][1]);
    }
    set(rowCursor_);
    set(choiceCursor_);
}
