#pragma once
// The controller that runs a set of products: it opens them on request, counts the products
// still opening ("Ref"), lets one product hold the input exclusively, routes input and messages
// to the right product, and runs the per-frame update (input, timers, placement) and draw walks
// over its whole tree. The battle and front-end managers derive from it; each registers in a
// manager slot of the interface server, where the interface requests find it.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/IfNode.h"

class IfManager : public IfController {
  public:
    IfManager(Task* parent, int32_t managerSlot);
    ~IfManager() override;

    int OnMessage(IfParts* sender, IfMessage* message) override;
    void Phase2Begin() override;
    void DrawBegin() override;

    // The product object for an id; null when one with that id is open, the id is unknown or
    // memory is short.
    virtual IfController* CreateProduct(int32_t productId, IfParts* sender);
    virtual int Hook24() { return 0; }
    virtual int Hook25() { return 0; }
    virtual int Hook26() { return 0; }
    virtual IfProductMemo* GetProductMemo(int32_t) { return nullptr; }
    virtual void SetProductMemo(int32_t, IfProductMemo*) {}

    int SendToProduct(int32_t productId, IfMessage* message);

    static void SetSlgActive(int flag);
    static int IsSlgActive();
    static void SetHideLimit(int32_t limit);

    int32_t GetRef() const { return ref_; }
    int32_t GetManagerSlot() const { return managerSlot_; }
    const IfNodeList& GetExclusiveProducts() const { return exclusive_; }
    void SetDebugCursorMode(int32_t on) { debugCursorMode_ = on; }
    IfParts* GetCursor() const { return cursor_; }
    void SetDrawOff(int32_t v) { drawOff_ = v; }
    void SetUpdatePaused(int32_t v) { updatePaused_ = v; }
    int32_t IsUpdatePaused() const { return updatePaused_; }
    void SetTimersFrozen(int32_t v) { timersFrozen_ = v; }

  protected:
    void routeInput();
    void debugCursorStep();

    // Words the derived managers keep (cleared at construction).
    int32_t block_[32] = {};
    int32_t word0_ = 0;
    int32_t word1_ = 0;
    int32_t word2_ = 0;

  private:
    int forwardByArg(IfMessage* message);
    int openProduct(IfParts* sender, IfMessage* message);
    int exitRequest(IfParts* sender, IfMessage* message);
    int productClosed(IfParts* sender, IfMessage* message);
    void sendSelf(int32_t id, IfParts* sender, int32_t value2);
    void transformWalk();

    IfNodeList exclusive_;
    int32_t ref_ = 0;
    int32_t managerSlot_;
    int32_t debugCursorMode_ = 0;
    IfParts* cursor_ = nullptr;
    int32_t drawOff_ = 0;
    int32_t updatePaused_ = 0;
    int32_t timersFrozen_ = 0;
};
