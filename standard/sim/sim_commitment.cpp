/*
 * Draws season commitments, stores the chosen one in the running history record and grades it when
 * its timing comes. Offer and grade rules sit behind two replaceable function pointers, which the
 * wrappers guard with a range check. The stored words are index, level, grade, player, manager and
 * scout, and both sim_commitment_set and sim_commitment_check work on them in place.
 */
#include "standard/sim/sim_commitment.h"

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_commitment_kinds.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_work.h"

namespace {

SimCommitmentOffer gOffer = sim_commitment_kind_offer;
SimCommitmentGrade gGrade = sim_commitment_kind_grade;

constexpr int kBlockSlot = 2;

int32_t* block() {
    return sim_history_record_ago(0)->season_words;
}

}  // namespace

void sim_set_commitment_kinds(SimCommitmentOffer offer, SimCommitmentGrade grade) {
    gOffer = offer != nullptr ? offer : sim_commitment_kind_offer;
    gGrade = grade != nullptr ? grade : sim_commitment_kind_grade;
}

int sim_commitment_offer(CommitmentCandidate* record, int index) {
    std::memset(record, 0, sizeof *record);
    record->index = index;
    if (index < 0 || index >= kSimCommitmentKinds || gOffer == nullptr) {
        return 0;
    }
    return gOffer(record, index);
}

int sim_commitment_grade(int index) {
    if (index < 0 || index >= kSimCommitmentKinds || gGrade == nullptr) {
        return 0;
    }
    const int g = gGrade(index);
    return g < 0 ? 0 : g > 4 ? 4 : g;
}

int sim_commitment_draw(CommitmentCandidate* out5) {
    std::memset(out5, 0, sizeof(CommitmentCandidate) * 5);
    auto* list = static_cast<CommitmentCandidate*>(sim_temp_alloc());
    if (list == nullptr) {
        return 0;
    }
    static_assert(sizeof(CommitmentCandidate) * kSimCommitmentKinds <= kSimWorkBufferSize);
    // The slot points at the work list while the offers run; the former pointer goes back before
    // returning, so the slot never keeps the freed list.
    void* const previous = sim_archive_slot(kBlockSlot);
    sim_set_archive_slot(kBlockSlot, list);
    std::memset(list, 0, sizeof(CommitmentCandidate) * kSimCommitmentKinds);
    int n = 0;
    for (int index = 0; index < kSimCommitmentKinds; ++index) {
        // Only an offered kind advances n, so a refused kind's entry is reused by the next.
        if (sim_commitment_offer(&list[n], index) != 0) {
            ++n;
        } else {
            std::memset(&list[n], 0, sizeof list[n]);
        }
    }
    sim_reseed_step_stream();
    int taken = 0;
    for (int pass = 0; pass < 1000 && taken < 5; ++pass) {
        for (int i = 0; i < n && taken < 5; ++i) {
            // Each entry has one chance in four per pass. A taken entry is cleared to index 0,
            // which stops a second draw, and the pass limit ends the loop when fewer than five
            // kinds are on offer.
            if (list[i].index != 0 && (RandomStreams::Next(5) & 3u) == 0) {
                out5[taken++] = list[i];
                std::memset(&list[i], 0, sizeof list[i]);
            }
        }
    }
    sim_temp_free(list);
    sim_set_archive_slot(kBlockSlot, previous);
    return taken;
}

void sim_commitment_set(const CommitmentCandidate& c) {
    if (c.index == 0 || c.level == 0) {
        return;
    }
    int32_t* b = block();
    b[0] = c.index;
    b[1] = c.level;
    b[2] = 0;
    b[3] = c.player_id;
    b[4] = c.manager_id;
    b[5] = c.scout_id;
}

void sim_commitment_check(int timing) {
    int32_t* b = block();
    // A non-zero grade is final. A grade of 0 leaves the commitment open to a later check at the
    // same timing.
    if (b[2] != 0) {
        return;
    }
    const int32_t* row = reinterpret_cast<const int32_t*>(sim_master_counted_row(67, b[0], 8));
    if (row[1] == timing) {
        b[2] = sim_commitment_grade(b[0]);
    }
}

void sim_commitment_conference_choice() {
    if (block()[0] != 0) {
        return;
    }
    CommitmentCandidate drawn[5];
    if (sim_commitment_draw(drawn) > 0) {
        sim_commitment_set(drawn[0]);
    }
}
