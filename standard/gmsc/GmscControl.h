#pragma once
// GmscControl: the scene controller that presents a running match as scenes. The match engine
// creates it once the match resources exist, calls Update and StepScenes every frame and
// destroys it at the match's end; the scene API (gmsc_main.h) reads and writes the same object.
// It owns the command context, the 37 human tasks, the ball, the scene camera, the script
// context, the play record with its clock, the game-AI task, the stadium and the 73,568-byte
// scene data; it borrows the graphic and scene resources and the two sides' member ids.
// Module of the match scene scripts.
#include <cstdint>

#include "standard/gmsc/SceneHuman.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/ResourceSet.h"
#include "standard/wq/wqMath.h"

class BallModels;
class CHeap;
class CutInPicture;
class MotionCameraBlend;
class SceneProp;
class ScreenBurst;
class ScreenQuad;
class FileBase;
class GmscGraphicResource;
class GmscSceneResource;
class HumanFigure;
class StadiumObject;
struct GmscAiTask;
struct GmscBall;
struct GmscCamera;
struct GmscClock;
struct GmscHumanMotion;
struct GmscHumanTask;
struct GmscMotionPlace;
struct GmscPlayRecord;
struct GmscSceneContext;
struct GmscSceneImage;
struct GmscScriptSlot;
struct GmmsgContext;
struct SceneSituation;

namespace gmsc_main {
constexpr int32_t kScenes = 4;
constexpr int32_t kEntryAWords = 86;
constexpr int32_t kEntryBWords = 36;
constexpr int32_t kBlockAWords = 1 + kScenes * kEntryAWords;  // 1380 bytes
constexpr int32_t kBlockBWords = 1 + kScenes * kEntryBWords;  // 580 bytes
constexpr int32_t kRecordWords = 196;
constexpr int32_t kCuts = 19;
constexpr int32_t kSubstitutions = 6;
constexpr int32_t kSwaps = 4;
constexpr int32_t kRebinds = 14;
constexpr int32_t kHumans = 37;
constexpr int32_t kSceneHumans = 23;
constexpr int32_t kScreenQuads = 8;
constexpr int32_t kMembers = 18;
constexpr int32_t kLineup = 11;
constexpr uint32_t kBankBytes = 36784;
constexpr uint32_t kSceneDataBytes = 2 * kBankBytes;
// Scene record words.
enum : int32_t {
    kBank = 0,
    kLoaded = 1,
    kKind = 2,
    kFramesPlayed = 3,
    kStartFrame = 4,
    kWindowStart = 5,
    kWindowEnd = 6,
    kMotionFrame = 7,  // float
    kMotionStep = 8,
    kMotionPairs = 9,      // 37 pairs {actor, motion item}
    kPrevTime = 28,        // float
    kPrevSecondTime = 29,  // float
    kCuts0 = 30,           // the 19 cue frames; word 48 the next cut frame
    kSceneNumber = 52,
    kCutList = 60,    // n, then n entries {kind, value, value}
    kCueFrame = 165,  // float: the effect cue {frame, value, kind, level}
    kCueValue = 166,  // float
    kCueKind = 167,
    kCueLevel = 168,
    kTimer = 169,        // float: the looping timer
    kTimerLength = 170,  // float; not above 0: no timer
    kTimerLoops = 171,
    kSideFlag0 = 172,
    kSideFlag1 = 173,
    kForcedFlag = 174,
    kResult = 187,
};
constexpr int32_t kCutListWords = kCueFrame - kCutList;
}  // namespace gmsc_main

// A side's member ids as the scene humans need them: 18 squad ids (11 starters, then 7 bench;
// -1 an empty place) and the 11 ids standing in the on-pitch places now.
struct GmscTeamIds {
    int32_t members[gmsc_main::kMembers];
    int32_t lineup[gmsc_main::kLineup];
};

// The eight creation words, with the frames per tick of the match's task.
struct GmscCreateParams {
    GmscGraphicResource* graphicResource = nullptr;
    GmscSceneResource* sceneResource = nullptr;
    FileBase* humanFile = nullptr;
    const void* engine = nullptr;
    GmscTeamIds* teams[2] = {nullptr, nullptr};
    const int32_t* sceneRequest = nullptr;  // {match set-up, club, club}
    const void* teamBlock = nullptr;
    int32_t framesPerTick = 2;
};

// What the controller keeps of a scene human: bound to the model of (side, place); side 2 the
// referee.
struct GmscSceneHumanBinding {
    int32_t bound = 0;
    int32_t side = -1;
    int32_t place = -1;
};

// The scene view's placement on the screen: viewport {centre x, centre y, width, height} and
// scissor {x0, y0, x1, y1}; refreshed and drawn once placed.
struct GmscViewWindow {
    int32_t viewport[4] = {240, 136, 480, 272};
    int32_t scissor[4] = {0, 0, 480, 272};
    int32_t refreshed = 0;
    int32_t drawn = 0;
};

// The native side of a scene record: the scene's cue list in its bank, its parsed image, its
// script slot, the slot's flag pair and the cue record's forced end.
struct GmscSlotData {
    const uint8_t* cues = nullptr;
    uint32_t cueBytes = 0;
    GmscSceneImage* image = nullptr;
    GmscScriptSlot* script = nullptr;
    const void* motion = nullptr;
    float motionLength = 0.0f;
    int32_t forcedEnd = 0;
    int32_t cameraCue = 0;
    // An event scene's object items (24 bytes each) and the models they index. Our event
    // motions carry none: the place of their item table in the motion binary is not known.
    const uint8_t* propItems = nullptr;
    uint32_t propItemBytes = 0;
    const ResourceSetModel* propModels = nullptr;
    int32_t propModelCount = 0;
    // The actor index of the role slot holding each of the 5 acting and 4 other actors; -1 none.
    int32_t actors[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t flag = 0;
    int32_t prevFlag = 0;
};

struct GmscControl {
    int32_t state = 0;
    int32_t resumeState = 0;
    int32_t frameCount = 0;
    GmscCreateParams params;
    CHeap* heaps[5] = {};
    GmscTeamIds* teams[2] = {nullptr, nullptr};
    int32_t requestA[gmsc_main::kBlockAWords];
    int32_t requestB[gmsc_main::kBlockBWords];
    int32_t records[gmsc_main::kScenes][gmsc_main::kRecordWords];
    GmscSlotData slots[gmsc_main::kScenes];
    int32_t requested = -1;  // the load index
    int32_t current = -1;    // the play index
    int32_t playing = 0;
    int32_t finished = 0;
    // Player motion: {side, member, motion id, value}; none is {-1, -1, -1, 0}.
    int32_t motion[4] = {-1, -1, -1, 0};
    int32_t motionActive = 0;
    int32_t motionDone = 0;
    int32_t motionFrames = 0;
    int32_t substitutions[gmsc_main::kSubstitutions][3];
    int32_t substitutionCount = 0;
    int32_t swaps[gmsc_main::kSwaps][3];
    int32_t swapCount = 0;
    // {scene human, side, place}
    int32_t rebinds[gmsc_main::kRebinds][3];
    int32_t rebindCount = 0;
    // Camera 1's view centre (the scene API's camera).
    float viewCentre[2] = {0.0f, 0.0f};
    int32_t firstWindow = 0;
    // Scene slot 3 was captured into texture B.
    int32_t capturedB = 0;
    GmscViewWindow view;
    // The scene view that UpdateCamera fills (copied into camera slot 1 of the camera set).
    Camera3D sceneView;
    // The scene API's view: camera 1 of player motions (camera slot 1) or camera 2 of scenes
    // (camera slot 3).
    Camera3D apiView;

    GmmsgContext* commandContext = nullptr;
    GmscHumanTask* humanTasks[gmsc_main::kHumans] = {};
    GmscSceneHumanBinding sceneHumans[gmsc_main::kSceneHumans];
    GmscSceneHumanBinding windowHuman;
    // The drawable person of each bound scene human, made from the match human set's parts
    // when it first acts in a scene; null before, while unbound or without memory.
    HumanFigure* figures[gmsc_main::kSceneHumans] = {};
    // The scene humans over those figures, posed from their actors' tasks each frame; shown
    // while a posed actor stands in the playing scene.
    SceneHuman people[gmsc_main::kSceneHumans];
    // The scene human each human task (actor) shows in the playing scene; -1 none.
    int32_t actorHumans[gmsc_main::kHumans];
    int32_t drawListCount = 0;  // scene humans in the human draw list
    int32_t headsBound = 0;     // the models were bound with the players' heads in
    GmscBall* ball = nullptr;
    GmscCamera* camera = nullptr;
    GmscSceneContext* sceneContext = nullptr;
    GmscPlayRecord* playRecords = nullptr;
    GmscClock* sceneTable = nullptr;
    uint8_t* sceneData = nullptr;
    uint8_t* sceneBuffers[2] = {nullptr, nullptr};
    GmscAiTask* gameAiTask = nullptr;
    // Bound from the graphic resources' stadium model once their parts are in.
    StadiumObject* stadium = nullptr;
    // The ball and its shadow, bound from the stadium resources' records 0 and 1 once they are
    // in, placed from the scene ball while a scene script plays.
    BallModels* ballModels = nullptr;
    // The ball in the goal net: position, velocity per frame and roll, from its first frame in.
    struct BallNet {
        int32_t active = 0;
        int32_t inNet = 0;
        float position[3] = {};
        float velocity[3] = {};
        float roll = 0.0f;
    };
    BallNet ballNet;
    // The screen quads (capture texture A), the cut-in picture (capture texture B), the screen
    // burst, the motion-camera blend and the scene prop: made at Create, bound once the graphic
    // parts are in, the capture ones bound again after a resume.
    ScreenQuad* screenQuads[gmsc_main::kScreenQuads] = {};
    CutInPicture* cutInPicture = nullptr;
    ScreenBurst* screenBurst = nullptr;
    MotionCameraBlend* motionCameraBlend = nullptr;
    SceneProp* sceneProp = nullptr;
    GmscGraphicResource* graphicResource = nullptr;
    GmscSceneResource* sceneResource = nullptr;

    // The five match heaps: "MT_CLASS", "MT_3D", "MT_SCENE", "MT_MACRO", "MT_HUMAN_HEAD".
    void SetHeaps(CHeap* const heaps[5]);
    // Fills the object under the "MT_3D" heap; state 1. 0 when an allocation failed (what was
    // made is kept for Destroy).
    int32_t Create(const GmscCreateParams& params);
    void Destroy();
    void Update();
    void StepScenes();
    int32_t CollectSceneEvents(int32_t codes[4]) const;
    // {x, y, width, height} in screen pixels.
    void SetCutInWindow(const int32_t rectangle[4]);
    int32_t PollResume();
    void ApplyPlayerChanges();
    // Up to four situation scenes for a situation into the request and cast blocks: 1.
    int32_t SelectScenes(int32_t* blockA, int32_t* blockB, const SceneSituation* situation);
    // The casts of situation scenes: the named actors into the role slots their scene's
    // catalogue row gives them (without the catalogue every actor reads as not in the scene),
    // the placement's role slots filled by the nearest free members (an extra scene leaves a
    // side's last role open when its scene kind says so), duplicates resolved, the actors'
    // positions, the position records and the background actors. `CastScene` fills entry 0
    // (type 1 and 2 drop a third actor the kind does not show), `CastScenePair` entries 0 and
    // 1 with the first scene's actor handed to the second.
    void CastScene(int32_t* blockA, int32_t* blockB, int32_t id, int32_t type,
                   const SceneSituation* situation);
    void CastScenePair(int32_t* blockA, int32_t* blockB, int32_t first, int32_t second,
                       const SceneSituation* situation);
    void CastBonusScene(int32_t* blockA, int32_t* blockB, int32_t i, int32_t id,
                        const SceneSituation* situation);
    void CastExtraScene(int32_t* blockA, int32_t* blockB, int32_t i, int32_t id,
                        const SceneSituation* situation);
    // The per-frame presentation of a loaded scene: the actors' tasks advanced and the stadium
    // stepped, then the camera.
    void PoseActors();
    void UpdateCamera();
    // Links a loaded scene's objects into the scene being drawn (the 3D scene of camera slot
    // 1): the stadium, the ball and the actors' figures.
    void DrawSceneObjects();
    // Hands the stadium's goal model to the scene resources, which build the goal net from it.
    void BindGoalNet();
    // Binds the ball models once the stadium resources are in: 1 when bound.
    int32_t BindBallModels();
    // Binds the screen quads not bound from capture texture A and the cut-in picture, when not
    // bound, from texture B: 1 when both textures were given.
    int32_t BindCaptureObjects();
    // Unbinds the screen quads and the cut-in picture, before the capture textures go.
    void UnbindCaptureObjects();
    // An event scene's prop: the first of its object items whose model index names one of
    // `models` is bound to the scene prop, placed at the item's point turned by its angle.
    // The item's actor item, or -1 when no item gave a prop.
    int32_t StageProp(const uint8_t* items, uint32_t bytes, const ResourceSetModel* models,
                      int32_t modelCount);
    // The ball models follow the scene ball's position and spin while it is free; once its path
    // has gone into a goal, the ball carries on in the net by itself for `step` frames.
    void BallFlight(float step);
    // Actor k of a slot's cast as (team, line-up position); team -1 the referee. 0 when the
    // slot or k names nobody.
    int32_t ActorOf(int32_t slot, int32_t k, int32_t* team, int32_t* position) const;
    // A slot's scene starts: its cast into the play record's actor table and the human tasks,
    // its script set, its play record and the seek to its start.
    void StartSlot(int32_t index);
    // Lets a slot's scene go: scripts, image, banks; the record cleared.
    void UnloadSlot(int32_t index);

  private:
    void LoadRequest();
    void PrepareSlot(int32_t index);
    void StageSlot(int32_t index);
    int32_t UnpackSlot(int32_t index);
    void BindModels();
    void BindHuman(int32_t human, int32_t side, int32_t place);
    // The figure of a bound scene human from the match human set's parts: 1 when made.
    int32_t MakeFigure(int32_t human);
    void ReleaseFigure(int32_t human);
    void PoseFigures();
    // A cast member the scene script has not posed stands idle at its grid cell (actor k of a
    // scene-script slot, from its cast position record).
    void PlaceBackgroundActor(int32_t k);
    // A pose from a task's motion place and motion: its common motion (when `common`), time,
    // point, turn and mirror.
    SceneHumanPose PoseOf(const GmscMotionPlace& place, const GmscHumanMotion& motion,
                          bool common) const;
    // The head of a gazing actor turns toward its task's gaze point.
    static void Look(SceneHuman& person, const GmscHumanTask* task, bool first);
    void CreateSceneSystem();
};
