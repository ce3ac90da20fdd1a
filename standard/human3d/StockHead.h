#pragma once
// StockHead: the stock player head (kind 1, id 0) that the edit screens' mannequins wear,
// painted one flat tone, with its two appearance buffers; and the still, close-framed figure
// the previews dress with it.
// Module of the 3D presentation; it uses the appearance resources, the human model and figure.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/PersonAppearance.h"

class CHeap;
class HumanFigure;
class HumanModel;
struct HumanPartSet;

class StockHead {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kInflateBytes = 81920;
    static constexpr uint32_t kFileBytes = 51200;
    static constexpr uint16_t kFlatTone = 0x9CF3;

    StockHead() = default;
    virtual ~StockHead() = default;

    // Allocates the buffers on the heap when missing and requests the head.
    void Request(CHeap* heap);
    // 1 once the head is built.
    int32_t Build() { return person.Build(); }
    // Releases the head and frees the buffers.
    void Release();
    // Words 3, 6, 9, 10 and 97-102 from the built head (head width 1.0, height 180, body
    // type 0), and the tables of part slots 3, 8, 9 and 10 from the model's table C[8].
    void Dress(HumanPartSet* parts, const HumanModel& model) const;
    // Words 3, 6, 9, 10 and 97-99 (face, hair and head variant) from a built head.
    static void DressFrom(HumanPartSet* parts, const PersonAppearance& head);
    // All 256 colours of the face's first image become the flat tone.
    void FlattenFace() const;
    // The figure set up from the parts, forced to level 0 without a shadow, scissor and
    // screen centre on, in the model's motion held at frame 1.99, head flag 0.
    static void SetupStill(HumanFigure* figure, const HumanPartSet& parts, const HumanModel& model);

    PersonAppearance person;
    uint8_t* inflateBuffer = nullptr;
    uint8_t* fileBuffer = nullptr;
};
