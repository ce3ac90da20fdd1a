#pragma once
// Product 5, the two-way choice: a frame with a question, two option labels and a cursor, built
// from the shared model set's screen layout 1. Up and down (or left and right) pick an option,
// the decide button answers it once the cursor's decide animation has run, the cancel button
// answers the cancel value; the owner hears 17 with the choice and the requester 19.
#include <cstdint>

#include "tarn/if/IfController.h"

class IfParts;

class IfChoiceProduct : public IfController {
  public:
    static constexpr int32_t kProductType = 5;
    // Options of the open message.
    static constexpr uint32_t kCancelAnswersSecond = 0x2;
    static constexpr uint32_t kOption8 = 0x8;
    static constexpr uint32_t kCancelOnTimer = 0x10;
    static constexpr uint32_t kDifficulty = 0x40;
    static constexpr uint32_t kFailed = 0x40000000u;
    // The two choices and the cursor's nodes for them.
    static constexpr int32_t kFirst = 3;
    static constexpr int32_t kSecond = 4;
    static constexpr int32_t kFirstNode = 0x41414241;
    static constexpr int32_t kSecondNode = 0x41414242;

    explicit IfChoiceProduct(IfController* owner);

    int OnMessage(IfParts* sender, IfMessage* message) override;

    int32_t GetChoice() const { return choice_; }
    uint32_t GetFlags() const { return flags_; }
    bool IsCancelled() const { return cancelled_; }
    bool IsDecided() const { return decided_; }

  private:
    // 0 when a part it needs is missing.
    int open(const IfMessage* message);
    void setText(const char* text);
    void moveTo(int32_t choice);
    void decide();
    void cancel();
    void finishDecision();
    void close();
    void tellServer(int32_t id);

    IfParts* requester_ = nullptr;
    int32_t replyProduct_ = 0;
    uint32_t flags_ = 0;
    int32_t choice_ = kFirst;
    bool cancelled_ = false;
    bool decided_ = false;
    bool answered_ = false;
    bool closed_ = false;
};

IfController* IfChoiceProductMake(IfController* manager, int32_t productId, IfParts* sender);
