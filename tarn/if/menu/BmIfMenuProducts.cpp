/*
 * Makes the menu controllers on demand: BmIfMenuLink registers a maker function per product id,
 * and a maker receives the manager, the id and the sending part and returns a new controller.
 * Makers that start from a choice read the sender's user value, with 0 when there is no sender.
 * BmIfMenuUnlink passes null for the same ids.
 */
#include "tarn/if/IfManager.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/menu/BmIfCommonBack.h"
#include "tarn/if/menu/BmIfCommonFrame.h"
#include "tarn/if/menu/BmIfContents.h"
#include "tarn/if/menu/BmIfOption.h"
#include "tarn/if/menu/BmIfSaveLoad.h"
#include "tarn/if/menu/BmIfSquadPanel.h"
#include "tarn/if/menu/BmIfTrialGuide.h"
#include "tarn/if/menu/IfMenu.h"

namespace {

IfController* makeOption(IfController* manager, int32_t, IfParts* sender) {
    // A controller that is not an IfManager gives slot 0.
    auto* m = dynamic_cast<IfManager*>(manager);
    return new BmIfOption(manager, m ? m->GetManagerSlot() : 0,
                          sender ? sender->GetUserValue() : 0);
}

IfController* makeSaveLoad(IfController* manager, int32_t, IfParts*) {
    return new BmIfSaveLoad(manager);
}

IfController* makeContents(IfController* manager, int32_t, IfParts* sender) {
    return new BmIfContents(manager, sender ? sender->GetUserValue() : 0);
}

// Products 23 and 24 of the adventure manager: the operation guide and the tutorial pages.
IfController* makeGuide(IfController* manager, int32_t productId, IfParts* sender) {
    // One maker serves two ids, so the id decides the second argument: 23 gives 0 and the other
    // gives 1.
    return new BmIfTrialGuide(manager, productId == 23 ? 0 : 1,
                              sender ? sender->GetUserValue() : 0);
}

IfController* makeBack(IfController* manager, int32_t, IfParts*) {
    return new BmIfCommonBack(manager);
}

IfController* makeFrame(IfController* manager, int32_t, IfParts*) {
    return new BmIfCommonFrame(manager);
}

}  // namespace

void BmIfMenuLink() {
    BmIfSquadPanel::InitFaceSize();
    IfSetProductMaker(BmIfOption::kProductId, makeOption);
    IfSetProductMaker(BmIfSaveLoad::kProductId, makeSaveLoad);
    IfSetProductMaker(BmIfCommonBack::kProductId, makeBack);
    IfSetProductMaker(BmIfCommonFrame::kProductId, makeFrame);
    IfSetProductMaker(BmIfContents::kProductId, makeContents);
    IfSetProductMaker(23, makeGuide);
    IfSetProductMaker(24, makeGuide);
}

// The list must name the same ids as BmIfMenuLink; a product added there and not here would keep
// its maker after the unlink.
void BmIfMenuUnlink() {
    IfSetProductMaker(BmIfOption::kProductId, nullptr);
    IfSetProductMaker(BmIfSaveLoad::kProductId, nullptr);
    IfSetProductMaker(BmIfCommonBack::kProductId, nullptr);
    IfSetProductMaker(BmIfCommonFrame::kProductId, nullptr);
    IfSetProductMaker(BmIfContents::kProductId, nullptr);
    IfSetProductMaker(23, nullptr);
    IfSetProductMaker(24, nullptr);
}
