#pragma once
// Relocation and chunk finders of the model and motion files ("WUIF" images loaded whole and
// used in place). Every finder relocates the whole image first, so finders may be called on
// one image in any order and any number of times. Images are checked against their size: an
// image whose header, relocation table, pointer words or chunk list leave it is not relocated,
// and its finders give null. A model object ("WUOB", "WUNT", "WUME") whose record, tables,
// sub-objects, meshes or nodes leave the region, whose mesh indexes pass its tables or whose
// node tree loops is not found (logged once).
#include <cstdint>

struct ModelFileHeader {
    char magic[4];  // "WUIF"
    uint32_t reserved0;
    int32_t chunkCount;
    uint32_t regionOffset;
    uint32_t reserved1;
    uint32_t relocationOffset;
};
static_assert(sizeof(ModelFileHeader) == 24);

struct ModelRelocationTable {
    uint32_t reserved0[2];
    int32_t count;
    uint32_t reserved1;
    // uint32_t entries[count]: offsets from the region base of pointer words (low 2 bits unused)
};
static_assert(sizeof(ModelRelocationTable) == 16);

struct ModelFile {
    // `image` is a file image in guest memory of `size` bytes; the root record is returned as a
    // host pointer. The first three return 0 for a null slot, a wrong magic or a broken image
    // (the slot then holds null) and 1 otherwise, also when the chunk is absent.
    static int FindObject(const void** out, void* image, uint32_t size);
    // A motion whose record, track table or any key array leaves the region is not found.
    static int FindMotion(const void** out, void* image, uint32_t size);
    static int FindWumaRecord(const void** out, void* image, uint32_t size);
    // The first "WUNT" / "WUME" before "WEND"; when none is met the slot keeps its value. A null
    // slot or a wrong magic leaves everything as it was; a broken image gives null.
    static void FindWuntRecord(const void** out, void* image, uint32_t size);
    static void FindWumeRecord(const void** out, void* image, uint32_t size);

    // Checks the image and relocates it in place against its own region base. False when the
    // image is broken (nothing is then changed).
    static bool Relocate(void* image, uint32_t size);
    // Copies a relocated image of `size` bytes to `dst` and turns the copy's pointer words back
    // into region offsets, so the next finder relocates it against its own place. False (and
    // nothing copied) when the source is broken.
    static bool CopyImage(void* dst, const void* src, uint32_t size);
};
