/*
 * Keeps a pointer to the current SlgMapPacketServer: the newest one made takes the place, and
 * destroying an older one leaves it untouched.
 */
#include "tarn/slg/map/SlgMapPacketServer.h"

#include "tarn/yq/YqLog.h"

namespace {
SlgMapPacketServer* g_packets = nullptr;
}  // namespace

SlgMapPacketServer::SlgMapPacketServer() {
    if (g_packets)
        YqPrintWarning("[WRR] multi create SlgMapPacketServer");
    g_packets = this;
}

SlgMapPacketServer::~SlgMapPacketServer() {
    if (g_packets == this)
        g_packets = nullptr;
    tag_ = kDead;
}

SlgMapPacketServer* SlgMapPacketServer::GetInstance() {
    return g_packets;
}
