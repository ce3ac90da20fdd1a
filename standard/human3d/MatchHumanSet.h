#pragma once
// MatchHumanSet: the people of one match scene, the 22 starters of both sides and the referee:
// one HumanModel for both sides and the referee, and 23 person appearances that hold the
// heads, loaded one at a time through the program's file-load buffer in queue order. Fills the
// part set of any person on request.
// Module of the 3D presentation; it uses the season data's squads and player records.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/PersonAppearance.h"

class CHeap;
class FileBase;
struct HumanPartSet;
struct SquadRecord;
struct SquadMember;
struct TeamAppearance;

// A side's line-up for the match: its squad, its club, the squad member index of each of the
// 18 match slots (0-10 the starters; -1 none), the goalkeeper's and the captain's member index.
struct MatchLineup {
    const SquadRecord* squad = nullptr;
    int32_t club = 0;
    int32_t member[18] = {};
    int32_t keeper = -1;
    int32_t captain = -1;
};

struct MatchHumanSetDescription {
    const MatchLineup* lineup[2] = {nullptr, nullptr};
    const TeamAppearance* appearance[2] = {nullptr, nullptr};
    const int32_t* refereeKind = nullptr;
    int32_t noReferee = 0;
};

class MatchHumanSet {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kPeople = 23;
    static constexpr int32_t kSlots = 18;
    static constexpr uint32_t kHeadSlotBytes = 79872;
    static constexpr uint32_t kWorkBytes = kPeople * kHeadSlotBytes;
    static constexpr uint8_t kNoHead = 255;
    static constexpr int32_t kReferee = 2;

    explicit MatchHumanSet(CHeap* heap);
    virtual ~MatchHumanSet();
    MatchHumanSet(const MatchHumanSet&) = delete;
    MatchHumanSet& operator=(const MatchHumanSet&) = delete;

    void Setup(const MatchHumanSetDescription* d);
    // The caller's buffer of kWorkBytes (first the model's number sheets, then the head
    // slots), given once: the shirt numbers are handed to the model and the heads queued.
    void GiveWorkBuffer(uint8_t* buffer);
    // One step of the set; 1 once every queued head is in.
    int32_t Step();
    // Steps, then fills the part set of side 0/1 slot 0-17 or the referee (side 2); 1 when the
    // person exists.
    int32_t FillPartSet(int32_t side, int32_t slot, HumanPartSet* out);
    // The appearance index a person shows: its own head, else the first loaded head of side A,
    // of side B, then the referee's; -1 when none is loaded.
    int32_t HeadOf(int32_t side, int32_t slot) const;
    const PersonAppearance* AppearanceOf(int32_t side, int32_t slot) const;
    // Substitution: the old slot's head is released and the new slot queued.
    int32_t Replace(int32_t side, int32_t slot, int32_t oldSlot);
    void Resort() { SortQueue(); }
    void Release();

    int32_t State() const { return state_; }
    HumanModel& Model() { return *model_; }
    int32_t QueueCount() const { return queueCount_; }
    int32_t QueueSide(int32_t i) const { return queue_[i].side; }
    int32_t QueueSlot(int32_t i) const { return queue_[i].slot; }
    int32_t InProgress() const { return loadingIndex_; }
    uint8_t HeadMap(int32_t side, int32_t slot) const { return headMap_[side & 1][slot]; }
    uint8_t RefereeIndex() const { return refereeIndex_; }
    PersonAppearance& Person(int32_t i) { return *people_[i]; }
    // The referee head of a referee kind 0-23 and a random bit.
    static int32_t RefereeHead(int32_t kind, uint32_t bit);

  private:
    struct Entry {
        int32_t side;
        int32_t slot;
    };
    const SquadMember* Member(int32_t side, int32_t slot) const;
    void Queue(int32_t side, int32_t slot);
    int32_t Key(const Entry& e) const;
    void SortQueue();
    void RemoveEntry(int32_t at);
    void ReturnFileBuffer();
    int32_t LoadHeads();
    int32_t ReleaseHead(int32_t side, int32_t slot);
    int32_t SkinTone(int32_t side, const SquadMember* m) const;

    PersonAppearance* people_[kPeople] = {};
    uint8_t* work_ = nullptr;
    uint8_t* workCopy_ = nullptr;
    uint8_t* headSlots_[kPeople] = {};
    void* fileBuffer_ = nullptr;
    bool archiveOpen_ = false;
    HumanModel* model_ = nullptr;
    CHeap* heap_;
    const MatchLineup* lineup_[2] = {nullptr, nullptr};
    int32_t refereeKind_ = 0;
    uint8_t headMap_[2][kSlots];
    uint8_t lastHead_[2][kSlots];
    uint8_t refereeIndex_ = kNoHead;
    Entry queue_[kPeople] = {};
    int32_t queueCount_ = 0;
    int32_t loading_ = 0;
    int32_t loadingIndex_ = -1;
    int32_t noReferee_ = 0;
    int32_t state_ = 0;
    int32_t numbersGiven_ = 0;
};
