// Scene data from untrusted bytes: the scene image parse (and a short run of every scene it
// gives, the ball and player commands among its commands), the "SCNB" header fix-up, and the
// placement and row table decodes. Whatever the bytes, nothing is read or written outside them, and
// a refused input changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/gmsc_ai_task.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/gmsc_scene.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/SceneFixtures.h"

namespace {

// Aborting turns a broken rule into a crash, which the fuzz driver reports together with the
// input.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "SceneDataFuzz: %s\n", what);
    std::abort();
}

// Builds a seed in the layout the entry point expects: a mode byte (0 image, 1 SCNB, 2 placement
// and rows), then the body.
std::vector<uint8_t> Tagged(uint8_t mode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    out.reserve(body.size() + 1);
    out.push_back(mode);
    for (uint8_t b : body) {
        out.push_back(b);
    }
    return out;
}

// Built on the first call and kept for the whole process, so every input shares the same heap,
// clock, humans and ball. Nothing here is torn down between inputs.
GmscSceneContext* Context() {
    static GmscSceneContext* context = [] {
        host::resetPlatform();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapInstance));
        const GmscSceneDesc desc = {2, 76};
        GmscSceneContext* made = gmsc_scene_create(&desc);
        // The ball and player commands run over a clock with every human, the ball and a play
        // record whose actor table names humans 0-15.
        GmmsgInstallCommands(made);
        // Static because the clock and the commands are given its address and go on being used
        // after this lambda returns.
        static GmscPlayRecord record{};
        GmscClock* clock = gmsc_clock_create(made, &record, 2);
        GmmsgContext* commands = gmmsg_context_create();
        gmsc_clock_set_records(clock, commands);
        for (int32_t i = 0; i < kGmmsgHumans; ++i) {
            gmmsg_set_human(commands, i, GmscHumanTask::Create());
        }
        gmmsg_set_ball(commands, GmscBall::Create());
        gmmsg_set_play_records(commands, &record);
        // The reset comes first so that it cannot undo the actor table and end frame written
        // below.
        gmsc_reset_scene_record(&record);
        for (int32_t i = 0; i < 16; ++i) {
            record.SetHalf(gmsc_play::kActorTable, i, static_cast<int16_t>(i));
        }
        record.SetFloat(gmsc_play::kEndFrame, 30.0f);
        return made;
    }();
    return context;
}

void FuzzImage(const uint8_t* data, uint32_t size) {
    // The free total is the baseline for both leak checks. The shared context must already exist
    // here, or its own allocations would be counted as a leak; the entry point sees to that by
    // calling Context() first.
    const uint32_t before = MemRootHeap(kHeapInstance)->FreeTotal();
    GmscSceneImage* image = gmsc_scene_parse_image(data, size);
    if (image == nullptr) {
        if (MemRootHeap(kHeapInstance)->FreeTotal() != before) {
            Fail("a refused image left memory allocated");
        }
        return;
    }
    GmscSceneContext* context = Context();
    const int32_t scenes = gmsc_scene_image_count(image);
    // Capped at 8 scenes so that an image declaring a great many cannot stall the run.
    for (int32_t s = 0; s < scenes && s < 8; ++s) {
        GmscScriptSlot* slot = gmsc_scene_start(context, image, s, nullptr);
        // An image may parse and still hold a scene that does not start; that is not a failure.
        if (slot == nullptr) {
            continue;
        }
        gmsc_scene_rewind(slot);
        // Runs 8 frames of 2 steps, 16 interpreter steps, then rewinds and takes the same scene
        // through the separate fast-forward path up to 16.0.
        for (int frame = 0; frame < 8; ++frame) {
            GmscVmFrameStep(context, 2);
        }
        gmsc_scene_rewind(slot);
        gmsc_scene_run_to(context, slot, 16.0f, nullptr);
        // The slot goes back before the next scene asks for one, and before the image it was
        // started from is freed.
        gmsc_scene_release_slot(slot);
    }
    gmsc_scene_free_image(image);
    if (MemRootHeap(kHeapInstance)->FreeTotal() != before) {
        Fail("a freed image left memory allocated");
    }
}

void FuzzScnb(const uint8_t* data, uint32_t size) {
    if (size == 0) {
        return;
    }
    // The fix-up works in place and the fuzzer's input must not be modified, so it gets a copy.
    // The untouched input then serves as the reference for proving that a refusal changed nothing.
    auto* copy = static_cast<uint8_t*>(MemAlloc(size));
    std::memcpy(copy, data, size);
    if (gmsc_scnb_fixup(copy, size) == nullptr) {
        if (std::memcmp(copy, data, size) != 0) {
            Fail("a refused binary was changed");
        }
    } else {
        // After a successful fix-up words 4, 6 and 8 are guest addresses, not offsets, so they are
        // compared with the copy's guest range. The end itself is allowed: for 100 bytes at
        // 0x1000, 0x1064 passes and 0x1065 fails. Reading nine words needs an accepted binary to
        // have at least 36 bytes.
        const uint32_t base = guest::toGuest(copy);
        uint32_t words[9];
        std::memcpy(words, copy, sizeof(words));
        for (int w : {4, 6, 8}) {
            if (words[w] < base || words[w] > base + size) {
                Fail("a fixed-up offset leaves the binary");
            }
        }
    }
    MemFree(copy);
}

void FuzzPlacement(const uint8_t* data, uint32_t size) {
    gmsc_placement_set_table(data, size);
    const int32_t records = static_cast<int32_t>(size / kGmscPackedPlacementBytes);
    // The bound is inclusive on purpose: n == records asks for the first record that does not fit
    // whole, which tests the lookup's own range check.
    for (int32_t n = 0; n <= records && n < 64; ++n) {
        GmscPlacement p;
        if (gmsc_placement_get(n, &p) == 0) {
            continue;
        }
        // Words 3 and 4 are entry counts, each at most 8 and together at most 13: 8 and 5 pass, 7
        // and 7 fail.
        if (p.words[3] > 8 || p.words[4] > 8 || p.words[3] + p.words[4] > 13) {
            Fail("a decoded record has too many entries");
        }
        GmscPlacement m;
        gmsc_placement_mirror(&p, &m, 1, 1);
        // The second call mirrors in place, so it also covers input and output being the same
        // record. Two mirrorings must cancel out; the comparison covers the 75 words from word 3
        // on and leaves words 0-2 out.
        gmsc_placement_mirror(&m, &m, 1, 1);
        if (std::memcmp(&m.words[3], &p.words[3], sizeof(int32_t) * 75) != 0) {
            Fail("mirroring twice changed the record");
        }
        int32_t x0, x1, y0, y1;
        gmsc_placement_bounds(&p, &x0, &x1, &y0, &y1);
        GmscAiTask task;
        gmsc_ai_task_init(&task, nullptr, 0);
        gmsc_ai_task_place_clamped(&task, &p);
    }
    // The table was set from this input's bytes, which do not outlive the call, so it is cleared
    // before returning.
    gmsc_placement_clear_table();
    GmscAiTask rows;
    // The same bytes are now read as a row table, so one input exercises both decoders.
    gmsc_ai_task_init(&rows, data, size);
    const int32_t count = gmsc_ai_task_row_count(&rows);
    // A table takes 8 bytes plus 8 for each row, so 24 bytes can hold at most 2 rows.
    if (count < 0 || (count > 0 && 8u + 8u * static_cast<uint32_t>(count) > size)) {
        Fail("rows read past the table");
    }
    int32_t row = 0, offset = 0;
    // The results are ignored; these calls matter only for what they read. With no rows the last
    // index is -1, which covers the index below the range.
    gmsc_ai_task_find_id(&rows, &row, &offset, 100);
    gmsc_ai_task_first_id(&rows, count - 1);
}

}  // namespace

// Gives the fuzzer one well-formed start for each format, so mutations reach past the first header
// checks. The image seeds cover three header versions.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    using stdfix::ScriptKind;
    std::vector<std::vector<uint8_t>> seeds;
    for (auto version : {stdfix::SceneImageVersion::Unversioned, stdfix::SceneImageVersion::V100,
                         stdfix::SceneImageVersion::V101}) {
        stdfix::SceneImageDesc desc;
        desc.version = version;
        desc.p = 1;
        desc.q = 2;
        stdfix::SceneDesc scene;
        scene.gameAi = {stdfix::sceneScript(ScriptKind::GameAi, "SETMOTION -1 WAIT 2 LOOP")};
        scene.motion = {stdfix::sceneScript(ScriptKind::Motion, "FOR 2 SET 1 NEXT END")};
        scene.object = {stdfix::sceneScript(ScriptKind::Object, "ID 0x10002 LABEL WAIT 3 JUMP"),
                        stdfix::sceneScript(ScriptKind::Object, "MTNMOTION")};
        scene.human = {stdfix::sceneScript(ScriptKind::Human, "SETLOD 1 WAIT 4 END")};
        scene.nodes.resize(2);
        scene.nodes[1].object = 1;
        // Listing the scene twice makes the scene loop of FuzzImage run more than once.
        desc.scenes = {scene, scene};
        seeds.push_back(Tagged(0, stdfix::sceneImage(desc)));
    }
    {
        stdfix::SceneImageDesc desc;
        stdfix::SceneDesc scene;
        // One script chains the ball and player commands, so they run against the humans, ball and
        // play record that Context() set up.
        scene.object = {stdfix::sceneScript(
            ScriptKind::Object,
            "ID 0x10002 BALLINIT PLAYERINIT FRAMEINIT PLAYERMOTION 1.0 2.0 30.0 4 0.0 9.0 3.0 1 "
            "BALLP2P 0x00000102 1.0 2.0 3.0 4.0 5.0 6.0 8.0 0 0.5 1.0 0 0x01000002 1 "
            "BALLFROMMOTION 0x00010003 4.0 BALLMOVE PLAYERMOTIONBLEND_A 5 0.0 0.0 0.0 9.0 2.0 3.0 "
            "0 "
            "WAITPLAYERMOTION PLAYERMOTIONBLEND_B 0.0 0.0 0.0 6 0.0 4.0 2.0 0 WAITPLAYERMOTION "
            "BALLWAITSET 2.0 BALLWAIT BALLLASTTOUCH FRAMEADD BALLMOVEENDLESS END")};
        scene.nodes.resize(1);
        desc.scenes = {scene};
        seeds.push_back(Tagged(0, stdfix::sceneImage(desc)));
    }
    stdfix::ScnbDesc scnb;
    scnb.offset6 = 50;
    scnb.offset8 = 60;
    scnb.entries = {{1, 70, 80}, {2, 90, 96}};
    seeds.push_back(Tagged(1, stdfix::scnbBinary(scnb)));
    stdfix::PlacementDesc p;
    p.frames = 300;
    p.width = 3;
    p.height = 4;
    p.side0 = {{1, 2, 3, 4}, {-5, 6, -7, 8}};
    p.side1 = {{9, 10, 11, 12}};
    stdfix::PlacementDesc empty;
    empty.empty = true;
    // An empty record between two filled ones covers the step from one kind to the other and back.
    seeds.push_back(Tagged(2, stdfix::placementTable({p, empty, p})));
    seeds.push_back(Tagged(2, stdfix::sceneRowTable({{3, 10}, {4, 99}})));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Context();
    // An empty input has no mode byte to read; the upper limit of 1 MiB, mode byte included,
    // bounds the work and keeps the size within 32 bits.
    if (size < 1 || size > 0x100000) {
        return 0;
    }
    const uint32_t bytes = static_cast<uint32_t>(size - 1);
    // The remainder gives every byte value a mode, so no mutation of the first byte is wasted: 5
    // selects the placement decoders.
    switch (data[0] % 3) {
        case 0:
            FuzzImage(data + 1, bytes);
            break;
        case 1:
            FuzzScnb(data + 1, bytes);
            break;
        default:
            FuzzPlacement(data + 1, bytes);
            break;
    }
    return 0;
}
