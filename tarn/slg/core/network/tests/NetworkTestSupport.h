#pragma once
// The tests' transport: a match whose members share one packet bus in this process. The own
// member id and the leader can be set, so one process plays a leader or a member.
#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"

class TestMatch : public NetworkMatch {
  public:
    int32_t GetMode() const override { return mode; }
    int32_t StartHosting() override { return 1; }
    int32_t StartSearching() override { return 1; }
    int32_t Abort() override { return ++aborts; }
    int32_t mode = 9;
    int32_t aborts = 0;
};

// Hands a datagram to the transport's receive entry through an aligned copy.
inline int32_t busReceive(const void* bytes, size_t length, int8_t sender) {
    std::vector<uint64_t> copy((length + 7) / 8 + 1);
    std::memcpy(copy.data(), bytes, length);
    return NetworkTransportReceive(reinterpret_cast<uint8_t*>(copy.data()),
                                   static_cast<uint32_t>(length), sender);
}

class NetworkFixture : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        system_ = std::make_unique<TaskSystem>();
        process_ = new NetworkProcess(new Task(system_.get()));
    }
    void TearDown() override {
        delete process_;
        system_.reset();
        KdTestBase::TearDown();
    }
    // A match in mode 9 with the given own id and leader; members `present` in state 8.
    TestMatch* online(int32_t own, int32_t leader, std::vector<int32_t> present = {}) {
        auto* m = new TestMatch();
        m->myMemberId = own;
        m->leaderId = leader;
        m->own.memberId = static_cast<int8_t>(own);
        m->own.state = 8;
        for (int32_t id : present) {
            m->members[id].state = 8;
            m->members[id].memberId = static_cast<int8_t>(id);
        }
        process_->SetMatch(m);
        return m;
    }
    std::unique_ptr<TaskSystem> system_;
    NetworkProcess* process_ = nullptr;
};
