/*
 * Drives a ball through a record it borrows: Bind attaches one, Init writes its starting state,
 * and the command methods work on the queue inside it. Without a record, writes do nothing and
 * GetCommand yields the empty command. The last accepted command lives in the object, not in the
 * record, so removing or clearing queued commands leaves it readable.
 */
#include "standard/pkb/model/PkbBall.h"

#include <cstring>

#include "standard/pkb/model/PkbCommandQueue.h"

const int32_t PkbBall::kEmptyCommand[PkbBallRecord::kCommandWords] = {-1, -1, 0, -1, -1, 0, 0,
                                                                      0,  0,  0, 0,  0,  0, 0};

void PkbBall::InitialBlock(int32_t out[PkbBallRecord::kBlockWords]) {
    std::memset(out, 0, sizeof(int32_t) * PkbBallRecord::kBlockWords);
    out[0] = -1;
    out[2] = 255;
    out[3] = -1;
    const float one = 1.0f;
    // Word 24 carries the bit pattern of float 1.0, not the integer 1, so it is copied as bytes.
    std::memcpy(&out[24], &one, sizeof one);
}

void PkbBall::Bind(PkbBallRecord* record) {
    record_ = record;
    std::memcpy(lastCommand_, kEmptyCommand, sizeof lastCommand_);
}

void PkbBall::Init(const InitDesc& desc) {
    if (record_ == nullptr) {
        return;
    }
    PkbBallRecord& r = *record_;
    for (int32_t i = 0; i < 3; ++i) {
        r.position[i] = desc.position[i];
        r.velocity[i] = 0.0f;
        r.axis[i] = i == 0 ? 1.0f : 0.0f;
        for (int32_t j = 0; j < 3; ++j) {
            r.orientation[i][j] = i == j ? 1.0f : 0.0f;
        }
    }
    r.spinRate = 0;
    r.ballTime = desc.timeWord;
    ClearCommands();
    InitialBlock(r.ballBlock);
    r.framesSinceKick = 0.0f;
    r.ballMode = -1;
}

const int32_t* PkbBall::GetCommand(int32_t i) const {
    // The bound is the queue's capacity, not commandCount, so an index past the last queued
    // command reads a spare slot, which holds the empty command once the queue has been cleared.
    if (record_ == nullptr || i < 0 || i >= PkbBallRecord::kCommands) {
        return kEmptyCommand;
    }
    return record_->commands[i];
}

void PkbBall::PushCommand(const int32_t* cmd) {
    if (record_ != nullptr && PkbQueuePush(record_->commands, record_->commandCount, cmd))
        std::memcpy(lastCommand_, cmd, sizeof lastCommand_);
}

void PkbBall::RemoveCommand(int32_t i) {
    if (record_ != nullptr)
        PkbQueueRemove(record_->commands, record_->commandCount, i, kEmptyCommand);
}

void PkbBall::ClearCommands() {
    if (record_ != nullptr)
        PkbQueueClear(record_->commands, record_->commandCount, kEmptyCommand);
}
