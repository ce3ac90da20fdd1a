#pragma once
// HtmlViewer: runs the system's web viewer on the page whose address is the setting
// "standard.web_page" (empty by default; nothing is fetched by the program itself). It brings
// up the network libraries, starts the viewer once the volatile memory is handed over, lets it
// draw inside the frame through a scene object, waits until the player closes it, shuts it
// down and tears everything down again. The web-page task steps it once a frame.
#include <cstdint>

#include "platform/utility/HtmlViewer.h"
#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/SceneObject.h"

// The page address setting (declared by the program's storage task rows).
constexpr const char* kHtmlViewerPageSetting = "standard.web_page";

class HtmlViewer {
  public:
    DECLARE_HEAP_ALLOCATED

    HtmlViewer();
    ~HtmlViewer();

    void Start(void* memory, uint32_t size, uint32_t mode);
    void Step();
    void Draw();
    bool IsDone() const { return step_ == 6; }
    int32_t GetStep() const { return step_; }
    const SceUtilityHtmlViewerParam& Params() const { return params_; }
    // The object the scene draws while the viewer is visible (it steps the viewer).
    SceneObject* GetDrawObject() { return &drawObject_; }

    // Whether the volatile memory is handed over (the owner's hook; none: yes).
    void SetDialogReadyHook(bool (*ready)()) { ready_ = ready; }
    // Told of each stage: "libraries up", "cookies loaded", "viewer started", "viewer shut
    // down", "cookies saved", "libraries down".
    static void SetStageObserver(void (*observer)(const char* stage));

  private:
    class DrawObject : public SceneObject {
      public:
        DrawObject() : SceneObject(13) {}
        void Draw() override;
    };
    void BringUp();
    void TearDown();
    void Fill();

    int32_t started_ = 0;
    SceUtilityHtmlViewerParam params_{};
    void* memory_ = nullptr;
    uint32_t memorySize_ = 0;
    uint32_t mode_ = 0;
    int32_t step_ = 0;
    DrawObject drawObject_;
    IntrusiveList group_;
    char url_[256] = {};
    bool (*ready_)() = nullptr;
};
