#pragma once
// The squad roster panel: one shared panel that lists the members of one squad of the player's
// army (up to 20 rows of face, leader marker, class icon and a name or job text) with a button
// that switches every row between names and job texts. Its owner builds it under its root part,
// refreshes it for a squad and drives its open, close and switch animations.
#include <cstdint>

#include "tarn/if/menu/BmIfMenuKit.h"

class IfParts;
class SvSprite;
class SvTextureSurface;

class BmIfSquadPanel {
  public:
    static constexpr int32_t kMaxRows = 20;
    static constexpr int32_t kFaceGroupSlot = 151;
    static constexpr int16_t kFirstFaceId = 105;

    // Makes the one panel: 1, or 0 (nothing changed) when one exists.
    static int Create();
    static void Destroy();
    // The panel (null when none, or when it is not valid).
    static BmIfSquadPanel* Get();
    // Forgets its resources, releases the face-group slot; frees it when bit 0 of flags is set.
    static void Release(BmIfSquadPanel* panel, int32_t flags);
    static void AcquireFaceTexture();
    static int IsFaceTextureReady();
    // The face size of the rows (24 x 16), set once at start.
    static void InitFaceSize();

    // Builds the parts under `owner`'s tree and shows squad 0; nothing when built or no owner.
    void Build(IfParts* owner);
    void Refresh(int32_t squad);
    void ApplyNameMode(int32_t mode);
    void ToggleNameMode();
    void Open();
    void Close();
    void PlaySwitchLeft();
    void PlaySwitchRight();
    void AttachTo(IfParts* part, int32_t anchor);

    IfParts* GetFrame() const { return frame_; }
    IfParts* GetList() const { return list_; }
    IfParts* GetButton() const { return button_; }
    IfParts* GetRow(int32_t i) const { return valid(i) ? rows_[i] : nullptr; }
    IfParts* GetNameText(int32_t i) const { return valid(i) ? names_[i] : nullptr; }
    IfParts* GetJobText(int32_t i) const { return valid(i) ? jobs_[i] : nullptr; }
    IfParts* GetFace(int32_t i) const { return valid(i) ? faces_[i] : nullptr; }
    IfParts* GetMarker(int32_t i) const { return valid(i) ? markers_[i] : nullptr; }
    IfParts* GetClassIcon(int32_t i) const { return valid(i) ? icons_[i] : nullptr; }
    int32_t GetRowCount() const { return rowCount_; }
    int32_t GetNameMode() const { return nameMode_; }
    int32_t GetSquad() const { return squad_; }

  private:
    static bool valid(int32_t i) { return i >= 0 && i < kMaxRows; }
    void playButton(int32_t motion);
    void refreshRow(int32_t i, int32_t memberId, const struct BmSquad& squad);

    IfParts* owner_ = nullptr;
    IfParts* frame_ = nullptr;
    IfParts* background_ = nullptr;
    IfParts* list_ = nullptr;
    IfParts* button_ = nullptr;
    IfParts* buttonText_ = nullptr;
    IfParts* rows_[kMaxRows] = {};
    IfParts* markers_[kMaxRows] = {};
    IfParts* icons_[kMaxRows] = {};
    IfParts* names_[kMaxRows] = {};
    IfParts* jobs_[kMaxRows] = {};
    IfParts* faces_[kMaxRows] = {};
    IfParts* blinks_[kMaxRows] = {};
    int32_t rowCount_ = kMaxRows;
    int32_t nameMode_ = 0;
    uint8_t squad_ = 0;
    BmIfSpriteSet layout_;
    BmIfSpriteSet faceGroup_;
    SvSprite* sets_[3] = {};  // sprite sets 6, 5 and 2 of the briefing model
    SvTextureSurface* setTextures_[3] = {};
};
