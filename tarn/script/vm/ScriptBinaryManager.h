#pragma once
// The loaded script binaries ("MSCR" chunks read in place by offsets), newest first, by id and
// lower-case name; and the string, module and label lookups over them. Every offset and count
// of a binary is checked against its chunk when it is loaded.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/sv/layers/WjString.h"

constexpr uint32_t kScriptVersionKey = 2005020401u;  // 0x77822EF1

class ScriptBinaryManager : public Task {
  public:
    explicit ScriptBinaryManager(Task* parent);
    ~ScriptBinaryManager() override;

    // Binary id, or 0. The chunk stays the caller's until the binary is unloaded.
    int32_t LoadBinary(const void* chunk, int32_t id, const char* name);
    void UnloadBinary(int32_t id);
    const uint8_t* GetBinaryData(int32_t id) const;
    const char* GetBinaryName(int32_t id) const;
    uint32_t GetBinaryStamp(int32_t id) const;

    const char* GetBinaryString(int32_t binaryId, int32_t index) const;
    int32_t FindModule(int32_t binaryId, const char* name) const;
    // The 16-byte module entry, or null.
    const uint8_t* GetModule(int32_t binaryId, int32_t index) const;
    int32_t GetLabelPosition(int32_t binaryId, int32_t moduleIndex, int32_t label) const;
    // The module's code and its length in 16-bit words (up to the next region of the binary).
    const uint8_t* GetModuleCode(int32_t binaryId, int32_t moduleIndex, uint32_t* words) const;

    // Checks an "MSCR" chunk: every table, string, module, label table and code start inside
    // its data. Returns 1 or 0 with the reason logged.
    static int CheckBinary(const void* chunk);
    // How many binaries are loaded.
    int32_t GetBinaryCount() const;

  private:
    struct Entry {
        int32_t id;
        const uint8_t* chunk;
        WjString name;
        Entry* next;
    };
    const Entry* find(int32_t id) const;
    const uint8_t* data(int32_t id, uint32_t* size = nullptr) const;

    Entry* first_ = nullptr;
    uint32_t autoId_ = 0x80000000u;
};
