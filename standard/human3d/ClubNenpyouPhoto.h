#pragma once
// ClubNenpyouPhoto: the pictures of the club chronicle: a photo background (file 6) with the
// 3D player and, for some photos, the ball (file 42: its model and texture) posed on it by the
// photo's pose record (file 43: its camera and lights) and rendered into a texture, the
// player's shirt number from the number textures of file 59. Once rendered, the photo's
// texture takes the rendered image's header and palette, and the models are drawn into the
// photo's 138 x 78 viewport.
// Module of the 3D presentation; it uses the screen framework's files, camera set, pose
// records and image-set textures, the light sets, the photo models and the season data.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/PhotoModels.h"
#include "standard/human3d/PhotoProps.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/NenpyouPose.h"

class CHeap;
class FileBase;
class LightSet;

class ClubNenpyouPhoto {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kNumberFile = 59;
    static constexpr int32_t kBallFile = 42;
    static constexpr int32_t kPhotoFile = 6;
    static constexpr int32_t kPoseFile = 43;
    static constexpr int32_t kPhotos = 29;
    static constexpr int32_t kNumberTextures = 100;
    static constexpr int32_t kOwnClub = 226;
    static constexpr int32_t kCameraSlot = 1;
    static constexpr int32_t kLightSlot = 1;
    static constexpr float kLightRaise = 0.1f;

    struct Setup {
        int32_t numberStyle = 0;  // the entry of file 59
    };

    ClubNenpyouPhoto();
    virtual ~ClubNenpyouPhoto();

    void Create(CHeap* heap, const Setup& setup);
    // 1 when the model and the files are ready; the first time the photo is built.
    int32_t IsLoaded();
    void SetPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    // Poses photo `photo` for the player; false (nothing changed) while not loaded or when the
    // pose file has no such record.
    bool SetPhoto(int32_t photo, int32_t player, int32_t flag, int32_t number);
    // Done once the render has finished and the player is posed.
    int32_t Poll();
    // Polls the render; once done, the human and then the ball, each when shown, into the
    // 138 x 78 viewport at (x, y).
    void Draw();
    int32_t GetTextureId() const { return background_.GetTextureId(); }
    void Destroy();
    static constexpr int32_t kViewWidth = 138;
    static constexpr int32_t kViewHeight = 78;

    const NenpyouPose& GetPose() const { return pose_; }
    const HumanModel& GetHuman() const { return human_; }
    int32_t IsDone() const { return done_; }
    int32_t IsRenderPending() const { return pending_; }
    int32_t GetPhoto() const { return photo_; }
    int32_t GetNumber() const { return number_; }
    const ModelObject& GetBall() const { return props_.ball; }
    int32_t BallTextureId() const { return props_.ballTexture.id; }
    const TextureTable* BallTextureSet() const { return props_.ballSet; }
    const NenpyouPhotoTexture& GetBackground() const { return background_; }
    // Registers the textures of a shirt-number pack (an entry of file 59; mode arguments 5 and
    // 1); the number registered. Entries that are not images are skipped.
    int32_t RegisterNumbers(const void* entry, uint32_t size);
    int32_t NumberTextureId(int32_t n) const;
    // The number texture put on the model by the last render, -1 none.
    int32_t NumberOnModel() const { return numberOnModel_; }

  private:
    CHeap* heap_ = nullptr;
    uint8_t* workA_ = nullptr;
    uint8_t* workB_ = nullptr;
    HumanModel human_;
    PhotoProps props_;
    PhotoRenderWork render_;
    NenpyouPhotoTexture background_;
    // The photo kind's colours as the background took them, which every render starts from.
    uint8_t basePalette_[1024] = {};
    WqMatrix ballMatrix_;
    FileBase* numbers_ = nullptr;
    FileBase* ballFile_ = nullptr;
    FileBase* photos_ = nullptr;
    FileBase* poses_ = nullptr;
    NenpyouPose pose_;
    int32_t numberOnModel_ = -1;
    int32_t photo_ = -1;
    int32_t player_ = 0;
    int32_t flag_ = 0;
    int32_t number_ = 0;
    int32_t x_ = 0, y_ = 0;
    int32_t loaded_ = 0;
    int32_t pending_ = 0;
    int32_t done_ = 0;
};
