#pragma once
// The current match of the network process: member ids, leader and mode. Offline there is
// none; a transport (or the tests' simulated one) derives from it.
#include <cstdint>

class NetworkMatch {
  public:
    virtual ~NetworkMatch() = default;
    virtual void Update() {}
    virtual int32_t GetMyMemberId() const { return myMemberId; }
    virtual int32_t GetLeaderId() const { return leaderId; }
    virtual int32_t GetMode() const { return mode; }
    virtual int32_t GetErrorCode() const { return errorCode; }

    int32_t myMemberId = 0;
    int32_t leaderId = 0;
    int32_t mode = 0;
    int32_t errorCode = 0;
};
