#pragma once
// The vibration server: the play state of vibration presets per controller and per requesting
// client. The motor operations do nothing on this hardware; the play, pause, stop and repeat
// bookkeeping is kept so that clients see their presets start, end and be taken over.
#include <cstdint>

class YqPadServer;
class YqVibrateServer;

struct YqVibratePreset {
    int32_t id;
    int32_t frames;  // length of one play in frames (at least 1)
    YqVibratePreset* next;
};

class YqVibrateController {
  public:
    static constexpr uint32_t kActive = 1u << 31;
    static constexpr uint32_t kStarted = 1u << 3;
    static constexpr uint32_t kStopRequested = 1u << 4;
    static constexpr uint32_t kPaused = 1u << 2;
    static constexpr uint32_t kPauseRequested = 1u << 1;
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kPlaying = 0x1000;
    static constexpr int32_t kStopping = 0x8000;

    // The ticket of the play, or -1 when it fails.
    int32_t Play(int32_t presetId);
    void Stop();
    void Pause() { flags |= kPauseRequested; }
    void Resume() { flags &= ~(kPaused | kPauseRequested); }
    void Update();

    YqPadServer* pad = nullptr;
    YqVibrateServer* server = nullptr;
    int32_t port = 0;
    int32_t playState = kIdle;
    uint32_t flags = 0;
    int32_t presetId = -1;
    int32_t ticket = -1;
    int32_t framesLeft = 0;
};

class YqVibrateClient {
  public:
    static constexpr uint32_t kActive = 1u << 31;
    static constexpr uint32_t kRunning = 1u << 28;
    static constexpr uint32_t kFinished = 1u << 27;
    static constexpr uint32_t kTakenOver = 1u << 26;
    enum Request : int32_t {
        None = 0,
        PlayRequest = 1,
        StopRequest = 2,
        PauseRequest = 3,
        ResumeRequest = 4
    };

    YqVibrateClient();
    ~YqVibrateClient();
    YqVibrateClient(const YqVibrateClient&) = delete;
    YqVibrateClient& operator=(const YqVibrateClient&) = delete;

    void Play(int32_t presetId, int32_t repeats = 1);
    void Stop() { request = StopRequest; }
    void Pause() { request = PauseRequest; }
    void Resume() { request = ResumeRequest; }
    void Update();

    uint32_t flags = 0;
    int32_t request = None;
    int32_t requestedId = -1;
    int32_t requestedRepeats = 0;
    int32_t playingId = -1;
    int32_t ticket = -1;
    int32_t repeatsWanted = 0;
    int32_t repeatsDone = 0;
    YqVibrateClient* next = nullptr;
    YqVibrateServer* server = nullptr;
};

class YqVibrateServer {
  public:
    static constexpr uint32_t kReady = 1u << 29;
    static constexpr uint32_t kFailed = 1u << 30;

    YqVibrateServer();
    ~YqVibrateServer();
    YqVibrateServer(const YqVibrateServer&) = delete;
    YqVibrateServer& operator=(const YqVibrateServer&) = delete;

    // Presets are defined by the game: id and length in frames. 0 when the id exists.
    int AddPreset(int32_t id, int32_t frames);
    const YqVibratePreset* FindPreset(int32_t id) const;
    void Update();

    uint32_t flags = 0;
    YqPadServer* pad = nullptr;
    YqVibrateController controller;
    YqVibratePreset* chains[7] = {};
    YqVibrateClient* clients = nullptr;
};

int YqVibrateCreateServer();
int YqVibrateDestroyServer();
int YqVibrateUpdate();
YqVibrateController* _VibrateControlerGet(int index);
