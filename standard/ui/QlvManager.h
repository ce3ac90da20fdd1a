#pragma once
// File-object creators of the layout manager: the layout pack, the resource-set pack and the
// archive of a file id on a heap, registered with the file manager; installed copies are used
// while the installed-data mode is on.
// Module of the screen framework; it may use the program core, the system services and wq.
#include <cstdint>

class CHeap;
class DrawObjectQlvBase;
class FileBase;
class QlvResource;
class QlvSingleTexture;
class QlvTextureSet;

class QlvManager {
  public:
    // The layout pack of an id. With a source (a resource-set pack), the pack is the source's
    // entry of the same name and is handed in when the source has loaded.
    static FileBase* LoadPack(FileBase* source, int32_t id, CHeap* heap, uint32_t loadFlags);
    static FileBase* LoadSetPack(FileBase* parent, int32_t id, CHeap* heap, uint32_t loadFlags);
    static FileBase* LoadSetPackShared(FileBase* parent, int32_t id, FileBase* source, CHeap* heap,
                                       uint32_t loadFlags);
    static FileBase* LoadArchive(FileBase* parent, int32_t id, CHeap* heap, uint32_t loadFlags);
    // The layout pack of an id read through an already open source of the same id.
    static FileBase* LoadPackShared(FileBase* parent, int32_t id, FileBase* source, CHeap* heap,
                                    uint32_t loadFlags);
    // A plain file of an id: its bytes as they are on the disc (or through a source).
    static FileBase* LoadFile(FileBase* parent, int32_t id, CHeap* heap, uint32_t loadFlags);
    static FileBase* LoadFileShared(FileBase* parent, int32_t id, FileBase* source, CHeap* heap,
                                    uint32_t loadFlags);
    // The textures of a loaded layout resource bound into one block with its slots (tagged
    // "QlvManager"); released with QlvTextureSet::Destroy (QlvManagerDrawObject.cpp).
    static QlvTextureSet* Instantiate(const QlvResource* resource, CHeap* heap);
    // One registered texture bound as a layout's only texture, made on the heap; released with
    // QlvTextureSet::Destroy. Null when the heap cannot hold it.
    static QlvSingleTexture* CreateTexture(int32_t textureId, CHeap* heap);
    // The instance of one layout item (its relocated 28-byte record) on a heap; null when the
    // item has no parts.
    static DrawObjectQlvBase* CreateDrawObject(const uint8_t* item, const QlvTextureSet* textureSet,
                                               CHeap* heap);
};
