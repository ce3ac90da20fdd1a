#pragma once
// Component 13, the play selector: the table-driven part of the choice of the next play. For
// the situation kind of a new play record it builds candidate plays with their roles filled by
// players, keeps the best two by priority, sorts them, and expands each into a sub-candidate:
// the actor slots of the play with their players and a target point. It keeps no state.
#include <cstdint>

#include "standard/pkb/action/PkbPlayRecord.h"
#include "standard/pkb/action/PkbSelectorRecords.h"
#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/model/PkbMatchViews.h"

class PkbPlayer;

// What the selector reads of a play record, gathered once per record.
struct PkbSelectorView {
    int32_t serial = -1;
    int32_t side = 0;       // attacking
    int32_t playKind = -1;  // situation kind 0..20, -1 none
    int32_t possessionKind = 255;
    PkbPair possession = kPkbNoPair;
    int32_t secondKind = 255;  // valid below 8
    PkbPair second = kPkbNoPair;
    float ball[3] = {0, 0, 0};
    int32_t ballFacing = 0;
    int32_t flightSide = -1;
    float flightStart[3] = {0, 0, 0};
    float flightTarget[3] = {0, 0, 0};
    int32_t flightKind = -1;
    PkbPair flightPlayer = kPkbNoPair;
    float window[2] = {0, 0};  // busy-time window
    float runningTime = 0.0f;
    float playStart = 0.0f;
    uint8_t eligible[2][11] = {};
    const PkbSnapshot* record = nullptr;
    // The previous play's actors by actor slot (its chosen action's roles), when it had one.
    bool hasPrevious = false;
    uint8_t prevFlags[8] = {};
    PkbPair prevActors[8] = {};
    const PkbRoleTable* prevRoles = nullptr;
    const PkbPlayCandidateList* prevCandidates = nullptr;
    const PkbPlanMap* prevPlanMap = nullptr;
    // The situation class whose kind list may add candidates (below 21).
    int32_t situationClass = -1;
};

// The properties of actor slots 0..7: in use, on the attacking side, on the other side (slot 3
// may be either), looked up through the action option rather than the plan, key-player check.
struct PkbActorSlotProps {
    uint8_t inUse, attacking, other, fromOption, keyCheck;
};
inline constexpr PkbActorSlotProps kPkbActorSlots[8] = {
    {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 0},
    {1, 0, 1, 0, 0}, {1, 0, 1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 0, 0, 1}};

class PkbPlaySelector : public PkbComponent {
  public:
    static constexpr int32_t kId = 13;
    static constexpr int32_t kKinds = 21;

    void BindMatch(const PkbMatchViews& views) { views_ = views; }

    // The view of a record (and its previous one) that the operations read.
    static PkbSelectorView ViewOf(const PkbSnapshot& record, const PkbSnapshot* previous,
                                  const PkbRoleTable* prevRoles,
                                  const PkbPlayCandidateList* prevCandidates);

    // The candidates kept (at most `limit`); 0 without a list or an availability table.
    int32_t CollectCandidates(PkbPlayCandidateList* list, int32_t limit,
                              PkbAvailabilityTable* avail, const PkbSelectorView& view) const;
    // Candidate indexes by priority, highest first; equal priorities keep their order.
    static void SortCandidates(int32_t* order, const PkbPlayCandidate* candidates, int32_t count);
    int32_t BuildSubCandidates(PkbSubCandidateList* out, int32_t limit,
                               const PkbPlayCandidateList& list, const PkbAvailabilityTable& avail,
                               const PkbSelectorView& view) const;
    static void FillAvailability(PkbAvailabilityTable* avail, const PkbRoleTable* prevRoles,
                                 float prevPlayStart);
    static void ResetRoleTable(PkbRoleTable* roles, const PkbSelectorView& view,
                               const PkbAvailabilityTable& avail);
    static bool IsValidVariant(int32_t kind, int32_t variant);

    // Free: busy - idle - max(window first - window second, 0) <= 0; untaken: role above 3.
    static bool IsFree(const PkbAvailability& a, const PkbSelectorView& v);
    static bool IsUntaken(const PkbAvailability& a) { return static_cast<uint32_t>(a.role) > 3u; }

    // A candidate of a kind with its roles filled, its players marked in the availability
    // table with the candidate index; false (marks cleared, the empty candidate) for a kind of
    // 21 or more or a missing required role.
    bool BuildCandidate(PkbPlayCandidate* out, int32_t kind, uint32_t priority, int32_t index,
                        PkbAvailabilityTable* avail, const PkbSelectorView& v) const;
    // The worst candidate kept so far (lowest priority, the first of equals).
    struct KeepState {
        int32_t worst = -1;
        uint32_t priority = 0xffffffffu;
    };
    // Appends while the list has room; when full, a candidate of higher priority than the
    // worst replaces it (the later ones and their marks move down one place).
    static bool KeepCandidate(PkbPlayCandidateList* list, int32_t limit, const PkbPlayCandidate& c,
                              PkbAvailabilityTable* avail, KeepState* state);

    struct Kind;
    struct SubEntry;

    // A kind's variant: its sub-entries.
    struct VariantEntry {
        int32_t count;
        const SubEntry* subEntries;
    };
    // Null unless the variant is valid for the kind.
    static const VariantEntry* GetVariantEntry(int32_t kind, int32_t variant);
    // Null unless the index is 0 or 1 and below the variant's sub-entry count.
    static const SubEntry* GetVariantSubEntry(int32_t kind, int32_t variant, int32_t index);
    // The role id of the sub-entry's actor for an actor slot; -1 when none fills that slot.
    static int32_t ActorRole(int32_t kind, int32_t variant, int32_t index, int32_t actorSlot);

    // Per situation class, the extra candidates it may add (every list is empty) and the flag
    // word and class byte the action layer reads.
    struct ExtraKind {
        uint32_t priority;
        int32_t predicate;  // an entry of the operation table
        int32_t kind;
    };
    struct KindList {
        int32_t count;
        const ExtraKind* list;
        int32_t flag;
        uint8_t classByte;
    };
    // Null for a class of 21 or more.
    static const KindList* GetKindList(int32_t situationClass);
    // The list predicates of the operation table: entry 0 never, entry 1 always; an entry that
    // is not a predicate answers false.
    static bool CallPredicate(int32_t entry, int32_t count, const PkbPlayCandidateList& list);

    // A previous candidate carried on: its kind and priority, with the players the previous
    // role table gives its map entry's roles, when the kind's continuation chooser names a
    // variant (none does: the candidate is emptied and its marks cleared).
    bool ContinueCandidate(PkbPlayCandidate* out, int32_t entry, int32_t index,
                           PkbAvailabilityTable* avail, const PkbSelectorView& v) const;

  private:
    PkbPair SelectRole(int32_t selector, bool required, const PkbAvailabilityTable& avail,
                       const PkbSelectorView& v) const;
    PkbPair PreviousActor(int32_t slot, bool required, const PkbSelectorView& v) const;
    PkbPair NearestFree(bool otherSide, const float point[3], bool farthest,
                        const PkbAvailabilityTable& avail, const PkbSelectorView& v) const;
    PkbPair BallPathPlayer(bool skipRole6, bool skipMarker, const PkbAvailabilityTable& avail,
                           const PkbSelectorView& v) const;
    PkbPair ActionActorPlayer(int32_t variant, const PkbSubCandidate& sub,
                              const PkbAvailabilityTable& avail, const PkbSelectorView& v) const;
    PkbPair Fill(int32_t filler, const PkbSubCandidate& sub, const PkbAvailabilityTable& avail,
                 const PkbSelectorView& v) const;
    bool BuildSubCandidate(PkbSubCandidate* out, const PkbPlayCandidate& c, int32_t ci, int32_t k,
                           PkbAvailabilityTable* avail, const PkbSelectorView& v) const;
    int32_t Role6(int32_t side, const PkbSelectorView& v) const;
    const PkbPlayer* Player(const PkbPair& p, const PkbSelectorView& v) const;

    PkbMatchViews views_;
};
