#pragma once
// QlvTextureSet: the textures of a loaded layout resource bound into a texture table of copies
// of the registered textures (slot i holds the layout's texture i), with the 3D library's table
// of the same images that the sprite quads draw from, and the lookup of a layout image id to
// its slot. A set made by QlvManager::Instantiate is one block with its tables.
// Module of the screen framework; it uses the texture manager and the layout resource of the
// system services and the 3D library's texture tables.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class QlvResource;
struct TextureTable;
struct WqTextureTable;

class QlvTextureSet {
  public:
    DECLARE_HEAP_ALLOCATED
    QlvTextureSet() = default;
    // Over caller memory: the copies' table (TextureTableBytes(n)) and the draw table
    // (wqTextureTableSize(n)); nothing is freed on Unbind.
    QlvTextureSet(void* tableMemory, void* drawMemory, uint16_t slots);
    virtual ~QlvTextureSet();
    QlvTextureSet(const QlvTextureSet&) = delete;
    QlvTextureSet& operator=(const QlvTextureSet&) = delete;

    // Binds the resource's textures (its layout's texture list); false without a layout.
    bool Bind(const QlvResource* resource, CHeap* heap);
    virtual void Unbind();
    // The slot of the first texture record of the layout with the image id, else -1.
    virtual int32_t FindSlot(int32_t imageId) const;
    virtual const TextureTable* GetTable() const { return table_; }
    const WqTextureTable* GetDrawTable() const { return drawTable_; }
    uint16_t SlotCount() const { return slots_; }

    // Unbind, destroy and free a set made by QlvManager::Instantiate.
    static void Destroy(QlvTextureSet* set);

  protected:
    // Own tables of n slots on the heap; false when they cannot be had.
    bool AllocateOwn(uint16_t n, CHeap* heap);
    // Slot i becomes a copy of the registered texture of the id (empty for an unknown id).
    void CopySlot(uint32_t i, int32_t textureId);

  private:
    TextureTable* table_ = nullptr;
    uint16_t slots_ = 0;
    uint16_t external_ = 0;
    const uint8_t* textureList_ = nullptr;  // 24-byte records, word 0 the image id
    uint32_t textureCount_ = 0;
    CHeap* heap_ = nullptr;
    WqTextureTable* drawTable_ = nullptr;
    void* tableMemory_ = nullptr;
    void* drawMemory_ = nullptr;
};

// One image bound as a layout's only texture: every image id answers slot 0.
class QlvSingleTexture : public QlvTextureSet {
  public:
    bool Bind(int32_t imageId, CHeap* heap);
    int32_t FindSlot(int32_t) const override { return 0; }
    // A different id is copied into slot 0 (after the GE is done with the old one).
    void SetImage(int32_t imageId);
    // The bound id copied again (its texture was reloaded).
    void Rebind();
    int32_t GetImage() const { return image_; }

  private:
    int32_t image_ = -1;
};

// Bytes of the inline slot storage of a set of n textures: none for 0, else 164 per texture
// plus 8, rounded up to 16.
uint32_t QlvTextureSlotBytes(uint32_t n);
