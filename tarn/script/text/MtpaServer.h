#pragma once
// Text packs of tarn_psp: every text of the game by a 32-bit decimal text id. Until the packs
// are loaded by this server, no id has a text.
// Module of tarn_psp; it may use tarn/sv.
#include <cstdint>

class MtpaServer {
  public:
    // The running text pack server; none until the packs' server is started.
    static MtpaServer* GetInstance();
    // The text of an id, or null when no loaded pack holds it.
    static const char* GetText(uint32_t id);
};
