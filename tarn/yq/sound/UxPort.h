#pragma once
// A player port of the sound layer: the banks it may play, and up to 32 players started from
// cue requests as one-shot notes or as the bank's sequence, whose levels it keeps current.
#include <cstdint>

#include "platform/audio/SoundSequence.h"
#include "tarn/yq/sound/Ux.h"

class UxBankRegistry;

struct UxPlayerSlot {
    int32_t inUse;
    SceSsNoteAttr attr;
    int32_t zero;
    int32_t note;  // -1 once stopped
    uint32_t tag;
    int32_t sequenceId;  // -1 for a one-shot
    int32_t grace;
    int32_t cueId;
    void* attached;
    int32_t serial;
    UxCueParam param;
    int32_t levelDirty;
};

class UxPort {
  public:
    struct BankNode {
        BankNode* next;
        int32_t bankId;
    };
    struct ActiveNode {
        ActiveNode* next;
        UxPlayerSlot* slot;
    };

    explicit UxPort(int32_t index);
    virtual ~UxPort();
    UxPort(const UxPort&) = delete;
    UxPort& operator=(const UxPort&) = delete;

    void AddBank(int32_t bankId);
    void RemoveBank(int32_t bankId);
    bool HasBank(int32_t bankId) const;
    void SetVolume(float volume);
    // The next cue serial (never 0).
    int32_t NextSerial();
    // Starts a request's cue; false when it was dropped.
    bool Start(int32_t cueId, const UxCueParam& param, int32_t serial,
               const UxBankRegistry& registry);
    void Update();
    // 0, or kUxErrorNoSuchCue when no player has the serial.
    int32_t Stop(int32_t serial, bool keepTracking);
    // 0 finished, 1 starting, 2 sounding; -1 when no player has the serial.
    int32_t GetStatus(int32_t serial);
    UxPlayerSlot* FindPlayer(int32_t serial);
    int32_t CountVoices() const;

    int32_t GetActiveCount() const { return activeCount_; }
    int32_t GetSequenceId() const { return sequenceId_; }
    float GetVolume() const { return volume_; }
    int32_t GetIndex() const { return index_; }

  private:
    int32_t VolumeOf(const UxPlayerSlot& slot) const;
    uint32_t SequenceVoices() const;

    char tag_[4];
    int32_t index_;
    BankNode* banks_ = nullptr;
    int32_t word127_ = 127;
    float volume_ = 1.0f;
    int32_t serial_ = 0;
    ActiveNode* active_ = nullptr;
    int32_t activeCount_ = 0;
    int32_t volumeDirty_ = 0;
    int32_t zero_ = 0;
    uint16_t tagSerial_ = 0;
    int32_t sequenceId_ = -1;
    UxPlayerSlot slots_[kUxPlayersPerPort] = {};
};
