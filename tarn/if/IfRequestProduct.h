#pragma once
// The least form of the products that answer the interface requests (the text and talk
// windows 2-6, the option and save screens 8 and 9, the control panel 10 and the menu product
// 11): each opens at once and keeps the last request message it was given, with a count, until
// its own screen class exists.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/IfMessage.h"

class IfRequestProduct : public IfController {
  public:
    IfRequestProduct(IfController* parent, int32_t productId);

    int OnMessage(IfParts* sender, IfMessage* message) override;
    int32_t GetKind() const { return kind_; }
    const IfMessage& GetLastRequest() const { return last_; }
    int32_t GetRequestCount() const { return count_; }

  private:
    int32_t kind_;
    IfMessage last_;
    int32_t count_ = 0;
};
