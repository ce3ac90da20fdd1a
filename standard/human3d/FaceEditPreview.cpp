#include "standard/human3d/FaceEditPreview.h"

#include <cstring>

void FaceEditPreview::SetParams(const uint8_t in[kParamsSize]) {
    std::memcpy(params, in, kParamsSize);
}

void FaceEditPreview::GetParams(uint8_t out[kParamsSize]) const {
    std::memcpy(out, params, kParamsSize);
}
