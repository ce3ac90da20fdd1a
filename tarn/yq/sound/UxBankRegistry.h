#pragma once
// Registry of sound banks bound to the sequence and one-shot player: eight buckets by id,
// records that know their bound sound-data and sequence ids, and where their data lives
// (in place or copied into sound memory).
#include <cstdint>

#include "platform/audio/SoundSequence.h"

class UxSoundMemory;

struct UxBankRecord {
    UxBankRecord* next;
    uint16_t one;
    uint16_t copied;  // 1: the data lives in sound memory
    int32_t id;
    uint32_t size;
    SceSsSoundDataWork bindRecord;
    int32_t soundDataId;
    SceSsSMFWork sequenceWork;
    int32_t sequenceId;  // -1 without a sequence
    const uint8_t* data;
};

class UxBankRegistry {
  public:
    static constexpr int kBuckets = 8;

    UxBankRegistry();
    virtual ~UxBankRegistry();
    UxBankRegistry(const UxBankRegistry&) = delete;
    UxBankRegistry& operator=(const UxBankRegistry&) = delete;

    // Binds a bank block of `size` bytes (0: the size of the heap block holding it). Area -1
    // uses it in place, 0 or 1 copies it into that area of `memory`. Returns the bank id, 0 on
    // failure (nothing is left behind).
    int32_t Bind(const void* data, uint32_t size, int area, UxSoundMemory* memory);
    void Unbind(int32_t id, UxSoundMemory* memory);
    void UnbindAll(UxSoundMemory* memory);
    const UxBankRecord* Find(int32_t id) const;

    int32_t GetCount() const { return count_; }
    int32_t GetNextId() const { return nextId_; }

  private:
    void Unlink(UxBankRecord* r);
    void Release(UxBankRecord* r, UxSoundMemory* memory);

    char tag_[4];
    UxBankRecord* buckets_[kBuckets] = {};
    int32_t count_ = 0;
    int32_t nextId_ = 1;
};

// The chunks of a bank block that binding uses, each null when absent, with their data sizes
// (binding reads no further). The effect record is the 32 bytes that start 12 bytes into the
// "PEFC" data.
struct UxBankChunks {
    const uint8_t* phdc = nullptr;
    const uint8_t* pbdc = nullptr;
    const uint8_t* psmf = nullptr;
    const uint8_t* effect = nullptr;
    uint32_t phdcSize = 0;
    uint32_t pbdcSize = 0;
    uint32_t psmfSize = 0;
};
// Walks the inner chunks of a block of `size` bytes up to "EOFC" (or the block's end). False
// when a chunk's header or data does not lie inside the block.
bool UxWalkBankChunks(const uint8_t* block, uint32_t size, UxBankChunks& out);
