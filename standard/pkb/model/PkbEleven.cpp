/*
 * Binds player bodies and their eleven to borrowed records and keeps the data derived from them in
 * step. Place writes a starting state into the body record and ends in Refresh, which rebuilds the
 * cached values and the rotation; later changes of action or facing refresh just the part they
 * affect. The eleven binds its 11 bodies and copies on-pitch flags from the team state, which a
 * body reads back through its eleven pointer. Methods that write to a record do nothing until one
 * is bound.
 */
#include "standard/pkb/model/PkbEleven.h"

#include <cmath>
#include <cstring>

#include "standard/pkb/model/PkbCommandQueue.h"
#include "standard/pkb/model/PkbTeamState.h"

const int32_t PkbPlayerBody::kEmptyCommand[PkbBodyRecord::kCommandWords] = {-1, -1, 0, -1, -1,
                                                                            0,  0,  0, 0,  0};

// Nothing is read from the record here: the rotation and the other cached values stay as they were
// until Place or Refresh runs.
void PkbPlayerBody::Bind(const Link& link) {
    record_ = link.record;
    eleven_ = link.eleven;
    slot_ = link.slot;
    std::memcpy(lastCommand_, kEmptyCommand, sizeof lastCommand_);
}

void PkbPlayerBody::Reset() {
    record_ = nullptr;
    slot_ = -1;
    eleven_ = nullptr;
}

void PkbPlayerBody::Place(const PlaceDesc& desc) {
    if (record_ == nullptr) {
        return;
    }
    PkbBodyRecord& r = *record_;
    for (int32_t i = 0; i < 3; ++i) {
        r.position[i] = desc.position[i];
        r.position2[i] = desc.position[i];
        r.position3[i] = desc.position[i];
    }
    r.facing = r.facing2 = r.facing3 = desc.facing;
    r.tailFloat = 0.0f;
    r.tailWords[0] = -1;
    r.tailWords[1] = 2;
    r.tailFloats[0] = r.tailFloats[1] = 0.0f;
    r.action = 9;
    r.actionFlag = 0;
    r.prevAction = 9;
    r.prevActionFlag = 0;
    r.actionTime = r.prevActionTime = 0.0f;
    r.placedByte = 1;
    r.bodyValue = 0.0f;
    std::memset(r.flags, 0, sizeof r.flags);
    r.bodyState = -1;
    r.bodyFloat = 0.0f;
    r.placeWord = desc.placeWord;
    ClearCommands();
    // Refresh comes after the writes because it builds the rotation from the facing stored above.
    Refresh();
}

void PkbPlayerBody::Refresh() {
    if (record_ == nullptr) {
        return;
    }
    bodyWord_ = (eleven_ != nullptr && eleven_->GetRecord() != nullptr)
                    ? eleven_->GetRecord()->elevenWord1
                    : -1;
    slotCopy_ = slot_;
    RefreshMotion();
    RefreshRotation();
}

void PkbPlayerBody::RefreshMotion() {
    // The action table's entries come with the kick-kind and play-state tables; until then no
    // action has motion data.
    motionData_ = nullptr;
}

void PkbPlayerBody::RefreshRotation() {
    const int32_t facing = record_ != nullptr ? record_->facing : 0;
    // A full turn is 65536 units, so facing 16384 is a quarter turn: cosine 0 and sine 1, up to
    // rounding, which makes the rows {0, 0, -1}, {0, 1, 0} and {1, 0, 0}.
    const float a = static_cast<float>(facing) * 2.0f * 3.14159265358979f / 65536.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float m[3][3] = {{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}};
    std::memcpy(rotation_, m, sizeof rotation_);
}

void PkbPlayerBody::SetAction(int32_t id, int32_t flag) {
    if (record_ == nullptr) {
        return;
    }
    record_->action = id;
    // Only the low byte of the flag is kept, so 256 is stored as 0.
    record_->actionFlag = static_cast<uint8_t>(flag & 0xff);
    RefreshMotion();
}

// SetAction leaves the previous-action fields alone; they change here and in Place. To keep an
// outgoing action, call this before SetAction overwrites it.
void PkbPlayerBody::CommitAction() {
    if (record_ == nullptr) {
        return;
    }
    record_->prevAction = record_->action;
    record_->prevActionFlag = record_->actionFlag;
    record_->prevActionTime = record_->actionTime;
}

void PkbPlayerBody::SetFacing(int32_t angle) {
    if (record_ == nullptr) {
        return;
    }
    record_->facing = angle;
    RefreshRotation();
}

void PkbPlayerBody::PushCommand(const int32_t* cmd) {
    if (record_ != nullptr && PkbQueuePush(record_->commands, record_->commandCount, cmd))
        std::memcpy(lastCommand_, cmd, sizeof lastCommand_);
}

void PkbPlayerBody::RemoveCommand(int32_t i) {
    if (record_ != nullptr)
        PkbQueueRemove(record_->commands, record_->commandCount, i, kEmptyCommand);
}

void PkbPlayerBody::ClearCommands() {
    if (record_ != nullptr)
        PkbQueueClear(record_->commands, record_->commandCount, kEmptyCommand);
}

const int32_t* PkbPlayerBody::GetCommand(int32_t i) const {
    if (record_ == nullptr || i < 0 || i >= PkbBodyRecord::kCommands) {
        return kEmptyCommand;
    }
    return record_->commands[i];
}

int32_t PkbPlayerBody::GetElevenWord0() const {
    return (eleven_ != nullptr && eleven_->GetRecord() != nullptr)
               ? eleven_->GetRecord()->elevenWord0
               : -1;
}

int32_t PkbPlayerBody::GetElevenWord1() const {
    return (eleven_ != nullptr && eleven_->GetRecord() != nullptr)
               ? eleven_->GetRecord()->elevenWord1
               : -1;
}

int32_t PkbPlayerBody::GetSlotFlag() const {
    return eleven_ != nullptr ? eleven_->GetSlotFlag(slot_) : 0;
}

void PkbStartingEleven::Bind(const Link& link) {
    record_ = link.record;
    teamState_ = link.teamState;
    team_ = link.team;
    std::memset(slotFlags_, 0, sizeof slotFlags_);
    for (int32_t i = 0; i < kSlots; ++i) {
        // Each body takes its eleven pointer and slot number from its own link, not from this
        // object or the index i, so the caller must fill them to match.
        bodies_[i].Bind(link.bodies[i]);
    }
}

void PkbStartingEleven::Reset() {
    record_ = nullptr;
    for (PkbPlayerBody& body : bodies_) {
        body.Reset();
    }
}

void PkbStartingEleven::SetWord0(int32_t value) {
    if (record_ != nullptr) {
        record_->elevenWord0 = value;
    }
}

void PkbStartingEleven::SetWords(const int32_t pair[2]) {
    if (record_ == nullptr || teamState_ == nullptr) {
        return;
    }
    record_->elevenWord1 = pair[1];
    record_->slotFlagsFrozen = pair[0];
    // The frozen word has to be stored before this call, since it decides whether the flags are
    // rebuilt: {0, 5} sets word 1 to 5 and refreshes them, {1, 5} sets it and keeps the old flags.
    RefreshSlotFlags();
}

void PkbStartingEleven::RefreshSlotFlags() {
    if (record_ == nullptr || record_->slotFlagsFrozen != 0 || teamState_ == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kSlots; ++i) {
        slotFlags_[i] = teamState_->IsSlotOnPitch(i) ? 1 : 0;
    }
}
