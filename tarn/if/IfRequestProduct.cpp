/*
 * Records request messages instead of acting on them, answering 1 for each, and passes the rest to
 * IfController.
 */
#include "tarn/if/IfRequestProduct.h"

IfRequestProduct::IfRequestProduct(IfController* parent, int32_t productId, int32_t managerSlot,
                                   int32_t userValue)
    : IfController(parent, parent, 0),
      kind_(productId),
      managerSlot_(managerSlot),
      userValue_(userValue) {
    // Message 15 goes to the owner only when the base constructor left a root in place.
    if (GetRoot()) {
        IfMessage m(15);
        sendOwner(&m);
    }
}

int IfRequestProduct::OnMessage(IfParts* sender, IfMessage* message) {
    // Requests (115 and 151-186) are kept; the product's own life runs as every controller's.
    if (message->id == 115 || (message->id >= 151 && message->id <= 186)) {
        last_ = *message;
        ++count_;
        return 1;
    }
    return IfController::OnMessage(sender, message);
}
