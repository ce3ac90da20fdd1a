#pragma once
// Container of the node library's resource data (chunk "FRRS"), read by its users.
#include "tarn/framework/KdContainer.h"

class KdContainerFrrs : public KdContainer {
  public:
    explicit KdContainerFrrs(SvChunkHeader* chunk);
};
