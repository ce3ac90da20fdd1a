#include "tarn/script/text/MtpaServer.h"

const char* MtpaServer::GetText(uint32_t id) {
    (void)id;  // no text pack is loaded yet
    return nullptr;
}

MtpaServer* MtpaServer::GetInstance() {
    return nullptr;  // the packs' server does not run yet
}
