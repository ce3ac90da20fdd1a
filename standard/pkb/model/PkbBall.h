#pragma once
// The ball over the ball record: mode, position, velocity, orientation, its own time, a queue
// of up to four pending commands and the block the ball component keeps.
#include <cstdint>

#include "standard/pkb/model/PkbMatchRecords.h"

class PkbBall {
  public:
    static const int32_t kEmptyCommand[PkbBallRecord::kCommandWords];
    struct InitDesc {
        int32_t timeWord;
        float position[3];
    };

    PkbBall() = default;
    PkbBall(const PkbBall&) = delete;
    PkbBall& operator=(const PkbBall&) = delete;
    virtual ~PkbBall() = default;

    void Bind(PkbBallRecord* record);
    void Reset() { record_ = nullptr; }
    PkbBallRecord* GetRecord() const { return record_; }
    void Init(const InitDesc& desc);
    const int32_t* GetCommand(int32_t i) const;
    const int32_t* GetLastCommand() const { return lastCommand_; }
    int32_t GetValue() const { return value_; }
    void PushCommand(const int32_t* cmd);
    void RemoveCommand(int32_t i);
    void ClearCommands();
    void StartHook() {}
    void EndHook() {}
    void FrameHook() {}

    // The ball block a ball starts with, and the one shown without a ball record.
    static void InitialBlock(int32_t out[PkbBallRecord::kBlockWords]);

  private:
    PkbBallRecord* record_ = nullptr;
    int32_t value_ = 0;
    int32_t lastCommand_[PkbBallRecord::kCommandWords] = {};
};
