#pragma once
// LinkCursorControl: a cursor over entries placed freely on a layout, each entry naming its
// neighbour in each of the four directions. One tick a frame, a decision, reopen and close,
// like the list and grid controls; no wraps.
// Module of the screen framework; it uses the layout instances, layout parts, the pad input
// and the menus' sounds.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class CHeap;
class QlvTextureSet;
class DrawObjectQlvBase;
class LayoutPart;
class PadInput;
class QlvPart;

class LinkCursorControl {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kFlagNoCancel = 0x2;
    static constexpr uint32_t kFlagAlternateSilent = 0x4;

    LinkCursorControl() = default;
    virtual ~LinkCursorControl();

    DrawObjectQlvBase* Create(const uint8_t* item, const QlvTextureSet* resource, PadInput* pad,
                              uint32_t flags, int32_t cursor, int32_t cancelResult, CHeap* heap);
    void AllocEntries(int32_t n);
    // False (and a log line) past the capacity.
    bool AddEntry(int32_t partId, LayoutPart* part, int32_t id, int32_t up, int32_t down,
                  int32_t left, int32_t right, int32_t alternate);
    bool AddDecoration(int32_t partId, LayoutPart* part) {
        return AddEntry(partId, part, -1, -1, -1, -1, -1, 0);
    }
    void SetEntrySound(int32_t id, int32_t flag);
    void SetCancelJump(int32_t id) { cancelJump_ = id; }
    void SetCursor(int32_t id);

    int32_t Tick(int32_t* decided, int32_t* cursor, int32_t mode);
    void Submit();
    void SetLayer(uint8_t layer);
    void Resume();
    void Reopen();
    void Close();
    void Release();

    int32_t GetPhase() const { return phase_; }
    int32_t GetCursor() const { return cursor_; }
    int32_t GetDecided() const { return decided_; }
    // State of the entry with that id; -1 for none.
    int32_t GetState(int32_t id) const;

  private:
    struct Entry {
        int32_t id;
        int32_t alternate;
        QlvPart* anchor;
        LayoutPart* part;
        int32_t state;
        int32_t sound;
        int32_t links[4];
    };
    Entry* FindEntry(int32_t id) const;
    void SetAllStates(int32_t state);
    void Apply(Entry& e);
    // Draws and updates the entries; true when all finished. The decided entry (if any) is
    // not restarted and reports through `decidedDone`.
    bool StepEntries(int32_t decidedId, bool activeRules, bool* decidedDone);
    bool AnimationStep();
    CHeap* Heap() const;

    DrawObjectQlvBase* main_ = nullptr;
    PadInput* pad_ = nullptr;
    Entry* entries_ = nullptr;
    int32_t entryCount_ = 0;
    int32_t entryCapacity_ = 0;
    int32_t phase_ = 4;
    int32_t cursor_ = 0;
    int32_t decided_ = -1;
    int32_t cancelResult_ = -1;
    int32_t cancelJump_ = -1;
    uint32_t flags_ = 0;
    int32_t cursorHidden_ = 0;
    CHeap* heap_ = nullptr;
};
