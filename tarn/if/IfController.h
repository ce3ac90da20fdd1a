#pragma once
// The task that carries a product: it talks to the product that created it (its owner product,
// normally an interface manager) through messages, opens and closes its root, and ends itself
// once the server has deleted its root (message 13). Every screen class derives from it.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/if/IfProduct.h"

// What a product leaves for its next opening (kept by the manager per product id).
class IfProductMemo {
  public:
    virtual ~IfProductMemo() = default;
};

class IfController : public Task, public IfProduct {
  public:
    IfController(Task* parent, IfProduct* ownerProduct, int16_t idCount);
    ~IfController() override;

    int OnMessage(IfParts* sender, IfMessage* message) override;
    IfController* GetController() override { return this; }
    int CreateParts(IfPartsFactory*) override { return 0; }
    // The memo to keep once the product closed (the caller owns it); null for none.
    virtual IfProductMemo* TakeMemo() { return nullptr; }
    // The memo kept from the last opening (still the manager's); null for none.
    virtual void SetMemo(IfProductMemo*) {}

    // The first product root under the root with that id (its user value), not released.
    IfParts* FindChildById(int32_t id) const;
    void SetProductId(int32_t id);
    int32_t GetProductId() const;
    // Marks the root released, reaps it at once, clears the whole cache and forgets the root.
    void DestroyParts();

    IfProduct* GetOwnerProduct() const { return ownerProduct_; }
    int32_t GetLastValue() const { return lastValue_; }
    void SetLastValue(int32_t v) { lastValue_ = v; }
    int32_t GetOpenArg() const { return openArg_; }
    void SetOpenArg(int32_t v) { openArg_ = v; }
    int32_t GetFallThroughId() const { return fallThroughId_; }
    void SetFallThroughId(int32_t id) { fallThroughId_ = id; }
    bool IsKilled() const { return (GetFlags() & kKilled) != 0; }

  protected:
    // A message to the owner product, sent with the root as sender; 0 without owner.
    int sendOwner(IfMessage* message);

  private:
    IfProduct* ownerProduct_;
    int32_t lastValue_ = 0;
    int32_t openArg_ = 0;
    int32_t fallThroughId_ = 0;
};
