#pragma once
// A unit's attachment lists: the items its motion events leave on it (voice, frame, body, target
// and effect points), newest first, each owned by the list.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SlgUnit;

// A motion event: its id, a 20-byte data block (its first 16 bytes a point), three integers and
// four floats.
struct SlgMotionEvent {
    int32_t id = 0;
    uint8_t data[20] = {};
    int32_t ints[3] = {};
    float floats[4] = {};
    bool hasFloats = false;

    // Integer 0..2 and float 0..3; 0 outside (and every float of an event without floats).
    int32_t Int(int32_t i) const { return i >= 0 && i < 3 ? ints[i] : 0; }
    float Float(int32_t i) const { return hasFloats && i >= 0 && i < 4 ? floats[i] : 0.0f; }
};

struct SlgAttachmentItem {
    SlgAttachmentItem* next = nullptr;
    int32_t id = 0;
    int32_t flag = 0;
    SvVector point = {0.0f, 0.0f, 0.0f, 1.0f};
    // What the event stored: its integers and floats.
    int32_t values[4] = {};
    float floats[3] = {};
};

class SlgAttachmentList {
  public:
    SlgAttachmentList() = default;
    SlgAttachmentList(const SlgAttachmentList&) = delete;
    SlgAttachmentList& operator=(const SlgAttachmentList&) = delete;
    ~SlgAttachmentList() { Clear(); }

    // A new item put first; null when none could be made.
    SlgAttachmentItem* Add(int32_t flag);
    // The item of an event's id with the point of its data block, put first. A motion plays its
    // events every time it loops, so an id the list holds already keeps its one item (moved
    // first, its point renewed).
    SlgAttachmentItem* Add(int32_t id, const uint8_t* data);
    SlgAttachmentItem* First() const { return first_; }
    bool Empty() const { return first_ == nullptr; }
    void Clear();

    SlgUnit* owner = nullptr;

  private:
    SlgAttachmentItem* first_ = nullptr;
};
