#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sdk/Md5.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/tests/SimHubDriver.h"

namespace {

using Digest = std::array<uint8_t, 16>;

constexpr int kSteps = 100;  // a whole season and the first steps of the next
constexpr int kCopyAfter = 40;

// Handlers that fire a quarter of the time by a stream-1 draw and post their type, so the run
// exercises the queue, its drops and its retirement, and the streams the state carries.
int32_t Posting(const EventTypeMaster* row) {
    SimEvent e{};
    e.type = row->type_id;
    e.subject = static_cast<int32_t>(RandomStreams::Next(1) & 0xffff);
    e.args[0] = row->phase;
    if (e.subject % 4 != 0) {
        return 0;
    }
    sim_post_event(e);
    return 1;
}

struct PostingHandlers {
    SimEventHandler table[kSimEventTypes];
    PostingHandlers() {
        for (SimEventHandler& h : table) {
            h = Posting;
        }
        sim_set_event_handlers(table);
    }
    ~PostingHandlers() { sim_set_event_handlers(nullptr); }
};

Digest StateDigest() {
    Digest d{};
    sceMd5Digest(&sim_state(), sizeof(SeasonState), d.data());
    return d;
}

// The save: every field of the list at its saved bit width, and the load back into a cleared
// state, as the save packer does it.
std::vector<uint32_t> Save() {
    int n = 0;
    const SimSaveField* fields = sim_state_save_fields(&n);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(&sim_state());
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) {
        const SimSaveField& f = fields[i];
        for (uint32_t k = 0; k < f.count; ++k) {
            uint32_t v = 0;
            std::memcpy(&v, base + f.offset + k * f.element_size, f.element_size);
            if (f.saved_bits != 0 && f.saved_bits < 32) {
                v &= (1u << f.saved_bits) - 1;
            }
            out.push_back(v);
        }
    }
    return out;
}

void Load(const std::vector<uint32_t>& saved) {
    std::memset(&sim_state(), 0, sizeof(SeasonState));
    int n = 0;
    const SimSaveField* fields = sim_state_save_fields(&n);
    uint8_t* base = reinterpret_cast<uint8_t*>(&sim_state());
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        const SimSaveField& f = fields[i];
        for (uint32_t k = 0; k < f.count; ++k) {
            uint32_t v = saved[at++];
            if (f.is_signed && f.saved_bits != 0 && f.saved_bits < 32 &&
                (v & (1u << (f.saved_bits - 1))) != 0) {
                v |= ~((1u << f.saved_bits) - 1);
            }
            std::memcpy(base + f.offset + k * f.element_size, &v, f.element_size);
        }
    }
}

void CheckMember(const SquadMember& m, int step, const char* who) {
    if (!sim_is_valid_player_id(m.player_id)) {
        return;
    }
    EXPECT_LE(m.fatigue, 100) << who << " step " << step;
    EXPECT_LE(m.condition_bonus, 50) << who << " step " << step;
    EXPECT_LE(m.level_points, 0xfffe) << who << " step " << step;
    for (int j = 0; j < 55; ++j) {
        if (!sim_is_aptitude_param(j) && !sim_is_extra_param(j)) {
            ASSERT_LE(m.params[j], m.base_params[j])
                << who << " " << m.player_id << " param " << j << " step " << step;
        }
    }
}

void CheckStep(int step) {
    const SeasonState& s = sim_state();
    const SeasonDate& d = s.date;
    ASSERT_EQ(d.step, d.month * 8 + d.week * 2 + d.half) << "step " << step;
    for (const SquadMember& m : s.own.squad.members) {
        CheckMember(m, step, "own");
    }
    for (const SquadMember& m : s.own.youth_record.members) {
        CheckMember(m, step, "youth");
    }
    int queued = 0;
    for (const SimEvent& e : s.event_state.queue) {
        if (e.type == 0) {
            continue;
        }
        ++queued;
        const int c = sim_event_category(e.type);
        if ((c >= 2 && c <= 5) || c == 7 || c == 8) {
            // Only the month-start work runs handlers after the step end.
            EXPECT_EQ(e.args[0], 37) << "type " << e.type << " step " << step;
        }
    }
    EXPECT_LE(queued, 64);
    EXPECT_EQ(sim_work_taken(), 0) << "step " << step;
}

struct SeasonRun {
    std::vector<Digest> digests;
    std::unique_ptr<SeasonState> copy = std::make_unique<SeasonState>();
    std::vector<uint32_t> saved;
    int seasons = 0;
};

void RunSteps(SeasonRun& run, int from) {
    for (int step = from; step < kSteps; ++step) {
        const uint64_t allocations = MemAllocCalls();
        ASSERT_EQ(HubRunStep(), HubStepEnd::Continue);
        EXPECT_EQ(MemAllocCalls(), allocations) << "step " << step;
        CheckStep(step);
        run.digests.push_back(StateDigest());
        if (step == kCopyAfter) {
            std::memcpy(run.copy.get(), &sim_state(), sizeof(SeasonState));
            sim_state_store_streams();
            run.saved = Save();
        }
    }
    run.seasons = sim_state().date.year_index;
}

}  // namespace

TEST(SimSeasonRun, HeadlessSeasonRepeatsAndReplaysFromACopyAndASave) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, kSimArchiveOk);
    PostingHandlers handlers;

    HubBuildStartState();
    const std::vector<uint8_t> start(
        reinterpret_cast<const uint8_t*>(&sim_state()),
        reinterpret_cast<const uint8_t*>(&sim_state()) + sizeof(SeasonState));
    SeasonRun first;
    RunSteps(first, 0);
    ASSERT_EQ(first.digests.size(), static_cast<size_t>(kSteps));
    EXPECT_EQ(first.seasons, 1);
    EXPECT_EQ(sim_state().date.step, kSteps - 96);

    SeasonRun second;
    std::memcpy(&sim_state(), start.data(), start.size());
    RunSteps(second, 0);
    EXPECT_EQ(second.digests, first.digests);

    // The copy taken mid-season replays the rest of the run.
    SeasonRun fromCopy;
    std::memcpy(&sim_state(), first.copy.get(), sizeof(SeasonState));
    RunSteps(fromCopy, kCopyAfter + 1);
    const std::vector<Digest> rest(first.digests.begin() + kCopyAfter + 1, first.digests.end());
    EXPECT_EQ(fromCopy.digests, rest);

    // So does the state saved then, loaded through the field list and checked.
    SeasonRun fromSave;
    Load(first.saved);
    EXPECT_EQ(std::memcmp(&sim_state(), first.copy.get(), sizeof(SeasonState)), 0);
    EXPECT_EQ(sim_state_validate(sim_state()), 0);
    ASSERT_TRUE(sim_state_load_streams());
    RunSteps(fromSave, kCopyAfter + 1);
    EXPECT_EQ(fromSave.digests, rest);

    // The run did something: members trained, events were queued and reports made.
    EXPECT_NE(first.digests[10], first.digests[11]);
}
