#pragma once
// A text table ("MTPA" chunk) read in place: records of an id and one text per column, found by
// id through an open-addressing hash of exactly one slot a record. The chunk is prepared once
// (byte order, unmasking of the strings) and marked prepared; later tables only hash it again.
// The table never owns the chunk.
#include <cstdint>

#include "tarn/sv/SvChunk.h"

// The per-byte amount the text masking adds to the string area, shared with the data tools.
constexpr uint8_t kWjMtpaMaskShift = 0x35;
// Word 0 of the own data: format version (bits 0-15), a diagnostic flag, the masked strings.
constexpr uint32_t kWjMtpaVersionMask = 0xFFFFu;
constexpr uint32_t kWjMtpaDiagnostic = 1u << 28;
constexpr uint32_t kWjMtpaMasked = 1u << 30;
constexpr uint32_t kWjMtpaVersion = 15;

class WjMtpaTable {
  public:
    explicit WjMtpaTable(SvChunkHeader* chunk = nullptr);
    ~WjMtpaTable();
    WjMtpaTable(const WjMtpaTable&) = delete;
    WjMtpaTable& operator=(const WjMtpaTable&) = delete;

    // Attaches to a chunk (null or not "MTPA": unattached). A table whose sizes or record
    // offsets do not fit in its own data stays unattached and is reported once.
    void Attach(SvChunkHeader* chunk);
    bool IsAttached() const { return own_ != nullptr; }

    uint32_t GetVersion() const;  // 0 when not attached
    bool IsMasked() const;
    int32_t GetColumnCount() const;          // text columns (the id column not counted)
    int32_t GetColumnKind(int32_t k) const;  // kind of text column k; -1 out of range
    // The record (id word, then one text offset a text column) of an id, or null.
    const uint32_t* GetRecord(int32_t id) const;
    // The text of an id in text column k, or null.
    const char* GetString(int32_t id, int32_t k) const;
    const char* GetText(int32_t id, int32_t k, const char* fallback) const;

  private:
    struct Slot {
        int32_t id;
        int32_t record;
    };
    void Detach();
    bool Layout();
    void BuildHash();

    SvChunkHeader* chunk_ = nullptr;
    uint8_t* own_ = nullptr;
    uint32_t ownSize_ = 0;
    uint32_t records_ = 0;  // N
    uint32_t columns_ = 0;  // C, the id column included
    const uint8_t* kinds_ = nullptr;
    const uint8_t* recordOffsets_ = nullptr;
    const uint8_t* recordArea_ = nullptr;
    uint8_t* stringArea_ = nullptr;
    uint32_t stringSize_ = 0;
    Slot* slots_ = nullptr;
};
