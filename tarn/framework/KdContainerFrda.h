#pragma once
// Container of the node library's native data (chunk "FRDA").
#include "tarn/framework/KdContainer.h"

class FrNativeData;

class KdContainerFrda : public KdContainer {
  public:
    explicit KdContainerFrda(SvChunkHeader* chunk);
    ~KdContainerFrda() override;
    FrNativeData* GetNativeData() const { return data_; }
    // Drops every reference the native data holds.
    void ReleaseReferences();

  private:
    FrNativeData* data_ = nullptr;
};
