#pragma once
// MatchOptionControl: the match option panel: seven on/off option rows and a choice row of
// three columns (two presets and a custom set) with their cursors. The cursor starts on the
// choice row; left and right move the column and show its options, enter takes a preset column
// or steps into the rows of the custom column, where left and right switch the row's option and
// enter takes the shown options. Cancel on the rows goes back to the choice row, on the choice
// row it closes the panel with the options and the choice it opened with. The panel closes
// with its frame's closing animation and is then finished (state 6); its seven result bytes
// and its answer (the column taken) are what the owner copies back.
// The season's match option record keeps the seven option bytes at bytes 0..6 and the choice
// word at bytes 12..15.
// Module of the match interface; it uses the layout instances of the screen framework.
#include <cstdint>

class CommonPackLayout;
class CHeap;
class DrawObjectQlvBase;
class PadInput;

// The season's seven match option bytes (0 or 1 each).
uint8_t* MatchOptionBytes();
// The season's match option choice (0, 1 or 2 as the owner stored it).
int32_t MatchOptionChoice();
void SetMatchOptionChoice(int32_t choice);

class MatchOptionControl {
  public:
    static constexpr int32_t kOptions = 7;
    static constexpr int32_t kChoices = 3;
    enum State : int32_t { kIdle = 0, kOpening = 1, kRunning = 2, kClosing = 5, kFinished = 6 };
    enum Area : int32_t { kAreaRows = 1, kAreaChoice = 2 };
    // The options each preset column shows, and the custom column's until it is edited.
    static const uint8_t kPresets[2][kOptions];
    static const uint8_t kCustomDefault[kOptions];

    MatchOptionControl() = default;
    MatchOptionControl(const MatchOptionControl&) = delete;
    MatchOptionControl& operator=(const MatchOptionControl&) = delete;
    virtual ~MatchOptionControl() { DestroyPanelObjects(); }

    // The panel's draw objects from the main layout (item 0 the frame) and the parts layout
    // (0 the background, 42 and 43 the preset and custom choice markers, 44 the rows and the row
    // cursor, 47 the choice cursor, 46 and 45 each row's on and off markers).
    void BuildPanel(const CommonPackLayout& main, const CommonPackLayout& parts, CHeap* heap);
    // The same from any two layouts: main(id) and parts(id) make the draw object of an item.
    template <class MakeMain, class MakeParts>
    void BuildPanelWith(MakeMain main, MakeParts parts) {
        DestroyPanelObjects();
        frame_ = main(0);
        background_ = parts(0);
        choiceMarks_[0] = parts(42);
        choiceMarks_[1] = parts(43);
        for (DrawObjectQlvBase*& r : rows_) {
            r = parts(44);
        }
        rowCursor_ = parts(44);
        choiceCursor_ = parts(47);
        for (auto& pair : marks_) {
            pair[0] = parts(46);
            pair[1] = parts(45);
        }
    }
    void DestroyPanelObjects();

    // Opens the panel on the starting options (0 or 1 each) and the stored choice (0 and 1
    // stay, anything else is the custom column 2).
    virtual void StartPanel(const uint8_t start[kOptions], int32_t storedChoice);
    // One frame of the panel keys while it runs.
    virtual void InputStep(const PadInput& pad);
    // The answer record {result bytes 0..6, answer, choice, 0, 0, 0}, a second output 0; hides
    // the panel.
    virtual void ClosePanel(int32_t record[10], int32_t* second);
    // One frame of the objects: animations advanced, objects placed at their frame parts; a
    // finished closing animation finishes the panel.
    void StepPanel();
    void DrawPanel() const;
    // The sort layer of every draw object.
    void SetPanelLayer(int32_t layer);

    int32_t PanelState() const { return state_; }
    int32_t Choice() const { return choice_; }
    int32_t CursorRow() const { return row_; }
    int32_t CursorArea() const { return area_; }
    int32_t Answer() const { return answer_; }
    bool PanelVisible() const { return visible_; }
    // The option a row shows, and the result byte the owner copies back.
    uint8_t Shown(int32_t row) const { return InRow(row) ? shown_[row] : 0; }
    uint8_t Result(int32_t row) const { return InRow(row) ? result_[row] : 0; }
    uint8_t StartValue(int32_t row) const { return InRow(row) ? start_[row] : 0; }
    int32_t RowState(int32_t row) const { return InRow(row) ? rowState_[row] : 0; }
    const DrawObjectQlvBase* OnMarker(int32_t row) const {
        return InRow(row) ? marks_[row][0] : nullptr;
    }
    const DrawObjectQlvBase* OffMarker(int32_t row) const {
        return InRow(row) ? marks_[row][1] : nullptr;
    }

  protected:
    static bool InRow(int32_t row) { return row >= 0 && row < kOptions; }
    void ShowColumn();
    void ShowMarks(int32_t row);
    void Highlight(int32_t row);
    void Leave(int32_t row);
    void Finish(int32_t answer, bool keep);

    DrawObjectQlvBase* frame_ = nullptr;
    DrawObjectQlvBase* background_ = nullptr;
    DrawObjectQlvBase* choiceMarks_[2] = {};
    DrawObjectQlvBase* rows_[kOptions] = {};
    DrawObjectQlvBase* rowCursor_ = nullptr;
    DrawObjectQlvBase* choiceCursor_ = nullptr;
    DrawObjectQlvBase* marks_[kOptions][2] = {};
    uint8_t start_[kOptions] = {};
    uint8_t shown_[kOptions] = {};
    uint8_t custom_[kOptions] = {};
    uint8_t result_[kOptions] = {};
    int32_t rowState_[kOptions] = {};
    int32_t openChoice_ = 0;
    int32_t choice_ = 0;
    int32_t row_ = 0;
    int32_t area_ = kAreaChoice;
    int32_t answer_ = -1;
    int32_t state_ = kIdle;
    bool visible_ = false;
};
