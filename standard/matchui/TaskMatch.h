#pragma once
// TaskMatch (task row 6): runs one match for the match missions. It starts, waits for the
// mission's start flag, plays the match whose teams the mission set on the resource manager,
// covers the screen and reports the end (state 8) with the result flag: 1 when the match
// decides its competition for the own side.
// Until the match engine and the in-match controls run here, the match is played by the text
// match of the season data.
#include <cstdint>

#include "standard/app/MatchLinks.h"

class TaskMatch : public MatchTaskLink {
  public:
    enum MatchTaskState : int32_t {
        Starting = 0,
        WaitingToStart,
        Playing,
        OpeningTactics,
        InTactics,
        ClosingTactics,
        ResumingPlay,
        Ending,
        Finished,
        AwaitingPeer
    };

    using MatchTaskLink::MatchTaskLink;

    void Update() override;

    int32_t GetState() const override { return state; }
    void AllowStart() override { startAllowed = 1; }
    int32_t GetResultFlag() const override { return resultFlag_; }

    // Versus play asks for one exchange before the match is played: the own side's active
    // line-up goes out, the peer's comes in, and the match runs once the mission resumes it.
    bool WantsExchange() const override { return state == AwaitingPeer && wantsExchange_; }
    const uint8_t* GetExchangeData() const override { return exchange_; }
    int32_t GetExchangeValue() const override { return exchangeValue_; }
    void SetPeerExchangeData(const uint8_t* data) override;
    void AckExchange() override { wantsExchange_ = false; }
    void SetPaused(int32_t paused) override;

    int32_t state = Starting;
    int32_t startAllowed = 0;

  private:
    void Play();
    bool StartExchange();

    int32_t resultFlag_ = 0;
    bool wantsExchange_ = false;
    int32_t exchanges_ = 0;
    int32_t exchangeValue_ = 0;
    uint8_t exchange_[kExchangeSize] = {};
};
