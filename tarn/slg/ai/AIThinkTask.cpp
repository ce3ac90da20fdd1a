/*
 * Plays a script's command table as one think: each Update() steps the live nodes, then turns
 * further commands into nodes until one has to wait, the table ends or the limit per frame is
 * reached. SetScript() comes first, then Start(); kRunning gives way to kFinished when the think
 * ends. RunScore() plays the score table through the same node list and commandIndex, but within a
 * single call.
 */
#include "tarn/slg/ai/AIThinkTask.h"

#include <cstring>

#include "tarn/slg/ai/AIScriptNode.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

AIThinkTask::AIThinkTask(Task* parent, int32_t ownerId, int force)
    : Task(parent), ownerId_(ownerId) {
    SetTag(YqMakeTag("ADSP"));
    if (force)
        flags_ |= kForceThink;
    ClearFlags(kSkipPhase2 | kSkipDraw);
}

AIThinkTask::~AIThinkTask() {
    deleteNodes();
    freeIfStack();
}

void AIThinkTask::deleteNodes() {
    while (head_) {
        AIScriptNode* n = head_->next;
        delete head_;
        head_ = n;
    }
    tail_ = nullptr;
}

void AIThinkTask::freeIfStack() {
    while (ifStack_) {
        IfCell* n = ifStack_->next;
        delete ifStack_;
        ifStack_ = n;
    }
}

// A running think keeps its script unless kAllowNewScript is set, because commandIndex counts into
// the table it was started with.
void AIThinkTask::SetScript(uint8_t* image, uint32_t size) {
    if (!image || ((flags_ & kRunning) && !(flags_ & kAllowNewScript)))
        return;
    const char* why = nullptr;
    if (!AIScriptBind(image, size, &view_, &why))
        YqPrintWarning("[SLG][AI] <%s = %d> Script refused: %s.\n", IsForce() ? "force" : "unit",
                       static_cast<int>(ownerId_), why);
}

int AIThinkTask::Start() {
    // Without a script the think is marked finished at once, so an owner waiting for kFinished can
    // go on.
    if (view_.image && !(flags_ & kRunning)) {
        deleteNodes();
        freeIfStack();
        flags_ = (flags_ | kRunning) & ~(kAllowNewScript | kFinished);
        frames_ = 0;
        commandIndex = 0;
        capLogged_ = 0;
    } else {
        flags_ = (flags_ & ~kRunning) | kFinished;
    }
    return 0;
}

void AIThinkTask::finish() {
    flags_ = (flags_ & ~kRunning) | kFinished;
    deleteNodes();
    freeIfStack();
}

void AIThinkTask::Abort() {
    deleteNodes();
    freeIfStack();
    commandIndex = 0;
    flags_ = (flags_ & ~kRunning) | kFinished;
}

void AIThinkTask::PushIf(AIScriptNode* node) {
    ifStack_ = new IfCell{node, ifStack_};
}

// Takes off the top cell only if it belongs to this node, which lets stepNodes() call it for any
// finished node.
void AIThinkTask::PopIf(AIScriptNode* node) {
    if (ifStack_ && ifStack_->node == node) {
        IfCell* c = ifStack_;
        ifStack_ = c->next;
        delete c;
    }
}

// Steps every node, including those behind one that waits. The result is 0 if an unfinished node
// without kNoWait remains, which stops Update() from fetching; an empty list gives 1.
int AIThinkTask::stepNodes() {
    int goOn = 1;
    AIScriptNode* prev = nullptr;
    for (AIScriptNode* n = head_; n;) {
        AIScriptNode* next = n->next;
        if (n->Step()) {
            if (prev)
                prev->next = next;
            else
                head_ = next;
            if (tail_ == n)
                tail_ = prev;
            // Has to come before the delete, or the if stack would keep a pointer to a dead node.
            PopIf(n);
            delete n;
        } else {
            if (!(n->flags & AIScriptNode::kNoWait))
                goOn = 0;
            prev = n;
        }
        n = next;
    }
    return goOn;
}

// Returns 1 when the command ends the think and 0 otherwise, also for a command that yields no
// node. The index moves on first, so it already names the following command while the node is
// made.
int AIThinkTask::CreateNode(const uint8_t* command) {
    ++commandIndex;
    int32_t code;
    std::memcpy(&code, command, 4);
    const char* who = IsForce() ? "force" : "unit";
    const int id = static_cast<int>(ownerId_);
    if (code == kAICodeThinkEnd) {
        if (IsForce())
            YqPrintWarning("[SLG][AI] <force = %d> Force think End.\n", id);
        else
            YqPrintWarning("[SLG][AI] <unit = %d> Unit think end.\n", id);
        return 1;
    }
    if (code == kAICodeEndRequest) {
        YqPrintWarning("[SLG][AI] <%s = %d> End Requested.\n", who, id);
        return 1;
    }
    AIScriptNode* node = AIScriptCreateNode(this, command);
    if (code == kAICodeSubModule)
        flags_ |= kInSubModule;
    else if (code == kAICodeSubModuleEnd)
        flags_ &= ~kInSubModule;
    if (!node)
        return 0;
    // An if node goes to the front and is stepped before the others: A, B becomes If, A, B, while
    // another kind of node C gives A, B, C.
    if (code == kAICodeIf) {
        node->next = head_;
        head_ = node;
        if (!tail_)
            tail_ = node;
    } else {
        if (tail_)
            tail_->next = node;
        else
            head_ = node;
        tail_ = node;
    }
    return 0;
}

void AIThinkTask::Update() {
    if (flags_ & kSuspended)
        return;
    // Values below 3 mean alive; 3 asks for the end, and moving on to 6 makes Kill() happen once.
    if (lifecycle_ < 3) {
        lifecycle_ = 2;
    } else if (lifecycle_ == 3) {
        lifecycle_ = 6;
        Kill();
        return;
    } else {
        return;
    }
    if (!(flags_ & kRunning))
        return;
    if (IsBattleStateHeld(AISystem::GetBattleState()))
        return;
    int32_t fetched = 0;
    for (;;) {
        if (!stepNodes())
            break;
        // Tested after the step, so a node that is waited for still completes. Nodes with kNoWait
        // that are left at this point are deleted by finish().
        if (commandIndex >= view_.mainCount) {
            // A table must end the think itself; past its end the think ends here.
            YqPrintWarning("[SLG][AI] <%s = %d> Think ran past its command table, ended.\n",
                           IsForce() ? "force" : "unit", static_cast<int>(ownerId_));
            finish();
            break;
        }
        // Keeps a script that loops without waiting from holding the frame; the think goes on from
        // the same commandIndex at the next update.
        if (++fetched > kCommandsPerFrame) {
            if (!capLogged_) {
                capLogged_ = 1;
                YqPrintWarning("[SLG][AI] <%s = %d> Think holds after %d commands this frame.\n",
                               IsForce() ? "force" : "unit", static_cast<int>(ownerId_),
                               static_cast<int>(kCommandsPerFrame));
            }
            break;
        }
        const uint32_t at =
            AIScriptCommandAt(view_, view_.mainTable, view_.mainCount, commandIndex);
        if (CreateNode(view_.image + at)) {
            finish();
            break;
        }
    }
    ++frames_;
}

// The result of stepNodes() is ignored, so no node holds up the table. With 3 score commands and
// no jumps, rounds 0 to 2 create them and round 3 steps the last one before the loop ends.
int32_t AIThinkTask::RunScore() {
    flags_ |= kScoring;
    commandIndex = 0;
    score = 0;
    for (int32_t rounds = 0; view_.image; ++rounds) {
        stepNodes();
        if (commandIndex >= view_.scoreCount)
            break;
        if (rounds >= kCommandsPerFrame) {
            YqPrintWarning("[SLG][AI] <%s = %d> Score table stopped after %d commands.\n",
                           IsForce() ? "force" : "unit", static_cast<int>(ownerId_),
                           static_cast<int>(kCommandsPerFrame));
            break;
        }
        const uint32_t at =
            AIScriptCommandAt(view_, view_.scoreTable, view_.scoreCount, commandIndex);
        if (CreateNode(view_.image + at)) {
            finish();
            break;
        }
    }
    flags_ &= ~kScoring;
    return score;
}

void AIThinkTask::DebugDraw() {
    if (lifecycle_ != 2)
        return;
    for (AIScriptNode* n = head_; n; n = n->next)
        n->DebugDraw();
}
