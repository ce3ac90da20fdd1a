#pragma once
// The hosts of 3D views made elsewhere (task rows 10 to 16 but 13) and the panel and plain
// screen hosts (rows 13 and 5). Each forwards its task operations to the object it embeds.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/human3d/ClubModelView.h"
#include "standard/human3d/FaceEditPreview.h"
#include "standard/ui/ClubNenpyouPhoto.h"

class FileBase;
class MenuScreen;

// Row 10: the face editor's preview, published in gFaceEditPreview while the task exists.
class TaskFaceEditPreview : public TaskBase {
  public:
    TaskFaceEditPreview(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                        int32_t creatorRow, int32_t creatorArgument);
    ~TaskFaceEditPreview() override;
    void Update() override;
    void Draw(int sceneSlot) override;
    // Resets the face to a zeroed block and steps the preview.
    void SetFaceParams(int32_t zero);
    void GetFaceParams(uint8_t out[FaceEditPreview::kParamsSize]) const;

    FaceEditPreview preview;
    int32_t enabled = 0;
};
extern FaceEditPreview* gFaceEditPreview;

// Rows 11 and 12: a view of the player's current club (club 226 is the own club record, others
// come from the club table), published from Init to Term.
class TaskClubView : public TaskBase {
  public:
    TaskClubView(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                 int32_t creatorRow, int32_t creatorArgument, ClubModelView** published);
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    ClubModelView view;
    int32_t enabled = 1;

  private:
    ClubModelView** published_;
};
class TaskUniformEdit3D : public TaskClubView {
  public:
    TaskUniformEdit3D(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                      int32_t creatorRow, int32_t creatorArgument);
};
class TaskEditTop3D : public TaskClubView {
  public:
    TaskEditTop3D(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                  int32_t creatorRow, int32_t creatorArgument);
};
extern ClubModelView* gUniformEditView;
extern ClubModelView* gEditTopView;

// Row 14: the model showcase over the resource-set package of file 30.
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

// Row 15: the club chronicle's photo; a request made before it is ready waits (the last one).
class TaskClubNenpyouPhoto : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;
    void Request(int32_t a, int32_t b, int32_t c, int32_t d);

    ClubNenpyouPhoto photo;
    int32_t drawFlag = 0;
    int32_t pending[4] = {-1, 0, 0, 0};
};

// Row 16: the ending's photo for its kind (the task's argument).
class TaskEndingPhoto : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    int32_t kind = 0;
    int32_t built = 0;
    int32_t drawFlag = 0;
    int32_t draws = 0;
};

// Row 13: one panel screen of variant 0..2, made through the maker the player screens
// register (a plain ready screen without one).
class TaskPanel : public TaskBase {
  public:
    using PanelMaker = MenuScreen* (*)(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);
    using PanelContent = void (*)(MenuScreen* panel, int32_t a, int32_t b, const void* data);
    static void SetPanelMaker(PanelMaker make, PanelContent content);

    using TaskBase::TaskBase;
    void Term() override;
    void Update() override;
    void CreatePanel(int32_t variant);
    void SetVisible(bool visible);
    void SetContent(int32_t a, int32_t b);
    void SetPanelData(const void* data);
    MenuScreen* Panel() const;

    int32_t panelId = -1;
    int32_t content[2] = {};
    const void* data = nullptr;
};

// Row 5: the shared plain screen of pack 172 (made through the maker the screen framework
// registers; a plain ready screen without one), started and opened once ready.
class TaskSimpleScreen : public TaskBase {
  public:
    using ScreenMaker = MenuScreen* (*)(TaskBase* owner, int32_t id, CHeap* heap);
    static void SetScreenMaker(ScreenMaker make);

    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Update() override;
    MenuScreen* Screen() const;

    int32_t screenId = -1;
};
