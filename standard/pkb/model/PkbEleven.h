/*
 * Ties the body in each line-up slot to the eleven that holds it. The eleven owns its 11 body
 * objects by value, while the records, the team state and the team are borrowed pointers that must
 * outlive the binding. Bind has to run before the objects are of use, and Reset drops the records
 * again. Links run both ways, as a body asks its eleven for the shared words and its slot flag.
 */
#pragma once
// The bodies that stand in a side's 11 line-up slots (position, facing, actions, a queue of
// commands) and the eleven that groups them with its per-side record and slot flags.
#include <cstdint>

#include "standard/pkb/model/PkbMatchRecords.h"

class PkbStartingEleven;
class PkbTeam;
class PkbTeamState;

class PkbPlayerBody {
  public:
    using Command = int32_t[PkbBodyRecord::kCommandWords];
    struct Link {
        PkbBodyRecord* record;
        PkbStartingEleven* eleven;
        int32_t slot;
    };
    struct PlaceDesc {
        int32_t placeWord;
        float position[3];
        int32_t facing;
    };
    static const int32_t kEmptyCommand[PkbBodyRecord::kCommandWords];

    PkbPlayerBody() = default;
    // A body points to its eleven and sits inside one, so a copied body would still refer to the
    // eleven it was copied from.
    PkbPlayerBody(const PkbPlayerBody&) = delete;
    PkbPlayerBody& operator=(const PkbPlayerBody&) = delete;
    virtual ~PkbPlayerBody() = default;

    void Bind(const Link& link);
    void Reset();
    PkbBodyRecord* GetRecord() const { return record_; }
    int32_t GetSlot() const { return slot_; }
    PkbStartingEleven* GetEleven() const { return eleven_; }
    void Place(const PlaceDesc& desc);
    void Refresh();
    void RefreshMotion();
    void RefreshRotation();
    void SetAction(int32_t id, int32_t flag);
    void CommitAction();
    void SetFacing(int32_t angle);
    void PushCommand(const int32_t* cmd);
    void RemoveCommand(int32_t i);
    void ClearCommands();
    const int32_t* GetCommand(int32_t i) const;
    const int32_t* GetLastCommand() const { return lastCommand_; }
    int32_t GetElevenWord0() const;
    int32_t GetElevenWord1() const;
    int32_t GetSlotFlag() const;
    // Nine floats, row after row; they are all 0, not the identity, until the rotation is first
    // refreshed.
    const float* GetRotation() const { return &rotation_[0][0]; }
    void StartHook() {}
    void EndHook() {}

  private:
    PkbBodyRecord* record_ = nullptr;
    int32_t slot_ = -1;
    int32_t bodyWord_ = 0;
    int32_t slotCopy_ = 0;
    PkbStartingEleven* eleven_ = nullptr;
    float rotation_[3][3] = {};
    const void* motionData_ = nullptr;
    // Holds zeros until Bind fills it with the empty command, whose first word is -1.
    int32_t lastCommand_[PkbBodyRecord::kCommandWords] = {};
};

class PkbStartingEleven {
  public:
    static constexpr int32_t kSlots = 11;
    struct Link {
        PkbElevenRecord* record;
        PkbTeamState* teamState;
        PkbTeam* team;
        PkbPlayerBody::Link bodies[kSlots];
    };

    PkbStartingEleven() = default;
    PkbStartingEleven(const PkbStartingEleven&) = delete;
    PkbStartingEleven& operator=(const PkbStartingEleven&) = delete;
    virtual ~PkbStartingEleven() = default;

    void Bind(const Link& link);
    void Reset();
    bool IsBound() const { return record_ != nullptr; }
    PkbElevenRecord* GetRecord() const { return record_; }
    PkbTeam* GetTeam() const { return team_; }
    // An index outside 0..10 falls back to body 0, so the result is never null; check the range
    // first where slot 0 must not be changed by mistake.
    PkbPlayerBody* GetBody(int32_t i) { return &bodies_[(i >= 0 && i < kSlots) ? i : 0]; }
    int32_t GetSlotFlag(int32_t i) const { return (i >= 0 && i < kSlots) ? slotFlags_[i] : 0; }
    void SetWord0(int32_t value);
    // pair = {frozen flag, word 1}.
    void SetWords(const int32_t pair[2]);
    void RefreshSlotFlags();
    void EndHook() {}

  private:
    PkbElevenRecord* record_ = nullptr;
    PkbTeamState* teamState_ = nullptr;
    PkbTeam* team_ = nullptr;
    uint8_t slotFlags_[kSlots] = {};
    PkbPlayerBody bodies_[kSlots];
};
