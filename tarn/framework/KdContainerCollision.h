#pragma once
// Container of MCL collision data (chunk "CCOL"), read by collision actors.
#include "tarn/framework/KdContainer.h"

class KdMcl;

class KdContainerCollision : public KdContainer {
  public:
    explicit KdContainerCollision(SvChunkHeader* chunk);
    ~KdContainerCollision() override;
    int IsReady() const override { return mclCreated_; }
    KdMcl* GetMcl() const { return mcl_; }

  private:
    int32_t mclCreated_ = 0;
    KdMcl* mcl_ = nullptr;
};
