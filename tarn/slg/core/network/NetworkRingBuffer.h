#pragma once
// A byte ring: four bytes always stay free, so a full ring never looks empty.
#include <cstdint>

struct SlgNetCmdHeader;

class NetworkRingBuffer {
  public:
    // With no memory the ring allocates and owns its block.
    NetworkRingBuffer(int32_t capacity, uint8_t* memory = nullptr);
    virtual ~NetworkRingBuffer();
    NetworkRingBuffer(const NetworkRingBuffer&) = delete;
    NetworkRingBuffer& operator=(const NetworkRingBuffer&) = delete;

    int32_t GetUsed() const;
    int32_t GetFree() const;
    // Writes all of `length` bytes or nothing; a length of 0 or less succeeds.
    bool Write(const void* bytes, int32_t length);
    bool WritePacket(const SlgNetCmdHeader* packet);
    void Rewind() { read_ = mark_; }

    int32_t GetCapacity() const { return capacity_; }
    int32_t GetReadPosition() const { return read_; }
    int32_t GetWritePosition() const { return write_; }
    const uint8_t* GetData() const { return data_; }

  private:
    uint8_t* data_;
    int32_t capacity_;
    int32_t read_ = 0;
    int32_t write_ = 0;
    int32_t mark_ = 0;
    [[maybe_unused]] int32_t reserved_ = 0;
    uint8_t* owned_ = nullptr;
};
