#pragma once
// The offline network of the scouting tests: each packet sent is recorded and a category-4 see
// or unsee reaches the scouting server inside the call.
#include <cstdint>
#include <vector>

#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/network/NetworkPacket.h"

namespace scouttest {

inline std::vector<std::vector<uint8_t>> g_sent;

inline void offlineSend(SlgNetCmdHeader* p) {
    g_sent.emplace_back(reinterpret_cast<uint8_t*>(p), reinterpret_cast<uint8_t*>(p) + p->size);
    SlgScoutServer* s = SlgScoutServer::GetInstance();
    if (s && p->category == 4 && p->id == 2)
        s->HandleSeePacket(p);
    if (s && p->category == 4 && p->id == 3)
        s->HandleUnseePacket(p, 1);
}

}  // namespace scouttest
