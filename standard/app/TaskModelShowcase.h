#pragma once
// TaskModelShowcase (task row 14): the model showcase over the resource-set package of file 30.
#include <cstdint>

#include "standard/app/TaskBase.h"

class FileBase;

class TaskModelShowcase : public TaskBase {
  public:
    static constexpr int32_t kFile = 30;
    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;
    bool IsReady() const;
    void SelectModel(int32_t n) { model = n; }
    // Sets the two view values when ready; returns whether it was.
    bool SetView(int32_t a, int32_t b);

    FileBase* file = nullptr;
    int32_t enabled = 0;
    int32_t model = 0;
    int32_t view[2] = {};
    int32_t angle = 0;
    int32_t draws = 0;
};
