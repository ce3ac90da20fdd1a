#include "tools/seasonsave/SeasonSave.h"

#include <cstring>
#include <memory>
#include <vector>

#include "standard/app/GameFlowRequest.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "tools/stdfixtures/NewGameFixtures.h"
#include "tools/versussave/VersusSave.h"

namespace seasonsave {

namespace {

// The sample disc's world archive, in a word-aligned block of the resident slot's size,
// loaded over cleared season data on the game's memory.
struct SampleArchive {
    explicit SampleArchive(const simtables::World* world = nullptr)
        : gz(simtables::buildArchive(world != nullptr ? *world : stdfix::sampleWorld())) {}
    std::vector<uint8_t> gz;
    std::unique_ptr<ArchiveBlock> block = std::make_unique<ArchiveBlock>();
    bool loaded = false;
    void Load() {
        flow_notice_reset();
        sim_state_clear();
        loaded = sim_archive_load(kSimResidentSlot, block->data(), kSimArchiveCapacity, gz.data(),
                                  static_cast<uint32_t>(gz.size())) == kSimArchiveOk;
        sim_work_alloc();
    }
    void Release() {
        sim_work_free();
        sim_archive_release(kSimResidentSlot);
    }
};

// The marks a past season end and the seasons before it would have left on the leaving member.
void MarkLeavingMember() {
    SquadMember& m = sim_state().own.squad.members[kLeavingSlot];
    m.flags |= 0x8000u;  // retires at the next year end
    m.age = static_cast<uint8_t>(kLeavingAge);
    uint8_t* career = sim_own_member_stats(kLeavingSlot);
    career[kSimSeasonClubSeasons] = 6;
    const uint16_t sendingsOff = 50;
    std::memcpy(career + kSimSeasonCountB, &sendingsOff, 2);
}

}  // namespace

bool writeSeasonSave(const std::string& stickDir, int32_t slot, SaveKind kind, int32_t* error) {
    static_assert(kOwnClub == kStartOwnClub);
    SampleArchive archive;
    const bool written = versussave::writeMainSave(
        stickDir, slot,
        [&] {
            archive.Load();
            BuildSeasonStartState();
            // Steps 0..94 played; the date stands on the last half-week.
            PlaySeasonSteps(kSavedStep);
            if (kind == SaveKind::InDebt) {
                sim_state().own.funds = kDebtFunds;
            } else {
                MarkLeavingMember();
            }
        },
        [&] { archive.Release(); }, error);
    return written && archive.loaded;
}

bool readSave(const std::string& stickDir, int32_t slot, const std::function<void()>& inspect,
              const simtables::World* world) {
    SampleArchive archive(world);
    bool read = false;
    versussave::readMainSave(
        stickDir, slot, [&] { archive.Load(); },
        [&](bool loaded) {
            read = loaded && archive.loaded;
            if (read) {
                inspect();
            }
            archive.Release();
        });
    return read;
}

}  // namespace seasonsave
