#pragma once
// FaceSliderScreen: a slider list of the player edit (pack 158): each row is one face
// parameter shown as a knob on a bar; left and right move it by one and change the preview at
// once; cancelling puts back the values the screen loaded. Seven members, by the face bytes
// their rows edit, their bounds and knob steps (pixels per unit); every slider spans 90 pixels
// each side of the centre at full range.
// Module of the player management screens; it uses the list control, the edit texts and the
// player edit's preview.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/player/PlayerEditKit.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/PartModifier.h"

class FaceSliderScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 158;
    static constexpr int32_t kMaxRows = 6;
    static constexpr float kCentreX = 168.0f;

    struct Row {
        int32_t label;
        int32_t faceByte;
        int32_t bound;
        float step;
    };
    struct Member {
        int32_t rows;
        Row row[kMaxRows];
    };
    // Member 1..7.
    static const Member& MemberTable(int32_t n);

    // The knob of a row: puts its bar's centre part at 168 + value x step.
    class Knob : public PartModifier {
      public:
        void Apply(QlvPart* part) override;
        float step = 4.5f;
        int32_t value = 0;
    };

    FaceSliderScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t member = 1);
    ~FaceSliderScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void ResetDecision() override;
    int32_t ConfirmDecision(int32_t decision) override;
    void OnCursorMoved(int32_t row) override;

    virtual void FillLabels();
    // Nonzero: the committed values back on the knobs and the preview; 0: the cursor row's
    // left and right.
    virtual void Apply(int32_t mode);
    virtual void LoadFromFace();
    virtual int32_t GetRowCount() const { return member_->rows; }

    const Knob& KnobOf(int32_t row) const { return knobs_[row]; }
    int32_t Committed(int32_t row) const { return committed_[row]; }
    // The x the knob of a row puts its part at.
    float KnobX(int32_t row) const { return kCentreX + knobs_[row].value * knobs_[row].step; }
    int32_t HighlightedRow() const { return highlighted_; }

  private:
    const Member* member_;
    ScreenLayoutPack pack_;
    EditTextFile texts_;
    ListPart rows_[kMaxRows];
    Knob knobs_[kMaxRows];
    int32_t committed_[kMaxRows] = {};
    int32_t made_ = 0;
    int32_t highlighted_ = -1;
};
