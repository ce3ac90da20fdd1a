#pragma once
// ColorGridScreen: the player edit's colour pickers (pack 146): up to fourteen swatches in two
// columns of seven, colours 0..6 down the left column and 7..13 down the right. Moving the
// cursor shows the colour under it on the live preview at once, confirming keeps it, and
// cancelling puts the kept colour back. The members differ in their colour count and source,
// in what a chosen colour is written to and in their cursor part. Decisions are grid cells, 10000
// on cancel.
// Module of the player management screens; it uses the grid control, the palette and the
// player edit's preview.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class ColorGridScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 146;
    static constexpr int32_t kCells = 14;

    ColorGridScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~ColorGridScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void ResetDecision() override;
    int32_t ConfirmDecision(int32_t decision) override;
    void OnCursorMoved(int32_t cell) override;

    virtual int32_t GetColorCount() const = 0;
    virtual void FillColors();
    virtual void Apply(int32_t colourIndex) = 0;
    virtual int32_t GetCursorPartId() const { return 4; }
    // Colour i as RGBA on a 0..255 scale.
    virtual void Color(int32_t i, float out[4]) const = 0;

    // Re-applies the committed cell's colour.
    void ApplyCommitted();
    int32_t CommittedCell() const { return committed_; }
    // The colour index of a grid cell: down the left column first.
    static int32_t ColorOfCell(int32_t cell) { return cell / 2 + 7 * (cell % 2); }
    // The colour the swatch of colour i was given, all zero when unused.
    const float* SwatchColor(int32_t i) const { return swatch_[i]; }

  private:
    ScreenLayoutPack pack_;
    ListPart cells_[kCells];
    QlvPartColorModifier tints_[kCells];
    float swatch_[kCells][4] = {};
    bool made_[kCells] = {};
    int32_t committed_ = 0;
};

// The model colour: the palette's 14 kit shades; written to the preview and to the edit player.
class ModelColorGridScreen : public ColorGridScreen {
  public:
    using ColorGridScreen::ColorGridScreen;
    int32_t GetColorCount() const override { return 14; }
    void Apply(int32_t colourIndex) override;
    int32_t GetCursorPartId() const override { return 5; }
    void Color(int32_t i, float out[4]) const override;
};

// A face colour: one byte (9, 12, 16, 21, 23) or word 4 of the face block, from its table.
class FaceColorGridScreen : public ColorGridScreen {
  public:
    FaceColorGridScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t faceOffset);
    int32_t GetColorCount() const override { return count_; }
    void Apply(int32_t colourIndex) override;
    void Color(int32_t i, float out[4]) const override;
    int32_t FaceOffset() const { return offset_; }

  private:
    int32_t offset_;
    int32_t count_;
    const uint8_t (*table_)[4];
};
