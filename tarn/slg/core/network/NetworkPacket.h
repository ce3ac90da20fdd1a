#pragma once
// The 8-byte header every network packet starts with, and its accessors. Categories 0 and 1 are
// the network layer's own packets, 2..15 the game's.
#include <cstddef>
#include <cstdint>

struct SlgNetCmdHeader {
    uint32_t size;     // whole packet in bytes, header included
    uint8_t category;  // 0..15
    uint8_t id;        // kind within the category
    int8_t sender;     // member id of the sending machine
    uint8_t route;     // 0, 1: member side; 2: leader side; other values are dropped
};
static_assert(sizeof(SlgNetCmdHeader) == 8);
static_assert(offsetof(SlgNetCmdHeader, category) == 4);
static_assert(offsetof(SlgNetCmdHeader, sender) == 6);
static_assert(offsetof(SlgNetCmdHeader, route) == 7);

struct NetworkPacket {
    static void Init(SlgNetCmdHeader* packet, uint8_t category, uint8_t id, uint32_t size);
    static void SetSize(SlgNetCmdHeader* packet, uint32_t size) { packet->size = size; }
    static uint32_t GetSize(const SlgNetCmdHeader* packet) { return packet->size; }
    static uint8_t GetCategory(const SlgNetCmdHeader* packet) { return packet->category; }
    static uint8_t GetId(const SlgNetCmdHeader* packet) { return packet->id; }
    static void SetRoute(SlgNetCmdHeader* packet, uint8_t route) { packet->route = route; }
    static uint8_t GetRoute(const SlgNetCmdHeader* packet) { return packet->route; }
    static void SetSender(SlgNetCmdHeader* packet, int8_t sender) { packet->sender = sender; }
    static int8_t GetSender(const SlgNetCmdHeader* packet) { return packet->sender; }
};
