#pragma once
// Large data transfers: a block sent in chunks of at most 4096 bytes (packet (0, 10)), one task
// per transfer under the network process. A sending task feeds each member's connection ring a
// chunk per frame; a receiving task collects the chunks into the buffer its receiver gave.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/slg/core/network/NetworkPacket.h"

using NetworkLargeDataCallback = void (*)(uint32_t taskId, int32_t result);

// The chunk header; the data follow it.
struct NetworkLargeDataChunk {
    SlgNetCmdHeader header;  // size = 28 + length
    uint32_t taskId;
    int32_t offset;
    int32_t length;  // 0..4096; 0 carries no data
    int32_t total;
    uint8_t announceCategory;
    uint8_t announceId;
    uint8_t zero[2];
};
static_assert(sizeof(NetworkLargeDataChunk) == 28);

// Built by the receiver from a first chunk: size 16, route 0, the chunk's sender.
struct NetworkLargeDataAnnounce {
    SlgNetCmdHeader header;
    uint32_t taskId;
    int32_t total;
};
static_assert(sizeof(NetworkLargeDataAnnounce) == 16);

class NetworkLargeDataManage : public Task {
  public:
    static constexpr int32_t kChunkData = 4096;
    static constexpr int32_t kRingReserve = 8192;
    static constexpr int32_t kSender = -1;

    NetworkLargeDataManage(Task* parent, uint32_t taskId = 0);
    ~NetworkLargeDataManage() override;
    void Phase2Begin() override;

    // Sets up a sending task: members whose bit is set in `memberMask` receive.
    void StartSend(const uint8_t* data, int32_t length, uint8_t category, uint8_t id,
                   NetworkLargeDataCallback callback, uint32_t memberMask);
    void StartReceive(int32_t sender, uint8_t* buffer, int32_t length,
                      NetworkLargeDataCallback callback);
    void Finish(int32_t result);
    // `size`: the chunk packet's size word as received.
    void ReceiveChunk(const NetworkLargeDataChunk* chunk, const uint8_t* bytes);
    bool IsMemberPresent(int32_t member) const;

    uint32_t GetTaskId() const { return taskId_; }
    int32_t GetTarget() const { return target_; }
    int32_t GetProgress(int32_t member) const {
        return member >= 0 && member < 4 ? progress_[member] : -1;
    }
    bool IsEnded() const { return data_ == nullptr; }
    static bool IsLargeDataTask(const Task* task);
    // Resets the task id counter (tests); the next id uses counter + 1.
    static void SetIdCounter(uint32_t value);

    static void test_recvstart(SlgNetCmdHeader* announce);
    static void test_recvendcallback(uint32_t taskId, int32_t result);

  private:
    void sendStep();
    int32_t target_ = kSender;
    uint32_t taskId_;
    int32_t length_ = 0;
    uint8_t* data_ = nullptr;
    int32_t progress_[4] = {-1, -1, -1, -1};
    int32_t announceCategory_ = 0;
    int32_t announceId_ = 0;
    NetworkLargeDataCallback callback_ = nullptr;
};
