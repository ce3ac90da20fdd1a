#pragma once
// The registered instruction sets in registration order, each with its id range and its rows
// hashed into 17 buckets, and the lookup that finds an instruction's row and its set's cached
// instance in the running handle.
#include <cstdint>

#include "tarn/script/vm/ScriptInstruction.h"

class ScriptInstructionRegistry {
  public:
    static constexpr int kBuckets = 17;

    ScriptInstructionRegistry();
    ~ScriptInstructionRegistry();
    ScriptInstructionRegistry(const ScriptInstructionRegistry&) = delete;
    ScriptInstructionRegistry& operator=(const ScriptInstructionRegistry&) = delete;

    // Takes ownership of `set`; a low or high of 0x7FFF becomes the table's first or last id.
    // `inside` 1 serves the ids in low..high, 0 those outside. Returns the registration id, or 0.
    int32_t Register(ScriptInstructionSet* set, uint16_t low, uint16_t high, int inside);
    void Unregister(int32_t registrationId);
    // The instance ready to run, or null ("script:instruction'%d' not found").
    ScriptInstruction* Lookup(uint16_t id, ScriptHandle* handle, bool popArguments);
    // The row serving an id, or null (no message).
    const ScriptInstructionRow* FindRow(uint16_t id, int32_t* registrationId = nullptr) const;

  private:
    struct Entry {
        uint16_t low;
        uint16_t high;
        int32_t inside;
        int32_t registrationId;
        ScriptInstructionRow* buckets[kBuckets];
        ScriptInstructionSet* set;
    };
    static int bucketOf(uint16_t id) { return (id + id / 256) % kBuckets; }

    Entry* entries_ = nullptr;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
    int32_t nextId_ = 1;
};
