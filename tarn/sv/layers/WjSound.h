#pragma once
// A positioned sound of the model layer, heard from a listener: each update gives its volume
// from the distance (near/far curve with roll-off), its direction in the listener's view as
// 16-bit angles (azimuth, positive to the right, +-0x8000 straight behind; the azimuth mapped
// to the field of view; elevation), a front/side factor, a distance ratio and a Doppler pitch
// ratio. Angles: 65536 a full turn.
//
// The listener is a singleton that follows the camera of a draw environment (its own, or the
// current one when it has none), or a position the game sets. `WjSoundUpdateAll` updates it,
// then every registered sound that is not frozen; a sound is seen through the camera's view
// moved to the listener. Module of tarn_psp's graphics library; it may use tarn/sv/object
// (environments and cameras), tarn/yq and tarn/yq/sound (fall-off).
#include <cstdint>

#include "tarn/yq/sound/KdSoundLevels.h"

class SvEnv;
class WjSound;
struct SvVector;

struct WjSoundListener {
    static constexpr int32_t kDefaultFieldOfView = 10922;  // 60 degrees
    static constexpr float kDefaultSoundSpeed = 5.728334f;

    // The singleton, made on the default heap; true when one exists afterwards.
    static bool Create();
    static void Destroy();
    static WjSoundListener* GetInstance();
    // Setters of the singleton (nothing without it).
    static void SetEnv(SvEnv* env);
    static void SetSoundSpeed(float speed);
    // The game sets the position (the camera's eye no longer moves it) / gives it back.
    static void SetManualPosition(const SvVector* at);
    static void ClearManualPosition();
    static void GetState(SvVector* at, SvVector* velocity);
    static float GetSoundSpeed();         // kDefaultSoundSpeed without the singleton
    static float GetReferenceDistance();  // 0 without the singleton

    ~WjSoundListener();

    SvEnv* env = nullptr;  // null: the current environment
    bool manual = false;
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Distance units per update (the Doppler term).
    float speedOfSound = 5.728334f;
    float referenceDistance = 100.0f;
    int32_t fieldOfView = kDefaultFieldOfView;
    // Position change over the last update (valid from the second update on).
    float velocity[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t updateCount = 0;
    WjSound* cues = nullptr;

    // Follows the environment's camera: its eye (unless manual) and its field of view (0 for an
    // orthographic screen); the velocity is the position's change (0 on the first update).
    void Update(SvEnv* environment);

  private:
    void takeVelocity();
    float lastPosition_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// Sounds heard by the singleton: added at the head of its list / taken out (1 when found).
void WjSoundRegister(WjSound* sound);
int WjSoundUnregister(WjSound* sound);
// Updates the singleton from its environment (or the current one; nothing without either),
// then every registered sound that is not frozen, in list order.
void WjSoundUpdateAll();

class WjSound {
  public:
    static constexpr uint32_t kElevation = 0x1;
    static constexpr uint32_t kDoppler = 0x2;
    static constexpr uint32_t kSilentBeyondFar = 0x4;
    static constexpr uint32_t kFrozen = 0x8;
    static constexpr uint32_t kOwnReference = 0x10;
    static constexpr uint32_t kFixedDistance = 0x20;
    static constexpr uint32_t kFixedRatio = 0x40;
    static constexpr uint32_t kNoListener = 0x8000;

    WjSound();
    virtual ~WjSound();
    WjSound(const WjSound&) = delete;
    WjSound& operator=(const WjSound&) = delete;

    // Results back to direction 0, volume 0, ratios 1.
    void Reset();
    // Through the environment's camera, moved to the singleton's position: 1 when computed; 0
    // without the singleton (unchanged) or without an environment with a camera (logged once,
    // the sound marked).
    int Update(SvEnv* environment);
    // Update unless frozen; a null environment is the singleton's (or the current one).
    void UpdateIfActive(SvEnv* environment);

    uint32_t flags = 0;
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    KdSoundCurve curve{};
    float ownReferenceDistance = 1.0f;
    float fixedDistance = 0.0f;
    // Computed.
    float level = 0.0f;  // the volume, 0 .. 1
    float distance = 0.0f;
    float distanceRatio = 1.0f;  // distance / reference distance, at most 1
    int32_t azimuth = 0;
    int32_t mappedAzimuth = 0;  // the azimuth re-scaled so the view's edge is 30 degrees
    int32_t elevation = 0;
    float sideFactor = 0.0f;  // -1 .. 1
    double dopplerRatio = 1.0;
    int32_t direction = 0;  // the azimuth as 0 .. 65535, clockwise from the view's forward
    int32_t panAngle = 0;
    int32_t updateCount = 0;  // stops at 2
    // The results of the update before.
    struct Previous {
        int32_t azimuth = 0;
        int32_t elevation = 0;
        float sideFactor = 0.0f;
        float level = 0.0f;
        double dopplerRatio = 1.0;
    } previous;

  private:
    friend struct WjSoundListener;
    friend int WjSoundUnregister(WjSound* sound);
    friend void WjSoundRegister(WjSound* sound);
    friend void WjSoundUpdateAll();
    void Register(WjSoundListener* listener);
    void Unregister();
    bool noEnvironment();
    void begin(const WjSoundListener* listener);
    void finish(float x, float y, float z, const WjSoundListener* listener);
    WjSoundListener* listener_ = nullptr;
    WjSound* nextCue_ = nullptr;
    float lastPosition_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// The azimuth of a view-space point (x right, z < 0 in front) as a 16-bit angle.
int32_t WjSoundAzimuth(float x, float z);
// The azimuth re-scaled for a field of view (both 16-bit angles): the view's edge goes to 30
// degrees, straight ahead stays 0 and straight behind 180.
int32_t WjSoundMapAzimuth(int32_t azimuth, int32_t fieldOfView);
// The front/side factor of a mapped azimuth, -1 .. 1.
float WjSoundSideFactor(int32_t mappedAzimuth);
