#pragma once
// The two processes of the title side the game sequence launches by name: "Title Part" (the
// caution clip and the two movies on the first launch, then the title screen, its attract loop
// and its sub-screens) and "NewGame Part" (the name confirmation and difficulty). Each ends by
// writing the next sequence and its argument into the save area; and the caution clip task.
#include <cstdint>

#include "tarn/framework/KdAction.h"
#include "tarn/framework/Task.h"

class AdvManager;
class AdvMovieTask;
class SvSpriteObject;

// Set by the title's idle timer, cleared by the title screen: the attract loop is due.
extern int g_advAttractPending;

// Plays one animated sprite file once (skippable with START when allowed).
class AdvMlxClip : public Task {
  public:
    AdvMlxClip(Task* parent, const char* folder, const char* file, bool skipAllowed);
    ~AdvMlxClip() override;
    void Phase2Begin() override;
    void DrawBegin() override;
    bool IsFinished() const { return (GetStatus() & kStatusFinished) != 0; }
    bool IsFailed() const { return failed_; }
    bool IsVisible() const { return visible_; }
    float GetFrame() const { return frame_; }

  private:
    void done();

    uint64_t resource_ = 0;
    bool skip_;
    int32_t step_ = 0;
    SvSpriteObject* sprite_ = nullptr;
    float frame_ = 0.0f;
    float end_ = 0.0f;
    bool visible_ = false;
    bool failed_ = false;
};

class TitlePart : public Task, public KdAction {
  public:
    TitlePart(Task* parent, int32_t first, int32_t second);
    ~TitlePart() override;
    void Phase2Begin() override;

    AdvManager* GetManager() const { return manager_; }
    int32_t GetAction() const { return GetActionId(); }
    // Every action the process has run, in order (changes only), for checks of the flow.
    const int32_t* GetTrail(int32_t* count) const {
        *count = trailCount_;
        return trail_;
    }

    void actCreate();
    void actWaitManager();
    void actEnd();
    void actNothing();
    void actOpening();
    void actGap();
    void actTrial();
    void actCaution();
    void actTitle();
    void actOptions();
    void actExtra();
    void actLoad();
    void actContinue();

  private:
    void subScreen(int32_t type);
    void note(int32_t action);
    void stopStream();

    AdvManager* manager_ = nullptr;
    AdvMovieTask* movie_ = nullptr;
    AdvMlxClip* clip_ = nullptr;
    bool returning_ = false;
    bool ended_ = false;
    int32_t trail_[64] = {};
    int32_t trailCount_ = 0;
};

class NewGamePart : public Task, public KdAction {
  public:
    NewGamePart(Task* parent, int32_t first, int32_t second);
    ~NewGamePart() override;
    void Phase2Begin() override;

    AdvManager* GetManager() const { return manager_; }
    int32_t GetAction() const { return GetActionId(); }

    void actStart();
    void actWait();
    void actEnd();
    void actName();
    void actConfirmed();

  private:
    AdvManager* manager_ = nullptr;
    bool ended_ = false;
};

// Links the two processes' registrations into the program.
void AdvPartsLink();
