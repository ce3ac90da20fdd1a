#pragma once
// TaskModelShowcase (task row 14): the trophy display of a won competition. The trophy scene
// loads file 30 on "MODE" when the task starts and is released when it ends; while the enable
// flag is set the task's update turns the current trophy and its draw shows it (scene slot 4).
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/human3d/TrophyDisplay.h"

class TaskModelShowcase : public TaskBase {
  public:
    static constexpr int32_t kFile = TrophyDisplay::kFile;
    using TaskBase::TaskBase;
    ~TaskModelShowcase() override { showcase.Release(); }
    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;
    bool IsReady() { return showcase.IsReady(); }
    void SelectModel(int32_t n) { showcase.SetTrophy(n); }
    // Sets the two view values when ready; returns whether it was.
    bool SetView(int32_t a, int32_t b) { return showcase.SetModelState(a, b); }

    // The trophy of a competition (models 0..17 of file 30; other ids show model 0).
    void SetCompetition(int32_t competition) {
        SelectModel(competition >= 0 && competition < 18 ? competition : 0);
    }
    // Where the trophy turns: the centre and size of its window.
    void SetViewport(float x, float y, float w, float h) {
        viewport[0] = x;
        viewport[1] = y;
        viewport[2] = w;
        viewport[3] = h;
    }

    TrophyDisplay showcase;
    float viewport[4] = {};
    int32_t enabled = 0;
};
