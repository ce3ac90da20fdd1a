#pragma once
// The adventure manager: the interface manager (slot 2) of the title side. It takes the common
// interface resources, makes the front-end screens by product type (17/18 title, 19 name
// confirmation, 22-24 contents and save/load), keeps one state record per type and holds the
// result code a closing screen leaves.
#include <cstdint>

#include "tarn/if/IfManager.h"

class AdvManager : public IfManager {
  public:
    static constexpr int32_t kSlot = 2;
    static constexpr int kRecords = 26;

    explicit AdvManager(Task* parent);
    ~AdvManager() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    IfController* CreateProduct(int32_t type, IfParts* sender) override;
    IfProductMemo* GetProductMemo(int32_t type) override;
    void SetProductMemo(int32_t type, IfProductMemo* memo) override;

    bool IsReady() const { return (GetStatus() & kStatusReady) != 0; }
    int32_t GetResult() const { return GetLastValue(); }
    bool HasProduct(int32_t type) const { return FindChildById(type) != nullptr; }
    // Sends the manager a message {id, arg}.
    int Send(int32_t id, int32_t arg = 0);

  private:
    static int recordSlot(int32_t type);
    // The order of the product roots after `type` opened.
    void reorder(int32_t type);

    IfProductMemo* records_[kRecords] = {};
    int32_t init_ = 0;
};
