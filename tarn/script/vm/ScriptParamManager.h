#pragma once
// The global script flags (kinds 0 to 4) in the protected store, the texts of the flags that
// hold strings, the written bits of the METRICS flags, and the message-mark work; with the
// "SPER" save image ("SFLG" with its "GCAR" groups, then "SBAR") and the "SMMK" mark chunk.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/script/vm/CipherStore.h"
#include "tarn/script/vm/ScriptValue.h"

class ScriptParamManager : public Task {
  public:
    static constexpr int32_t kSystem = 0;
    static constexpr int32_t kGame = 1;
    static constexpr int32_t kMetrics = 2;
    static constexpr int32_t kMetricsDefault = 3;
    static constexpr int32_t kWork = 4;
    static constexpr int32_t kTemp = 5;
    static constexpr int32_t kResult = 6;

    explicit ScriptParamManager(Task* parent);
    ~ScriptParamManager() override;

    void InitFlags(int32_t sCount, int32_t gCount, int32_t mCount, int32_t wCount,
                   int32_t tempCount, int32_t resultCount);
    int32_t GetFlagCount(int32_t kind) const;
    ScriptValue GetFlag(int32_t kind, int32_t index) const;
    void SetFlag(int32_t kind, int32_t index, const ScriptValue& value);
    // Written bits of the METRICS flags.
    void ClearMetricsWritten();
    void ClearMetricsWritten(int32_t index);
    bool IsMetricsWritten(int32_t index) const;
    int32_t GetWrittenBitCount() const { return bitCount_; }

    int32_t GetSaveSize() const;
    int32_t Save(void* buffer, uint32_t size) const;
    // Loads a "SPER" chunk lying within `available` bytes; 1 or 0.
    int Load(const void* chunk, uint32_t available);

    // Message marks: one record per binary name in a work buffer owned by the caller.
    void SetMessageMarkWork(void* buffer, uint32_t size);
    void AddMessageMark(int32_t binaryId);
    int32_t GetMessageMarkSaveSize() const;
    int32_t SaveMessageMarks(void* buffer, uint32_t size) const;
    int LoadMessageMarks(const void* chunk, uint32_t available);
    const uint8_t* GetMessageMarkWork() const { return markWork_; }

    // The number of string entries (for checks of the save image).
    int32_t GetStringEntryCount() const;
    const CipherStore& GetStore() const { return store_; }

  private:
    struct StringEntry {
        int32_t kind;
        int32_t index;
        WjString text;
        int32_t originBinary;
        int32_t originIndex;
        StringEntry* next;
    };
    StringEntry* findString(int32_t kind, int32_t index) const;
    void removeStrings(int32_t kind, int32_t index);
    void removeKindStrings(int32_t kind);
    void clearStrings();
    int32_t sflgSize() const;
    int32_t sbarSize() const;
    int32_t writeSflg(uint8_t* out, uint32_t room) const;
    int loadSflg(const uint8_t* chunk, uint32_t available);
    int loadSbar(const uint8_t* chunk, uint32_t available);
    // Offset of the end record of the mark work, or -1 when the records are broken.
    int32_t markEndOffset() const;

    CipherStore store_;
    StringEntry* strings_ = nullptr;
    int32_t bitCount_ = 0;
    int32_t byteCount_ = 0;
    uint8_t* bits_ = nullptr;
    uint8_t* markWork_ = nullptr;
    uint32_t markWorkSize_ = 0;
    int32_t tempCount_ = 0;
    int32_t resultCount_ = 0;
};

ScriptParamManager* GetScriptParamManager();
ScriptValue GetScriptFlag(int32_t kind, int32_t index);
// The flag of kind 0..4 into `out`; the integer 0 without the flag store.
void ScriptGetFlag(ScriptValue* out, int32_t kind, int32_t id);
void SetScriptFlag(int32_t kind, int32_t index, const ScriptValue& value);
