/*
 * Tone and colour arithmetic, the frame step in milliseconds, and environment selection, where
 * server roots win over one shared fallback pointer.
 */
#include "tarn/script/talk/BmTalkTypes.h"

#include "tarn/framework/EnvServer.h"
#include "tarn/sv/SvGraphicsSystem.h"

namespace {

SvEnv* g_passEnv = nullptr;

}  // namespace

bool BmTalkToneIsIdentity(const BmTalkTone& tone) {
    // The default-constructed tone is the identity; the comparison is exact, with no tolerance.
    const BmTalkTone id;
    for (int i = 0; i < 7; ++i)
        if (tone.v[i] != id.v[i])
            return false;
    return true;
}

uint32_t BmTalkMulColour(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    // Truncates per channel: 255 is neutral, 128 by 128 gives 16384 / 255 = 64.
    for (int c = 0; c < 4; ++c)
        out |= ((BmTalkChannel(a, c) * BmTalkChannel(b, c)) / 255u) << (8 * c);
    return out;
}

float BmTalkFrameStepMs() {
    const float rate = SvGetRefreshRate();
    if (rate <= 0.0f)
        return 0.0f;
    // Interval 2 at rate 60 gives about 33.3.
    return SvGetFrameInterval() / rate * 1000.0f;
}

SvEnv* BmTalkDefaultEnv() {
    if (g_pEnvServer && g_pEnvServer->GetRoot(2))
        return g_pEnvServer->GetRoot(2);
    return g_passEnv ? g_passEnv : SvGetCurrentEnv();
}

// With neither source set, the current environment stays.
void BmTalkRestoreEnv() {
    if (g_pEnvServer && g_pEnvServer->GetRoot(1))
        SvSetCurrentEnv(g_pEnvServer->GetRoot(1));
    else if (g_passEnv)
        SvSetCurrentEnv(g_passEnv);
}

void BmTalkSetPassEnv(SvEnv* env) {
    g_passEnv = env;
}
