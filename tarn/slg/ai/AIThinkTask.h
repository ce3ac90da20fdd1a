#pragma once
// The task that runs one AI script for one unit or one force ("ADSP"): each frame it steps its
// pending nodes and fetches commands until a waiting node holds it up, and it runs the score
// table to its end on request.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/slg/ai/AIScript.h"

class AIScriptNode;

// What the force nodes set; the force AI reads it at the end of its think.
struct AIForceParams {
    int32_t mode = 0;
    int32_t actionCount = 0;
    int32_t applyActionCount = 0;
    int32_t scoreThreshold = 0;
};

class AIThinkTask : public Task {
  public:
    static constexpr uint32_t kRunning = 0x1;
    static constexpr uint32_t kAllowNewScript = 0x2;
    static constexpr uint32_t kFinished = 0x4;
    static constexpr uint32_t kForceThink = 0x10;
    static constexpr uint32_t kInSubModule = 0x20;
    static constexpr uint32_t kScoring = 0x40;
    static constexpr uint32_t kSuspended = 0x40000000u;
    // Commands fetched in one frame at most; a script that loops goes on next frame.
    static constexpr int32_t kCommandsPerFrame = 1024;

    AIThinkTask(Task* parent, int32_t ownerId, int force);
    ~AIThinkTask() override;

    void Phase2Begin() override { Update(); }
    void DrawBegin() override { DebugDraw(); }
    // Binds a script image; a refused image leaves the think without a script (logged).
    void SetScript(uint8_t* image, uint32_t size);
    int Start();
    void Abort();
    void Update();
    int32_t RunScore();
    void DebugDraw();
    int CreateNode(const uint8_t* command);
    void PushIf(AIScriptNode* node);
    void PopIf(AIScriptNode* node);
    AIScriptNode* TopIf() const { return ifStack_ ? ifStack_->node : nullptr; }

    uint32_t GetFlags32() const { return flags_; }
    void SetFlagBits(uint32_t bits) { flags_ |= bits; }
    void ClearFlagBits(uint32_t bits) { flags_ &= ~bits; }
    int32_t GetOwnerId() const { return ownerId_; }
    int IsForce() const { return (flags_ & kForceThink) != 0; }
    uint32_t commandIndex = 0;
    // The table the running commands come from (its count bounds the jumps).
    uint32_t TableCount() const { return (flags_ & kScoring) ? view_.scoreCount : view_.mainCount; }
    int32_t arguments[kAIScriptArguments] = {};
    int32_t score = 0;
    int32_t GetFrames() const { return frames_; }
    int32_t GetLifecycle() const { return lifecycle_; }
    int HasScript() const { return view_.image != nullptr; }
    void RequestKill() { lifecycle_ = 3; }
    // The owner's 32 variables (the think's own block until an owner gives its own).
    int32_t* variables() { return variables_; }
    void SetVariables(int32_t* block) { variables_ = block ? block : ownVariables_; }
    AIForceParams forceParams;
    // The battle state in which no think runs (11, 13 and 15).
    static int IsBattleStateHeld(int32_t state) {
        return state == 11 || state == 13 || state == 15;
    }

  private:
    struct IfCell {
        AIScriptNode* node;
        IfCell* next;
    };
    void deleteNodes();
    void freeIfStack();
    void finish();
    // Steps the pending nodes; 1 when none of them holds the think up.
    int stepNodes();

    uint32_t flags_ = 0;
    int32_t lifecycle_ = 0;
    int32_t frames_ = 0;
    AIScriptNode* head_ = nullptr;
    AIScriptNode* tail_ = nullptr;
    IfCell* ifStack_ = nullptr;
    AIScriptView view_;
    int32_t ownerId_ = -1;
    int32_t ownVariables_[kAIScriptVariables] = {};
    int32_t* variables_ = ownVariables_;
    int32_t capLogged_ = 0;
};
