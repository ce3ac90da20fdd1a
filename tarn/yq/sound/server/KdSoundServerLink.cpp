#include "tarn/framework/KdProcess.h"
#include "tarn/yq/sound/server/KdSoundServer.h"
#include "tarn/yq/sound/server/KdSoundTest.h"

namespace {

Task* createServer(Task* parent, const char*, int32_t first, int32_t second) {
    return new KdSoundServer(parent, first, second);
}

KdProcessEntry g_entry("SoundServer", &createServer);

}  // namespace

void KdSoundServerLink() {
    (void)g_entry;
    // The sound test processes register from their own file.
    (void)KdSoundTestStatusText(0);
}
