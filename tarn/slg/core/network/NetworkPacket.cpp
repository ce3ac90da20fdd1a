/*
 * Writes a header's size and kind; sender and route are left untouched.
 */
#include "tarn/slg/core/network/NetworkPacket.h"

void NetworkPacket::Init(SlgNetCmdHeader* packet, uint8_t category, uint8_t id, uint32_t size) {
    packet->category = category;
    packet->id = id;
    packet->size = size;
}
