#pragma once
// System callback handlers and the disc handler: the handler registers the disc callback
// "UMD_CB", activates "disc0:" and waits until a readable game disc is in the drive. The
// application's frame update runs the game only once the disc is ready.
#include <cstdint>

#include "platform/base/Types.h"

class BmCallbackHandler {
  public:
    BmCallbackHandler();
    virtual ~BmCallbackHandler();
    BmCallbackHandler(const BmCallbackHandler&) = delete;
    BmCallbackHandler& operator=(const BmCallbackHandler&) = delete;

    virtual int Register() { return 0; }
    virtual void Unregister() {}
    virtual void Update() {}
    virtual void Initialise() {}

    const char* GetName() const { return name_; }
    int32_t GetKind() const { return kind_; }
    const uint32_t* TagWord() const { return &tag_; }

  protected:
    void SetName(const char* name);
    uint32_t tag_;
    uint32_t state_ = 0;
    char name_[64] = {};
    int32_t kind_ = 0;
};

class BmUmdHandler : public BmCallbackHandler {
  public:
    static constexpr uint32_t kRegistered = 0x20000000u;

    int Register() override;
    void Unregister() override;
    void Update() override;
    void Initialise() override;

    bool IsRegistered() const { return (state_ & kRegistered) != 0; }
    bool IsActivated() const { return activated_; }
    bool IsDiscReady() const { return ready_; }

  private:
    SceUID callback_ = -1;
    bool activated_ = false;
    bool ready_ = false;
};

extern BmUmdHandler* g_pBmUmdHandler;

void BmUmdHandlerCreate();
void BmUmdHandlerDestroy();
