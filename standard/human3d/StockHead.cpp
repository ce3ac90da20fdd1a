/*
 * Loads one fixed person appearance and turns it into the head words of a part set, stored as
 * 32-bit guest addresses. Request must come first and the person must be built before Dress or
 * FlattenFace reads its models and textures. SetupStill is independent of the head and only needs
 * parts that are already filled.
 */
#include "standard/human3d/StockHead.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/HumanParts.h"
#include "standard/sys/TextureManager.h"
#include "standard/wq/wqTexture.h"

namespace {

// Null and any pointer outside guest memory both become 0, so a part word holds a guest address or
// nothing.
uint32_t Guest(const void* p) {
    return p != nullptr && guest::contains(p) ? guest::toGuest(p) : 0;
}

}  // namespace

void StockHead::Request(CHeap* heap) {
    {
        HeapScope scope(heap);
        // Each buffer is allocated only when missing, so a repeated Request without a Release
        // reuses both.
        if (inflateBuffer == nullptr) {
            inflateBuffer = static_cast<uint8_t*>(MemAllocAligned(kInflateBytes, 16));
        }
        if (fileBuffer == nullptr) {
            fileBuffer = static_cast<uint8_t*>(MemAllocAligned(kFileBytes, 16));
        }
    }
    PersonAppearanceRequest r;
    r.kind = 1;
    r.id = 0;
    r.inflateDest = inflateBuffer;
    r.fileBuffer = fileBuffer;
    r.inflateSize = static_cast<int32_t>(kInflateBytes);
    r.value0 = static_cast<int32_t>(kFileBytes);
    HeapScope scope(heap);
    person.Request(r);
}

void StockHead::Release() {
    person.Release();
    MemFree(inflateBuffer);
    MemFree(fileBuffer);
    inflateBuffer = fileBuffer = nullptr;
}

void StockHead::DressFrom(HumanPartSet* parts, const PersonAppearance& head) {
    // The part set is addressed as an array of 32-bit words: word 97 lies at byte 388.
    auto* w = reinterpret_cast<uint32_t*>(parts);
    w[3] = Guest(head.FaceModel());
    w[6] = Guest(head.FaceTextures());
    w[9] = Guest(head.HairModel());
    w[10] = Guest(head.HairTextures());
    w[97] = Guest(head.HeadVariantModel());
    w[98] = Guest(head.HeadVariantTextures());
    w[99] = head.HeadVariantModel() != nullptr ? 1 : 0;
}

void StockHead::Dress(HumanPartSet* parts, const HumanModel& model) const {
    DressFrom(parts, person);
    auto* w = reinterpret_cast<uint32_t*>(parts);
    parts->headWidth = 1.0f;
    parts->height = 180;
    parts->bodyType = 0;
    for (int32_t word : {26, 46, 59, 78}) {
        w[word] = model.HeadTable(8);
    }
}

void StockHead::FlattenFace() const {
    const WqTexture* face = TextureTableTexture(person.FaceTextures(), 0);
    // The palette is 256 colours of two bytes, so all 512 bytes must be valid guest memory before
    // any is written.
    if (face == nullptr || face->palette == 0 || !guest::isValid(face->palette, 512)) {
        return;
    }
    auto* colours = guest::toHost<uint8_t>(face->palette);
    for (int32_t i = 0; i < 256; ++i) {
        const uint16_t c = kFlatTone;
        std::memcpy(colours + 2 * i, &c, 2);
    }
}

void StockHead::SetupStill(HumanFigure* figure, const HumanPartSet& parts,
                           const HumanModel& model) {
    figure->Setup(&parts);
    figure->forceLod = 1;
    figure->forcedLod = 0;
    figure->shadowOn = 0;
    figure->EnableScissor(1);
    figure->EnableScreenCentre(1);
    figure->SetMotion(static_cast<const WqMotion*>(
        model.Motion() != 0 ? guest::toHost(model.Motion()) : nullptr));
    figure->SetFrame(1.99f);
    // Speed 0 keeps the motion at the frame set just above.
    figure->SetSpeed(0.0f);
    figure->SetHeadFlag(0);
}
