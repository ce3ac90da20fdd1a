#pragma once
// The debug processes that audition the game's sounds: "SoundTest" (effects, positioned effects
// and the attenuation values), "VoiceTest" (voices of a voice pack), "StreamTest" (streams of
// the stream archive) and "BgmTest" (music). Each reads the game pad in its phase-2 step and
// prints its page with the debug print; each is in the boot menu under its name.
#include <cstdint>

#include "tarn/framework/Task.h"

class BmPad;

class KdSoundTestBase : public Task {
  public:
    explicit KdSoundTestBase(Task* parent);

  protected:
    // Pad words of this frame (0 without a pad): newly pressed, repeating, held.
    uint32_t pressed_ = 0;
    uint32_t repeat_ = 0;
    uint32_t held_ = 0;
    float stickX_ = 0.0f;
    float stickY_ = 0.0f;
    void readPad();
    // One line of the page (the selected line in colour 0xFF88FF88).
    void line(int row, bool selected, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
};

class KdSoundTestSe : public KdSoundTestBase {
  public:
    static constexpr uint32_t kAreaSize = 4 * 1024 * 1024;

    KdSoundTestSe(Task* parent, int32_t first, int32_t second);
    ~KdSoundTestSe() override;
    void Phase2Begin() override;
    void DrawBegin() override;

    int32_t effectRow = 0;
    int32_t handle = 0;
    int32_t direction = 0;  // degrees
    int32_t reserved = 0;
    int32_t selected = 0;
    float distance = 200.0f;
    float rangeNear = 100.0f;
    float rangeFar = 2000.0f;
    float rollOffGain = 0.75f;
    float acousticGain = 0.2f;
    float minVolume = 0.0f;
    float interiorRange = 2.0f;
    float musicHeadroom = -0.2f;
    float totalMusic = 1.0f;
    float totalEffects = 1.0f;
    int32_t musicRow = 0;

  private:
    void adjust(int32_t sign, bool large);
    uint8_t* area_ = nullptr;
};

class KdSoundTestVoice : public KdSoundTestBase {
  public:
    KdSoundTestVoice(Task* parent, int32_t first, int32_t second);
    void Phase2Begin() override;
    void DrawBegin() override;

    int32_t listIndex = 0;
    int32_t stage = 0;
};

class KdSoundTestStream : public KdSoundTestBase {
  public:
    KdSoundTestStream(Task* parent, int32_t first, int32_t second);
    void Phase2Begin() override;
    void DrawBegin() override;

    int32_t listIndex = 0;
};

class KdSoundTestBgm : public KdSoundTestBase {
  public:
    KdSoundTestBgm(Task* parent, int32_t first, int32_t second);
    ~KdSoundTestBgm() override;
    void Phase2Begin() override;
    void DrawBegin() override;

    int32_t listIndex = 0;
    float volume = 1.0f;
};

// The built-in lists (ids, ended by 0).
const int32_t* KdSoundTestVoiceList();
const int32_t* KdSoundTestStreamList();
const int32_t* KdSoundTestMusicList();
// The words a channel status is shown with ("  STOP", "  ERROR", "  WAIT", "  PLAYING").
const char* KdSoundTestStatusText(int32_t status);
