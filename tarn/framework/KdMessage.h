#pragma once
// A message handle: takes a message for an id from the server's pool, fills its parameters
// and sends it to a unit. The handle holds one reference until it is destroyed; a message
// that was never received by any unit returns to the pool with the handle.
#include <cstdint>

#include "tarn/framework/KdUnit.h"

class KdMessage {
  public:
    KdMessage(KdUnit* target, int32_t id);
    virtual ~KdMessage();
    KdMessage(const KdMessage&) = delete;
    KdMessage& operator=(const KdMessage&) = delete;

    virtual int CanSend() { return 1; }
    virtual void OnSend() {}

    int Send();
    int SetInt(int i, int32_t value);
    int32_t GetInt(int i) const;
    int SetFloat(int i, float value);
    float GetFloat(int i) const;

    KdMessageRecord* GetMessage() const { return message_; }
    KdUnit* GetTarget() const { return target_; }

  private:
    KdMessageRecord* message_;
    KdUnit* target_;
};
