#include "tarn/if/IfPartsScrollList.h"

#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsListGroup.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"

int IfPartsScrollList::CreateParts(IfPartsFactory* factory) {
    if (!factory || list_ || bar_)
        return 0;
    // The inner parts share the list's sprite; they are not cached (no id).
    IfPartsDesc desc{-1, GetOwner(), GetSprite() ? GetSprite()->sprite : nullptr,
                     static_cast<SvTextureSurface*>(GetSprite() ? GetSprite()->texture : nullptr),
                     GetSprite() ? 100 : 0};
    IfParts* list = factory->CreateListGroup(desc);
    IfParts* bar = factory->CreateScrollBar(desc);
    list_ = dynamic_cast<IfPartsListGroup*>(list);
    bar_ = dynamic_cast<IfPartsScrollBar*>(bar);
    if (!list_ || !bar_) {
        delete list;
        delete bar;
        list_ = nullptr;
        bar_ = nullptr;
        return 0;
    }
    list_->Attach(this, 0, 0);
    bar_->Attach(this, 0, 0);
    return 1;
}
