/*
 * Loads, plays and draws the cut scenes of a match: it makes the shared scene objects, reads the
 * requested scenes one after another into two banks, and runs them in order. Update is the loading
 * state machine; in its state 3 LoadRequest fills the slot at requested, while StepScenes advances
 * the slot at current and moves on once the next one is loaded. PoseActors then turns the clock
 * that StepScenes moved into figures, ball, net and crowd, so it belongs after it in a frame, and
 * DrawSceneObjects and UpdateCamera use the result. The steps share the per-slot records and
 * slots, the play record that the scripts also use, and the request's entry counts, which a failed
 * load cuts short.
 */
#include "standard/gmsc/GmscControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/gmsc/BallModels.h"
#include "standard/gmsc/CutInPicture.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/GmscSceneResource.h"
#include "standard/gmsc/SceneDrawables.h"
#include "standard/gmsc/SceneProp.h"
#include "standard/gmsc/ScreenQuad.h"
#include "standard/gmsc/StadiumObject.h"
#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/gmsc_ai_task.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/gmsc_pack.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/gmsc_scene.h"
#include "standard/gmsc/gmsc_select.h"
#include "standard/gmsc/gmsc_tables.h"
#include "standard/gmsc/human_task.h"
#include "standard/gmsc/lib_camera.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/wqMotion.h"

using namespace gmsc_main;

namespace {

// Flags handed to GmscSayOnce, one for each message. They live outside the control, so they keep
// their value when a control is destroyed and created again.
bool gSaidLoad = false;
bool gSaidImage = false;

// The records are arrays of 32-bit integers in which some words hold floats. Copying the bytes
// reads such a word without breaking the aliasing rules; a plain cast of the integer would convert
// its value instead.
float GetF(const int32_t* r, int32_t w) {
    float f;
    std::memcpy(&f, &r[w], 4);
    return f;
}

void SetF(int32_t* r, int32_t w, float f) {
    std::memcpy(&r[w], &f, 4);
}

// Word 0 of a request is its number of entries, so entry 0 starts at word 1 and entry 1 at word 1
// + kEntryAWords. The index is not checked here; callers keep it within the request.
const int32_t* EntryA(const GmscControl* c, int32_t i) {
    return c->requestA + 1 + i * kEntryAWords;
}

const int32_t* EntryB(const GmscControl* c, int32_t i) {
    return c->requestB + 1 + i * kEntryBWords;
}

// The event motion's frame count: word 2 of its "SCNB" binary.
float MotionLength(const void* motion) {
    // A missing motion has length 0. LoadRequest refuses a null motion right after asking for its
    // length, so such a slot never counts as loaded.
    if (motion == nullptr) {
        return 0.0f;
    }
    uint32_t frames;
    std::memcpy(&frames, static_cast<const uint8_t*>(motion) + 8, 4);
    return static_cast<float>(frames);
}

// The four kind predicates of the playing scene's effect cue, by situation flag words 3-6.
struct KindCue {
    // The situation flag that selects the row. CueEffect leaves it 0, since its cues are chosen by
    // cue number and nothing reads the word there.
    int32_t word;
    int32_t kind;
    float value;
    int32_t level;
};
// The order matters: StepScenes takes the first row whose flag is set, so a situation with flags 3
// and 6 both set gets kind 8, not kind 2.
constexpr KindCue kKindCues[4] = {
    {3, 8, 0.0f, 0}, {4, 9, 0.0f, 0}, {5, 4, 0.0f, 0x7f}, {6, 2, 1.0f, 0x3f}};

// Writes the four cue words together, so that no value of an earlier cue is left beside a new
// kind. Frame -1 with kind 0 stands for no cue.
void SetCue(int32_t* r, float frame, int32_t kind, float value, int32_t level) {
    SetF(r, kCueFrame, frame);
    SetF(r, kCueValue, value);
    r[kCueKind] = kind;
    r[kCueLevel] = level;
}

// The effect cue that cue frame n sets when passed; kind 0 for none.
KindCue CueEffect(int32_t n) {
    switch (n) {
        case 2:
            return {0, 2, 3.0f, 0x7f};
        case 3:
        case 8:
            return {0, 6, 0.0f, 0};
        case 4:
            return {0, 5, 0.0f, 0};
        case 5:
            return {0, 3, 0.0f, 0};
        case 7:
            return {0, 7, 0.0f, 0};
        case 11:
            return {0, 9, 0.0f, 0};
        default:
            return {0, 0, 0.0f, 0};
    }
}

// The scene event code that cue frame n reports when passed; -1 for none.
int32_t CueEvent(int32_t n) {
    // Several cue frames share a code, so one call of CollectSceneEvents can report the same code
    // twice, for example 24 when cue frames 4 and 8 are passed in the same step.
    switch (n) {
        case 4:
        case 8:
            return 24;
        case 5:
        case 7:
        case 11:
            return 15;
        case 6:
            return 6;
        case 16:
            return 8;
        default:
            return -1;
    }
}

// The look-at points that the camera and the gaze commands read, from where the task's motion
// plays: its head eye and head target over that point.
void KeepHeadPoints(GmscHumanTask* task) {
    if (task == nullptr) {
        return;
    }
    // The task keeps these points as raw storage. They are copied into the typed object, set again
    // over the motion's place and copied back; the assert stops the build if the two sizes ever
    // differ, since the copies would then run past one of them.
    GmscViewLookAt look;
    static_assert(sizeof look == sizeof task->points);
    std::memcpy(static_cast<void*>(&look), task->points, sizeof look);
    const float* p = task->mainPlace.position;
    const WqVector base = {p[0], p[1], p[2], 1.0f};
    look.Set(&base, nullptr, nullptr);
    std::memcpy(task->points, static_cast<const void*>(&look), sizeof look);
}

// The net face a ball in a goal pushes: the one it is nearest, in the net's frame behind the
// goal at -x (a ball at +x mirrored into it): the back, the side at -z or +z, or the top.
int32_t NetFace(const float* p) {
    // Mirroring turns the point half round the vertical axis, so x and z both change sign. A ball
    // at (530, 10, 30) becomes x -530, z -30; its distances are 15 to the back, 7 to the -z side,
    // 67 to the +z side and 14 to the top, which gives face 1.
    const float x = p[0] > 0.0f ? -p[0] : p[0];
    const float z = p[0] > 0.0f ? -p[2] : p[2];
    const float d[4] = {std::fabs(x + 545.0f), std::fabs(z + 37.0f), std::fabs(z - 37.0f),
                        std::fabs(p[1] - 24.0f)};
    int32_t face = 0;
    // The comparison is strict, so on a tie the face with the lower number stays.
    for (int32_t f = 1; f < 4; ++f) {
        face = d[f] < d[face] ? f : face;
    }
    return face;
}

}  // namespace

// Stores the pointers and does not take the heaps over; a null array clears all five. Heap 1 takes
// the scene objects and figures and heap 3 the parsed scene images, and a null entry means that
// the current heap is used instead.
void GmscControl::SetHeaps(CHeap* const h[5]) {
    for (int32_t i = 0; i < 5; ++i) {
        heaps[i] = h != nullptr ? h[i] : nullptr;
    }
}

// Returns 1 only when every object tested below was made. On 0 the ones that were made stay in the
// control until Destroy, and the state is 1 in both cases, so the caller has to look at the
// result.
int32_t GmscControl::Create(const GmscCreateParams& p) {
    params = p;
    teams[0] = p.teams[0];
    teams[1] = p.teams[1];
    graphicResource = p.graphicResource;
    // Remembered in a local so that the pop at the end matches the push. Whatever is allocated
    // from the current heap in between comes from heap 1.
    const bool pushed = heaps[1] != nullptr;
    if (pushed) {
        MemPushHeap(heaps[1]);
    }
    bool made = true;
    commandContext = gmmsg_context_create();
    made = made && commandContext != nullptr;
    for (int32_t k = 0; k < kHumans; ++k) {
        humanTasks[k] = GmscHumanTask::Create();
        made = made && humanTasks[k] != nullptr;
        gmmsg_set_human(commandContext, k, humanTasks[k]);
    }
    for (GmscSceneHumanBinding& h : sceneHumans) {
        h = GmscSceneHumanBinding{};
    }
    windowHuman = GmscSceneHumanBinding{};
    drawListCount = 0;
    headsBound = 0;
    ball = GmscBall::Create();
    gmmsg_set_ball(commandContext, ball);
    stadium = new StadiumObject;
    ballModels = new BallModels;
    camera = gmsc_camera_create();
    gmmsg_set_camera(commandContext, camera);
    gmmsg_register_camera_modes(camera);
    const GmscSceneDesc desc = {2, 76};
    sceneContext = gmsc_scene_create(&desc);
    if (sceneContext != nullptr) {
        GmmsgInstallCommands(sceneContext);
    }
    // The record is built in place in raw memory and starts from its default values. That is why
    // Destroy gives it back with MemFree and not with delete.
    void* record = MemAlloc(sizeof(GmscPlayRecord), "src/gmsc/GmscControl", __LINE__);
    playRecords = record != nullptr ? new (record) GmscPlayRecord{} : nullptr;
    gmmsg_set_play_records(commandContext, playRecords);
    // The clock works on the scene context and the play record together, so it is made only when
    // both exist. Without it the check further down makes Create return 0.
    if (sceneContext != nullptr && playRecords != nullptr) {
        sceneTable = gmsc_clock_create(sceneContext, playRecords, p.framesPerTick);
        gmsc_clock_set_records(sceneTable, commandContext);
    }
    // One block serves both banks: bank 0 uses its start and bank 1 begins kBankBytes later. The
    // two buffer pointers own nothing, and only sceneData is freed.
    sceneData = static_cast<uint8_t*>(MemAlloc(kSceneDataBytes, "src/gmsc/GmscControl", __LINE__));
    sceneBuffers[0] = sceneData;
    sceneBuffers[1] = sceneData != nullptr ? sceneData + kBankBytes : nullptr;
    for (ScreenQuad*& q : screenQuads) {
        q = new ScreenQuad;
        made = made && q != nullptr;
    }
    cutInPicture = new CutInPicture;
    screenBurst = new ScreenBurst;
    motionCameraBlend = new MotionCameraBlend;
    sceneProp = new SceneProp;
    made = made && ball != nullptr && stadium != nullptr && ballModels != nullptr &&
           camera != nullptr && sceneContext != nullptr && sceneTable != nullptr &&
           sceneData != nullptr && cutInPicture != nullptr && screenBurst != nullptr &&
           motionCameraBlend != nullptr && sceneProp != nullptr;
    if (pushed) {
        MemPopHeap();
    }
    sceneResource = p.sceneResource;
    // Lets SetCutInWindow accept one empty rectangle, for which it opens the cut-in picture's own
    // window.
    firstWindow = 1;
    state = 1;
    return made ? 1 : 0;
}

// The slots go first, because unloading them releases scripts that were started in sceneContext
// and calls the two resources and the prop, which must still be there. Each pointer is cleared
// after its object is gone, so that later null tests see it as missing.
void GmscControl::Destroy() {
    for (int32_t i = 0; i < kScenes; ++i) {
        UnloadSlot(i);
    }
    requested = -1;
    current = -1;
    playing = 0;
    if (gameAiTask != nullptr) {
        gmsc_ai_task_destroy(gameAiTask);
        gameAiTask = nullptr;
    }
    // The clock was made on the scene context and the play record, so it goes before both of them.
    gmsc_clock_destroy(sceneTable);
    sceneTable = nullptr;
    // The placement table is not held by the control; its functions take no object. If it stayed
    // set, CreateSceneSystem of the next control would find a table and not install its own.
    gmsc_placement_clear_table();
    MemFree(sceneData);
    sceneData = nullptr;
    sceneBuffers[0] = sceneBuffers[1] = nullptr;
    MemFree(playRecords);
    playRecords = nullptr;
    gmsc_scene_destroy(sceneContext);
    sceneContext = nullptr;
    for (ScreenQuad*& q : screenQuads) {
        delete q;  // unbinds
        q = nullptr;
    }
    delete cutInPicture;
    cutInPicture = nullptr;
    delete screenBurst;
    screenBurst = nullptr;
    windowHuman = GmscSceneHumanBinding{};
    for (int32_t h = kSceneHumans - 1; h >= 0; --h) {
        ReleaseFigure(h);
        sceneHumans[h] = GmscSceneHumanBinding{};
    }
    drawListCount = 0;
    headsBound = 0;
    for (int32_t k = kHumans - 1; k >= 0; --k) {
        GmscHumanTask::Destroy(humanTasks[k]);
        humanTasks[k] = nullptr;
    }
    delete ballModels;
    ballModels = nullptr;
    GmscBall::Destroy(ball);
    ball = nullptr;
    delete stadium;
    stadium = nullptr;
    gmsc_camera_destroy(camera);
    camera = nullptr;
    gmmsg_context_destroy(commandContext);
    commandContext = nullptr;
    // Undoes the On that Update calls when the graphics are bound.
    if (motionCameraBlend != nullptr) {
        motionCameraBlend->Off();
    }
    delete motionCameraBlend;
    motionCameraBlend = nullptr;
    delete sceneProp;
    sceneProp = nullptr;
    // The control was handed both resources in Create and does not own them, so they are forgotten
    // here and not freed.
    graphicResource = nullptr;
    sceneResource = nullptr;
    state = 0;
}

// Runs when the scene resource's tables have come in, at the start and again after a resume. Each
// half does nothing if its table is already set, so a repeated call keeps the existing AI task and
// gives it rows only if it has none. The callers have checked sceneResource for null.
void GmscControl::CreateSceneSystem() {
    uint32_t size = 0;
    if (gmsc_placement_has_table() == 0) {
        const uint8_t* commands = sceneResource->GetTableEntry1(&size);
        if (commands != nullptr) {
            gmsc_placement_set_table(commands, size);
        }
    }
    if (gameAiTask == nullptr || gmsc_ai_task_has_rows(gameAiTask) == 0) {
        const uint8_t* rows = sceneResource->GetTableEntry0(&size);
        if (gameAiTask == nullptr) {
            // Puts the task on heap 1 with the other scene objects, or on the current heap if heap
            // 1 was not given.
            HeapScope scope(heaps[1] != nullptr ? heaps[1] : MemCurrentHeap());
            gameAiTask = gmsc_gameai_create(rows, size);
        } else {
            gmsc_ai_task_set_rows(gameAiTask, rows, size);
        }
    }
}

// Connects a scene human to a player model, or disconnects it when there is no model for that side
// and place. In the second case its figure is released as well, so that no stale person is drawn.
void GmscControl::BindHuman(int32_t human, int32_t side, int32_t place) {
    // ApplyPlayerChanges tests the index for swaps but not for substitutions, so a negative one
    // queued by a substitution ends here without effect.
    if (human < 0 || human >= kSceneHumans) {
        return;
    }
    GmscSceneHumanBinding& h = sceneHumans[human];
    // Read before the binding is cleared, because drawListCount must follow changes only: unbound
    // to bound adds one, bound to unbound takes one away, and binding an already bound human again
    // leaves the count as it is.
    const int32_t was = h.bound;
    h = GmscSceneHumanBinding{};
    if (graphicResource == nullptr || graphicResource->GetPlayerModel(side, place) == 0) {
        if (was != 0) {
            --drawListCount;
        }
        ReleaseFigure(human);
        return;
    }
    h.bound = 1;
    h.side = side;
    h.place = place;
    if (was == 0) {
        ++drawListCount;
    }
    // A figure made before shows the person now standing in this place.
    if (figures[human] != nullptr && MakeFigure(human) == 0) {
        ReleaseFigure(human);
    }
}

// Builds the human's figure on first use and sets it up again on later calls. The part set is
// filled before the figure is touched, so a failure there leaves an existing figure as it was and
// BindHuman then releases it. Reusing the same block keeps the pointer held by people[human]
// valid.
int32_t GmscControl::MakeFigure(int32_t human) {
    const GmscSceneHumanBinding& b = sceneHumans[human];
    MatchHumanSet* set = graphicResource != nullptr ? graphicResource->Humans() : nullptr;
    HumanPartSet parts;
    if (b.bound == 0 || set == nullptr || set->FillPartSet(b.side, b.place, &parts) == 0) {
        return 0;
    }
    HumanFigure*& figure = figures[human];
    if (figure == nullptr) {
        HeapScope scope(heaps[1] != nullptr ? heaps[1] : MemCurrentHeap());
        // Aligned raw memory with the object built in place, so ReleaseFigure has to run the
        // destructor by hand and free the block with MemFree.
        void* block = MemAllocAligned(sizeof(HumanFigure), 16);
        if (block == nullptr) {
            static bool said = false;
            if (!said) {
                said = true;
                std::fprintf(stderr, "match scenes: no memory for a scene human's figure\n");
            }
            return 0;
        }
        figure = new (block) HumanFigure;
    } else {
        figure->Release();
    }
    figure->Setup(&parts);
    figure->SetMotion(nullptr);
    return 1;
}

// Can be called for a human without a figure; then it just unbinds the person. With a figure the
// order is fixed: it lets go of its own resources, is destroyed, and then its memory is returned.
void GmscControl::ReleaseFigure(int32_t human) {
    HumanFigure*& figure = figures[human];
    if (figure != nullptr) {
        figure->Release();
        figure->~HumanFigure();
        MemFree(figure);
        figure = nullptr;
    }
    // The person may still hold the figure's address from the last PoseFigures, so it is unbound
    // here, before anything can draw through it.
    people[human].Unbind();
}

// Gives each actor of the current scene its pose for this frame, from the place and motion time
// held by its task. It has to follow AdvanceMotion and PlaceBackgroundActor, which settle those
// values.
void GmscControl::PoseFigures() {
    // Everyone is hidden first, so a human whose actor has dropped out since the last frame is not
    // drawn again in its old pose.
    for (SceneHuman& p : people) {
        p.Hide();
    }
    // During the marked span a gazing head follows its target without easing.
    const bool marked = gmsc_scene_in_marked_span(this) != 0;
    // MakeFigure is the last test of the condition below, so a figure is built only for an actor
    // in pose mode 1 to 4. If it cannot be made, the actor is skipped and tried again on the next
    // frame.
    for (int32_t k = 0; k < kHumans; ++k) {
        const int32_t h = actorHumans[k];
        const GmscHumanTask* task = humanTasks[k];
        // An actor the scene has not posed (no player init, no background place) stays off.
        if (h < 0 || h >= kSceneHumans || task == nullptr || task->poseMode < 1 ||
            task->poseMode > 4 || (figures[h] == nullptr && MakeFigure(h) == 0)) {
            continue;
        }
        SceneHuman& person = people[h];
        person.Bind(figures[h]);
        // Actor 36 belongs to neither line-up; ActorOf reports team -1 for it. It is shown with
        // visibility value 1 where the others get 0.
        const bool special = k == 36;
        // Event-scene object items (mode 4) bring motions of their own bank; there is none here.
        SceneHumanPose pose = PoseOf(task->mainPlace, task->main, task->poseMode != 4);
        // Mode 2 is what PlaceBackgroundActor sets. Such an actor plays its idle motion alone,
        // without a hand expression and without blending.
        if (task->poseMode == 2) {
            person.Pose(pose, nullptr, 0.0f);
            person.SetVisibility(0, 2);
            Look(person, task, marked);
            continue;
        }
        pose.hand = SceneExpressionValue(1, task->poseBytes[4]);
        SceneHumanPose second;
        // A second pose counts in modes 1 and 3 with a weight above 0. Otherwise a null pointer is
        // passed and the blend fields of the task are not read for the pose. The second pose takes
        // over the first one's hand, so the hand does not change with the weight.
        const bool blend = (task->poseMode == 1 || task->poseMode == 3) && task->blendWeight > 0.0f;
        if (blend) {
            second = PoseOf(task->blendPlace, task->blend, true);
            second.hand = pose.hand;
        }
        person.Pose(pose, blend ? &second : nullptr, task->blendWeight);
        person.SetVisibility(special ? 1 : 0, task->poseMode == 4 ? 4 : 0);
        Look(person, task, marked);
    }
}

// Joins where the motion plays with how far it has run. With common false, or without a graphic
// resource, the motion is null while place, time and angle are still filled in.
SceneHumanPose GmscControl::PoseOf(const GmscMotionPlace& place, const GmscHumanMotion& motion,
                                   bool common) const {
    SceneHumanPose pose;
    pose.motion = common && graphicResource != nullptr
                      ? graphicResource->CommonMotion(place.motionId)
                      : nullptr;
    pose.time = motion.frame;
    pose.position[0] = place.position[0];
    pose.position[1] = place.position[1];
    pose.position[2] = place.position[2];
    // A full turn is 65536 units, so one degree is about 182.04 of them. A facing of 180 degrees
    // gives 32767, because the cast cuts off the fraction.
    pose.angle = static_cast<int32_t>(place.facing * 182.04443f);
    pose.mirror = motion.mirror;
    return pose;
}

// The gaze is set again on each posed frame. When the task has no gaze or no point, the look is
// cleared, so an earlier gaze does not stay on.
void GmscControl::Look(SceneHuman& person, const GmscHumanTask* task, bool first) {
    if (task->gazeOn != 0 && task->gazePoint != nullptr) {
        person.LookAt(*task->gazePoint, first ? 1 : 0, task->gazeBlend);
    } else {
        person.ClearLook();
    }
}

// Places an actor that the script has not posed, using the cell and idle motion recorded for its
// line-up position. It acts only in pose mode 0 and sets mode 2, so repeated calls during the
// marked span leave a placed actor where it is and let its motion run on. Actor 36, which has no
// team, is left out.
void GmscControl::PlaceBackgroundActor(int32_t k) {
    GmscHumanTask* task = humanTasks[k];
    int32_t team = 0;
    int32_t position = 0;
    if (task == nullptr || task->poseMode != 0 || ActorOf(current, k, &team, &position) == 0 ||
        team < 0) {
        return;
    }
    // Each team has 44 bytes, 11 positions of 4 bytes. Team 1, position 3 is therefore found 44 +
    // 12 = 56 bytes past kPositionRecords. ActorOf has already limited the position to a line-up
    // place. Byte 1 is the cell across the pitch, byte 2 the cell along it and byte 3 the motion.
    const uint8_t* record = reinterpret_cast<const uint8_t*>(EntryB(this, current)) +
                            gmsc_cast::kPositionRecords + 44 * team + 4 * position;
    // A member outside the situation's line-up has no record (no idle motion): no actor.
    if (record[3] == 0) {
        return;
    }
    const float w = record[1];
    const float l = record[2];
    const int32_t motionId = record[3];
    // Spread a little by the actor's index, so that neighbours in one cell do not overlap.
    const float f = static_cast<float>(k) / 37.0f;
    task->poseMode = 2;
    // Cells along the pitch are 527 / 13, about 40.5 units, and are counted from x 527 towards the
    // middle. Cell 6 with actor 0 gives 527 - 243.2 = 283.8.
    task->mainPlace.position[0] = 527.0f - (l + f) * 527.0f / 13.0f;
    task->mainPlace.position[1] = 0.0f;
    // Cells across are 329 / 9, about 36.6 units, counted from z -329. Up to cell 8 the spread
    // runs the other way, 1 - f instead of f. For actor 0, cell 8 counts as 8 + 1 and cell 9 as 9
    // + 0, and both give z 0.
    task->mainPlace.position[2] = (w + (w > 8.0f ? f : 1.0f - f)) * 329.0f / 9.0f - 329.0f;
    task->mainPlace.facing = motionId == gmsc_cast::kKeeperIdleMotion ? 180.0f : 0.0f;
    task->mainPlace.motionId = motionId;
    const WqMotion* motion =
        graphicResource != nullptr ? graphicResource->CommonMotion(motionId) : nullptr;
    GmscMotionTiming& t = task->mainTiming;
    // The timing holds twice the motion's own start and end, and elapsed is measured on that same
    // doubled scale. A missing motion gives a length of 0.
    t.start = motion != nullptr ? motion->start * 2.0f : 0.0f;
    t.end = motion != nullptr ? motion->end * 2.0f : 0.0f;
    t.length = t.end - t.start;
    // Each actor starts its idle motion 2k frames in.
    t.elapsed = t.length > 0.0f ? std::fmod(2.0f * static_cast<float>(k), t.length) : 0.0f;
    task->main.loop = 1;
    // The length test keeps the division from dividing by 0 when there is no motion. With start 0
    // and length 60, actor 35 begins 70 mod 60 = 10 in.
    task->main.frame =
        t.length > 0.0f ? t.start + t.elapsed * (t.end - t.start) / t.length : t.start;
}

// Gives the two line-ups the scene humans side * kLineup + place, and the extra model of side 2
// number 22. gmsc_scene_human_of_slot computes the same numbers, so the two must change together.
void GmscControl::BindModels() {
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t place = 0; place < kLineup; ++place) {
            BindHuman(side * kLineup + place, side, place);
        }
    }
    BindHuman(22, 2, 0);
}

// Runs the loading once a frame. State 1 waits for the scene tables, 2 for the graphics, 3 is the
// normal state that loads requests, 4 waits for changed players, and 6 to 8 wait for resources
// after a resume. States 1 to 3 fall through, so one call can pass several of them. Other states
// load nothing here.
void GmscControl::Update() {
    ApplyPlayerChanges();
    switch (state) {
        case 1:
            if (sceneResource == nullptr) {
                break;
            }
            sceneResource->Step();
            if (sceneResource->IsReady() == 0) {
                break;
            }
            CreateSceneSystem();
            state = 2;
            [[fallthrough]];
        case 2:
            if (graphicResource == nullptr) {
                break;
            }
            // These calls are repeated on each frame that the state lasts, until the graphic parts
            // are in. Nothing is bound before that, because the bindings below take models and
            // textures from these parts.
            graphicResource->StartStages();
            graphicResource->AllocateImageBuffers();
            graphicResource->CreateCaptureTextures();
            graphicResource->Step();
            if (graphicResource->AllGraphicPartsLoaded() == 0) {
                break;
            }
            BindModels();
            // Noted together with the binding. If the heads are not ready yet, state 3 binds the
            // models again later.
            headsBound = graphicResource->AreHeadsReady();
            BindBallModels();
            if (stadium != nullptr)
                stadium->Bind(graphicResource->Stadium());
            BindGoalNet();
            BindCaptureObjects();
            if (screenBurst != nullptr) {
                ScreenFanBinding burst;
                if (graphicResource->GetSceneObjectsDescriptor(&burst) != 0) {
                    screenBurst->Bind(&burst);
                }
            }
            if (motionCameraBlend != nullptr) {
                motionCameraBlend->On();
            }
            state = 3;
            [[fallthrough]];
        case 3:
            if (sceneResource != nullptr) {
                sceneResource->Step();
            }
            if (graphicResource != nullptr) {
                graphicResource->Step();
                // Heads that come in after the models were bound bind them again, between
                // scenes.
                if (headsBound == 0 && playing == 0 && graphicResource->AreHeadsReady() != 0) {
                    BindModels();
                    headsBound = 1;
                }
            }
            LoadRequest();
            break;
        // LoadRequest is not reached in this state, so no further scene is loaded until the
        // changed players have settled and their humans are bound again.
        case 4:
            if (graphicResource == nullptr) {
                break;
            }
            graphicResource->Step();
            if (graphicResource->IsHumanSetSettled() == 0) {
                break;
            }
            for (int32_t i = 0; i < rebindCount; ++i) {
                BindHuman(rebinds[i][0], rebinds[i][1], rebinds[i][2]);
            }
            rebindCount = 0;
            state = 3;
            break;
        case 6:
        case 7:
        case 8: {
            if (graphicResource == nullptr || sceneResource == nullptr) {
                break;
            }
            if (graphicResource->ImageBuffersAllocated() == 0) {
                graphicResource->Step();
            }
            const int32_t buffers = graphicResource->ImageBuffersAllocated();
            int32_t ready = sceneResource->IsReady();
            // The tables had to be read again, so the placement table and the AI rows are
            // installed again as soon as Step reports them in.
            if (ready == 0 && sceneResource->Step() != 0) {
                ready = 1;
                CreateSceneSystem();
            }
            if (buffers != 0 && ready != 0) {
                // Returns to the state that the resume interrupted: 6 leads to 3, 7 to 2 and 8 to
                // 4. Both the image buffers and the scene tables must be there first.
                state = state == 6 ? 3 : (state == 7 ? 2 : 4);
            }
            break;
        }
        default:
            break;
    }
    // The resume state has a meaning only while the control stays in state 5; in any other state
    // it is wiped at the end of the frame.
    if (state != 5) {
        resumeState = 0;
    }
    // Copied at the end of the frame, so that during the next one a change of flag can still be
    // told from prevFlag.
    for (GmscSlotData& s : slots) {
        s.prevFlag = s.flag;
    }
    ++frameCount;
}

// Turns the loaded bank into a playable slot: it finds the cues, reads the header into the record
// and parses the scripts. On 0 the slot may be half filled; LoadRequest then calls UnloadSlot,
// which clears it.
int32_t GmscControl::UnpackSlot(int32_t index) {
    int32_t* r = records[index];
    GmscSlotData& s = slots[index];
    const int32_t bank = r[kBank];
    const int32_t* a = EntryA(this, index);
    s.cues = sceneResource->GetSceneData(bank, &s.cueBytes);
    uint32_t cutBytes = 0;
    const uint8_t* cuts = sceneResource->GetSceneCuts(bank, &cutBytes);
    gmsc_read_scene_header(r, a, s.cues, s.cueBytes, cuts, cutBytes);
    uint32_t size = 0;
    const uint8_t* scripts = sceneResource->GetSceneScripts(bank, &size);
    // Each bank has kBankBytes of the shared block. A larger script in bank 0 would run into the
    // half of bank 1, where another scene may be playing.
    if (scripts == nullptr || size == 0 || size > kBankBytes || sceneBuffers[bank] == nullptr) {
        return 0;
    }
    std::memcpy(sceneBuffers[bank], scripts, size);
    {
        // The parsed image goes to heap 3, or to the current heap if heap 3 was not given.
        // UnloadSlot frees it with gmsc_scene_free_image.
        HeapScope scope(heaps[3] != nullptr ? heaps[3] : MemCurrentHeap());
        s.image = gmsc_scene_parse_image(sceneBuffers[bank], size);
    }
    if (s.image == nullptr) {
        GmscSayOnce(&gSaidImage, "match scenes: a scene's data image does not parse; not loaded");
        return 0;
    }
    return 1;
}

// Carries the entry at requested a little further on each call: it takes a bank, asks for the
// data, waits until it is in, unpacks it and steps requested on. One entry is worked on at a time,
// while the playing scene keeps its own bank.
void GmscControl::LoadRequest() {
    const int32_t i = requested;
    if (i < 0 || i >= requestA[0] || i >= kScenes || graphicResource == nullptr ||
        sceneResource == nullptr) {
        return;
    }
    int32_t* r = records[i];
    const int32_t* a = EntryA(this, i);
    bool failed = false;
    if (r[kBank] < 0) {
        // With no free bank the load simply waits, and the next call asks again. A bank comes free
        // when StepScenes unloads a scene that has ended.
        const int32_t bank = gmsc_free_slot_resource(this);
        if (bank < 0) {
            return;
        }
        if (a[0] == 1) {
            uint32_t dirSize = 0;
            const uint8_t* dir = graphicResource->GetArchiveDirectory(&dirSize);
            // The placement record number is the scene's: archive member number + 1.
            const int32_t number = 0;
            slots[i].forcedEnd = 0;
            slots[i].cameraCue = 0;
            if (sceneResource->RequestScene(bank, 0, a[7], dir, dirSize, &number, 1) == 0) {
                failed = true;
            } else {
                // Bank and kind are written only after the request was accepted. After a refusal
                // the slot still has bank -1 and kind 0, so UnloadSlot has nothing to give back.
                r[kBank] = bank;
                r[kKind] = 1;
            }
        } else if (a[0] == 2) {
            if (graphicResource->RequestImageFile(bank, a[1]) == 0) {
                failed = true;
            } else {
                r[kBank] = bank;
                r[kKind] = 2;
            }
        } else {
            return;
        }
    }
    if (!failed && r[kKind] == 1) {
        const int32_t bank = r[kBank];
        // The scene's graphics wait for the other bank's read; a refusal with no read running
        // is final.
        if (graphicResource->IsSlotRequested(bank) == 0 &&
            graphicResource->RequestArchiveImages(bank, a[7]) == 0 &&
            graphicResource->IsSlotRequested(bank ^ 1) == 0) {
            failed = true;
        }
        if (sceneResource->IsSceneRequested(bank) == 0) {
            failed = true;  // the scene was dropped as unreadable
        }
        // The scene data and its images arrive separately, and the slot is unpacked only when both
        // are in the bank. Until then the function leaves without an error and looks again on the
        // next call.
        if (!failed && sceneResource->IsSceneLoaded(bank) != 0 &&
            graphicResource->IsSlotReady(bank) != 0) {
            r[kLoaded] = UnpackSlot(i);
            failed = r[kLoaded] == 0;
            if (!failed) {
                // The load of the next entry begins with the next call, not in this one.
                ++requested;
            }
        }
    } else if (!failed && r[kKind] == 2) {
        const int32_t bank = r[kBank];
        if (graphicResource->IsSlotRequested(bank) == 0) {
            failed = true;
        } else if (graphicResource->IsSlotReady(bank) != 0) {
            // The motion is read where it lies in the bank, so the pointer holds only until the
            // bank is released. UnloadSlot clears it together with the slot.
            slots[i].motion = graphicResource->GetSlotData(bank);
            slots[i].motionLength = MotionLength(slots[i].motion);
            r[kLoaded] = slots[i].motion != nullptr ? 1 : 0;
            failed = r[kLoaded] == 0;
            if (!failed) {
                ++requested;
            }
        }
    }
    if (!failed) {
        return;
    }
    // A scene that cannot be loaded ends the request before it; the scenes before it play.
    GmscSayOnce(&gSaidLoad,
                "match scenes: a requested scene cannot be loaded; the request ends before it");
    // Cutting both counts to i removes this entry and those after it. If entry 2 fails, entries 0
    // and 1 still play and StepScenes finishes after entry 1; if entry 0 fails, nothing is left to
    // play and the request is finished at once.
    UnloadSlot(i);
    requestA[0] = i;
    requestB[0] = i;
    if (i == 0) {
        finished = 1;
    }
}

// Tells which team and line-up position actor k plays in a slot. It returns 0, with both outputs
// untouched, when nobody plays that actor. The outputs must not be null.
int32_t GmscControl::ActorOf(int32_t slot, int32_t k, int32_t* team, int32_t* position) const {
    if (slot < 0 || slot >= kScenes) {
        return 0;
    }
    // Answered before the cast is read: actor 36 exists in both kinds of cast and has no team.
    if (k == 36) {
        *team = -1;
        *position = 0;
        return 1;
    }
    const int32_t* b = EntryB(this, slot);
    int32_t t = 0;
    int32_t p = 0;
    if (b[0] == 2) {
        // An event cast: actors 0..10 and 18..28 are the two line-ups' positions.
        if (k >= 0 && k <= 10) {
            p = k;
        } else if (k >= 18 && k <= 28) {
            t = 1;
            p = k - 18;
        } else {
            return 0;
        }
        // A negative line-up entry is an empty place. The actor is then missing, not replaced by
        // another player.
        if (teams[t] == nullptr || teams[t]->lineup[p] < 0) {
            return 0;
        }
    } else {
        // A scene cast: actors 0..7 and 18..25 are the two teams' role slots.
        const auto* roles = reinterpret_cast<const uint8_t*>(b + 4);
        // The role bytes start at byte 16 of the entry, eight for team 0 and then eight for team
        // 1. Actor 20 reads byte 8 + 20 - 18 = 10 of them, which is the third role of team 1.
        if (k >= 0 && k <= 7) {
            p = roles[k];
        } else if (k >= 18 && k <= 25) {
            t = 1;
            p = roles[8 + k - 18];
        } else {
            return 0;
        }
        // A line-up has positions 0 to 10, so a higher byte marks a role that nobody fills.
        if (p > 10) {
            return 0;
        }
    }
    *team = t;
    *position = p;
    return 1;
}

// Fills the parts of the play record that tell the scripts who is on stage and from where. For a
// cast of another kind than 1 it leaves just the cleared actor table and the zeroed origin.
void GmscControl::PrepareSlot(int32_t index) {
    GmscSlotData& s = slots[index];
    const int32_t* a = EntryA(this, index);
    const int32_t* b = EntryB(this, index);
    GmscPlayRecord* rec = playRecords;
    if (rec == nullptr) {
        return;
    }
    // The play record is shared by the scenes that follow each other, so the table is emptied
    // first. Otherwise a smaller cast would keep actors of the scene before.
    for (int32_t i = 0; i < 2 * kGmmsgActorMembers; ++i) {
        rec->SetHalf(gmsc_play::kActorTable, i, -1);
    }
    for (int32_t& actor : s.actors) {
        actor = -1;
    }
    // The request copy's grid origin: the anchor cell the game-AI task takes for the slot's
    // mirrored placement, its two mirror values beside it; the scripts' direction and side
    // words are the placement's two mirror flags. A scene without a placement plays from the
    // unmirrored origin, not from the last scene's.
    rec->words[gmsc_play::kCells] = 0;
    rec->words[gmsc_play::kCells + 1] = 0;
    rec->words[gmsc_play::kDirection] = 0;
    rec->words[gmsc_play::kSide] = 0;
    if (b[0] == 1 && a[0] == 1 && gameAiTask != nullptr) {
        GmscPlacement placement;
        std::memcpy(placement.words, a + 8, sizeof placement.words);
        // The task's column, row and mirror values are read below as the result of this call, so
        // it has to come before them. The placement is a copy of the entry's words from word 8 on,
        // and the request itself is not changed.
        gmsc_ai_task_place_clamped(gameAiTask, &placement);
        // Two 16-bit values share one word here: column and row in the first word, the two mirror
        // values in the next.
        rec->SetHalf(gmsc_play::kCells, 0, gameAiTask->column);
        rec->SetHalf(gmsc_play::kCells, 1, gameAiTask->row);
        rec->SetHalf(gmsc_play::kCells + 1, 0, gameAiTask->mirrorColumns);
        rec->SetHalf(gmsc_play::kCells + 1, 1, gameAiTask->mirrorRows);
        rec->words[gmsc_play::kDirection] = placement.words[1];
        rec->words[gmsc_play::kSide] = placement.words[2];
    }
    if (b[0] != 1) {
        return;
    }
    // Group 0 the acting side's role slots, group 1 the other side's, as many as the placement
    // gives each side.
    const int32_t counts[2] = {a[8 + 3], a[8 + 4]};
    // Actors of team 1 start at 18 and those of team 0 at 0. If b[2] is 1 and the acting side has
    // 3 roles, group 0 becomes actors 18, 19 and 20.
    const int32_t bases[2] = {b[2] == 1 ? 18 : 0, b[3] == 1 ? 18 : 0};
    for (int32_t group = 0; group < 2; ++group) {
        for (int32_t i = 0; i < kGmmsgActorMembers && i < counts[group]; ++i) {
            rec->SetHalf(gmsc_play::kActorTable, kGmmsgActorMembers * group + i,
                         static_cast<int16_t>(bases[group] + i));
        }
    }
    // The scene kinds that leave a side's last role to the script give it actor 36 (the
    // other side's 37 when both do).
    const int32_t kind = a[8] & 0x7f;
    const bool open[2] = {gmsc_situation_flag(kind, 3) != 0, gmsc_situation_flag(kind, 4) != 0};
    bool opened = false;
    for (int32_t group = 0; group < 2; ++group) {
        // The last role that was really entered in the table, after the same limit as in the loop
        // above. For a side without roles it is -1, and the side is skipped.
        const int32_t last = std::min(counts[group], kGmmsgActorMembers) - 1;
        if (open[group] && last >= 0) {
            rec->SetHalf(gmsc_play::kActorTable, kGmmsgActorMembers * group + last,
                         static_cast<int16_t>(opened ? 37 : 36));
            opened = true;
        }
    }
    // Each named actor: the role slot of its side whose line-up position is the actor's.
    const auto* bytes = reinterpret_cast<const uint8_t*>(b);
    // Names 0 to 4 belong to the acting side and 5 to 8 to the other. A position of 0xff names
    // nobody, and like a position that no role holds it leaves the actor at -1.
    for (int32_t n = 0; n < 9; ++n) {
        const int32_t group = n < 5 ? 0 : 1;
        const uint8_t position = bytes[32 + n];
        const int32_t team = bases[group] == 18 ? 1 : 0;
        for (int32_t r = 0; r < kGmmsgActorMembers && position != 0xff; ++r) {
            // These are the same role bytes that ActorOf reads. If a position were listed twice,
            // the first role would be taken.
            if (bytes[16 + 8 * team + r] == position) {
                s.actors[n] = bases[group] + r;
                break;
            }
        }
    }
}

// Gives the number under which BindModels bound the model: team 1, position 3 is kLineup + 3, and
// actor 36 is 22. It returns -1 if the slot has no such actor.
int32_t gmsc_scene_human_of_slot(const GmscControl* control, int32_t slot, int32_t k) {
    int32_t team = 0;
    int32_t position = 0;
    if (control->ActorOf(slot, k, &team, &position) == 0) {
        return -1;
    }
    return team < 0 ? 22 + position : team * kLineup + position;
}

// Clears the actors' tasks and ties each to the scene human it is shown by, then sets up the
// camera for a scripted scene or the prop for an event scene.
void GmscControl::StageSlot(int32_t index) {
    for (int32_t k = 0; k < kHumans; ++k) {
        if (humanTasks[k] != nullptr) {
            humanTasks[k]->Reset();
        }
        const int32_t human = gmsc_scene_human_of_slot(this, index, k);
        // An actor without a bound model gets -1. PoseActors and PoseFigures test for that and
        // leave it out.
        actorHumans[k] =
            human >= 0 && human < kSceneHumans && sceneHumans[human].bound != 0 ? human : -1;
    }
    if (sceneResource != nullptr) {
        sceneResource->StartScene();
    }
    if (records[index][kKind] == 1) {
        StartSceneCamera(camera, playRecords, &slots[index].cameraCue);
    } else if (records[index][kKind] == 2) {
        const GmscSlotData& s = slots[index];
        StageProp(s.propItems, s.propItemBytes, s.propModels, s.propModelCount);
    }
}

// Binds the first item whose model can be used and returns the actor which that item names, or -1
// if none fits. Later items are not looked at. The models belong to the caller, here the slot's
// bank, which is why UnloadSlot unbinds the prop before it releases the bank.
int32_t GmscControl::StageProp(const uint8_t* items, uint32_t bytes, const ResourceSetModel* models,
                               int32_t modelCount) {
    if (sceneProp == nullptr) {
        return -1;
    }
    // Each event scene binds its own prop.
    sceneProp->Unbind();
    GmscPropItem item;
    for (int32_t i = 0; GmscReadPropItem(items, bytes, i, &item) != 0; ++i) {
        // An item with a bad model number or an empty model is passed over, and the search goes on
        // with the next one.
        if (item.model < 0 || models == nullptr || item.model >= modelCount ||
            models[item.model].model == nullptr) {
            continue;
        }
        sceneProp->Bind(&models[item.model]);
        if (sceneProp->Bound() == 0) {
            continue;
        }
        WqMatrix at;
        wqMatTranslation(&at, item.position[0], item.position[1], item.position[2]);
        WqMatrix turned;
        wqMatRotateY(&turned, &at, item.angle);
        sceneProp->SetMatrix(turned);
        return item.actor;
    }
    return -1;
}

// Takes a loaded slot from its first frame. The clock words and cues are reset first, since the
// record may still hold values from an earlier use.
void GmscControl::StartSlot(int32_t index) {
    int32_t* r = records[index];
    GmscSlotData& s = slots[index];
    GmscPlayRecord* rec = playRecords;
    // StepScenes counts up before it does anything else, so the first step makes this 0.
    r[kFramesPlayed] = -1;
    // -1 lies before frame 0, and the tests for passed cues ask for a frame above the previous
    // time. With 0 here, a cue at frame 0 would not count.
    SetF(r, kPrevTime, -1.0f);
    SetF(r, kPrevSecondTime, -1.0f);
    SetCue(r, -1.0f, 0, 0.0f, 0);
    SetF(r, kTimer, 0.0f);
    r[kSideFlag0] = 0;
    r[kSideFlag1] = 0;
    if (sceneResource != nullptr) {
        sceneResource->StartScene();
    }
    if (r[kKind] == 1) {
        // A missing script is allowed. The scene then has no script to run, and the reset below is
        // told so by its last argument.
        s.script = s.image != nullptr && sceneContext != nullptr
                       ? gmsc_scene_start(sceneContext, s.image, 0, nullptr)
                       : nullptr;
        gmsc_reset_scene_for(rec, EntryA(this, index), s.script != nullptr ? 1 : 0);
        // The order matters: the play record is reset first, then PrepareSlot writes the cast and
        // origin into it, then the actors and the camera are staged, and the seek comes last, when
        // all of this is in place.
        PrepareSlot(index);
        StageSlot(index);
        gmsc_seek_scene_start(this);
    } else if (r[kKind] == 2) {
        PrepareSlot(index);
        StageSlot(index);
        // An event scene has no script clock. Its time is this word, which StepScenes moves by
        // kMotionStep until it reaches the motion's length.
        SetF(r, kMotionFrame, 0.0f);
        r[kMotionStep] = params.framesPerTick;
    }
}

// Brings a slot back to empty from whatever stage its load had reached. An empty slot has kind 0
// and bank -1, so for it only the resetting at the end has an effect, and Destroy can call this
// for each slot.
void GmscControl::UnloadSlot(int32_t index) {
    int32_t* r = records[index];
    GmscSlotData& s = slots[index];
    const int32_t bank = r[kBank];
    if (r[kKind] == 1) {
        // The script was started from the image, so it is released before the image is freed.
        gmsc_scene_release_slot(s.script);
        gmsc_scene_free_image(s.image);
        if (sceneResource != nullptr && bank >= 0) {
            sceneResource->ReleaseScene(bank);
        }
        if (graphicResource != nullptr && bank >= 0 && graphicResource->IsSlotRequested(bank)) {
            graphicResource->ReleaseSlot(bank);
        }
        std::memset(r + 5, 0, (165 - 5) * sizeof(int32_t));
        SetF(r, kPrevTime, -1.0f);
        // Cut frames are -1 when absent. The zeros from the clearing above would pass for real
        // cues at frame 0, because users test for frame >= 0.
        for (int32_t w = kCuts0; w < kCuts0 + kCuts; ++w) {
            r[w] = -1;
        }
        r[163] = -1;
        r[164] = -1;
        SetCue(r, -1.0f, 0, 0.0f, 0);
        std::memset(r + kTimer, 0, (kForcedFlag + 1 - kTimer) * sizeof(int32_t));
    } else if (r[kKind] == 2) {
        // The prop's model lives in the bank.
        if (sceneProp != nullptr) {
            sceneProp->Unbind();
        }
        if (graphicResource != nullptr && bank >= 0 && graphicResource->IsSlotRequested(bank)) {
            graphicResource->ReleaseSlot(bank);
        }
        std::memset(r + 5, 0, (85 - 5) * sizeof(int32_t));
        for (int32_t w = kMotionPairs; w < kMotionPairs + 2 * kHumans; ++w) {
            r[w] = -1;
        }
    } else if (bank >= 0) {
        // A bank taken for a load that never settled its kind.
        if (sceneResource != nullptr) {
            sceneResource->ReleaseScene(bank);
        }
        if (graphicResource != nullptr && graphicResource->IsSlotRequested(bank)) {
            graphicResource->ReleaseSlot(bank);
        }
    }
    // Drops the slot's pointers as well, such as those to cues and motion, whose bank has been
    // released above.
    s = GmscSlotData{};
    r[kBank] = -1;
    r[kKind] = 0;
    r[kLoaded] = 0;
    r[kFramesPlayed] = -1;
    r[kStartFrame] = -1;
}

// Advances the playing scene by one tick and changes to the next scene when it ends. It does
// nothing once the request is finished.
void GmscControl::StepScenes() {
    if (playing == 0 || finished != 0) {
        return;
    }
    // A scene that ends hands over within the same call: the loop comes round again and gives the
    // new scene its first step, so no tick is lost. The limit of kScenes rounds keeps very short
    // scenes from looping on.
    for (int32_t chain = 0; chain < kScenes; ++chain) {
        const int32_t i = current;
        if (i < 0 || i >= requestA[0] || i >= kScenes) {
            return;
        }
        int32_t* r = records[i];
        GmscSlotData& s = slots[i];
        const int32_t* b = EntryB(this, i);
        ++r[kFramesPlayed];
        const float step = static_cast<float>(params.framesPerTick);
        bool done = false;
        if (r[kKind] == 1) {
            GmscPlayRecord* rec = playRecords;
            // Taken before the clock is stepped. Together with the time after the step it gives
            // the span that this tick covers, which the cue tests need.
            const float prev = rec != nullptr ? rec->GetFloat(gmsc_play::kFrame) : 0.0f;
            SetF(r, kPrevTime, prev);
            SetF(r, kPrevSecondTime, rec != nullptr ? rec->GetFloat(gmsc_play::kSlowTimer) : 0.0f);
            gmsc_scene_clock_step(sceneTable, 0, s.script);
            const float length = rec != nullptr ? rec->GetFloat(gmsc_play::kEndFrame) : 0.0f;
            const auto limit = static_cast<float>(r[kWindowEnd]);
            // Asks with the time before the step whether the scene had already ended. If so, the
            // scripts and the ball do not run on while the scene waits for the next one to load.
            if (IsSceneCueFinished(s.script, prev, length, limit, s.forcedEnd) == 0) {
                GmscVmFrameStep(sceneContext, params.framesPerTick);
                // The ball follows its path at the time the ball commands gave it.
                if (ball != nullptr) {
                    ball->Step();
                }
            }
            const float now = rec != nullptr ? rec->GetFloat(gmsc_play::kFrame) : 0.0f;
            const float timerLength = GetF(r, kTimerLength);
            if (timerLength > 0.0f) {
                float t = GetF(r, kTimer) + step;
                // A looping timer keeps the remainder: with length 60, a time of 130 becomes 130 -
                // 2 * 60 = 10. Without looping it stays at its length.
                if (t >= timerLength) {
                    t = r[kTimerLoops] != 0 ? t - std::floor(t / timerLength) * timerLength
                                            : timerLength;
                }
                SetF(r, kTimer, t);
            }
            // From this cue frame on, or at once if the flag is forced, the crowd flag of the side
            // named in b[2] is on. A negative frame means that the scene has no such cue.
            const int32_t cue5 = r[kCuts0 + 5];
            const bool sides =
                (cue5 >= 0 && now >= static_cast<float>(cue5)) || r[kForcedFlag] != 0;
            r[kSideFlag0] = sides && b[2] == 0 ? 1 : 0;
            r[kSideFlag1] = sides && b[2] == 1 ? 1 : 0;
            // The cue lasts one tick. It is cleared here, then perhaps set for the situation, and
            // a cue frame passed in this tick replaces that. If several are passed, the highest
            // cue number wins.
            SetCue(r, -1.0f, 0, 0.0f, 0);
            if (gmsc_scene_in_marked_span(this) != 0) {
                const int32_t kind = EntryA(this, i)[8] & 0x7f;
                for (const KindCue& k : kKindCues) {
                    if (gmsc_situation_flag(kind, k.word) != 0) {
                        SetCue(r, now, k.kind, k.value, k.level);
                        break;
                    }
                }
            }
            for (int32_t n = 0; n < kCuts; ++n) {
                const int32_t frame = r[kCuts0 + n];
                const KindCue e = CueEffect(n);
                // A cue counts when prev < frame <= now. With prev 10 and now 12, frames 11 and 12
                // count but 10 does not, as it belonged to the tick before. So no frame is taken
                // twice or left out.
                if (frame >= 0 && e.kind != 0 && now >= static_cast<float>(frame) &&
                    static_cast<float>(frame) > prev) {
                    SetCue(r, static_cast<float>(frame), e.kind, e.value, e.level);
                }
            }
            done = IsSceneCueFinished(s.script, now, length, limit, s.forcedEnd) != 0;
        } else if (r[kKind] == 2) {
            const float t = GetF(r, kMotionFrame) + static_cast<float>(r[kMotionStep]);
            SetF(r, kMotionFrame, t);
            const float timerLength = GetF(r, kTimerLength);
            if (timerLength > 0.0f) {
                // In event scenes the timer runs at half the motion's step and is not wrapped or
                // stopped at its length.
                SetF(r, kTimer, GetF(r, kTimer) + static_cast<float>(r[kMotionStep]) * 0.5f);
            }
            done = s.motion == nullptr || t >= s.motionLength;
            // An event scene lights the side's flag from its first tick, without waiting for a cue
            // frame.
            r[kSideFlag0] = b[2] == 0 ? 1 : 0;
            r[kSideFlag1] = b[2] == 1 ? 1 : 0;
            SetCue(r, -1.0f, 0, 0.0f, 0);
            if (gmsc_scene_in_marked_span(this) != 0) {
                SetCue(r, t, 10, 0.0f, 0);
            }
        }
        if (!done) {
            return;
        }
        const int32_t next = i + 1;
        // The last scene is not unloaded here. Its slot keeps its data, so it can still be posed
        // and drawn after the request has finished.
        if (next >= requestA[0] || next >= kScenes) {
            finished = 1;
            return;
        }
        // The next scene still loads: this one holds its last frame until it is in.
        if (records[next][kLoaded] == 0) {
            return;
        }
        // Unloading first also frees the bank, so LoadRequest can begin on the scene after the
        // next one.
        UnloadSlot(i);
        current = next;
        StartSlot(next);
    }
}

// Writes the codes of the events passed in the last step and returns how many, 4 at most. The
// window moves on with each step, so events that find no room are not reported later. Only
// scripted scenes have such events.
int32_t GmscControl::CollectSceneEvents(int32_t codes[4]) const {
    if (playing == 0 || current < 0 || current >= kScenes || playRecords == nullptr) {
        return 0;
    }
    const int32_t* r = records[current];
    if (r[kKind] != 1) {
        return 0;
    }
    const GmscPlayRecord* rec = playRecords;
    const float prev = GetF(r, kPrevTime);
    const float now = rec->GetFloat(gmsc_play::kFrame);
    const float prevSecond = GetF(r, kPrevSecondTime);
    const float second = rec->GetFloat(gmsc_play::kSlowTimer);
    int32_t n = 0;
    for (int32_t e = 0; e < 4 && n < 4; ++e) {
        // Each ring entry has three words: a frame, a time on the slow timer and the code. A
        // negative code marks an empty entry.
        const int32_t at = gmsc_play::kEventRing + 3 * e;
        const int32_t code = rec->words[at + 2];
        if (code < 0) {
            continue;
        }
        const float first = rec->GetFloat(at);
        const float timer = rec->GetFloat(at + 1);
        // The frame clock runs up but the slow timer runs down, so its test is turned round. If
        // the timer went from 10 to 8, entries at 9 and 10 count now and one at 8 counts on the
        // next step.
        if ((prev < first && first <= now) || (second < timer && timer <= prevSecond)) {
            codes[n++] = code;
        }
    }
    // The ring is read first, so when room is short its events are kept and the cue frames go
    // without.
    for (int32_t c = 0; c < kCuts && n < 4; ++c) {
        const int32_t frame = r[kCuts0 + c];
        const int32_t code = CueEvent(c);
        if (code >= 0 && frame >= 0 && prev < static_cast<float>(frame) &&
            static_cast<float>(frame) <= now) {
            codes[n++] = code;
        }
    }
    return n;
}

// Takes x, y, width and height, clips them to the 480 x 272 screen and sets the view's viewport
// and scissor. The view stays as it was when no scene is loaded, when the window human is not
// bound or when the window is empty, apart from the first empty one.
void GmscControl::SetCutInWindow(const int32_t rect[4]) {
    if (gmsc_is_scene_loaded(this) == 0 || windowHuman.bound == 0) {
        return;
    }
    const bool counts = rect[2] > 0 && rect[3] > 0;
    if (!counts && firstWindow == 0) {
        return;
    }
    auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
    int32_t x = clamp(rect[0], 0, 480);
    int32_t y = clamp(rect[1], 0, 272);
    // The corner is clamped before the size is cut. A window at x 400 and 100 wide keeps 480 - 400
    // = 80, while one at x -20 moves to 0 and keeps its full 100.
    int32_t w = std::max(std::min(x + rect[2], 480) - x, 0);
    int32_t h = std::max(std::min(y + rect[3], 272) - y, 0);
    // The first empty window gets the size of the cut-in picture's texture, at the corner of the
    // screen. The flag is cleared, so this happens once.
    if ((w == 0 || h == 0) && firstWindow != 0) {
        firstWindow = 0;
        // The cut-in picture's window, when there is one; else it stays empty.
        x = y = 0;
        w = cutInPicture != nullptr ? 210 : 0;
        h = cutInPicture != nullptr ? 100 : 0;
    }
    if (w == 0 || h == 0) {
        return;
    }
    const int32_t cy = y + h / 2;
    // The viewport is given by its centre and size. For a real window it keeps the full screen
    // width and the scissor cuts out the part to be seen, so the picture is not squeezed sideways.
    // The default window gets a viewport of just its own size.
    if (counts) {
        view.viewport[0] = 240;
        view.viewport[1] = cy;
        view.viewport[2] = 480;
        view.viewport[3] = h;
    } else {
        view.viewport[0] = x + w / 2;
        view.viewport[1] = cy;
        view.viewport[2] = w;
        view.viewport[3] = h;
    }
    // Left, top, right and bottom, unlike the viewport's centre and size.
    view.scissor[0] = x;
    view.scissor[1] = y;
    view.scissor[2] = x + w;
    view.scissor[3] = y + h;
    view.refreshed = 1;
    view.drawn = 1;
}

// Returns 1 when the graphics needed for a resume are there and 0 while something is missing, in
// which case it can be called again.
int32_t GmscControl::PollResume() {
    if (graphicResource == nullptr) {
        return 0;
    }
    GmscGraphicResource* g = graphicResource;
    // Resume states 0 and 1 do without the capture textures, so missing textures do not hold those
    // up.
    const bool needCapture =
        g->CaptureTexturesCreated() == 0 && resumeState != 0 && resumeState != 1;
    if (g->ImageBuffersAllocated() != 0 && !needCapture) {
        return 1;
    }
    int32_t result = g->AllocateImageBuffers();
    if (needCapture) {
        // Resuming into the graphic load binds them there.
        bool made = g->CreateCaptureTextures() != 0;
        if (made && resumeState != 2 && BindCaptureObjects() == 0) {
            made = false;
        }
        // Either both textures are made and bound, or nothing is kept. The objects let go of the
        // textures before these are released, and the next call starts again from the beginning.
        if (!made) {
            UnbindCaptureObjects();
            g->ReleaseCaptureTextures(0);
            result = 0;
        }
    }
    // The state is entered only when both steps worked. After a failure the control stays where it
    // is.
    if (result != 0) {
        gmsc_enter_resume_state(this);
    }
    return result;
}

// Works through the queued substitutions and then the swaps, and queues the scene humans that have
// to be bound again. Invalid entries are dropped; entries that cannot be handled yet move to the
// front of their list and wait for a later call.
void GmscControl::ApplyPlayerChanges() {
    if ((state != 3 && state != 4 && state != 8) || gmsc_can_change_players(this) == 0) {
        return;
    }
    // Finds a member's place by its id, because the entries name ids while the models and humans
    // go by place. A missing team gives -1, which makes the entry invalid.
    auto placeOf = [this](int32_t side, int32_t member) {
        if (teams[side] == nullptr) {
            return -1;
        }
        for (int32_t p = 0; p < kMembers; ++p) {
            if (teams[side]->members[p] == member) {
                return p;
            }
        }
        return -1;
    };
    // An entry is valid when its side is 0 or 1 and both members are 0..22 among the side's ids.
    auto places = [&](const int32_t* e, int32_t* a, int32_t* b) {
        if ((e[0] != 0 && e[0] != 1) || e[1] < 0 || e[1] > 22 || e[2] < 0 || e[2] > 22) {
            return false;
        }
        *a = placeOf(e[0], e[1]);
        *b = placeOf(e[0], e[2]);
        return *a >= 0 && *b >= 0;
    };
    bool exchanged[2][kMembers] = {};
    bool applied = false;
    bool queued = false;
    int32_t kept = 0;
    for (int32_t q = 0; q < substitutionCount; ++q) {
        const int32_t* e = substitutions[q];
        int32_t out = -1;
        int32_t in = -1;
        if (!places(e, &out, &in)) {
            continue;
        }
        const int32_t side = e[0];
        // The change waits if the rebind list is full or the graphic resource does not accept it
        // now. The line-up has not been touched at this point, so the entry can be tried again as
        // it is.
        if (rebindCount >= kRebinds || graphicResource == nullptr ||
            graphicResource->ChangeHumanSet(side, out, in) == 0) {
            std::memmove(substitutions[kept++], e, sizeof substitutions[0]);
            continue;
        }
        gmsc_lineup_replace(teams[side], e);
        exchanged[side][out] = true;
        // Older rebinds of the place that leaves are taken out, since that player no longer stands
        // there. The others close up in their old order.
        int32_t w = 0;
        for (int32_t k = 0; k < rebindCount; ++k) {
            if (rebinds[k][1] != side || rebinds[k][2] != out) {
                std::memmove(rebinds[w++], rebinds[k], sizeof rebinds[0]);
            }
        }
        rebindCount = w;
        rebinds[rebindCount][0] = gmsc_human_index_of_member(this, side, in);
        rebinds[rebindCount][1] = side;
        rebinds[rebindCount][2] = in;
        ++rebindCount;
        applied = true;
        queued = true;
    }
    substitutionCount = kept;
    // Called once after the loop, however many substitutions went through.
    if (applied) {
        graphicResource->ResetHumanSet();
    }
    kept = 0;
    for (int32_t q = 0; q < swapCount; ++q) {
        const int32_t* e = swaps[q];
        int32_t pa = -1;
        int32_t pb = -1;
        if (!places(e, &pa, &pb)) {
            continue;
        }
        // A swap can need two rebinds, so it waits unless two entries are free. With one free
        // entry only half of it could be queued.
        if (rebindCount >= kRebinds - 1) {
            std::memmove(swaps[kept++], e, sizeof swaps[0]);
            continue;
        }
        const int32_t side = e[0];
        for (const int32_t place : {pa, pb}) {
            // A place that no scene human shows gives a negative index and needs no rebind. A
            // place given up by a substitution in this same call is left out too.
            const int32_t human = gmsc_human_index_of_member(this, side, place);
            if (human < 0 || exchanged[side][place]) {
                continue;
            }
            // A human that is already queued is not entered again, so a chain of swaps does not
            // fill the list with repeats.
            bool already = false;
            for (int32_t k = 0; k < rebindCount; ++k) {
                already = already || rebinds[k][0] == human;
            }
            if (already) {
                continue;
            }
            rebinds[rebindCount][0] = human;
            rebinds[rebindCount][1] = side;
            rebinds[rebindCount][2] = place;
            ++rebindCount;
            queued = true;
        }
    }
    swapCount = kept;
    // Update calls this before its switch, so the wait for the changed players starts in the same
    // frame.
    if (queued) {
        state = 4;
    }
}

// Moves what the scene shows by this frame's step: actors, ball, figures, crowd, prop and net. It
// reads the clock and timer that StepScenes has just set, so it has to come after it.
void GmscControl::PoseActors() {
    const int32_t i = current;
    if (playing == 0 || i < 0 || i >= kScenes) {
        // With no scene the people are hidden, while the stadium and the net still step so that
        // they do not freeze.
        for (SceneHuman& p : people) {
            p.Hide();
        }
        // With no playing scene the crowd shows no side.
        if (stadium != nullptr) {
            stadium->SetSides(0, 0, 0);
            stadium->Step();
        }
        if (sceneResource != nullptr) {
            sceneResource->StepNet();
        }
        return;
    }
    const int32_t* r = records[i];
    // How far the motions move: the script's own rate times the frames of a tick, or the event
    // scene's fixed step. With a rate of 0.5 and 2 frames it is 1.
    float step = 0.0f;
    if (r[kKind] == 1 && playRecords != nullptr) {
        step = playRecords->GetFloat(gmsc_play::kStep) * static_cast<float>(params.framesPerTick);
    } else if (r[kKind] == 2) {
        step = static_cast<float>(r[kMotionStep]);
    }
    // Nothing moves until the scene has played past its start frame.
    if (r[kFramesPlayed] <= r[kStartFrame]) {
        step = 0.0f;
    }
    const bool marked = gmsc_scene_in_marked_span(this) != 0;
    for (int32_t k = 0; k < kHumans; ++k) {
        if (actorHumans[k] >= 0 && humanTasks[k] != nullptr) {
            // Done before the motion is advanced, so an actor placed in this frame is already
            // moving and posed in it.
            if (marked && r[kKind] == 1) {
                PlaceBackgroundActor(k);
            }
            humanTasks[k]->AdvanceMotion(step);
        }
        // Done for actors without a scene human as well, since the camera and other actors may
        // look at their points.
        KeepHeadPoints(humanTasks[k]);
    }
    if (r[kKind] == 1) {
        BallFlight(step);
    }
    PoseFigures();
    if (stadium != nullptr) {
        stadium->SetSides(r[kSideFlag0], r[kSideFlag1], r[kSideFlag0]);
        stadium->Step();
    }
    if (sceneProp != nullptr && sceneProp->Bound() != 0) {
        // The prop follows the scene's timer, not a clock of its own, so it loops or stops exactly
        // as the timer does.
        sceneProp->SetTime(GetF(r, kTimer));
        sceneProp->Step();
    }
    // After the ball's push, which steps the net itself in its frame.
    if (sceneResource != nullptr) {
        sceneResource->StepNet();
    }
}

// Hands the stadium's goal model to the net in the scene resource. Without such a model the net is
// not given one.
void GmscControl::BindGoalNet() {
    if (sceneResource == nullptr || graphicResource == nullptr ||
        graphicResource->Stadium() == nullptr) {
        return;
    }
    uint32_t size = 0;
    void* goal = graphicResource->Stadium()->GoalModel(&size);
    if (goal != nullptr) {
        sceneResource->SetGoalModel(goal, size);
    }
}

// Gives capture texture A to the screen quads and B to the cut-in picture. Objects that are
// already bound are passed over, so it can be repeated. The result says whether both textures were
// there, not whether each object took its binding.
int32_t GmscControl::BindCaptureObjects() {
    if (graphicResource == nullptr) {
        return 0;
    }
    ScreenPolygonBinding a;
    const int32_t haveA = graphicResource->GetCaptureTextureA(&a);
    for (ScreenQuad* q : screenQuads) {
        if (q != nullptr && haveA != 0 && q->Bound() == 0) {
            q->Bind(&a);
        }
    }
    CutInPictureBinding b;
    const int32_t haveB = graphicResource->GetCaptureTextureB(&b);
    if (cutInPicture != nullptr && haveB != 0 && cutInPicture->Bound() == 0) {
        cutInPicture->Bind(&b);
    }
    return haveA != 0 && haveB != 0 ? 1 : 0;
}

// Has to run before the capture textures are released, because the bound objects draw from them.
void GmscControl::UnbindCaptureObjects() {
    for (ScreenQuad* q : screenQuads) {
        if (q != nullptr) {
            q->Unbind();
        }
    }
    if (cutInPicture != nullptr) {
        cutInPicture->Unbind();
    }
}

// Returns 1 when the models are bound, from now or from before. BallFlight calls it each time, so
// models whose records were not ready at first are bound later.
int32_t GmscControl::BindBallModels() {
    if (ballModels == nullptr) {
        return 0;
    }
    if (ballModels->Bound() != 0) {
        return 1;
    }
    if (graphicResource == nullptr) {
        return 0;
    }
    ResourceSetModel records[GmscGraphicResource::kStadiumRecords];
    if (graphicResource->GetStadiumRecords(records) == 0) {
        return 0;
    }
    return ballModels->Bind(records);
}

// Finds where the ball is drawn. Normally it follows the path in the ball's state; after a goal
// hit it leaves that path for a small simulation of its own in ballNet, which lets it drop, bounce
// and push the net.
void GmscControl::BallFlight(float step) {
    if (ball == nullptr || ballModels == nullptr) {
        return;
    }
    GmscBallState& b = ball->state;
    float at[3] = {b.position.x, b.position.y, b.position.z};
    float roll = b.spinAngle;
    // Whenever there is no goal hit the simulation is wiped, so the next goal starts afresh.
    // During a hit with a step of 0 neither branch runs and the ball rests where it is.
    if (ball->GetGoalHit(nullptr) != 1) {
        ballNet = BallNet{};
    } else if (step > 0.0f) {
        BallNet& n = ballNet;
        // Done once for each goal: the simulation takes over place, roll and speed from the path.
        // The path's speed is divided by 60 to give movement per frame.
        if (n.active == 0) {
            n.active = 1;
            n.position[0] = b.position.x;
            n.position[1] = b.position.y;
            n.position[2] = b.position.z;
            n.velocity[0] = b.position.vx / 60.0f;
            n.velocity[1] = b.position.vy / 60.0f;
            n.velocity[2] = b.position.vz / 60.0f;
            n.roll = b.spinAngle;
        }
        float* p = n.position;
        float* v = n.velocity;
        // Past the goal line at 527 on either side and still moving outwards. The net is pushed
        // only while this holds, but inNet stays set once it has been true.
        const bool intoGoal = (p[0] <= -527.0f && v[0] < 0.0f) || (p[0] >= 527.0f && v[0] > 0.0f);
        if (intoGoal) {
            n.inNet = 1;
        }
        v[1] -= 0.08f;
        if (n.inNet != 0) {
            // Drawn back towards the middle of the goal, and off its back.
            if (std::fabs(p[2]) > 37.0f) {
                v[2] += p[2] > 0.0f ? -0.05f : 0.05f;
            }
            if (std::fabs(p[0]) > 545.0f) {
                v[0] = p[0] > 0.0f ? -0.1f : 0.1f;
            }
        }
        // The place before the move, x and z, from which the roll is worked out after the net, the
        // ground and the limits have had their effect.
        const float before[2] = {p[0], p[2]};
        for (int32_t k = 0; k < 3; ++k) {
            p[k] += v[k] * step;
        }
        // The net gives where the ball pushes it, and the ball goes with it.
        if (intoGoal && sceneResource != nullptr && sceneResource->Net().IsBuilt()) {
            // The net reports a point before and after its push, and the ball is moved by the
            // difference. It gets the movement of this step, not the speed, so the push fits the
            // length of the step.
            const float moved[3] = {v[0] * step, v[1] * step, v[2] * step};
            float before[3];
            float after[3];
            sceneResource->Net().Push(before, after, p, moved, NetFace(p));
            for (int32_t k = 0; k < 3; ++k) {
                p[k] += after[k] - before[k];
            }
        }
        // The ball's centre stays at least 0.825 above the ground. A bounce turns the fall round
        // at half its speed, so -0.4 becomes 0.2, and takes 2 percent off the movement along the
        // ground.
        if (p[1] < 0.825f) {
            p[1] = 0.825f;
            v[1] *= -0.5f;
            v[0] *= 0.98f;
            v[2] *= 0.98f;
        }
        p[0] = std::clamp(p[0], -546.0f, 546.0f);
        p[2] = std::clamp(p[2], -35.0f, 35.0f);
        // Rolled by the distance travelled, the way it goes.
        const float dx = p[0] - before[0];
        const float dz = p[2] - before[1];
        // A distance of 1.3 turns the ball by 0.6 radians. The limit is a tenth of a full turn for
        // each call, so a sudden jump in position does not make it spin wildly.
        const float turn = std::min(std::sqrt(dx * dx + dz * dz) / 1.3f * 0.6f, 0.62831853f);
        n.roll += dx >= 0.0f ? -turn : turn;
        constexpr float kTurn = 6.2831853f;
        if (n.roll >= kTurn || n.roll <= -kTurn) {
            n.roll = std::fmod(n.roll, kTurn);
        }
        // Height and side go back into the ball's state, so others who read it see the ball in the
        // net. The x of the simulation stays in ballNet.
        b.position.y = p[1];
        b.position.z = p[2];
    }
    // Outside the step test on purpose of the result: a halted scene keeps showing the ball at its
    // place in the net instead of back on the path.
    if (ballNet.active != 0) {
        std::memcpy(at, ballNet.position, sizeof at);
        roll = ballNet.roll;
    }
    // The simulation above has already run by now, so without models only the drawing is missing
    // and the ball's state still moves on.
    if (BindBallModels() == 0) {
        return;
    }
    // The ball's position, heading and roll, with the model's fixed tilt about x.
    constexpr int32_t kTilt = 104303;
    WqMatrix placement;
    wqMatTranslation(&placement, at[0], at[1], at[2]);
    WqMatrix turned;
    wqMatRotateY(&turned, &placement, static_cast<int32_t>(b.heading * kWqRadToAngle));
    wqMatRotateX(&placement, &turned, static_cast<int32_t>(roll * kWqRadToAngle) + kTilt);
    ballModels->Place(placement);
}

// Draws the prop, stadium, ball and figures of a loaded scene. The screen burst comes before the
// test for a loaded scene, so it can be seen without one.
void GmscControl::DrawSceneObjects() {
    if (screenBurst != nullptr)
        screenBurst->Draw();
    if (gmsc_is_scene_loaded(this) == 0)
        return;
    if (sceneProp != nullptr)
        sceneProp->Draw();
    if (stadium != nullptr)
        stadium->Draw();
    const int32_t i = current;
    // Event scenes do not show this ball: PoseActors moves it only in scripted scenes, and here it
    // would appear at an old place.
    if (ballModels != nullptr && playing != 0 && i >= 0 && i < kScenes && records[i][kKind] == 1)
        ballModels->Draw();
    for (int32_t h = 0; h < kSceneHumans; ++h) {
        HumanFigure* f = figures[h];
        // The person must be shown and must be bound to this very figure. One bound to nothing, or
        // to another figure, has no placement that fits it.
        if (f == nullptr || people[h].Shown() == 0 || people[h].Figure() != f) {
            continue;
        }
        f->SetPlacementMatrix(&people[h].Placement());
        f->StepMotionAndPose();
        f->UpdateLod();
        f->PrepareDraw();
    }
}

// Sets camera 1 for the frame. It starts from a fixed view, which is used whenever no scripted
// scene plays or the scene camera is switched off, so a valid view is set in those cases too.
void GmscControl::UpdateCamera() {
    float eye[3] = {10.0f, 50.0f, 400.0f};
    float target[3] = {0.0f, 10.0f, 300.0f};
    int32_t fov = 3345;
    int32_t roll = 0;
    float offsetY = 0.0f;
    const int32_t i = current;
    if (playing != 0 && i >= 0 && i < kScenes && records[i][kKind] == 1 && camera != nullptr) {
        // The cues come first, because they may change the camera that the update then moves. Done
        // the other way round, a change would show one frame late.
        StepSceneCameraCues(camera, playRecords, slots[i].cues, slots[i].cueBytes,
                            &slots[i].cameraCue);
        gmsc_camera_update(camera, 0);
        if (camera->enabled != 0 && camera->active != 0) {
            std::memcpy(eye, camera->eye, sizeof eye);
            std::memcpy(target, camera->target, sizeof target);
            // Radians into units of 65536 to the turn: 65536 / 6.2832 is about 10430.4, so 1
            // radian gives 10430.
            fov = static_cast<int32_t>(camera->fov * 10430.378f);
            roll = static_cast<int32_t>(camera->roll * 10430.378f);
            offsetY = camera->projectionOffset;
        }
    }
    // Keeps the eye within 50 units of the pitch area of 527 by 329 that the background actors are
    // placed on. Height and target are not limited. The factor 0.02 then takes match units to the
    // 3D library's, so 577 becomes 11.54.
    eye[0] = std::clamp(eye[0], -577.0f, 577.0f);
    eye[2] = std::clamp(eye[2], -379.0f, 379.0f);
    sceneView.SetEye(eye[0] * 0.02f, eye[1] * 0.02f, eye[2] * 0.02f);
    sceneView.SetTarget(target[0] * 0.02f, target[1] * 0.02f, target[2] * 0.02f);
    sceneView.SetFov(fov);
    sceneView.SetRoll(roll);
    sceneView.SetNear(0.25f);
    sceneView.SetProjectionOffset(0.0f, offsetY);
    // The view is still worked out when there is no camera set, and sceneView keeps it.
    if (gCameraSet != nullptr) {
        gCameraSet->SetCamera(1, sceneView);
    }
}
