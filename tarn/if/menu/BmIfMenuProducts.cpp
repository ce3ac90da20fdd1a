#include "tarn/if/IfManager.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/menu/BmIfCommonBack.h"
#include "tarn/if/menu/BmIfCommonFrame.h"
#include "tarn/if/menu/BmIfOption.h"
#include "tarn/if/menu/BmIfSaveLoad.h"
#include "tarn/if/menu/IfMenu.h"

namespace {

IfController* makeOption(IfController* manager, int32_t, IfParts* sender) {
    auto* m = dynamic_cast<IfManager*>(manager);
    return new BmIfOption(manager, m ? m->GetManagerSlot() : 0,
                          sender ? sender->GetUserValue() : 0);
}

IfController* makeSaveLoad(IfController* manager, int32_t, IfParts*) {
    return new BmIfSaveLoad(manager);
}

IfController* makeBack(IfController* manager, int32_t, IfParts*) {
    return new BmIfCommonBack(manager);
}

IfController* makeFrame(IfController* manager, int32_t, IfParts*) {
    return new BmIfCommonFrame(manager);
}

}  // namespace

void BmIfMenuLink() {
    IfSetProductMaker(BmIfOption::kProductId, makeOption);
    IfSetProductMaker(BmIfSaveLoad::kProductId, makeSaveLoad);
    IfSetProductMaker(BmIfCommonBack::kProductId, makeBack);
    IfSetProductMaker(BmIfCommonFrame::kProductId, makeFrame);
}

void BmIfMenuUnlink() {
    IfSetProductMaker(BmIfOption::kProductId, nullptr);
    IfSetProductMaker(BmIfSaveLoad::kProductId, nullptr);
    IfSetProductMaker(BmIfCommonBack::kProductId, nullptr);
    IfSetProductMaker(BmIfCommonFrame::kProductId, nullptr);
}
