#pragma once
// The protected store of the global script flags: every value held masked under a key drawn
// once per run and a salt per cell, and a check value per id over its masked cells, saved with
// the id's cells as a "GCAR" chunk so that values changed in memory or in a save are found.
#include <cstdint>

struct CipherCell {
    uint32_t masked;
    uint16_t kind;  // 0 integer, 1 float, 2 string (the text is the flag manager's)
    uint16_t salt;

    static CipherCell FromInt(int32_t v);
    static CipherCell FromFloat(float v);
    static CipherCell StringMarker();
    // The value's bits unmasked.
    uint32_t Bits() const;
    int32_t GetInt() const;
    float GetFloat() const;
};
static_assert(sizeof(CipherCell) == 8);

class CipherStore {
  public:
    struct Pair {
        int32_t id;
        int32_t count;
    };

    CipherStore();
    ~CipherStore();
    CipherStore(const CipherStore&) = delete;
    CipherStore& operator=(const CipherStore&) = delete;

    // Releases the old contents and makes `count` ids of integer-0 cells; the cell array is
    // placed after a scratch block of random size below `spread`. 1, or 0 on allocation failure.
    int Init(const Pair* pairs, int count, uint32_t spread);
    void Release();

    const CipherCell& GetCell(int32_t id, int32_t index) const;
    void SetCell(int32_t id, int32_t index, const CipherCell& value);
    // 0, 1 or 2; 3 for a bad id or index.
    int GetKind(int32_t id, int32_t index) const;
    int32_t GetCount(int32_t id) const;
    bool IsValid(int32_t id, int32_t index) const;
    uint32_t GetCheck(int32_t id) const;

    int32_t GetSaveSize(int32_t id) const;
    int32_t Save(int32_t id, void* buffer, uint32_t size) const;
    // Loads a "GCAR" chunk lying within `available` bytes; 1 or 0.
    int Load(const void* chunk, uint32_t available);

    // The key of this run (drawn on first use).
    static uint32_t RunKey();
    // Draws a new run key, as a new run of the program would.
    static void RedrawRunKey();

  private:
    struct IdEntry {
        int32_t id;
        int32_t count;
        uint32_t check;
        CipherCell* first;
    };
    IdEntry* find(int32_t id) const;
    static uint32_t computeCheck(const IdEntry& e);

    IdEntry* ids_ = nullptr;
    CipherCell* cells_ = nullptr;
    int32_t idCount_ = 0;
};
