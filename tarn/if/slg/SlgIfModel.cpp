/*
 * Looks up sprite models by interface-server slot and returns a typed pointer, or null when a step
 * of the lookup fails. The battle functions are the same lookups with the slot fixed at 48.
 */
#include "tarn/if/slg/SlgIfModel.h"

#include <cstring>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfServer.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"

namespace {

constexpr int32_t kBattleModelSlot = 48;

}  // namespace

KdMlxResource* SlgIfBattleModel() {
    return SlgIfSlotModel(kBattleModelSlot);
}

KdMlxResource* SlgIfSlotModel(int32_t slot) {
    IfServer* server = IfServer::GetInstance();
    return SlgIfResourceModel(server ? server->GetResourceContainer(slot) : nullptr);
}

KdMlxResource* SlgIfResourceModel(void* resource) {
    auto* c = static_cast<KdContainer*>(resource);
    // The cast from void* checks nothing, so the tag must match before the object is used as a
    // model package. The pointer passed in must still be a KdContainer.
    if (!c || std::memcmp(c->tag, "SCMX", 4) != 0 || !c->IsReady())
        return nullptr;
    return static_cast<KdMlxResource*>(c);
}

SvSprite* SlgIfModelSprite(int32_t i) {
    return SlgIfSlotSprite(kBattleModelSlot, i);
}

SvSprite* SlgIfSlotSprite(int32_t slot, int32_t i) {
    KdMlxResource* set = SlgIfSlotModel(slot);
    SvObject* s = set ? set->GetPart(wj_multimodel::kSprites, i) : nullptr;
    // The part's own tag is checked before the downcast.
    return s && std::memcmp(s->tag, "HSPR", 4) == 0 ? static_cast<SvSprite*>(s) : nullptr;
}

SvObject* SlgIfModelSpriteTexture(int32_t i) {
    KdMlxResource* set = SlgIfBattleModel();
    return set ? set->GetSpriteTexture(i) : nullptr;
}
