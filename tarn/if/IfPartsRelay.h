#pragma once
// The owner a composite part gives its inner parts: their messages go to the composite's
// OnMessage.
#include "tarn/if/IfProduct.h"

template <class Composite>
class IfPartsRelay : public IfProduct {
  public:
    explicit IfPartsRelay(Composite* composite) : IfProduct(0), composite_(composite) {}
    int OnMessage(IfParts* sender, IfMessage* message) override {
        return composite_->OnMessage(sender, message);
    }
    int CreateParts(IfPartsFactory*) override { return 0; }

  private:
    Composite* composite_;
};
