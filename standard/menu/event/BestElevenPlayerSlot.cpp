/*
 * Binds one player's name to his font and his emblem image to a drawable texture, then frees them
 * from user to used.
 */
#include "standard/menu/event/BestElevenPlayerSlot.h"

#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvTextureSet.h"

BestElevenPlayerSlot::BestElevenPlayerSlot() {
    name.font = &nameFont;
}

QlvSingleTexture* BestElevenPlayerSlot::BindEmblem(CHeap* heap) {
    if (emblemTexture.created == 0) {
        return nullptr;
    }
    const int32_t id = emblemTexture.GetTextureId();
    if (emblemSet == nullptr) {
        // Only the first successful creation uses the heap; later calls just swap the image.
        emblemSet = QlvManager::CreateTexture(id, heap);
    } else {
        emblemSet->SetImage(id);
    }
    return emblemSet;
}

void BestElevenPlayerSlot::Release() {
    nameFont.Release();
    // The emblem item goes before the layout texture it draws with.
    DrawObjectQlvBase::Destroy(emblem);
    emblem = nullptr;
    QlvTextureSet::Destroy(emblemSet);
    emblemSet = nullptr;
    emblemTexture.Release();
    DrawObjectQlvBase::Destroy(instance);
    instance = nullptr;
}
