#pragma once
// The ending's five plain screens, all of pack 165: the scenes' backdrops, the photo and name
// plate, the staff roll and the two closing logos. They share the plain phases (0 loading, 1
// ready, 2 opening, 3 shown, 4 decided, 5 closing, 6 closed, 7 before start): entering 2, 3 or 5
// plays 0x10002, 0x10001 or 0x10003 on the screen's main instance; open (from 1, 5, 6) enters
// 2, close (from 2..4) enters 5, and 5 becomes 6 when the close animation has ended.
// Module of the event and report menus; it uses the layout pack, the message packs and the
// ending-photo task.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/MenuCtrl_EndingScene.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvSprite.h"

class DrawObjectQlvBase;
class FileBase;
class QlvPart;
class TaskEndingPhoto;

class EndingPlainScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 165;
    static constexpr int32_t kTextFile = 421;

    EndingPlainScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void UpdatePaused() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 0; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override { sortLayer_ = layer; }
    void SetOffset(const float[2]) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    int32_t Phase() const { return phase_; }
    // Steps an instance; true when its animation has ended. Chaining: 0x10002 and 0x10006 go on
    // with 0x10001, 0x10004 with 0x10005 and 0x1000C with 0x1000D; any other ended animation
    // stops the instance where it is.
    static bool StepChained(DrawObjectQlvBase* instance);
    static bool StepOnly(DrawObjectQlvBase* instance);

  protected:
    void Enter(int32_t phase);
    virtual DrawObjectQlvBase* MainInstance() const = 0;
    virtual void Build() = 0;
    virtual void DestroyInstances() = 0;
    // The screen's own step in phases 2..5 (after the shared close check).
    virtual void Step() = 0;
    void SortLayerOf(DrawObjectQlvBase* instance, uint8_t priority) const;
    // The pack and the ending's text file, waited for with the screen's resources.
    void AcquireWithTexts();
    void ReleaseTexts();

    ScreenLayoutPack pack_;
    FileBase* texts_ = nullptr;
    int32_t phase_ = 7;
    int32_t sortLayer_ = 0;
};

class EndingBackdropScreen : public EndingPlainScreen {
  public:
    using EndingPlainScreen::EndingPlainScreen;
    ~EndingBackdropScreen() override { ReleaseResources(); }
    // Keeps n below 10 (true), else resets to 0 (false).
    bool Select(int32_t n);
    int32_t Scene() const { return scene_; }
    int32_t ItemOf(int32_t scene) const;
    void DrawContents() override;

  protected:
    DrawObjectQlvBase* MainInstance() const override { return items_[scene_]; }
    void Build() override;
    void DestroyInstances() override;
    void Step() override;

  private:
    DrawObjectQlvBase* items_[EndingScene::kScenes] = {};
    int32_t itemIds_[EndingScene::kScenes] = {};
    int32_t scene_ = 0;
};

// The name text of a plate, drawn at the plate's text slot in its sort order.
struct EndingNameText : AttachedDrawable {
    void Draw() override { font.Draw(); }
    Font font;
};

class EndingPhotoScreen : public EndingPlainScreen {
  public:
    static constexpr int32_t kNameUnits = 18;

    using EndingPlainScreen::EndingPlainScreen;
    ~EndingPhotoScreen() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    // Refused when n > 9 or without a loaded photo task.
    bool Select(int32_t n, const EndingFeatured& player);
    // The photo task's scene setting of scene n: 2 becomes 10 and 8 becomes 12.
    static int32_t SettingOf(int32_t n);
    int32_t Scene() const { return scene_; }
    bool PhotoShown() const { return photoShown_; }
    const char16_t* NameText() const { return name_.font.GetText(); }
    void DrawContents() override;

  protected:
    DrawObjectQlvBase* MainInstance() const override;
    void Build() override;
    void DestroyInstances() override;
    void Step() override;

  private:
    static TaskEndingPhoto* Photo();
    bool OpeningDone();

    MessageTable scenesTable_;
    DrawObjectQlvBase* items_[EndingScene::kScenes] = {};
    DrawObjectQlvBase* plates_[EndingScene::kScenes] = {};
    DrawObjectQlvBase* black_ = nullptr;
    EndingNameText name_;
    int32_t scene_ = 0;
    bool photoShown_ = false;
};

// One line of the roll.
struct EndingRollLine : AttachedDrawable {
    void Draw() override { font.Draw(); }
    Font font;
    int32_t entry = -1;
};

class StaffRollScreen : public EndingPlainScreen {
  public:
    static constexpr int32_t kLines = 16;

    using EndingPlainScreen::EndingPlainScreen;
    ~StaffRollScreen() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void DrawContents() override;

    // Line i's place and list entry at a scroll offset.
    static int32_t LineY(int32_t i, float offset);
    static int32_t LineEntry(int32_t i, float offset);
    float Offset() const { return offset_; }
    int32_t Entry(int32_t i) const { return lines_[i].entry; }
    const EndingRollLine& Line(int32_t i) const { return lines_[i]; }

  protected:
    DrawObjectQlvBase* MainInstance() const override { return roll_; }
    void Build() override;
    void DestroyInstances() override;
    void Step() override;

  private:
    void Show(int32_t i, int32_t entry);

    MessageTable linesTable_;
    DrawObjectQlvBase* roll_ = nullptr;
    EndingRollLine lines_[kLines];
    float offset_ = 0;
};

class EndingLogoScreen : public EndingPlainScreen {
  public:
    EndingLogoScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t second = 0)
        : EndingPlainScreen(owner, id, heap), second_(second) {}
    ~EndingLogoScreen() override { ReleaseResources(); }
    void DrawContents() override;

  protected:
    DrawObjectQlvBase* MainInstance() const override { return layout_; }
    void Build() override;
    void DestroyInstances() override;
    void Step() override;

  private:
    int32_t second_ = 0;
    DrawObjectQlvBase* layout_ = nullptr;
    DrawObjectQlvBase* parts_ = nullptr;
    QlvPart* at_ = nullptr;
};

class EndingLogoScreen2 : public EndingLogoScreen {
  public:
    EndingLogoScreen2(TaskBase* owner, int32_t id, CHeap* heap)
        : EndingLogoScreen(owner, id, heap, 1) {}
};
