/*
 * Turns the entries of data packs into registered textures and a drawable ball. The numbers and
 * the ball are independent of each other; for the ball, BuildBall comes first, then
 * PlaceBallInScene, and ReleaseBall ends it. Both loaders release their earlier result before they
 * begin, so they can be called again. The destructor does not free the ball's texture set, so the
 * owner has to call ReleaseBall, with the heap the ball was built on.
 */
#include "standard/human3d/PhotoProps.h"

#include <cstdio>

#include "standard/core/AppGlobals.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/wq/wqTexture.h"

int32_t PhotoProps::RegisterNumbers(const void* sheet, uint32_t size, const char* who) {
    // Dropping the old registrations first also means that a refused sheet leaves no number of the
    // previous one behind.
    ReleaseNumbers();
    if (gTextureManager == nullptr || !DataPack::Check(sheet, size)) {
        std::fprintf(stderr, "%s: the shirt number pack is not one\n", who);
        return 0;
    }
    const auto count = static_cast<int32_t>(DataPack::GetCount(sheet));
    int32_t n = 0;
    // Entry i goes to numbers[i] even when others are skipped, so a bad entry leaves a gap instead
    // of shifting the rest. If entry 7 is too short, NumberTextureId(7) gives -1 and number 8
    // still has its own image.
    for (int32_t i = 0; i < kNumberTextures && i < count; ++i) {
        const auto e = static_cast<uint16_t>(i);
        const int32_t bytes = DataPack::GetEntrySize(sheet, e);
        const uint8_t* image = static_cast<const uint8_t*>(DataPack::GetDataStart(sheet)) +
                               DataPack::GetEntryOffset(sheet, e);
        // The test is on the address in memory, so the sheet itself has to be loaded at a suitable
        // boundary; an aligned offset within the pack is not enough.
        if (bytes < 32 || reinterpret_cast<uintptr_t>(image) % 16 != 0) {
            continue;
        }
        if (gTextureManager->Register(&numbers[i], image, static_cast<uint32_t>(bytes), 5, 1, 0,
                                      0) >= 0) {
            ++n;
        }
    }
    return n;
}

void PhotoProps::ReleaseNumbers() {
    for (Texture& t : numbers) {
        // The id is given back only while the manager still maps it to this very object, so an id
        // that now belongs to another texture is left alone.
        if (gTextureManager != nullptr && t.id >= 0 && gTextureManager->Find(t.id) == &t) {
            gTextureManager->Unregister(t.id);
        }
        t.id = -1;
    }
}

int32_t PhotoProps::NumberTextureId(int32_t n) const {
    return n >= 0 && n < kNumberTextures ? numbers[n].id : -1;
}

bool PhotoProps::BuildBall(const FileBase* file, int32_t fileId, CHeap* heap, const char* who) {
    ReleaseBall(heap);
    void* pack = file != nullptr ? file->GetData() : nullptr;
    const auto size = file != nullptr ? static_cast<uint32_t>(file->GetSize()) : 0u;
    if (!DataPack::Check(pack, size) || DataPack::GetCount(pack) < 2) {
        std::fprintf(stderr, "%s: file %d holds no ball model and texture\n", who,
                     static_cast<int>(fileId));
        return false;
    }
    auto entry = [&](uint16_t n, uint32_t* bytes) {
        // A negative size becomes 0 here; cast directly it would turn into a huge unsigned length.
        const int32_t b = DataPack::GetEntrySize(pack, n);
        *bytes = b > 0 ? static_cast<uint32_t>(b) : 0;
        return const_cast<uint8_t*>(DataPack::GetDataStart(pack)) +
               DataPack::GetEntryOffset(pack, n);
    };
    uint32_t modelBytes = 0;
    uint32_t textureBytes = 0;
    uint8_t* model = entry(0, &modelBytes);
    uint8_t* texture = entry(1, &textureBytes);
    if (!ball.SetModel(model, modelBytes)) {
        std::fprintf(stderr, "%s: the ball model of file %d is not one\n", who,
                     static_cast<int>(fileId));
        return false;
    }
    HeapScope scope(heap);
    if (gTextureManager == nullptr ||
        gTextureManager->Register(&ballTexture, texture, textureBytes, 0, 0, 0, 0) < 0) {
        std::fprintf(stderr, "%s: the ball texture of file %d is not one\n", who,
                     static_cast<int>(fileId));
        ball.Release();
        return false;
    }
    // The model's texture set, a table of the 3D library: the ball texture as its one entry.
    void* memory = MemAllocAligned(TextureTableBytes(1), 16);
    if (memory == nullptr) {
        ball.Release();
        return false;
    }
    WqTextureTable* table = nullptr;
    wqInitTextureTable(&table, 1, memory);
    ballSet = static_cast<TextureTable*>(memory);
    // The copy goes by texture id, so the texture has to be registered before its set can be
    // filled.
    gTextureManager->CopyTextureObject(ballSet, 0, ballTexture.id);
    ball.BindTextures(ballSet);
    ball.Setup(heap);
    return true;
}

void PhotoProps::PlaceBallInScene(const WqMatrix* local) {
    const ModelDescription d = {ball.Object(), nullptr, ballSet};
    ball.SetModel(&d, 0x101, 0);
    // Only the pointer is kept: the matrix has to live as long as the ball is drawn, and later
    // changes to it move the ball.
    ball.localMatrix = local;
    ball.SetViewport(1);
    ball.SetScreenOffset(1);
    ball.SetScissor(1);
}

void PhotoProps::ReleaseBall(CHeap* heap) {
    ball.Release();
    if (gTextureManager != nullptr && ballTexture.id >= 0 &&
        gTextureManager->Find(ballTexture.id) == &ballTexture) {
        gTextureManager->Unregister(ballTexture.id);
    }
    ballTexture.id = -1;
    if (ballSet != nullptr) {
        // The GE may still be reading the set for the last frame, so the memory is not freed
        // before it has finished.
        TextureWaitGe();
        // The ball's last draw left its set the library's current one.
        if (static_cast<const void*>(wqGetTextureTable()) == ballSet) {
            // Otherwise the library would keep a pointer to freed memory as its current table.
            wqSetTextureTable(nullptr);
        }
        HeapScope scope(heap);
        MemFree(ballSet);
        ballSet = nullptr;
    }
}
