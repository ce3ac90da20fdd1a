/*
 * Holds what the talk products have in common: access to the shared model set, the closing
 * message, and the makers that TalkProductsLink registers by product type.
 */
#include "tarn/script/talk/TalkProducts.h"

#include <cstring>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfController.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/IfServer.h"
#include "tarn/script/talk/IfCaptionProduct.h"
#include "tarn/script/talk/IfTickerProduct.h"

KdMlxResource* TalkModelSet() {
    IfServer* server = IfServer::GetInstance();
    auto* c = server ? static_cast<KdContainer*>(server->GetTexture(0)) : nullptr;
    // The tag confirms the kind before the cast, and a set that is still loading is treated as
    // absent.
    if (!c || std::memcmp(c->tag, "SCMX", 4) != 0 || !c->IsReady())
        return nullptr;
    return static_cast<KdMlxResource*>(c);
}

void TalkProductClosed(IfController* product, int32_t productType) {
    IfProduct* owner = product->GetOwnerProduct();
    if (!owner)
        return;
    // The message carries the type in arg and the product's last value, with its root as sender.
    IfMessage m(16);
    m.arg = productType;
    m.value.i = product->GetLastValue();
    owner->OnMessage(product->GetRoot(), &m);
}

namespace {

IfController* makeCaption(IfController* manager, int32_t, IfParts*) {
    return new IfCaptionProduct(manager);
}

IfController* makeTicker(IfController* manager, int32_t, IfParts*) {
    return new IfTickerProduct(manager);
}

}  // namespace

void TalkProductsLink() {
    IfSetProductMaker(IfCaptionProduct::kProductType, makeCaption);
    IfSetProductMaker(IfTickerProduct::kProductType, makeTicker);
}
