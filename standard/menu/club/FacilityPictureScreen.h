#pragma once
// FacilityPictureScreen: the picture behind the construction menus, the clubhouse grounds
// (mode 0, packs 101..103) or the stadium (mode 1, packs 125..127) of the home town's scenery
// variant, composed at start from a base and the pieces the club's level and complete
// facilities choose, under a cloud layer; it fades in from black and out again by 85 a frame.
// Module of the club management menus; it uses the screen framework and the works.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/club/ConstructionRules.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;
class QlvPart;

class FacilityPictureScreen : public MenuScreen {
  public:
    enum Phase : int32_t { kFadingIn = 0, kShown = 1, kFadingOut = 2, kFadedOut = 3 };

    // The mode can be given at creation, which acquires the resources.
    FacilityPictureScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mode = 0);
    ~FacilityPictureScreen() override;

    // 0 clubhouse, 1 stadium; before the screen acquires its resources.
    void SetMode(int32_t mode) { mode_ = mode == 1 ? 1 : 0; }
    // The pack of a mode and variant.
    static int32_t PackOf(int32_t mode, int32_t variant);

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    // Fades in again from black.
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float[2]) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    int32_t Mode() const { return mode_; }
    int32_t Variant() const { return variant_; }
    int32_t PhaseNow() const { return phase_; }
    float Brightness() const { return brightness_; }
    int32_t PieceCount() const { return pieceCount_; }
    construction::PicturePiece Piece(int32_t i) const {
        return i >= 0 && i < pieceCount_ ? pieces_[i] : construction::PicturePiece{-1, -1};
    }
    // The piece's drawable was made (its item exists in "parts").
    bool PieceBuilt(int32_t i) const {
        return i >= 0 && i < pieceCount_ && slots_[i].drawable != nullptr;
    }

  private:
    struct Slot {
        const QlvPart* placeholder;
        DrawObjectQlvBase* drawable;
    };
    void AddPiece(const construction::PicturePiece& piece);
    void DestroyDrawables();

    int32_t phase_ = kFadingIn;
    int32_t mode_ = 0;
    int32_t variant_ = 0;
    ScreenLayoutPack pack_;
    DrawObjectQlvBase* placeholder_ = nullptr;
    DrawObjectQlvBase* cloud_ = nullptr;
    Slot slots_[construction::kMaxPicturePieces] = {};
    construction::PicturePiece pieces_[construction::kMaxPicturePieces] = {};
    int32_t pieceCount_ = 0;
    float brightness_ = 0.0f;
    int32_t layer_ = 0;
};
