#pragma once
// FaceTypeListScreen: the player edit's list of the 127 base face types (pack 161), in five
// categories switched with L and R (held, they stop at the first or last; a fresh press wraps).
// Moving the cursor shows the face type under it on the preview; cancelling puts back the kept
// one.
// Module of the player management screens; it uses the list control, the edit texts and the
// player edit's preview.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/player/PlayerEditKit.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FaceTypeListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 161;
    static constexpr int32_t kMaxRows = 40;
    static constexpr int32_t kCategories = 5;

    FaceTypeListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~FaceTypeListScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void ResetDecision() override;
    int32_t ConfirmDecision(int32_t decision) override;
    void OnCursorMoved(int32_t row) override;

    void ShowCategory(int32_t k);
    // Shows the category holding face type t with the cursor on it; an empty list when no
    // category holds it.
    void ShowCategoryOf(int32_t t);
    // The ids of category k and their number.
    static const int32_t* CategoryIds(int32_t k, int32_t* count);

    int32_t Category() const { return category_; }
    int32_t RowCount() const { return count_; }
    int32_t RowId(int32_t r) const { return ids_[r]; }
    int32_t CommittedType() const { return committed_; }
    int32_t HeaderAnimation() const { return headerAnim_; }

  private:
    void FillRows(const int32_t* ids, int32_t n);
    void ClearRows();
    void Switch(int32_t k, int32_t animation);

    ScreenLayoutPack pack_;
    EditTextFile texts_;
    ListPart rows_[kMaxRows];
    int32_t ids_[kMaxRows] = {};
    ListPart header_;
    ListPart fixed_;
    bool built_ = false;
    int32_t count_ = 0;
    int32_t committed_ = 0;
    int32_t category_ = 0;
    int32_t headerAnim_ = -1;
};
