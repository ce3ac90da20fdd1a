/*
 * Base for panels built around one picture model that is loaded on demand. Phase1Begin runs a
 * small state machine, one step per call: request the model, wait for it, take its first sprite
 * and texture, then let the derived class build its parts. A failed or absent model does not stop
 * the panel; CreateInterface still runs, and derived classes must cope with a null pictureSprite_.
 */
#include "tarn/if/slg/SlgIfPicturePanel.h"

#include <cstring>
#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

// Passes the description's sprite and texture on to the font text and leaves the other part types
// to the extended factory.
class PanelFactory : public IfPartsFactoryEx {
  public:
    IfParts* CreateText(const IfPartsDesc& d) override {
        return new (std::nothrow) IfPartsFontText(d.id, d.owner, d.sprite, d.texture);
    }
};

}  // namespace

IfPartsFactory& SlgIfPicturePanel::partsCreator() {
    static PanelFactory factory;
    return factory;
}

IfParts* SlgIfPicturePanel::makePart(int slot, int16_t id, SvSprite* sprite, SvObject* texture,
                                     IfParts* parent, int32_t anchor) {
    // Variant 100 is used with a sprite and 0 without. A null parent creates nothing, so calls can
    // be chained without checking each result.
    IfPartsDesc d{id, this, sprite, texture, sprite ? 100 : 0};
    IfParts* p = parent ? partsCreator().Create(slot, d) : nullptr;
    if (p)
        p->Attach(parent, anchor, 0);
    return p;
}

SlgIfPicturePanel::SlgIfPicturePanel(SlgInterfaceManager* manager, int32_t screenId)
    : SlgIfScreen(manager, screenId, 0) {}

SlgIfPicturePanel::~SlgIfPicturePanel() {
    // Gives back the model requested in Phase1Begin. The picture sprite and texture come out of
    // that model, so they must not be used after this.
    BmIfDropResource(pictureId_);
}

void SlgIfPicturePanel::Phase1Begin() {
    switch (loadState_) {
        case 0:
            loadState_ = 1;
            return;
        case 1:
            if (pictureName(name_, sizeof name_))
                pictureId_ = BmIfLoadResource(kRcsvTypeMlx, pictureFolder(), name_);
            loadState_ = 2;
            return;
        case 2: {
            // Without an id there is nothing to wait for: the panel goes on without a picture.
            const int32_t status = pictureId_ ? BmIfResourceStatus(pictureId_) : kRcsvStatusFailed;
            // While the model is loading, the state stays at 2 and the next call asks again.
            if (status == kRcsvStatusEnabling)
                return;
            // Only a panel that named a picture is marked as failed; one with an empty name simply
            // has none.
            if (name_[0] && status == kRcsvStatusFailed)
                SetStatus(GetStatus() | kLoadFailed);
            loadState_ = 3;
            [[fallthrough]];
        }
        case 3: {
            // Both pointers are cleared first, so they stay null when takeOwnPictures supplies
            // nothing.
            ownSprite_ = nullptr;
            ownTexture_ = nullptr;
            takeOwnPictures();
            ResourceServer* rs = ResourceServer::GetInstance();
            KdMlxResource* model = rs && pictureId_ && !(GetStatus() & kLoadFailed)
                                       ? SlgIfResourceModel(rs->GetObject(pictureId_))
                                       : nullptr;
            if (model) {
                SvObject* s = model->GetPart(wj_multimodel::kSprites, 0);
                // The tag is checked before the downcast; a part of another kind counts as no
                // sprite.
                pictureSprite_ =
                    s && std::memcmp(s->tag, "HSPR", 4) == 0 ? static_cast<SvSprite*>(s) : nullptr;
                pictureTexture_ = model->GetSpriteTexture(0);
            }
            // The picture pointers must be set by now, because the derived class reads them while
            // building its parts.
            CreateInterface();
            announce();
            // Ends the loading phase. A derived class that wants to start later clears this flag
            // once it knows its picture.
            SetFlags(kSkipPhase1);
            loadState_ = 4;
            return;
        }
        default:
            return;
    }
}
