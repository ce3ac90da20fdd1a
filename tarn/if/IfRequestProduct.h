#pragma once
// The stand-in of the products that answer the interface requests (the text and talk windows
// 2-6, the option and save screens 8 and 9, the common background 10 and menu frame 11) while
// no maker of that type is installed (IfProductMaker.h): it opens at once and keeps the last
// request message it was given, with a count.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/IfMessage.h"

class IfRequestProduct : public IfController {
  public:
    // The option screen (8) also keeps the manager's slot and the opener's user value.
    IfRequestProduct(IfController* parent, int32_t productId, int32_t managerSlot = 0,
                     int32_t userValue = 0);

    int OnMessage(IfParts* sender, IfMessage* message) override;
    int32_t GetKind() const { return kind_; }
    const IfMessage& GetLastRequest() const { return last_; }
    int32_t GetRequestCount() const { return count_; }
    int32_t GetManagerSlot() const { return managerSlot_; }
    int32_t GetOpenerValue() const { return userValue_; }

  private:
    int32_t kind_;
    int32_t managerSlot_;
    int32_t userValue_;
    IfMessage last_;
    int32_t count_ = 0;
};
