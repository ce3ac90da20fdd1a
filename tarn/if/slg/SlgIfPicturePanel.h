#pragma once
// The base of the battle panels that show a picture model of their own (the order panel, 21,
// and the potential panel, 40): the phase-1 load step creates the model's resource in the
// panel's folder, waits for it, takes its sprite 0 and texture, builds the parts and hands the
// root over (message 15). A model that fails, or a resource the server gives no id, leaves the
// panel without a picture: it still builds and hands over, and never reads the missing model.
// The resource is released with the panel.
#include <cstddef>
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class IfPartsFactory;
class SvSprite;
class SvObject;

class SlgIfPicturePanel : public SlgIfScreen {
  public:
    static constexpr uint32_t kLoadFailed = 0x40000000u;

    SlgIfPicturePanel(SlgInterfaceManager* manager, int32_t screenId);
    ~SlgIfPicturePanel() override;

    void Phase1Begin() override;

    int32_t GetLoadState() const { return loadState_; }
    uint64_t GetPictureId() const { return pictureId_; }
    // The picture model's file name as last asked for (empty before).
    const char* GetPictureName() const { return name_; }
    SvSprite* GetPictureSprite() const { return pictureSprite_; }

  protected:
    // The panels' parts creator: the extended factory, with texts that draw in the font.
    static IfPartsFactory& partsCreator();
    // A part of creator slot `slot` (1 a picture, 3 a text) under `parent` at `anchor`; null
    // when it cannot be made.
    IfParts* makePart(int slot, int16_t id, SvSprite* sprite, SvObject* texture, IfParts* parent,
                      int32_t anchor);
    // The picture file's name (into `out` of `size` bytes); false for no picture.
    virtual bool pictureName(char* out, size_t size) = 0;
    virtual const char* pictureFolder() const = 0;
    // The sprite and texture pairs after the load: the panel's own, then the picture's.
    SvSprite* ownSprite_ = nullptr;
    SvObject* ownTexture_ = nullptr;
    SvSprite* pictureSprite_ = nullptr;
    SvObject* pictureTexture_ = nullptr;
    // Called in state 3 before the parts are built.
    virtual void takeOwnPictures() {}

  private:
    int32_t loadState_ = 0;
    uint64_t pictureId_ = 0;
    char name_[128] = {};
};
