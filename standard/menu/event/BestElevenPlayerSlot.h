#pragma once
// One player of the best-eleven screen: his layout instance, his name text drawn at a part,
// and his club's emblem with the layout texture that shows it.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/sys/Font.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MessageWindow.h"

class CHeap;
class DrawObjectQlvBase;
class QlvSingleTexture;

class BestElevenPlayerSlot {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSlots = 11;

    // The name drawable draws the slot's own font; the rest is set by the screen.
    BestElevenPlayerSlot();
    // Frees no buffer: the screen releases the slot first.
    ~BestElevenPlayerSlot() = default;
    BestElevenPlayerSlot(const BestElevenPlayerSlot&) = delete;
    BestElevenPlayerSlot& operator=(const BestElevenPlayerSlot&) = delete;

    // The emblem's layout texture, made on the heap for the registered emblem texture; null
    // while the emblem texture is not registered or the heap cannot hold it.
    QlvSingleTexture* BindEmblem(CHeap* heap);
    // The screen's release: the name font, the emblem's layout texture and texture, and the
    // instance. Safe to repeat.
    void Release();

    DrawObjectQlvBase* instance = nullptr;
    DrawObjectQlvBase* emblem = nullptr;  // the emblem item on the emblem's layout texture
    Font nameFont;
    MessageWindowFontDrawable name;
    QlvSingleTexture* emblemSet = nullptr;
    TeamEmblemTextureS emblemTexture;
};
