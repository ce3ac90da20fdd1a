// A versus peer's instruction block from untrusted bytes: carrying it out reads nothing past
// the block and changes nothing of the local side (its line-up set, its instructed flag, its
// pending player instructions) nor the local view settings. A block the whole-block check
// accepts holds 0-10 records, all on the peer's side, of known kinds with their pairs, slots
// and bench entries in range; a block it refuses changes nothing of the peer's side either.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/sim/sim_lineup.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// Aborting makes the fuzzer record the input as a crash; the message tells which rule was broken.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "IncomingBlock: %s\n", what);
    std::abort();
}

// The match that all inputs share, with side 0 local and side 1 the peer. A failure while building
// it aborts too, so no input runs against a half-built match.
struct Match {
    pkbfixtures::LoadedMatchWorld world;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    // Given to the setup by pointer, so the array lives in the struct beside the system; the
    // target compares it after each input.
    uint8_t settings[20] = {1, 1, 1, 1, 1, 1, 1, 4, 4, 0, 0, 0, 0, 0, 0, 0, 1};
    PkbMatchCore* core = nullptr;

    Match() {
        if (world.status() != 0)
            Fail("no match world");
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        if (!system.Start(0, nullptr, nullptr, &random, 0, 0))
            Fail("no engine");
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        setup.viewSettings = settings;
        if (!system.SetupMatch(setup))
            Fail("no match");
        core = system.GetMatchCore();
        core->versus = 1;
    }
};

// Copies the raw object bytes, the same layout the target copies back into a block, so a seed
// arrives there unchanged.
std::vector<uint8_t> Block(const PkbInstructionBlock& b) {
    const auto* p = reinterpret_cast<const uint8_t*>(&b);
    return std::vector<uint8_t>(p, p + sizeof b);
}

PkbInstruction Make(int32_t kind, int32_t side, int32_t value) {
    PkbInstruction i{};
    i.kind = kind;
    i.side = side;
    i.value = value;
    return i;
}

}  // namespace

// Two seeds, one for each outcome: the first keeps every record on the peer's side, the second is
// refused for one record on side 0 and also carries settings.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    PkbInstructionBlock a{};
    a.count = 4;
    a.instructions[0] = Make(0, 1, 4);
    a.instructions[1] = Make(8, 1, 1);
    // For kind 8 the value is the number of pairs, here one: line-up slot 3 with bench entry 2.
    a.instructions[1].words[0] = 3;
    a.instructions[1].words[1] = 2;
    a.instructions[2] = Make(11, 1, 5);
    a.instructions[2].words[0] = 4;
    a.instructions[2].words[1] = 4;
    a.instructions[3] = Make(14, 1, 0);
    PkbInstructionBlock b{};
    b.count = 3;
    b.instructions[0] = Make(12, 1, 2);
    b.instructions[1] = Make(13, 1, 1);
    b.instructions[2] = Make(8, 0, 1);  // for the local side: refused
    b.settingsPresent = 1;
    pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    // The settings are copied from the peer's own active line-up set, so mutation starts from
    // well-formed content.
    std::memcpy(b.settings, &sim_active_lineup(data.squads[1]), sizeof b.settings);
    return {Block(a), Block(b)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the whole run, so changes made by accepted blocks
    // carry over. That is why the flags are reset and the snapshots taken anew for every input.
    static Match* match = new Match();
    PkbMatchCore& core = *match->core;
    // The block exactly as large as the wire's, so a read past it is caught.
    auto block = std::make_unique<PkbInstructionBlock>();
    // Zeroed first, so an input shorter than the block leaves the rest as zeros; a longer one is
    // cut at the block's size.
    std::memset(static_cast<void*>(block.get()), 0, sizeof *block);
    std::memcpy(static_cast<void*>(block.get()), data, size < sizeof *block ? size : sizeof *block);
    core.instructed[0] = core.instructed[1] = 0;
    // A copy by value, as the set itself stays in the shared match data and has to be compared
    // afterwards.
    const LineupSet before = sim_active_lineup(match->data.squads[0]);
    uint8_t settings[20];
    std::memcpy(settings, match->settings, sizeof settings);
    PkbTeamRecord* record = core.GetTeam(0)->GetRecord();
    // Without a record the count is 0, and the comparison at the end is skipped as well.
    const int32_t pending = record != nullptr ? PkbTeam::PendingCount(*record) : 0;

    // The check works on a copy, so the raw block reaches ReceiveInstructions whatever the check
    // does to its argument. A null result means the block is accepted.
    PkbInstructionBlock checked = *block;
    const bool accepted = PkbInstructionQueue::CheckIncomingBlock(checked, 1) == nullptr;
    if (accepted) {
        // Tested before the loop, because the count bounds the index into the block's
        // instructions.
        if (checked.count < 0 || checked.count > PkbInstructionBlock::kInstructions)
            Fail("an accepted block with a count outside 0-10");
        for (int32_t i = 0; i < checked.count; ++i) {
            const PkbInstruction& in = checked.instructions[i];
            if (in.side != 1)
                Fail("an accepted record not on the peer's side");
            if (in.kind != 0 && in.kind != 8 && (in.kind < 11 || in.kind > 14))
                Fail("an accepted record of an unknown kind");
            if (in.kind == 8) {
                // The number of pairs is tested first, since each pair takes two words: three
                // pairs read words 0 to 5. The even word is a line-up slot 0..10, the odd one a
                // bench entry 0..6.
                if (in.value < 0 || in.value > 3)
                    Fail("an accepted list of more than three pairs");
                for (int32_t k = 0; k < in.value; ++k)
                    if (in.words[2 * k] < 0 || in.words[2 * k] > 10 || in.words[2 * k + 1] < 0 ||
                        in.words[2 * k + 1] > 6)
                        Fail("an accepted pair outside the line-up or the bench");
            }
        }
    }
    // Taken just before this block is received, so changes left by earlier accepted blocks are not
    // blamed on it.
    const LineupSet peerBefore = sim_active_lineup(match->data.squads[1]);
    const uint8_t switchesBefore = core.switches[0];

    // The block is handed over whether or not the check accepted it, so the engine has to refuse a
    // bad one by itself.
    match->system.ReceiveInstructions(*block);
    match->system.ExecuteReceivedInstructions();

    // These comparisons hold for refused blocks only, as an accepted one may change the peer's
    // line-up set and the view switch.
    if (!accepted) {
        if (core.instructed[1] != 0)
            Fail("a refused block instructed the peer's side");
        if (std::memcmp(&sim_active_lineup(match->data.squads[1]), &peerBefore,
                        sizeof peerBefore) != 0)
            Fail("a refused block changed the peer's line-up set");
        if (core.switches[0] != switchesBefore)
            Fail("a refused block changed the view");
    }

    // From here on the rules hold for every input: even an accepted block must leave the local
    // side as it was.
    if (std::memcmp(&sim_active_lineup(match->data.squads[0]), &before, sizeof before) != 0)
        Fail("the local line-up set changed");
    if (core.instructed[0] != 0)
        Fail("the local side was instructed");
    if (std::memcmp(settings, match->settings, sizeof settings) != 0)
        Fail("the local view settings changed");
    // Compared with the count from before the block, not with zero, because the match is shared
    // between inputs.
    if (record != nullptr && PkbTeam::PendingCount(*record) != pending)
        Fail("a player instruction for the local side");
    return 0;
}
