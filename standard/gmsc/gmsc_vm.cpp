// The script interpreters: base command tables, the per-frame channel steps, the slot status
// and the two fast-forward runs.
#include <cstring>

#include "standard/gmsc/gmsc_scene.h"

namespace {

// The context whose scene channels are being stepped (the slot record does not hold it).
GmscSceneContext* gSceneStepContext = nullptr;

// The wait counter wraps as a 32-bit word (a negative WAIT holds for 2^32 steps).
int32_t WaitAdd(int32_t wait, int32_t delta) {
    // Added as unsigned because signed overflow is undefined in C++, whereas unsigned arithmetic
    // wraps.
    return static_cast<int32_t>(static_cast<uint32_t>(wait) + static_cast<uint32_t>(delta));
}

// The channels of a node lie in one array, grouped by kind; firstChannel is where the kind's group
// begins and channel counts within it.
GmscChannel* NodeChannel(void* owner, int32_t firstChannel, int32_t channel) {
    return &static_cast<GmscSceneNode*>(owner)->channels[firstChannel + channel];
}

// The channel a handler of kind K runs on.
template <int32_t K>
GmscChannel* ChannelOf(void* owner, int32_t channel) {
    // The owner pointer is untyped, so K has to match the table the handler sits in: scene
    // handlers receive a slot, the others a node. A handler placed under the wrong kind would read
    // one as the other.
    if constexpr (K == kGmscKindScene) {
        return &static_cast<GmscScriptSlot*>(owner)->channel;
    } else if constexpr (K == kGmscKindGameAi) {
        return NodeChannel(owner, kGmscChGameAi, channel);
    } else if constexpr (K == kGmscKindMotion) {
        return NodeChannel(owner, kGmscChMotion, 0);
    } else if constexpr (K == kGmscKindObject) {
        return NodeChannel(owner, kGmscChObject, 0);
    } else {
        return NodeChannel(owner, kGmscChHuman, channel);
    }
}

// Word 0 is the opcode, so arguments count from 1. They have to be read before gmsc_skip_args
// moves the position.
int32_t Arg(const GmscChannel* ch, int32_t n) {
    return static_cast<int32_t>(ch->position[n]);
}

// Remembers the word after the LABEL opcode, so a jump resumes at the following command. A channel
// keeps one label, and a later LABEL replaces it.
template <int32_t K>
void CmdLabel(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel* ch = ChannelOf<K>(owner, channel);
    gmsc_skip_args(entry, ch->position, 1);
    ch->label = ch->position;
}

template <int32_t K>
void CmdJump(const GmscCommand*, void* owner, int32_t channel) {
    GmscChannel* ch = ChannelOf<K>(owner, channel);
    if (ch->label == nullptr) {
        ch->state = 0;  // no LABEL yet: the stream is broken, stop this channel
        return;
    }
    ch->position = ch->label;
}

// Stores the count and the first word of the body for NEXT. A count below 1 stops the channel
// rather than skipping the body. There is one counter per channel, so a FOR inside another FOR's
// body overwrites the outer loop.
template <int32_t K>
void CmdFor(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel* ch = ChannelOf<K>(owner, channel);
    const int32_t count = Arg(ch, 1);
    if (count < 1) {
        ch->state = 0;
        return;
    }
    ch->loopCount = count;
    gmsc_skip_args(entry, ch->position, 2);
    ch->loopBody = ch->position;
}

// The count drops at the end of the body, so FOR 3 runs it three times: 3 to 2 and 2 to 1 go back,
// 1 to 0 goes on. Without a FOR before it there is no body to return to, and the channel just
// continues.
template <int32_t K>
void CmdNext(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel* ch = ChannelOf<K>(owner, channel);
    ch->loopCount -= 1;
    if (ch->loopCount == 0 || ch->loopBody == nullptr) {
        gmsc_skip_args(entry, ch->position, 1);
    } else {
        ch->position = ch->loopBody;
    }
}

// RunChannel takes 1 off in the same step, so WAIT 3 leaves 2 and the next command runs three
// steps later. WAIT 0 continues at once within the same step.
template <int32_t K>
void CmdWait(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel* ch = ChannelOf<K>(owner, channel);
    ch->wait = Arg(ch, 1);
    gmsc_skip_args(entry, ch->position, 2);
}

// Restarts the stream without setting a wait, so the stream needs a WAIT or another holding
// command; otherwise RunChannel uses up its command budget and ends the channel.
template <int32_t K>
void CmdLoop(const GmscCommand*, void* owner, int32_t channel) {
    GmscChannel* ch = ChannelOf<K>(owner, channel);
    ch->position = ch->start;
}

// The added 1 makes RunChannel leave its loop and is taken off again there, so the wait ends at 0.
// It also tells a regular end from a broken stream, which has state 0 with no wait. The position
// stays on END.
template <int32_t K>
void CmdEnd(const GmscCommand*, void* owner, int32_t channel) {
    GmscChannel* ch = ChannelOf<K>(owner, channel);
    ch->state = 0;
    ch->wait = WaitAdd(ch->wait, 1);
}

// Steps over the opcode and N argument words.
template <int32_t K, int32_t N>
void CmdSkip(const GmscCommand* entry, void* owner, int32_t channel) {
    // Nothing but the position changes, which keeps the stream aligned for commands that have no
    // action here. N must match the argument words in the stream, or the next argument would be
    // read as an opcode.
    GmscChannel* ch = ChannelOf<K>(owner, channel);
    gmsc_skip_args(entry, ch->position, 1 + N);
}

// SETMOTION of the game-AI task and motion tables: one argument when it is -1, else five.
template <int32_t K>
void CmdSetMotion(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel* ch = ChannelOf<K>(owner, channel);
    gmsc_skip_args(entry, ch->position, Arg(ch, 1) == -1 ? 2 : 6);
}

void CmdObjectId(const GmscCommand* entry, void* owner, int32_t) {
    GmscSceneNode* node = static_cast<GmscSceneNode*>(owner);
    GmscChannel* ch = &node->channels[kGmscChObject];
    node->actorId = Arg(ch, 1);
    gmsc_skip_args(entry, ch->position, 2);
}

// Holds on itself: the channel runs it again every step.
void CmdObjectMtnMotion(const GmscCommand*, void* owner, int32_t) {
    GmscChannel& ch = static_cast<GmscSceneNode*>(owner)->channels[kGmscChObject];
    // The position stays put and the added 1 ends the step; RunChannel takes it off again, so the
    // next step meets the same opcode. The state is not touched either, so a running channel keeps
    // its bit in the slot status.
    ch.wait = WaitAdd(ch.wait, 1);
}

// SCENE: starts another scene of the slot's image in the same slot, then waits.
void CmdSceneScene(const GmscCommand* entry, void* owner, int32_t) {
    GmscScriptSlot* slot = static_cast<GmscScriptSlot*>(owner);
    // Work goes on in a copy, because the start below is given this same slot. Writing the copy
    // back afterwards lets the scene channel carry on in its own stream after the SCENE command.
    GmscChannel saved = slot->channel;
    const int32_t scene = Arg(&saved, 1);
    const int32_t wait = Arg(&saved, 2);
    gmsc_skip_args(entry, saved.position, 3);
    // The nodes of the previous scene are released before the new one starts. Clearing the channel
    // states keeps them from being stepped or counted as running.
    GmscSceneNode* node = slot->firstNode;
    while (!GmscNodeListStops(node)) {
        node->flags = kGmscFlagFree;
        for (GmscChannel& c : node->channels) {
            c.state = 0;
        }
        node = node->next;
    }
    slot->firstNode = nullptr;
    // The slot keeps the image header, so the new scene can be started from it without the
    // caller's image.
    GmscSceneImage image{};
    std::memcpy(image.header, slot->header, sizeof(image.header));
    GmscSceneContext* context = gSceneStepContext;
    if (context == nullptr || slot->header[0] == nullptr ||
        gmsc_scene_start(context, &image, scene, slot) == nullptr) {
        // The nodes are already gone at this point, so a failed start leaves the slot without a
        // scene. The channel stops the way END does: state 0 and one extra wait, so that the step
        // finishes normally.
        slot->channel = saved;
        slot->channel.state = 0;
        slot->channel.wait = WaitAdd(slot->channel.wait, 1);
        return;
    }
    slot->channel = saved;
    slot->channel.state = 1;
    // With a wait of 5 the next scene command runs five steps later. With 0 it runs in this same
    // step, and if it is another SCENE, the nodes just started are released before they were
    // stepped.
    slot->channel.wait = wait;
}

// Opcodes 0-6 mean the same in the four node tables. The scene table does not use this and has its
// own numbering, where WAIT is 1 rather than 4.
template <int32_t K>
void PutCommon(GmscCommand* table) {
    table[0] = {CmdLabel<K>, "LABEL"};
    table[1] = {CmdJump<K>, "JUMP"};
    table[2] = {CmdFor<K>, "FOR"};
    table[3] = {CmdNext<K>, "NEXT"};
    table[4] = {CmdWait<K>, "WAIT"};
    table[5] = {CmdLoop<K>, "LOOP"};
    table[6] = {CmdEnd<K>, "END"};
}

// The array index is the opcode found in the script data, so entries cannot be reordered. Slots
// left unset keep a null handler, and a channel that meets such an opcode stops.
struct BaseTables {
    GmscCommand scene[kGmscSceneTableSize] = {};
    GmscCommand gameAi[kGmscTableSize] = {};
    GmscCommand motion[kGmscTableSize] = {};
    GmscCommand object[kGmscTableSize] = {};
    GmscCommand human[kGmscTableSize] = {};

    BaseTables() {
        scene[0] = {CmdSceneScene, "SCENE"};
        scene[1] = {CmdWait<kGmscKindScene>, "WAIT"};
        scene[2] = {CmdLoop<kGmscKindScene>, "LOOP"};
        scene[3] = {CmdEnd<kGmscKindScene>, "END"};

        constexpr int32_t O = kGmscKindObject;
        PutCommon<O>(object);
        object[7] = {CmdSkip<O, 2>, "SET"};
        object[8] = {CmdSkip<O, 6>, "SETMOTION"};
        object[9] = {CmdSkip<O, 0>, "MOTION"};
        object[10] = {CmdObjectId, "ID"};
        object[11] = {CmdSkip<O, 1>, "UNLOAD"};
        object[12] = {CmdSkip<O, 1>, "ANTIALIAS"};
        object[13] = {CmdSkip<O, 5>, "FOGSET"};
        object[14] = {CmdSkip<O, 1>, "FOG"};
        object[15] = {CmdSkip<O, 1>, "VIEWPORT"};
        object[16] = {CmdSkip<O, 1>, "SCISSORING"};
        object[17] = {CmdSkip<O, 1>, "ROTY"};
        object[18] = {CmdSkip<O, 1>, "MODIFIER"};
        object[19] = {CmdSkip<O, 1>, "ALPHA"};
        object[20] = {CmdSkip<O, 0>, "SETENV"};
        object[21] = {CmdSkip<O, 4>, "VIEWPORTSET"};
        object[22] = {CmdSkip<O, 4>, "SCISSORINGSET"};
        object[23] = {CmdSkip<O, 4>, "HUMANSET"};
        object[24] = {CmdSkip<O, 4>, "SETMTNMOTION"};
        object[25] = {CmdObjectMtnMotion, "MTNMOTION"};
        object[26] = {CmdSkip<O, 6>, "SETMOTIONFORGAME"};
        object[27] = {CmdSkip<O, 3>, "TRANS"};
        object[28] = {CmdSkip<O, 3>, "REFLECTIONBMR"};
        object[29] = {CmdSkip<O, 1>, "SETLOD"};
        object[30] = {CmdSkip<O, 1>, "SETHAND"};
        object[31] = {CmdSkip<O, 1>, "OFFSETOTZ"};
        object[32] = {CmdSkip<O, 1>, "HUMANONOFF"};

        constexpr int32_t G = kGmscKindGameAi;
        PutCommon<G>(gameAi);
        // Equal names do not imply equal lengths: SET takes one argument here but two in the
        // object table.
        gameAi[7] = {CmdSkip<G, 1>, "SET"};
        gameAi[8] = {CmdSetMotion<G>, "SETMOTION"};
        gameAi[9] = {CmdSkip<G, 0>, "MOTION"};
        gameAi[10] = {CmdSkip<G, 3>, "COLOR"};

        constexpr int32_t M = kGmscKindMotion;
        PutCommon<M>(motion);
        motion[7] = {CmdSkip<M, 1>, "SET"};
        motion[8] = {CmdSetMotion<M>, "SETMOTION"};
        motion[9] = {CmdSkip<M, 0>, "MOTION"};

        constexpr int32_t H = kGmscKindHuman;
        PutCommon<H>(human);
        human[7] = {CmdSkip<H, 9>, "SETMATERIAL"};
        human[8] = {CmdSkip<H, 0>, "MATERIAL"};
        human[9] = {CmdSkip<H, 3>, "SETALPHA"};
        human[10] = {CmdSkip<H, 0>, "ALPHA"};
        human[11] = {CmdSkip<H, 1>, "SETHAND"};
        human[12] = {CmdSkip<H, 1>, "OFFSETOTZ"};
        human[13] = {CmdSkip<H, 1>, "HUMANONOFF"};
        human[14] = {CmdSkip<H, 1>, "SETLOD"};
    }
};

// Built on first use and shared by later calls; contexts receive copies, so their own changes do
// not reach it.
const BaseTables& Base() {
    static const BaseTables tables;
    return tables;
}

// Runs one channel until a command sets a wait. An opcode past the table or with an empty
// entry stops the channel, as does a handler that stops it.
bool RunChannel(GmscChannel* ch, const GmscCommand* table, int32_t tableSize, void* owner,
                int32_t index) {
    int32_t budget = kGmscStepCommandLimit;
    // A waiting channel skips the loop and only counts down below. One that is due runs commands
    // until one of them leaves a nonzero wait.
    while (ch->wait == 0) {
        if (--budget < 0) {
            // A loop that never waits: the channel ends until it is rewound.
            ch->state = 0;
            // With a null position the steppers and the fast-forward runs pass the channel over;
            // RewindChannel restores the position from start.
            ch->position = nullptr;
            return false;
        }
        ch->current = ch->position;
        // Read as unsigned, so a negative word becomes a large number and fails the single
        // upper-bound test.
        const uint32_t opcode = *ch->position;
        if (opcode >= static_cast<uint32_t>(tableSize) || table[opcode].handler == nullptr) {
            ch->state = 0;
            return false;
        }
        const int32_t before = ch->state;
        table[opcode].handler(&table[opcode], owner, index);
        // A handler may clear the position, for instance LOOP on a channel without a start; the
        // next opcode read would then go through null.
        if (ch->position == nullptr) {
            ch->state = 0;
            return false;
        }
        if (before == 1 && ch->state == 0 && ch->wait == 0) {
            return false;  // stopped without a wait: a broken stream
        }
    }
    // Reached with a wait set earlier as well as one set in this step. A wait of 1 becomes 0, so
    // the channel runs commands again in the next step.
    ch->wait = WaitAdd(ch->wait, -1);
    return true;
}

bool Runnable(const GmscChannel& ch, bool idleToo) {
    if (ch.position == nullptr) {
        return false;
    }
    return ch.state == 1 || (idleToo && ch.state == 0);
}

// A fast-forward run of a command that would stop a channel must not loop on it.
bool RunnableFast(const GmscChannel& ch, bool idleToo, const GmscCommand* table) {
    if (!Runnable(ch, idleToo)) {
        return false;
    }
    // The opcode can be read here because Runnable has already ruled out a null position.
    if (ch.state == 0) {
        // An idle motion or scene-object channel runs only while its opcode is valid.
        const uint32_t opcode = *ch.position;
        return opcode < static_cast<uint32_t>(kGmscTableSize) && table[opcode].handler != nullptr;
    }
    return true;
}

bool SlotLive(const GmscScriptSlot& slot) {
    return (slot.flags & kGmscFlagFree) == 0;
}
bool NodeLive(const GmscSceneNode* node) {
    return (node->flags & kGmscFlagFree) == 0;
}

// Free nodes are skipped without ending the walk. The link is read after f returns, so f must
// leave node->next usable.
template <typename F>
void ForEachNode(GmscScriptSlot* slot, F&& f) {
    for (GmscSceneNode* node = slot->firstNode; !GmscNodeListStops(node); node = node->next) {
        if (NodeLive(node)) {
            f(node);
        }
    }
}

template <typename F>
void ForEachLiveNode(GmscSceneContext* context, F&& f) {
    for (int32_t s = 0; s < context->slotCount; ++s) {
        GmscScriptSlot* slot = &context->slots[s];
        if (SlotLive(*slot)) {
            ForEachNode(slot, f);
        }
    }
}

// Steps one group of channels in the live nodes. passIndex is set for the kinds with several
// channels, whose handlers need the index to find theirs; motion and object handlers have a fixed
// channel and get 0.
void StepNodeChannels(GmscSceneContext* context, int32_t first, int32_t count,
                      const GmscCommand* table, bool passIndex) {
    ForEachLiveNode(context, [&](GmscSceneNode* node) {
        for (int32_t i = 0; i < count; ++i) {
            GmscChannel* ch = &node->channels[first + i];
            if (ch->state == 1 && ch->position != nullptr) {
                RunChannel(ch, table, kGmscTableSize, node, passIndex ? i : 0);
            }
        }
    });
}

struct ChannelKind {
    int32_t kind;
    int32_t index;  // handed to the handler
    bool idleToo;   // runs at state 0 too in the fast-forward runs
};

// The tests rely on the channel order game-AI, motion, object, human. The game-AI index is c
// without an offset, so that group has to start at channel 0.
ChannelKind KindOfChannel(int32_t c) {
    if (c < kGmscChMotion) {
        return {kGmscKindGameAi, c, false};
    }
    if (c == kGmscChMotion) {
        return {kGmscKindMotion, 0, true};
    }
    if (c == kGmscChObject) {
        return {kGmscKindObject, 0, true};
    }
    return {kGmscKindHuman, c - kGmscChHuman, false};
}

const GmscCommand* TableOf(GmscSceneContext* context, int32_t kind) {
    switch (kind) {
        case kGmscKindGameAi:
            return context->gameAiTable;
        case kGmscKindMotion:
            return context->motionTable;
        case kGmscKindObject:
            return context->objectTable;
        case kGmscKindHuman:
            return context->humanTable;
        default:
            return context->sceneTable;
    }
}

// One fast-forward pass over the slot's nodes. With a watched kind and opcode, stops before
// the matching command whose count reaches the occurrence and answers true.
bool FastPass(GmscSceneContext* context, GmscScriptSlot* slot, int32_t watchKind,
              int32_t watchOpcode, int32_t occurrence, int32_t* count) {
    // The return statements in the lambda leave just the current node, so found is what stops the
    // remaining nodes and channels. Scene channels are not part of a pass, so SCENE commands do
    // not run during a fast-forward.
    bool found = false;
    ForEachNode(slot, [&](GmscSceneNode* node) {
        if (found) {
            return;
        }
        for (int32_t c = 0; c < kGmscNodeChannels && !found; ++c) {
            const ChannelKind k = KindOfChannel(c);
            const GmscCommand* table = TableOf(context, k.kind);
            GmscChannel* ch = &node->channels[c];
            if (!RunnableFast(*ch, k.idleToo, table)) {
                continue;
            }
            bool stopped = false;
            int32_t budget = kGmscStepCommandLimit;
            while (ch->wait == 0) {
                if (--budget < 0) {
                    ch->state = 0;
                    ch->position = nullptr;
                    stopped = true;
                    break;
                }
                const uint32_t opcode = *ch->position;
                // Tested before the command runs, so a match leaves the channel standing on it,
                // and channels later in the order have not had this pass yet. A new search from
                // here counts the same command again.
                if (k.kind == watchKind && static_cast<int32_t>(opcode) == watchOpcode) {
                    *count += 1;
                    if (*count == occurrence) {
                        found = true;
                        return;
                    }
                }
                ch->current = ch->position;
                if (opcode >= static_cast<uint32_t>(kGmscTableSize) ||
                    table[opcode].handler == nullptr) {
                    ch->state = 0;
                    stopped = true;
                    break;
                }
                const int32_t before = ch->state;
                table[opcode].handler(&table[opcode], node, k.index);
                if (ch->position == nullptr) {
                    ch->state = 0;
                    stopped = true;
                    break;
                }
                // An idle channel has state 0 from the outset, so the state alone does not show a
                // stop. It is stopped when the command neither moved the position nor set a wait,
                // which would otherwise repeat until the budget ran out.
                if (ch->state == 0 && ch->wait == 0 &&
                    (before == 1 || ch->position == ch->current)) {
                    stopped = true;
                    break;
                }
            }
            // A channel that broke off keeps its wait of 0; taking 1 off would wrap it to -1 and
            // hold it for 2^32 steps.
            if (!stopped) {
                ch->wait = WaitAdd(ch->wait, -1);
            }
        }
    });
    return found;
}

}  // namespace

// Moves the caller's position by n words, opcode included. With n below 1 it stays where it is.
void gmsc_skip_args(const GmscCommand*, const uint32_t*& position, int32_t n) {
    if (n >= 1) {
        position += n;
    }
}

// Overwrites the five tables completely, so commands set through gmsc_set_object_command or
// gmsc_set_human_command must be installed after this call.
void GmscInstallBaseCommands(GmscSceneContext* context) {
    const BaseTables& b = Base();
    std::memcpy(context->sceneTable, b.scene, sizeof(b.scene));
    std::memcpy(context->gameAiTable, b.gameAi, sizeof(b.gameAi));
    std::memcpy(context->motionTable, b.motion, sizeof(b.motion));
    std::memcpy(context->objectTable, b.object, sizeof(b.object));
    std::memcpy(context->humanTable, b.human, sizeof(b.human));
}

namespace {
int32_t SetCommand(GmscCommand* table, GmscCommand* previous, int32_t opcode,
                   const GmscCommand* entry) {
    if (opcode < 0 || opcode >= kGmscTableSize) {
        return 0;
    }
    // The old entry is copied out before it is overwritten, so the caller can pass it back later
    // to restore it. For an opcode out of range previous is left untouched.
    if (previous != nullptr) {
        *previous = table[opcode];
    }
    // A null entry empties the opcode, and a channel that reaches it then stops.
    table[opcode] = entry != nullptr ? *entry : GmscCommand{nullptr, nullptr};
    return 1;
}
}  // namespace

int32_t gmsc_set_object_command(GmscCommand* previous, GmscSceneContext* context, int32_t opcode,
                                const GmscCommand* entry) {
    return context != nullptr ? SetCommand(context->objectTable, previous, opcode, entry) : 0;
}

int32_t gmsc_set_human_command(GmscCommand* previous, GmscSceneContext* context, int32_t opcode,
                               const GmscCommand* entry) {
    return context != nullptr ? SetCommand(context->humanTable, previous, opcode, entry) : 0;
}

void GmscVmStepScene(GmscSceneContext* context) {
    // CmdSceneScene needs the context to start a scene but receives just the slot, so it is
    // published for the length of this loop and cleared afterwards. Outside it a SCENE command
    // fails.
    gSceneStepContext = context;
    for (int32_t s = 0; s < context->slotCount; ++s) {
        GmscScriptSlot* slot = &context->slots[s];
        if (SlotLive(*slot) && slot->channel.state == 1 && slot->channel.position != nullptr) {
            RunChannel(&slot->channel, context->sceneTable, kGmscSceneTableSize, slot, 0);
        }
    }
    gSceneStepContext = nullptr;
}

void GmscVmStepGameAi(GmscSceneContext* context) {
    StepNodeChannels(context, kGmscChGameAi, 3, context->gameAiTable, true);
}
void GmscVmStepMotion(GmscSceneContext* context) {
    StepNodeChannels(context, kGmscChMotion, 1, context->motionTable, false);
}
void GmscVmStepObject(GmscSceneContext* context) {
    StepNodeChannels(context, kGmscChObject, 1, context->objectTable, false);
}
void GmscVmStepHuman(GmscSceneContext* context) {
    StepNodeChannels(context, kGmscChHuman, 8, context->humanTable, true);
}

// Bit 0 is the scene channel, bits 8-10 the game-AI channels, 16 motion, 17 object and 24-31 the
// human channels. With the scene, motion and human channel 2 running the value is 0x04010001. A
// waiting channel still counts, because its state stays 1.
uint32_t gmsc_scene_status(const GmscScriptSlot* slot) {
    uint32_t status = slot->channel.state == 1 ? 1u : 0u;
    for (const GmscSceneNode* node = slot->firstNode; !GmscNodeListStops(node); node = node->next) {
        if (!NodeLive(node)) {
            continue;
        }
        for (int32_t j = 0; j < 3; ++j) {
            if (node->channels[kGmscChGameAi + j].state == 1) {
                status |= 1u << (8 + j);
            }
        }
        if (node->channels[kGmscChMotion].state == 1) {
            status |= 1u << 16;
        }
        if (node->channels[kGmscChObject].state == 1) {
            status |= 1u << 17;
        }
        for (int32_t j = 0; j < 8; ++j) {
            if (node->channels[kGmscChHuman + j].state == 1) {
                status |= 1u << (24 + j);
            }
        }
    }
    return status;
}

void gmsc_scene_update_status(GmscSceneContext* context) {
    for (int32_t s = 0; s < context->slotCount; ++s) {
        GmscScriptSlot* slot = &context->slots[s];
        slot->status = SlotLive(*slot) ? gmsc_scene_status(slot) : 0;
    }
}

// Scene channels go first, so nodes started by a SCENE command are stepped in the same frame step.
// The status is refreshed once at the end; with steps of 0 or less that is all that happens.
void GmscVmFrameStep(GmscSceneContext* context, int32_t steps) {
    if (context == nullptr) {
        return;
    }
    for (int32_t i = 0; i < steps; ++i) {
        GmscVmStepScene(context);
        GmscVmStepGameAi(context);
        GmscVmStepMotion(context);
        GmscVmStepObject(context);
        GmscVmStepHuman(context);
    }
    gmsc_scene_update_status(context);
}

// Answers from the stored status, which is as recent as the last update, rewind or search. A
// missing context or a slot out of range counts as done, so a caller waiting on it does not hang.
bool gmsc_scene_slot_done(const GmscSceneContext* context, int32_t slot) {
    if (context == nullptr || slot < 0 || slot >= context->slotCount) {
        return true;
    }
    return context->slots[slot].status == 0;
}

bool gmsc_scene_all_done(const GmscSceneContext* context) {
    if (context == nullptr) {
        return true;
    }
    for (int32_t s = 0; s < context->slotCount; ++s) {
        if (!gmsc_scene_slot_done(context, s)) {
            return false;
        }
    }
    return true;
}

namespace {
// A channel without a stream goes to state 0. For the others this also undoes a stop by END, by a
// broken stream or by the command budget.
void RewindChannel(GmscChannel* ch) {
    ch->state = ch->start != nullptr ? 1 : 0;
    ch->wait = 0;
    ch->position = ch->start;
    ch->current = nullptr;
}
}  // namespace

void gmsc_scene_rewind(GmscScriptSlot* slot) {
    if (slot == nullptr) {
        return;
    }
    RewindChannel(&slot->channel);
    for (GmscSceneNode* node = slot->firstNode; !GmscNodeListStops(node); node = node->next) {
        for (GmscChannel& ch : node->channels) {
            RewindChannel(&ch);
        }
    }
    slot->status = gmsc_scene_status(slot);
}

int32_t gmsc_scene_run_to(GmscSceneContext* context, GmscScriptSlot* slot, float target,
                          const float* frame) {
    if (context == nullptr || slot == nullptr) {
        return 0;
    }
    int32_t passes = 0;
    int32_t unused = 0;
    while (passes < kGmscFastForwardPassLimit) {
        const float now = frame != nullptr ? *frame : static_cast<float>(passes);
        // Written in the negated form so that a NaN on either side ends the run as well.
        if (!(target > now)) {
            break;
        }
        // With occurrence 0 the watch cannot match, since the count is at least 1 when it is
        // compared. Without a frame pointer the pass number is the time: a target of 2.5 runs
        // passes 0, 1 and 2.
        FastPass(context, slot, -1, -1, 0, &unused);
        ++passes;
    }
    return 1;
}

// Searches onward from where the channels stand now, so a search from the beginning needs
// gmsc_scene_rewind first. If a WAIT 5 comes first in the stream, passes 0-4 count it down and a
// command right after it is found in pass 5, which is the result when frame is null.
int32_t gmsc_scene_find_command(GmscSceneContext* context, GmscScriptSlot* slot, int32_t kind,
                                int32_t opcode, int32_t occurrence, const float* frame) {
    if (context == nullptr || slot == nullptr) {
        return -1;
    }
    int32_t count = 0;
    for (int32_t passes = 0; passes < kGmscFastForwardPassLimit; ++passes) {
        if (FastPass(context, slot, kind, opcode, occurrence, &count)) {
            return frame != nullptr ? static_cast<int32_t>(*frame) : passes;
        }
        slot->status = gmsc_scene_status(slot);
        // Once no channel is running the command can no longer be reached, so the search gives up
        // before the pass limit. Idle channels do not show in the status and do not prolong it.
        if (slot->status == 0) {
            return -1;
        }
    }
    return -1;
}
