// Scene selection: the pitch cells, and the scenes a presented match chooses, loads, starts
// and drops, with and without a scene controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/tests/StartedMatch.h"
#include "tools/pkbmatch/PkbMatchRun.h"

namespace {

class SceneCells : public StartedMatch {
  protected:
    void SetUp() override {
        StartedMatch::SetUp();
        core = StartMatch();
        ASSERT_NE(core, nullptr);
    }
    PkbMatchCore* core = nullptr;
};

}  // namespace

// 18 cells across the 39.6 width and 26 along the 63.6 length, counted from the +x touchline
// and the +z goal line; a mirrored position is seen from the other end.
TEST_F(SceneCells, APositionFallsInItsCell) {
    struct Case {
        float x, z;
        bool mirrored;
        int32_t cellX, cellZ;
    };
    const Case cases[] = {
        {0.0f, 0.0f, false, 9, 13},    {19.8f, 31.8f, false, 0, 0}, {-19.8f, -31.8f, false, 17, 25},
        {30.0f, 40.0f, false, 0, 0},   {10.0f, 20.0f, false, 4, 4}, {10.0f, 20.0f, true, 13, 21},
        {-40.f, -50.f, false, 17, 25},
    };
    for (const Case& c : cases) {
        const float p[3] = {c.x, 0.15f, c.z};
        int32_t x = -1, z = -1;
        core->PitchCell(p, c.mirrored, &x, &z);
        EXPECT_EQ(x, c.cellX) << c.x << "," << c.z << " " << c.mirrored;
        EXPECT_EQ(z, c.cellZ) << c.x << "," << c.z << " " << c.mirrored;
    }
}

namespace {

// A recording stand-in of the scene controller's scene loading: always ready, idle until it
// is given a request, it records each request and has it loaded three calls later.
struct SceneController {
    static inline std::vector<PkbSceneChoice> built;
    static inline int32_t loading = -1;
    static PkbGmscHooks Hooks() {
        built.clear();
        loading = -1;
        PkbGmscHooks h;
        h.isReady = [](PkbSceneContext&) { return 1; };
        h.isPlaying = [](PkbSceneContext&) { return 0; };
        h.canAcceptScene = [](PkbSceneContext&) { return loading < 0 ? 1 : 0; };
        h.buildSceneRequest = [](PkbSceneContext&, uint8_t*, uint8_t*, const PkbSceneChoice& r) {
            if (built.empty() || built.back().startSerial != r.startSerial)
                built.push_back(r);
            return 1;
        };
        h.submitSceneRequest = [](PkbSceneContext&, const uint8_t*, const uint8_t*) {
            if (loading < 0)
                loading = 3;
        };
        h.isSceneLoaded = [](PkbSceneContext&) {
            if (loading > 0)
                --loading;
            return loading == 0 ? 1 : 0;
        };
        h.stopScenes = [](PkbSceneContext&) {
            loading = -1;
            return 1;
        };
        return h;
    }
};

struct Seen {
    std::vector<PkbSceneChoice> chosen;  // each choice as it was armed
    int32_t heldFrames = 0;
    int32_t longestHold = 0;  // the most frames in a row the presentation was held
    int32_t started = 0;
    int32_t startedGoals = 0;
    int32_t startedSetPieces = 0;
    bool ended = false;
};

Seen PlaySeen(bool controller, uint32_t seed, uint8_t* viewSettings = nullptr) {
    if (controller)
        PkbSetGmscHooks(SceneController::Hooks());
    Seen seen;
    bool wasStarting = false;
    int32_t hold = 0;
    pkbmatch::MatchRun run;
    run.seed = seed;
    run.presentation = true;
    run.hashPlays = false;
    run.viewSettings = viewSettings;
    run.afterStep = [&](PkbMatchCore& core) {
        const PkbSceneChoice& r = *core.GetSceneChoice();
        // A new choice: armed with another stretch than the last one seen.
        const bool now = core.sceneFlags[1] != 0;
        if (now && (seen.chosen.empty() || seen.chosen.back().endSerial != r.endSerial))
            seen.chosen.push_back(r);
        seen.heldFrames += core.sceneHold;
        hold = core.sceneHold != 0 ? hold + 1 : 0;
        seen.longestHold = std::max(seen.longestHold, hold);
        // The phase enters a started scene's playback.
        const bool starting = core.flow.stoppageProgress != 0;
        if (starting && !wasStarting) {
            ++seen.started;
            seen.startedGoals += r.goal;
            seen.startedSetPieces += r.stoppageBased;
            SceneController::loading = -1;
        }
        wasStarting = starting;
    };
    pkbmatch::MatchOutcome out;
    pkbmatch::PlayMatch(run, &out);
    PkbSetGmscHooks({});
    seen.ended = out.ended;
    return seen;
}

// The scene ids an open-play search accepts without details: saves and shots (14-17, 20-23),
// a goal (19) and a shot the defence cleared (26).
bool AcceptedWithoutDetails(int32_t id) {
    return (id >= 14 && id <= 17) || (id >= 19 && id <= 23) || id == 26;
}

void ExpectSoundChoices(const Seen& seen) {
    for (const PkbSceneChoice& r : seen.chosen) {
        EXPECT_EQ(r.valid, 1);
        EXPECT_LE(r.startSerial, r.endSerial);
        EXPECT_TRUE(r.attackingTeam == 0 || r.attackingTeam == 1);
        if (r.stoppageBased != 0) {
            // A set piece: kinds 5..9, or 10..14 after an attack of the same team; only an
            // attack found before it gives it a scene id.
            EXPECT_GE(r.kind, 5);
            EXPECT_LE(r.kind, 14);
            EXPECT_TRUE(r.sceneId == -1 || AcceptedWithoutDetails(r.sceneId)) << r.sceneId;
            if (r.kind >= 10) {
                EXPECT_NE(r.sceneId, -1);
            }
        } else {
            // An attack in open play, one opened by a restart (1, 2, 4), or a big chance.
            EXPECT_TRUE(r.kind == 0 || r.kind == 1 || r.kind == 2 || r.kind == 4 || r.kind == 15)
                << int32_t{r.kind};
            EXPECT_TRUE(AcceptedWithoutDetails(r.sceneId)) << r.sceneId;
            EXPECT_EQ(r.goal, r.sceneId == 19 ? 1 : 0) << r.sceneId;
        }
    }
}

}  // namespace

// Headless, no controller answers: scenes are chosen and armed, but the presentation never
// holds for them, and each is dropped once its stretch has been shown, so later stretches are
// chosen too and the match runs to its end.
TEST(SceneChoice, WithoutAControllerScenesAreChosenAndDropped) {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    const Seen seen = PlaySeen(false, 8);
    ASSERT_TRUE(seen.ended);
    EXPECT_EQ(seen.heldFrames, 0);
    ASSERT_GT(seen.chosen.size(), 3u);
    ExpectSoundChoices(seen);
    int32_t setPieces = 0, goals = 0;
    for (const PkbSceneChoice& r : seen.chosen) {
        setPieces += r.stoppageBased;
        goals += r.goal;
    }
    EXPECT_GT(setPieces, 0);
    EXPECT_GT(goals, 0);
}

// With a controller each chosen scene is built and loaded, starts (a set piece once its
// stoppage has been shown) and is dropped when play runs again, so the next one is chosen.
TEST(SceneChoice, AControllerLoadsEachChosenScene) {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    const Seen seen = PlaySeen(true, 8);
    ASSERT_TRUE(seen.ended);
    ASSERT_FALSE(seen.chosen.empty());
    ExpectSoundChoices(seen);
    EXPECT_FALSE(SceneController::built.empty());
    // Each chosen stretch is built once and starts at most once; nearly all start (the rest
    // are passed, or the match ends first).
    EXPECT_EQ(SceneController::built.size(), seen.chosen.size());
    EXPECT_LE(seen.started, static_cast<int32_t>(seen.chosen.size()));
    EXPECT_GT(seen.started, static_cast<int32_t>(seen.chosen.size()) * 9 / 10);
    // Open-play goal scenes start too: their stretch is not passed before it has been shown.
    EXPECT_GT(seen.startedGoals, 0);
    for (const PkbSceneChoice& r : SceneController::built)
        EXPECT_EQ(r.valid, 1);
}

// With switch 4 off no set piece is shown (a goal's scene is one, after its attack): each
// chosen set piece stays armed for its own stretch only, so the later ones are still chosen,
// and none starts.
TEST(SceneChoice, ASetPieceNotAllowedIsDroppedAfterItsStretch) {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    // Switches 0-3, 5 and 6 on, 4 (set pieces) off; crowd and effect levels 7; level 2.
    uint8_t settings[20] = {1, 1, 1, 1, 0, 1, 1, 7, 7};
    settings[16] = 2;
    const Seen seen = PlaySeen(true, 8, settings);
    ASSERT_TRUE(seen.ended);
    int32_t setPieces = 0;
    for (const PkbSceneChoice& r : seen.chosen)
        setPieces += r.stoppageBased;
    EXPECT_GT(setPieces, 3);
    EXPECT_EQ(seen.startedSetPieces, 0);
    // Open-play scenes are the other switches' and still start.
    EXPECT_GT(seen.started, 0);
    EXPECT_LE(seen.started, static_cast<int32_t>(seen.chosen.size()) - setPieces);
}

namespace {

// A stand-in controller that holds each submitted request until it is stopped, never plays
// it, and counts its frames.
struct HoldingController {
    static inline bool held = false;
    static inline int32_t built = 0;
    static inline int32_t submitted = 0;
    static inline int32_t stopped = 0;
    static inline int64_t frames = 0;
    static PkbGmscHooks Hooks() {
        held = false;
        built = submitted = stopped = 0;
        frames = 0;
        PkbGmscHooks h;
        h.update = [](PkbSceneContext&) { ++frames; };
        h.isReady = [](PkbSceneContext&) { return 1; };
        h.isPlaying = [](PkbSceneContext&) { return 0; };
        h.canAcceptScene = [](PkbSceneContext&) { return held ? 0 : 1; };
        h.buildSceneRequest = [](PkbSceneContext&, uint8_t*, uint8_t*, const PkbSceneChoice&) {
            ++built;
            return 1;
        };
        h.submitSceneRequest = [](PkbSceneContext&, const uint8_t*, const uint8_t*) {
            held = true;
            ++submitted;
        };
        h.isSceneLoaded = [](PkbSceneContext&) { return held ? 1 : 0; };
        h.stopScenes = [](PkbSceneContext&) {
            held = false;
            ++stopped;
            return 1;
        };
        return h;
    }
};

}  // namespace

// The controller is stepped once in every phase step of a presented match. A request it holds
// without playing goes with its dropped choice, so every later choice finds it free again.
TEST(SceneChoice, AnUnplayedRequestGoesWithItsChoice) {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    PkbSetGmscHooks(HoldingController::Hooks());
    pkbmatch::MatchRun run;
    run.seed = 8;
    run.presentation = true;
    run.hashPlays = false;
    int64_t created = 0;
    std::vector<int32_t> chosen;
    run.afterStep = [&](PkbMatchCore& core) {
        if (core.GetSceneContext()->GetState() == PkbSceneContext::kCreated)
            ++created;
        if (core.sceneFlags[1] != 0 &&
            (chosen.empty() || chosen.back() != core.GetSceneChoice()->endSerial))
            chosen.push_back(core.GetSceneChoice()->endSerial);
    };
    pkbmatch::MatchOutcome out;
    pkbmatch::PlayMatch(run, &out);
    PkbSetGmscHooks({});
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(HoldingController::frames, created);
    ASSERT_GT(chosen.size(), 3u);
    // Each choice but perhaps the last is submitted and let go.
    EXPECT_GE(HoldingController::submitted, static_cast<int32_t>(chosen.size()) - 1);
    EXPECT_GE(HoldingController::stopped, HoldingController::submitted - 1);
}

// A choice the controller finds no scene for, or whose request it lets go without loading it,
// is dropped: the presentation does not wait at its start, and the match runs to its end.
TEST(SceneChoice, AChoiceWithoutAScenesIsDropped) {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    for (const bool found : {false, true}) {
        SCOPED_TRACE(found ? "found, never loaded" : "no scene found");
        PkbGmscHooks h = HoldingController::Hooks();
        if (found) {
            // Taken, then let go unloaded two frames later.
            h.isSceneLoaded = [](PkbSceneContext&) {
                if (HoldingController::held && ++HoldingController::frames % 3 == 0)
                    HoldingController::held = false;
                return 0;
            };
            h.update = nullptr;
        } else {
            h.buildSceneRequest = [](PkbSceneContext&, uint8_t*, uint8_t*, const PkbSceneChoice&) {
                ++HoldingController::built;
                return 0;
            };
        }
        PkbSetGmscHooks(h);
        pkbmatch::MatchRun run;
        run.seed = 8;
        run.presentation = true;
        run.hashPlays = false;
        run.maxSteps = 40000;
        int64_t held = 0;
        run.afterStep = [&](PkbMatchCore& core) { held += core.sceneHold; };
        pkbmatch::MatchOutcome out;
        pkbmatch::PlayMatch(run, &out);
        PkbSetGmscHooks({});
        EXPECT_TRUE(out.ended);
        EXPECT_GT(HoldingController::built, 3);
        // Each choice is built once; a found one is taken once and held at most while loading.
        EXPECT_EQ(HoldingController::submitted, found ? HoldingController::built : 0);
        EXPECT_LE(held, 3 * HoldingController::built);
    }
}

// A set piece after an attack of the same team starts with the attack, which the presentation
// may have shown before the choice is made: such a choice is dropped, since it can no longer be
// loaded and the presentation would wait at its start for ever. Every match ends, and no hold
// outlasts a scene's loading.
TEST(SceneChoice, AChoiceStartingOnAShownPlayIsDropped) {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    for (const uint32_t seed : {3u, 5u, 8u, 13u}) {
        const Seen seen = PlaySeen(true, seed);
        EXPECT_TRUE(seen.ended) << seed;
        EXPECT_LT(seen.longestHold, 100) << seed;
        int32_t afterAttacks = 0;
        for (const PkbSceneChoice& r : seen.chosen)
            afterAttacks += r.kind >= 10 && r.kind <= 14 ? 1 : 0;
        EXPECT_GT(afterAttacks, 0) << seed;
    }
}
