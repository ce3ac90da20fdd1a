#pragma once
// The order panel (screen 21): one order's picture and name. Message 96 names the order and
// the picture model ("if_mlx_order_%03d.mlx", or picture 1's variants
// "if_mlx_order_001_%d.mlx") and starts the load; the panel asks to close itself when its
// picture's closing animation ends, or as soon as it is open when it has no picture to play
// (the orders wait while it shows).
#include <cstdint>

#include "tarn/if/slg/SlgIfPicturePanel.h"

class SlgIfOrderPanel : public SlgIfPicturePanel {
  public:
    explicit SlgIfOrderPanel(SlgInterfaceManager* manager);

    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;
    void Phase1Begin() override;

    int32_t GetOrder() const { return order_; }
    int32_t GetPicture() const { return picture_; }
    int32_t GetVariant() const { return variant_; }

  protected:
    bool pictureName(char* out, size_t size) override;
    const char* pictureFolder() const override { return "data/resource/if/slg/order"; }

  private:
    void askToClose();

    int32_t order_ = -1;
    int32_t picture_ = -1;
    int32_t variant_ = -1;
};
