// pkbmatch [seed [one | first | second GOALS0 GOALS1]]: plays one whole headless match of the
// fixture squads (presentation off) under a tie rule (one match, the first leg, or the second
// leg after the first leg's score) and prints the score, the events and the result block's MD5.
// Exit 1 when the match does not end with a written result, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdk/Md5.h"
#include "tools/pkbmatch/PkbMatchRun.h"

namespace {

const char* EventName(int32_t type) {
    switch (type) {
        case 1:
            return "goal";
        case 2:
            return "card";
        case 3:
            return "substitution";
        case 4:
            return "injury";
        default:
            return "?";
    }
}

}  // namespace

int main(int argc, char** argv) {
    pkbmatch::MatchRun run;
    if (argc > 1) {
        char* end = nullptr;
        const unsigned long seed = std::strtoul(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0') {
            std::fprintf(stderr, "pkbmatch: the seed must be a number: %s\n", argv[1]);
            return 2;
        }
        run.seed = static_cast<uint32_t>(seed);
    }
    if (argc > 2) {
        const std::string rule = argv[2];
        if (rule == "one" && argc == 3) {
            run.tie = pkbmatch::TieRule::kOneLeg;
        } else if (rule == "first" && argc == 3) {
            run.tie = pkbmatch::TieRule::kFirstLeg;
        } else if (rule == "second" && argc == 5) {
            run.tie = pkbmatch::TieRule::kSecondLeg;
            run.firstLeg[0] = std::atoi(argv[3]);
            run.firstLeg[1] = std::atoi(argv[4]);
        } else {
            std::fprintf(stderr, "pkbmatch: usage: pkbmatch [seed [one | first | second G0 G1]]\n");
            return 2;
        }
    }
    pkbfixtures::LoadedMatchWorld world;
    if (world.status() != 0) {
        std::fprintf(stderr, "pkbmatch: the match world did not load (%d)\n", world.status());
        return 1;
    }
    pkbmatch::MatchOutcome out;
    pkbmatch::PlayMatch(run, &out);
    if (!out.ended || !out.written) {
        std::fprintf(stderr,
                     "pkbmatch: the match did not end with a result (%lld steps, %d plays)\n",
                     static_cast<long long>(out.steps), out.plays);
        return 1;
    }
    const MatchResultBlock& b = out.block;
    int32_t goals[2] = {0, 0};
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t p = 0; p < 4; ++p)
            goals[s] += b.sides[s].periodGoals[p];
    std::printf("seed %u: %d-%d", run.seed, goals[0], goals[1]);
    if (out.lastPeriod >= 4)
        std::printf(" (%d-%d on penalties)", b.sides[0].shootoutGoals, b.sides[1].shootoutGoals);
    else if (b.extraTime != 0)
        std::printf(" (after extra time)");
    std::printf(", outcome %d, possession %d-%d, %d plays, %lld steps\n", b.outcome,
                b.sides[0].possession, b.sides[1].possession, out.plays,
                static_cast<long long>(out.steps));
    // What the players did: their actions and the special skills they used.
    int32_t actions[2] = {0, 0}, skills[2] = {0, 0};
    for (int32_t s = 0; s < 2; ++s)
        for (const MatchResultPlayer& p : b.sides[s].players) {
            actions[s] += p.actions;
            skills[s] += p.specialSkills;
        }
    std::printf("actions %d-%d, special skills %d-%d\n", actions[0], actions[1], skills[0],
                skills[1]);
    // The restarts the sides were given: team counters 4, 5 and 6.
    std::printf("free kicks %d-%d, corners %d-%d, penalties %d-%d\n", b.sides[0].counters[2],
                b.sides[1].counters[2], b.sides[0].counters[3], b.sides[1].counters[3],
                b.sides[0].counters[4], b.sides[1].counters[4]);
    for (const MatchResultEvent& e : b.events) {
        if (e.type == 0)
            continue;
        std::printf("%3d' side %d %s player %d detail %d\n", e.minute, e.side, EventName(e.type),
                    e.player, e.DetailWord());
    }
    SceUChar8 digest[16];
    if (sceMd5Digest(&b, sizeof b, digest) != 0) {
        std::fprintf(stderr, "pkbmatch: no digest\n");
        return 1;
    }
    std::printf("block md5 ");
    for (SceUChar8 d : digest)
        std::printf("%02x", d);
    std::printf("\n");
    return 0;
}
