#pragma once
// EndingPhoto: one player of the own club posed for the award and ending screens (task row 16):
// in the club's kit with his shirt number, in the prepared scene of the photo kind (file 33:
// its camera, lights, person flag, texture variants, placement and pose, ball flag and
// placement), with the ball (file 42) or, for kind 9, a trophy (file 30) beside him.
// EndingPhotoScene: the 1,600-byte scene block, read by offset.
// Module of the 3D presentation; it uses the human model and figure, the appearance resources,
// the photo props, the trophy set, the chronicle poses' decoder and the season data.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/PersonAppearance.h"
#include "standard/human3d/PhotoProps.h"
#include "standard/human3d/SceneEffects.h"
#include "standard/human3d/SkeletalModelObject.h"
#include "standard/human3d/TrophyDisplay.h"
#include "standard/wq/wqMath.h"

class CHeap;
class FileBase;
class HumanModel;
class LightSet;
struct TeamAppearance;
class Camera3D;

// The scene block's fields by offset; the camera at 16 and the light set at 80 are decoded
// from the block's file entry.
struct EndingPhotoScene {
    static constexpr uint32_t kBytes = 1600;
    static constexpr uint32_t kPersonFlag = 388;
    static constexpr uint32_t kVariantA = 392;
    static constexpr uint32_t kVariantB = 396;
    static constexpr uint32_t kPersonMatrix = 400;
    static constexpr uint32_t kPose = 464;
    static constexpr int32_t kPoseNodes = 22;
    static constexpr uint32_t kBallFlag = 1520;
    static constexpr uint32_t kBallMatrix = 1536;

    static int32_t Word(const uint8_t* scene, uint32_t at);
    static void Matrix(const uint8_t* scene, uint32_t at, WqMatrix* out);
    // The 22 node poses (48 bytes each) into `out` (at most `count`).
    static void Poses(const uint8_t* scene, WqPose* out, int32_t count);
};

class EndingPhoto {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kNumberFile = 59;
    static constexpr int32_t kBallFile = 42;
    static constexpr int32_t kSceneFile = 33;
    static constexpr int32_t kOwnClub = 226;
    static constexpr int32_t kTrophyKind = 9;
    static constexpr int32_t kTrophyModel = 11;
    static constexpr int32_t kTrophyNodes = 10;
    static constexpr uint32_t kInflateBytes = 81920;
    static constexpr uint32_t kFileBytes = 51200;
    static constexpr uint32_t kEditInflateBytes = 40960;
    static constexpr uint32_t kEditVariantBytes = 10240;

    EndingPhoto();
    virtual ~EndingPhoto();

    // The own club's appearance record dresses the player; its kit 0 names the number sheet.
    void Init(CHeap* heap, const TeamAppearance* appearance);
    void Term();
    // The model and the four files loaded; the first time the props are set up.
    bool IsReady();
    // Poses photo `kind` for a player; nothing before ready or for a kind file 33 lacks.
    void Request(int32_t kind, int32_t personId, int32_t keeper, int32_t shirtNumber);
    void Draw();
    void SetOffset(int32_t x, int32_t y) {
        offsetX_ = x;
        offsetY_ = y;
    }
    // Builds the figure once the requested player's head is built; 1 while it is ready.
    int32_t UpdateFigure();

    HumanFigure& Figure() { return figure_; }
    HumanModel* Human() const { return human_; }
    const PersonAppearance& Person() const { return person_; }
    const uint8_t* Scene() const { return scene_; }
    int32_t Kind() const { return kind_; }
    int32_t IsPending() const { return pending_; }
    int32_t NumberTextureId(int32_t n) const { return props_.NumberTextureId(n); }
    // What the last draw drew: the person, the ball, the trophy.
    int32_t DrewPerson() const { return drewPerson_; }
    int32_t DrewBall() const { return drewBall_; }
    int32_t DrewTrophy() const { return drewTrophy_; }
    // The trophy of kind 9: model 11 of the trophy set posed through its 10 node poses.
    const SkeletalModelObject& Trophy() const { return trophy_; }
    const WqPose& TrophyPose(int32_t i) const { return trophyPoses_[i]; }
    int32_t TrophyBuilt() const { return trophyBuilt_; }
    const PersonAppearanceRequest& LastRequest() const { return request_; }
    const uint8_t* InflateBuffer() const { return buffers_[0]; }
    const uint8_t* FileBuffer() const { return buffers_[1]; }

  private:
    void Setup();
    void BuildTrophy();

    CHeap* heap_ = nullptr;
    HumanFigure figure_;
    HumanFigureList figureList_;
    HumanModel* human_ = nullptr;
    PersonAppearance person_;
    FileBase* ballFile_ = nullptr;
    FileBase* numberFile_ = nullptr;
    FileBase* sceneFile_ = nullptr;
    uint8_t* buffers_[2] = {};
    PhotoProps props_;
    TrophyDisplay trophies_;
    SkeletalModelObject trophy_;
    WqPose trophyPoses_[kTrophyNodes];
    WqMatrix trophyPalette_[kTrophyNodes];
    int32_t trophyBuilt_ = 0;
    WqMatrix trophyMatrix_;
    int32_t offsetX_ = 0, offsetY_ = 0;
    int32_t setUp_ = 0;
    WqMatrix personMatrix_;
    WqMatrix ballMatrix_;
    alignas(16) uint8_t scene_[EndingPhotoScene::kBytes] = {};
    int32_t pending_ = 0;
    int32_t figureReady_ = 0;
    int32_t personId_ = 0;
    int32_t keeper_ = 0;
    uint8_t shirtNumber_ = 0;
    int32_t kind_ = -1;
    PersonAppearanceRequest request_;
    int32_t drewPerson_ = 0;
    int32_t drewBall_ = 0;
    int32_t drewTrophy_ = 0;
};
