#pragma once
// The match scene scripts: the script interpreters (scene, game-AI task, motion, scene object
// and human channels) with their command tables, the scene context with its pools of scene
// slots and nodes, the parsed scene data image and the "SCNB" scene binary header.
// Module of the match scene scripts; it may use the program core (heaps, random streams),
// the system services, the 3D library's maths and the match engine's records.
#include <cstdint>

struct GmscSceneContext;
struct GmscScriptSlot;
struct GmscSceneNode;
struct GmscCommand;

// handler(entry, owner, channel index): owner is the slot (scene channel) or the node.
using GmscHandler = void (*)(const GmscCommand* entry, void* owner, int32_t channel);

struct GmscCommand {
    GmscHandler handler;
    const char* name;
};

// One script channel: nine words.
struct GmscChannel {
    int32_t state;  // 1 running, 0 idle or ended
    int32_t spare;
    int32_t wait;              // steps still to wait before the next command
    const uint32_t* start;     // first word of the stream (target of LOOP)
    const uint32_t* position;  // next opcode word; null: no stream
    const uint32_t* current;   // opcode word of the command being run
    const uint32_t* label;     // just after the last LABEL (target of JUMP)
    const uint32_t* loopBody;  // just after the last FOR
    int32_t loopCount;
};

enum GmscKind : int32_t {
    kGmscKindScene = 0,
    kGmscKindGameAi = 1,
    kGmscKindMotion = 2,
    kGmscKindObject = 3,
    kGmscKindHuman = 4,
};

constexpr int32_t kGmscSceneTableSize = 4;
constexpr int32_t kGmscTableSize = 128;
constexpr int32_t kGmscNodeChannels = 13;
// Channel numbers inside a node.
constexpr int32_t kGmscChGameAi = 0;  // 0-2
constexpr int32_t kGmscChMotion = 3;
constexpr int32_t kGmscChObject = 4;
constexpr int32_t kGmscChHuman = 5;  // 5-12

constexpr int32_t kGmscFlagFree = 0x8000;
constexpr int32_t kGmscFlagInUse = 0x4000;

constexpr int32_t kGmscImageHeaderWords = 17;

struct GmscScriptSlot {
    int32_t flags;  // 0x8000 free
    int32_t sceneNumber;
    GmscSceneNode* firstNode;
    GmscChannel channel;                  // the scene channel
    void* header[kGmscImageHeaderWords];  // copy of the parsed image's header words
    uint32_t status;
};

struct GmscSceneNode {
    GmscSceneNode* next;  // all ones (GmscNodeListEnd) ends the list
    GmscSceneContext* context;
    GmscScriptSlot* slot;
    int32_t flags;  // 0x8000 free, 0x4000 in use
    int32_t sceneNumber;
    int32_t actorId;                          // {high 16 bits group, low 16 bits member}
    GmscChannel channels[kGmscNodeChannels];  // game-AI 0-2, motion, scene object, human 0-7
    int32_t word123;
    int32_t work[9];
};

struct GmscSceneContext {
    int32_t slotCount;
    int32_t nodeCount;
    GmscScriptSlot* slots;
    GmscSceneNode* nodes;
    GmscCommand sceneTable[kGmscSceneTableSize];
    GmscCommand gameAiTable[kGmscTableSize];
    GmscCommand motionTable[kGmscTableSize];
    GmscCommand objectTable[kGmscTableSize];
    GmscCommand humanTable[kGmscTableSize];
};

// The link that ends a slot's node list.
inline GmscSceneNode* GmscNodeListEnd() {
    return reinterpret_cast<GmscSceneNode*>(~static_cast<uintptr_t>(0));
}
inline bool GmscNodeListStops(const GmscSceneNode* node) {
    return node == nullptr || node == GmscNodeListEnd();
}

// ---- Scene data image ----

// Entry of a scene block: word 0 the block's four kind pointers (null in the end entry), then
// the thirteen stream indices of a node's channels.
struct GmscNodeEntry {
    const uint32_t* const* const* kinds;
    int32_t index[kGmscNodeChannels];
};

// One scene of a parsed image: node entries, kind pointers, stream pointers, stream words.
struct GmscSceneBlock {
    int32_t counts[4];  // A, M, N, H
    GmscNodeEntry* entries;
    const uint32_t* const* kinds[4];  // null for a kind without streams
    const uint32_t** streams;
    uint32_t* words;
    uint32_t wordCount;
};

// Parsed image: the 17 header words (0 the {C, P} block, 1 the scene table, 2-14 the work
// arrays, 16 the array after them), then the block, the scene table and the work arrays.
struct GmscSceneImage {
    void* header[kGmscImageHeaderWords];
    int32_t counts[2];  // C, P
};

struct GmscSceneDesc {
    int32_t slotCount;
    int32_t nodeCount;
};

// ---- Interpreters ----

void gmsc_skip_args(const GmscCommand* entry, const uint32_t*& position, int32_t n);
void GmscInstallBaseCommands(GmscSceneContext* context);
// Store the entry at the opcode and hand back the one that was there (previous may be null).
// 0 and nothing changed for an opcode outside the table.
int32_t gmsc_set_object_command(GmscCommand* previous, GmscSceneContext* context, int32_t opcode,
                                const GmscCommand* entry);
int32_t gmsc_set_human_command(GmscCommand* previous, GmscSceneContext* context, int32_t opcode,
                               const GmscCommand* entry);

// A channel that runs this many commands in one step without a wait is stopped (a loop with
// no WAIT in it would never give the frame back).
constexpr int32_t kGmscStepCommandLimit = 0x10000;

void GmscVmStepScene(GmscSceneContext* context);
void GmscVmStepGameAi(GmscSceneContext* context);
void GmscVmStepMotion(GmscSceneContext* context);
void GmscVmStepObject(GmscSceneContext* context);
void GmscVmStepHuman(GmscSceneContext* context);
void gmsc_scene_update_status(GmscSceneContext* context);
void GmscVmFrameStep(GmscSceneContext* context, int32_t steps);

uint32_t gmsc_scene_status(const GmscScriptSlot* slot);
bool gmsc_scene_slot_done(const GmscSceneContext* context, int32_t slot);
bool gmsc_scene_all_done(const GmscSceneContext* context);
void gmsc_scene_rewind(GmscScriptSlot* slot);
// Fast-forward runs. A pass limit ends runs whose scripts never end or never advance the
// counter.
constexpr int32_t kGmscFastForwardPassLimit = 0x10000;
int32_t gmsc_scene_run_to(GmscSceneContext* context, GmscScriptSlot* slot, float target,
                          const float* frame);
int32_t gmsc_scene_find_command(GmscSceneContext* context, GmscScriptSlot* slot, int32_t kind,
                                int32_t opcode, int32_t occurrence, const float* frame);

// ---- Context, image, slots ----

GmscSceneContext* gmsc_scene_create(const GmscSceneDesc* desc);
void gmsc_scene_destroy(GmscSceneContext* context);
// Parses `size` bytes of a scene data image; null (nothing allocated) when a count, offset,
// length or stream index leaves the data, or an allocation fails.
GmscSceneImage* gmsc_scene_parse_image(const void* image, uint32_t size);
void gmsc_scene_free_image(GmscSceneImage* image);
int32_t gmsc_scene_image_count(const GmscSceneImage* image);
const GmscSceneBlock* gmsc_scene_image_block(const GmscSceneImage* image, int32_t scene);
GmscScriptSlot* gmsc_scene_start(GmscSceneContext* context, const GmscSceneImage* image,
                                 int32_t scene, GmscScriptSlot* slot);
void gmsc_scene_release_slot(GmscScriptSlot* slot);
GmscScriptSlot* gmsc_scene_alloc_slot(GmscSceneContext* context);
GmscSceneNode* gmsc_scene_alloc_node(GmscSceneContext* context);

// ---- "SCNB" scene binary ----

constexpr uint32_t kGmscScnbMagic = 0x424E4353;  // "SCNB"
constexpr uint32_t kGmscScnbVersion = 0x09070101;
// Turns the header's offsets into guest addresses of the binary (it lies in guest memory).
// Null, and nothing changed, for another magic or version or an offset outside `size` bytes.
void* gmsc_scnb_fixup(void* binary, uint32_t size);
