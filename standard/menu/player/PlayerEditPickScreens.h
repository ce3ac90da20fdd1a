#pragma once
// Three smaller screens of the player edit: ChoiceListScreen (a short list of named choices
// under a header: the two-row foot list and the five-row build list, pack 160), PositionGridScreen
// (the 13 positions on a pitch-shaped grid, on which exactly three picks are made, a position
// possibly more than once; pack 160) and FaceMemoryScreen (three slots that keep a face and its
// photo, to store the current face or recall a stored one; pack 158).
// Module of the player management screens; it uses the list and grid controls, the edit texts,
// the texture manager and the player edit's preview.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/player/PlayerEditKit.h"
#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"

class QlvSingleTexture;

class ChoiceListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 160;
    // rows: 2 (foot: decides 2 for row 0, 1 for row 1) or 5 (build).
    ChoiceListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t rows);
    ~ChoiceListScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t GetDecidedIndex() override;

    // Build row 0..4 -> value 1, 2, 0, 4, 3 (a negative row reads as row 0).
    static int32_t RowValue(int32_t row);
    int32_t Rows() const { return rows_; }

  private:
    ScreenLayoutPack pack_;
    EditTextFile texts_;
    EditTextFile statics_;
    ListPart parts_[5];
    ListPart header_;
    int32_t rows_;
    int32_t made_ = 0;
    bool headerMade_ = false;
};

class PositionGridScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 160;
    static constexpr int32_t kDoneCell = 16;

    PositionGridScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuGridScreen(owner, id, heap) {}
    ~PositionGridScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    int32_t ConfirmDecision(int32_t decision) override;
    void ResetDecision() override;

    // picks[0] = -1 clears them; else takes the three.
    void SetPicks(const int32_t picks[3]);
    // -1 unless three picks are held; else the second pick.
    int32_t GetMainPick() const { return count_ == 3 ? picks_[1] : -1; }
    const int32_t* Picks() const { return picks_; }
    int32_t PickCount() const { return count_; }
    // The marker animation of position p (87 + how often it is picked), and the counter's.
    int32_t MarkerAnimation(int32_t p) const { return 87 + Times(p); }
    int32_t CounterAnimation() const { return 79 - count_; }
    // The position at grid cell c, -1 for the done and disabled cells.
    static int32_t PositionAt(int32_t cell);

  private:
    int32_t Times(int32_t p) const;
    void ShowMarkers();

    ScreenLayoutPack pack_;
    EditTextFile texts_;
    StatePart markers_[13];
    StatePart counter_;
    ListPart header_;
    bool built_ = false;
    int32_t picks_[3] = {-1, -1, -1};
    int32_t count_ = 0;
    bool once_ = false;
    bool pendingJump_ = false;
};

class FaceMemoryScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 158;
    static constexpr int32_t kSlots = 3;
    static constexpr int32_t kPhotoSize = 64;

    struct Slot {
        uint8_t face[kFaceBlockBytes];
        int32_t used;
        uint8_t photo[kEditPhotoSlotBytes];
        Texture texture;
        int32_t textureId;
        // The slot's texture as the row's photo layout draws it; none when unregistered.
        QlvSingleTexture* photoSet;
    };

    FaceMemoryScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~FaceMemoryScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;

    // On the decided slot: stores the preview's face (and asks for its photo) or recalls the
    // stored one into the preview.
    void ApplySlot();
    bool IsSlotUsed();
    void SetStoreMode(int32_t flag) { storeMode_ = flag; }
    int32_t StoreMode() const { return storeMode_; }
    const Slot& GetSlot(int32_t s) const { return slots_[s]; }
    // A slot whose texture could not be registered shows no photo.
    bool ShowsPhoto(int32_t s) const { return slots_[s].textureId >= 0 && shown_[s]; }
    // The texture the row's "man_photo" sub-part draws, -1 when the row has none.
    int32_t PhotoPartTexture(int32_t s) const;
    int32_t PhotoCountdown() const { return countdown_; }

  private:
    int32_t DecidedSlot();

    ScreenLayoutPack pack_;
    CommonPackLayout photoLayout_;
    ListPart rows_[kSlots];
    DrawObjectQlvBase* photoParts_[kSlots] = {};
    Slot* slots_ = nullptr;
    bool shown_[kSlots] = {};
    int32_t made_ = 0;
    int32_t storeMode_ = 0;
    int32_t countdown_ = 0;
    int32_t waiting_ = -1;
};
