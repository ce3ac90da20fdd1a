#include "tarn/if/slg/SlgIfModel.h"

#include <cstring>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfServer.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

constexpr int32_t kBattleModelSlot = 48;

}  // namespace

KdMlxResource* SlgIfBattleModel() {
    IfServer* server = IfServer::GetInstance();
    auto* c = server ? static_cast<KdContainer*>(server->GetTexture(kBattleModelSlot)) : nullptr;
    if (!c || std::memcmp(c->tag, "SCMX", 4) != 0 || !c->IsReady())
        return nullptr;
    return static_cast<KdMlxResource*>(c);
}

SvSprite* SlgIfModelSprite(int32_t i) {
    KdMlxResource* set = SlgIfBattleModel();
    SvObject* s = set ? set->GetPart(wj_multimodel::kSprites, i) : nullptr;
    return s && std::memcmp(s->tag, "HSPR", 4) == 0 ? static_cast<SvSprite*>(s) : nullptr;
}

SvTextureSurface* SlgIfModelSpriteTexture(int32_t i) {
    KdMlxResource* set = SlgIfBattleModel();
    // The parts take the texture object as their sprite instances' texture, whatever its kind.
    SvObject* t = set ? set->GetSpriteTexture(i) : nullptr;
    return static_cast<SvTextureSurface*>(t);
}
