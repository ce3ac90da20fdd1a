#pragma once
// The title's movie task: plays one movie full screen, drawn as eight 64-pixel strips of the
// player's surface, skippable with START when allowed; its finished status bit tells the
// caller the movie is over.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/sv/SvPrim.h"

class MoviePlayer;

class AdvMovieTask : public Task {
  public:
    static constexpr uint32_t kVisible = 0x20000000u;
    static constexpr int kStrips = 8;

    AdvMovieTask(Task* parent, const char* device, const char* file, bool skipAllowed);
    ~AdvMovieTask() override;

    void Phase2Begin() override;
    void DrawBegin() override;

    int32_t GetStep() const { return step_; }
    MoviePlayer* GetPlayer() const { return player_; }
    bool IsFinished() const { return (GetStatus() & kStatusFinished) != 0; }
    bool IsVisible() const { return visible_; }
    // The strip vertices of the last draw (4 per strip).
    const SvTexturedVertex* GetVertices() const { return vertices_; }

  private:
    int32_t step_ = 0;
    MoviePlayer* player_ = nullptr;
    bool skip_;
    bool visible_ = false;
    SvTexturedVertex vertices_[kStrips * 4] = {};
};
