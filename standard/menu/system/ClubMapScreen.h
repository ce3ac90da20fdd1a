#pragma once
// ClubMapScreen: the map of the club choices (pack 248), scrolled so that the home of the club
// under the cursor lies under a fixed cursor. The anchor layout (item 6 of "team_layout") is
// never drawn: it gives the cursor point (part 7) and a part per club spot and per region. A
// new club slides the map there in ten steps (t = 0, 0.1, ..., 0.9), the cursor playing 0x10006,
// then 0x10004 and its resting loop 0x10005. After Close it reports 5 while a slide runs, else 6.
// Module of the start and system menus; it uses the layout instances and the season's towns.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;

class ClubMapScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 248;
    static constexpr int32_t kCursorPart = 7;

    ClubMapScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}
    ~ClubMapScreen() override { ReleaseResources(); }

    // The anchor part of a club's home: clubs 228 and 229 take the region of their hometown,
    // others their row of the club spot table (the first row when not in it).
    static int32_t SpotPart(int32_t club);
    // The part of a region code (word 2 of a town record); 44 for any other code.
    static int32_t RegionPart(int32_t region);

    void SetClub(int32_t club) { requested_ = club; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 0; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override { closed_ = false; }
    void Close() override { closed_ = true; }
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    bool IsMoving() const { return moving_; }
    int32_t ShownClub() const { return shown_; }
    float SlideT() const { return t_; }
    const float* MapOffset() const { return offset_; }
    int32_t CursorAnimation() const;

  private:
    void PartPosition(int32_t part, float out[2]);

    ScreenLayoutPack pack_;
    DrawObjectQlvBase* anchor_ = nullptr;
    DrawObjectQlvBase* map_ = nullptr;
    DrawObjectQlvBase* cursor_ = nullptr;
    bool moving_ = false;
    bool closed_ = false;
    int32_t shown_ = 0;
    int32_t requested_ = 0;
    float start_[2] = {};
    float end_[2] = {};
    float t_ = 0;
    float offset_[2] = {};
    float screenOffset_[2] = {};
    float cursorPoint_[2] = {};
};
