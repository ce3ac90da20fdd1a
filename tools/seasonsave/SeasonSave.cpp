/*
 * Builds season states and an edit player by running the game's own season code over a sample
 * archive, and passes them to the versus save builder for writing to, or reading from, a stick
 * folder. A season write or read hands over two callbacks: the first loads the archive and, for a
 * write, plays the season into the shared sim_state(); the second releases the archive. The edit
 * player is built on a guest thread started here and copied out before it is written. Season data
 * is usable only between Load and Release.
 */
#include "tools/seasonsave/SeasonSave.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "tools/stdfixtures/NewGameFixtures.h"
#include "tools/versussave/VersusSave.h"

namespace seasonsave {

namespace {

// The sample disc's world archive, in a word-aligned block of the resident slot's size,
// loaded over cleared season data on the game's memory.
struct SampleArchive {
    // The archive is built once here, before any callback runs; Load then only unpacks gz into the
    // block.
    explicit SampleArchive(const simtables::World* world = nullptr)
        : gz(simtables::buildArchive(world != nullptr ? *world : stdfix::sampleWorld())) {}
    std::vector<uint8_t> gz;
    std::unique_ptr<ArchiveBlock> block = std::make_unique<ArchiveBlock>();
    bool loaded = false;
    void Load() {
        flow_notice_reset();
        sim_state_clear();
        // A failed load does not stop the caller; it shows only in the flag, which the save
        // functions add to their result. The season data must be cleared before this call.
        loaded = sim_archive_load(kSimResidentSlot, block->data(), kSimArchiveCapacity, gz.data(),
                                  static_cast<uint32_t>(gz.size())) == kSimArchiveOk;
        sim_work_alloc();
    }
    // Undoes Load in reverse order: the work memory goes before the archive slot.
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
    // The career block is addressed as raw bytes, so the 16-bit count is copied in without relying
    // on its alignment.
    const uint16_t sendingsOff = 50;
    std::memcpy(career + kSimSeasonCountB, &sendingsOff, 2);
}

// The club cup down to its final on the saved step: the own club at home against the other
// set-up club, as if the clubs the cup drew had gone out in the earlier rounds.
bool PutOwnClubInTheFinal() {
    KnockoutBlock* cup = sim_knockout_block(kClubCup);
    if (cup == nullptr || cup->competition != kClubCup || cup->finished != 0) {
        return false;
    }
    const int32_t opponent = kCupFinalOpponent;
    // Clearing every entry first leaves a cup of just two clubs, hence a single round, and that
    // makes round 0 the final. It also leaves the fixture's outcome at 0, a match still to play.
    std::memset(cup->clubs, 0, sizeof cup->clubs);
    std::memset(cup->fixtures, 0, sizeof cup->fixtures);
    // The taken-over club plays its competitions under the own club's id.
    cup->clubs[0] = kSimOwnClubAlias;
    cup->clubs[1] = opponent;
    cup->round = 0;
    cup->leg_state = 0;
    FixtureRecord* final = sim_knockout_fixture(cup, 0, 0, 0);
    if (final == nullptr) {
        return false;
    }
    final->step = static_cast<uint8_t>(stdfix::kCupFinalStep);
    final->home = kSimOwnClubAlias;
    final->away = opponent;
    return true;
}

}  // namespace

bool writeSeasonSave(const std::string& stickDir, int32_t slot, SaveKind kind, int32_t* error) {
    // The season start takes no club argument, so the club this module promises has to equal the
    // one it uses.
    static_assert(kOwnClub == kStartOwnClub);
    const simtables::World cupWorld = stdfix::cupFinalWorld();
    SampleArchive archive(kind == SaveKind::CupFinal ? &cupWorld : nullptr);
    // The callback returns nothing, so a cup that could not be set up is reported through this
    // flag; the other kinds leave it true.
    bool prepared = true;
    const bool written = versussave::writeMainSave(
        stickDir, slot,
        [&] {
            archive.Load();
            BuildSeasonStartState();
            // The steps before the saved one played; the date stands on it.
            PlaySeasonSteps(kind == SaveKind::CupFinal ? stdfix::kCupFinalStep : kSavedStep);
            // These changes come after the steps are played, so they reach the save as set here:
            // the funds, for instance, are exactly kDebtFunds.
            switch (kind) {
                case SaveKind::YearEnd:
                    MarkLeavingMember();
                    break;
                case SaveKind::InDebt:
                    sim_state().own.funds = kDebtFunds;
                    break;
                case SaveKind::CupFinal:
                    prepared = PutOwnClubInTheFinal();
                    sim_game_flag_set(19);
                    sim_game_flag_set(20);
                    break;
            }
        },
        [&] { archive.Release(); }, error);
    return written && archive.loaded && prepared;
}

// The package lives outside the game's memory, so it outlasts the memory manager's Term. The
// thread's body fills it through a reference while runScheduler runs, and the return copies it
// afterwards.
EditPlayerPackage sampleEditPlayer() {
    auto package = std::make_unique<EditPlayerPackage>();
    std::memset(package.get(), 0, sizeof *package);
    host::resetPlatform();
    host::startGuestThread("seasonsave", [&] {
        GetMemoryManager().Init();
        {
            // The inner block closes this scope, and destroys the archive object, before Term ends
            // the memory manager.
            HeapScope scope(MemRootHeap(kHeapMode));
            SampleArchive archive;
            archive.Load();
            SquadMember& m = package->member;
            EditPlayerRecord& r = package->record;
            sim_edit_player_clear(m, r);
            const char16_t name[] = u"Kenji";
            // The five letters fill units 0 to 4, and the zeros behind them end the name.
            uint16_t units[kSimEditNameUnits] = {};
            for (size_t i = 0; name[i] != 0; ++i) {
                units[i] = name[i];
            }
            sim_edit_set_name(r, units);
            sim_edit_set_position(r, kEditPlayerPosition);
            sim_edit_set_age(r, kEditPlayerAge);
            sim_edit_set_height(r, 178);
            sim_edit_set_growth_curve(r, 2);
            sim_edit_set_home(r, 12, 1);
            int32_t aptitudes[kSimPositions] = {};
            aptitudes[kEditPlayerPosition] = 3;
            sim_edit_set_aptitudes(r, aptitudes);
            uint8_t base[kSimParams];
            for (int i = 0; i < kSimParams; ++i) {
                // Gives values from 45 to 74: parameter 4 gets 45 + 28 = 73, parameter 5 wraps to
                // 45 + 5 = 50.
                base[i] = static_cast<uint8_t>(45 + (i * 7) % 30);
            }
            // The spread also ran over the aptitude parameters, so the values
            // sim_edit_set_aptitudes stored are put back. Position 6 uses parameter 34, which
            // returns from 73 to 80.
            for (int i = 0; i < kSimPositions; ++i) {
                base[sim_position_aptitude_param(i)] =
                    r.extension.base_params[sim_position_aptitude_param(i)];
            }
            uint8_t current[kSimParams];
            sim_current_params(current, base, r.extension.growth_curve, kEditPlayerAge);
            // Aptitudes are the same in both sets, whatever the growth curve and age made of them.
            for (int i = 0; i < kSimPositions; ++i) {
                current[sim_position_aptitude_param(i)] = base[sim_position_aptitude_param(i)];
            }
            sim_edit_set_params(m, r, current, base);
            sim_edit_player_defaults(m, r);
            archive.Release();
        }
        GetMemoryManager().Term();
        return 0;
    });
    host::runScheduler();
    return *package;
}

bool writeEditPlayerFile(const std::string& stickDir, int32_t* error) {
    const std::unique_ptr<EditPlayerPackage> package =
        std::make_unique<EditPlayerPackage>(sampleEditPlayer());
    // The package starts zeroed, so an id of 0 means no player was built, and then no file is
    // written.
    return package->member.player_id != 0 &&
           versussave::writeEditPlayers(stickDir, {*package}, error);
}

bool readSave(const std::string& stickDir, int32_t slot, const std::function<void()>& inspect,
              const simtables::World* world) {
    SampleArchive archive(world);
    bool read = false;
    versussave::readMainSave(
        stickDir, slot, [&] { archive.Load(); },
        [&](bool loaded) {
            // Both the slot and the archive under it must have loaded before inspect runs. The
            // release follows either way, so inspect must not keep pointers into the season data.
            read = loaded && archive.loaded;
            if (read) {
                inspect();
            }
            archive.Release();
        });
    return read;
}

}  // namespace seasonsave
