#pragma once
// The map's hook on the battle command packets: the gimmick and object-list receive handlers
// hand it every packet they parsed, and the map scene steps it each frame. It keeps nothing.
#include <cstdint>

struct SlgNetCmdHeader;

class SlgMapPacketServer {
  public:
    static constexpr uint32_t kTag = 0x4D504353;   // "MPCS"
    static constexpr uint32_t kDead = 0x44454144;  // "DEAD"

    // Becomes the current server; a second one logs "[WRR] multi create SlgMapPacketServer".
    SlgMapPacketServer();
    ~SlgMapPacketServer();
    SlgMapPacketServer(const SlgMapPacketServer&) = delete;
    SlgMapPacketServer& operator=(const SlgMapPacketServer&) = delete;

    static SlgMapPacketServer* GetInstance();
    uint32_t GetTag() const { return tag_; }
    void Receive(const SlgNetCmdHeader*, int32_t) {}
    void Update() {}

  private:
    uint32_t tag_ = kTag;
};
