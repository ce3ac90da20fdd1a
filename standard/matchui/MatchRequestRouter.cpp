/*
 * Carries out what the in-match controls ask for, mostly by building one substitution batch over
 * many calls. Handle fills and empties the batch's two lists, answers which control gets the focus
 * and posts engine commands along the way. The pairs reach the engine through Commit, after the
 * role choices, which are posted one at a time while roleStep_ tells whose turn it is. Revalidate
 * and TakeTacticsChanges change the same batch from outside Handle. Bind comes before all of this:
 * without an engine, Post drops every record.
 */
#include "standard/matchui/MatchRequestRouter.h"

#include <algorithm>
#include <cstring>

#include "standard/matchui/MatchControlProtocol.h"
#include "standard/matchui/MatchControlRoster.h"
#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"
#include "standard/ui/MenuScreen.h"

// Post copies a MatchRequest byte for byte into a PkbInstruction, so the size and the offsets of
// the code and the arguments must agree; moving them in one struct alone stops the build.
static_assert(sizeof(MatchRequest) == sizeof(PkbInstruction));
static_assert(offsetof(MatchRequest, code) == offsetof(PkbInstruction, value));
static_assert(offsetof(MatchRequest, words) == offsetof(PkbInstruction, words));

namespace {

constexpr int32_t kFocusPanel = 2;
constexpr int32_t kFocusBench = 3;
constexpr int32_t kFocusStarters = 4;
constexpr int32_t kFocusRoles = 11;

}  // namespace

void MatchRequestRouter::Bind(PkbSystem* engine, PkbMatchCore* core, MatchControlRoster* roster) {
    engine_ = engine;
    core_ = core;
    roster_ = roster;
    substitution_.Reset();
    roleStep_ = 0;
}

void MatchRequestRouter::Post(const MatchRequest& record) {
    if (engine_ == nullptr) {
        return;
    }
    PkbInstruction instruction;
    std::memcpy(&instruction, &record, sizeof instruction);
    engine_->PostInstruction(instruction);
}

void MatchRequestRouter::PostCommand(int32_t side, int32_t code) {
    MatchRequest r{};
    r.side = side;
    r.kind = 0;
    r.code = code;
    Post(r);
}

// The test on outSlot keeps an unpicked entry (-1) from matching a side whose default role slot is
// itself negative.
bool MatchRequestRouter::HoldsDefaultRole(int32_t side, int32_t outSlot) {
    PkbTeamState* state = core_ != nullptr ? core_->GetTeamState(side) : nullptr;
    return state != nullptr && outSlot >= 0 && state->GetDefaultRoleSlot() == outSlot;
}

int32_t MatchRequestRouter::BatchSize(int32_t side) {
    PkbTeam* team = core_ != nullptr ? core_->GetTeam(side) : nullptr;
    PkbTeamState* state = core_ != nullptr ? core_->GetTeamState(side) : nullptr;
    if (team == nullptr || state == nullptr) {
        return 0;
    }
    // With 5 bench players ready and 2 substitutions left the batch holds 2 pairs; a negative
    // count from either becomes 0.
    return std::max(0, std::min(team->CountBenchReady(), state->GetRemainingSubstitutions()));
}

void MatchRequestRouter::SetRoleStep(int32_t step) {
    roleStep_ = step;
    if (MatchControlProtocol* roles = roster_ != nullptr ? roster_->Get(kFocusRoles) : nullptr) {
        roles->SetPairIndex(step);
    }
}

// Pair i fills words 2i and 2i + 1, outgoing first: the pairs (4, 12) and (7, 15) give code 2 and
// words 4, 12, 7, 15. The clamp keeps the writes inside the six words. An incomplete pair leaves
// the batch as it was, without the reset.
void MatchRequestRouter::Commit(int32_t side) {
    SubstitutionState& s = substitution_;
    const int32_t count = std::clamp(s.confirmedCount, 0, SubstitutionState::kPairs);
    MatchRequest r{};
    r.side = side;
    r.kind = 8;
    r.flag = 1;
    r.code = count;
    for (int32_t i = 0; i < count; ++i) {
        if (s.outSlots[i] < 0 || s.inSlots[i] < 0) {
            return;  // an incomplete pair is never posted
        }
        r.words[2 * i] = s.outSlots[i];
        r.words[2 * i + 1] = s.inSlots[i];
    }
    Post(r);
    s.Reset();
}

int32_t MatchRequestRouter::Handle(const MatchRequest& request, int32_t nextFocus, bool forcedClose,
                                   bool* openTactics) {
    SubstitutionState& s = substitution_;
    const int32_t side = request.side;
    auto resume = [&] {
        PostCommand(side, 6);
        s.Reset();
        return 0;
    };
    switch (request.kind) {
        case 0:
            if (request.code == 13) {
                if (openTactics != nullptr) {
                    *openTactics = true;
                }
                if (core_ != nullptr) {
                    core_->requestWord = 5;
                    core_->tacticsByte = 0;
                }
                return nextFocus;
            }
            Post(request);
            return nextFocus;
        case 1: {
            // The limit is fixed once, when the batch opens, and later picks are measured against
            // it. With nothing to substitute the focus skips both pick lists.
            s.maxCount = BatchSize(side);
            s.confirmedCount = 0;
            s.listSide = 0;
            SetRoleStep(0);
            for (int32_t n : {kFocusStarters, kFocusBench, kFocusPanel}) {
                if (MatchControlProtocol* c = roster_ != nullptr ? roster_->Get(n) : nullptr) {
                    c->ResetBatch();
                }
            }
            PostCommand(side, 9);
            return s.maxCount == 0 ? kFocusPanel : kFocusStarters;
        }
        case 2:
        case 3: {
            const bool out = request.kind == 2;
            int32_t& count = out ? s.outCount : s.inCount;
            // A pick beyond the limit changes nothing. With maxCount 2 the picks run out, in, out,
            // in: the focus goes to bench, starters, bench, and after the fourth pick both counts
            // are 2 and the panel takes over.
            if (count >= s.maxCount || count >= SubstitutionState::kPairs) {
                return nextFocus;
            }
            (out ? s.outSlots : s.inSlots)[count++] = request.code;
            s.listSide = 1;
            if (s.outCount >= s.maxCount && s.inCount >= s.maxCount) {
                return kFocusPanel;
            }
            return out ? kFocusBench : kFocusStarters;
        }
        case 4:
        case 5: {
            s.listSide = 0;
            if (s.outCount == 0 && s.inCount == 0) {
                return kFocusPanel;
            }
            // Kind 4 takes back the last incoming pick, kind 5 the last outgoing one. The freed
            // entry becomes -1, which the other steps read as empty, and the focus returns to that
            // list for a new choice.
            const bool in = request.kind == 4;
            int32_t& count = in ? s.inCount : s.outCount;
            if (count > 0) {
                (in ? s.inSlots : s.outSlots)[--count] = -1;
            }
            return in ? kFocusBench : kFocusStarters;
        }
        case 6: {
            s.listSide = 0;
            // Just the complete pairs count: 3 outgoing and 2 incoming picks confirm 2.
            s.confirmedCount = std::min(s.outCount, s.inCount);
            const bool firstDefault = HoldsDefaultRole(side, s.outSlots[0]);
            if (s.confirmedCount == 0 || (s.confirmedCount == 1 && firstDefault)) {
                if (s.confirmedCount > 0) {
                    Commit(side);
                }
                if (core_ != nullptr) {
                    core_->tacticsByte = 0;
                }
                return resume();
            }
            // A first pair whose outgoing player holds the default role gets no role choice, so
            // the choosing begins with the second pair.
            SetRoleStep(firstDefault ? 1 : 0);
            PostCommand(side, 22);
            if (core_ != nullptr) {
                core_->tacticsByte = 0;
            }
            return kFocusRoles;
        }
        case 7: {
            s.Reset();
            int32_t code = 6;
            if (forcedClose) {
                code = core_ != nullptr && core_->alternateResume != 0 ? 18 : 5;
            }
            PostCommand(side, code);
            return 0;
        }
        case 9:
        case 10:
            s.listSide = request.kind == 9 ? 1 : 2;
            // The focus goes to the list that is a pick short, so a pair is completed before the
            // next one begins.
            return s.inCount < s.outCount ? kFocusBench : kFocusStarters;
        case 11: {
            Post(request);
            const int32_t step = roleStep_;
            const int32_t c = s.confirmedCount;
            // With 3 confirmed pairs at step 0, the step becomes 2 if the second outgoing player
            // holds the default role, otherwise 1. The batch is committed after the last pair, or
            // when the one pair left would be skipped, as with 2 pairs at step 0 and a
            // default-role player in the second.
            const bool nextDefault = step + 1 < SubstitutionState::kPairs &&
                                     HoldsDefaultRole(side, s.outSlots[step + 1]);
            if (step >= c - 1 || (c == step + 2 && nextDefault)) {
                Commit(side);
                return resume();
            }
            SetRoleStep(step + (nextDefault ? 2 : 1));
            if (MatchControlProtocol* roles =
                    roster_ != nullptr ? roster_->Get(kFocusRoles) : nullptr) {
                roles->Activate();
            }
            return nextFocus;
        }
        default:
            Post(request);
            return nextFocus;
    }
}

void MatchRequestRouter::Revalidate() {
    SubstitutionState& s = substitution_;
    const int32_t side = core_ != nullptr ? core_->GetUserSide() : 0;
    PkbTeam* team = core_ != nullptr ? core_->GetTeam(side) : nullptr;
    if (team == nullptr) {
        return;
    }
    // The bound is taken before the loop because outCount falls as entries are dropped; testing
    // the live count would miss later entries.
    const int32_t entries = std::clamp(s.outCount, 0, SubstitutionState::kPairs);
    for (int32_t i = 0; i < entries; ++i) {
        if (s.outSlots[i] < 0) {
            continue;
        }
        const PkbPlayer* player = team->GetPlayerBySlot(s.outSlots[i]);
        if (player != nullptr && player->IsOnPitchReady()) {
            continue;
        }
        s.outSlots[i] = -1;
        --s.outCount;
        if (s.inSlots[i] >= 0) {
            s.inSlots[i] = -1;
            --s.inCount;
        }
    }
    // Close each list up: the filled entries keep their order at the front.
    for (int32_t* slots : {s.outSlots, s.inSlots}) {
        // For example {4, -1, 7} becomes {4, 7, -1}. Handle adds and takes back picks at the index
        // the count gives, so a gap would break both.
        int32_t to = 0;
        for (int32_t from = 0; from < SubstitutionState::kPairs; ++from) {
            if (slots[from] >= 0) {
                slots[to++] = slots[from];
            }
        }
        while (to < SubstitutionState::kPairs) {
            slots[to++] = -1;
        }
    }
    GiveCardItsView();
}

int32_t MatchRequestRouter::TakeTacticsChanges(const PkbMatchCore::TacticsChanges& changes) {
    SubstitutionState& s = substitution_;
    s.Reset();
    int32_t pairs = 0;
    const int32_t count = std::clamp(changes.count, 0, SubstitutionState::kPairs);
    for (int32_t i = 0; i < count; ++i) {
        if (changes.slots[i] >= 0 && changes.entries[i] >= 0) {
            s.outSlots[pairs] = changes.slots[i];
            s.inSlots[pairs] = changes.entries[i];
            ++pairs;
        }
    }
    // With the limit equal to both counts the batch is full: a further pick is refused and a
    // confirm takes all the pairs.
    s.maxCount = s.outCount = s.inCount = pairs;
    return pairs;
}

void MatchRequestRouter::GiveCardItsView() {
    MatchControlProtocol* card = roster_ != nullptr ? roster_->Get(5) : nullptr;
    if (card == nullptr) {
        return;
    }
    MatchControlProtocol* starters = roster_->Get(4);
    MatchControlProtocol* bench = roster_->Get(3);
    const int32_t focus = roster_->GetFocus();
    card->SetCardView(starters != nullptr ? starters->Screen().GetCursor() : 0,
                      bench != nullptr ? bench->Screen().GetCursor() : 0,
                      focus == 4   ? 0
                      : focus == 3 ? 1
                                   : 2);
}
