/*
 * Shows one still figure in a menu rectangle by polling its loads from the draw call. Init
 * describes the person and requests the head, then each Draw runs Update, which sets the camera
 * and steps the loading until model and head are both ready. The first ready Update runs Start
 * once, and started_ guards against a repeat until Term clears it. Draw leaves the figure alone
 * until that has happened, so callers can draw from the first frame.
 */
#include "standard/human3d/EditTop3D.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/FaceEditPreview.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/LightSet.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"

EditTop3D::EditTop3D() {
    wqMatIdentity(&placement_);
}

EditTop3D::~EditTop3D() {
    Term();
}

void EditTop3D::Init(CHeap* heap, const TeamAppearance* appearance, int32_t clubId) {
    heap_ = heap;
    head_.Request(heap);
    HumanDescription d;
    std::memset(&d, 0, sizeof d);
    d.appearance[0] =
        appearance != nullptr && guest::contains(appearance) ? guest::toGuest(appearance) : 0;
    d.club[0] = clubId;
    d.outfieldWanted[0] = 1;
    std::memset(d.numbers, 10, sizeof d.numbers);
    HeapScope scope(heap);
    if (human_ == nullptr) {
        human_ = new HumanModel(heap);
    }
    if (human_ != nullptr) {
        human_->Setup(&d);
    }
    // The list is emptied before the add, so a second Init still leaves the figure in it once.
    figureList_.Release();
    figureList_.Add(&figure_);
}

void EditTop3D::Term() {
    head_.Release();
    if (human_ != nullptr) {
        HeapScope scope(heap_);
        human_->Release();
        delete human_;
        human_ = nullptr;
    }
    figure_.Release();
    figureList_.Release();
    // Cleared only after the model is gone, because the HeapScope above needs the heap the model
    // was created on.
    heap_ = nullptr;
    started_ = 0;
}

bool EditTop3D::Update() {
    if (gCameraSet != nullptr) {
        Camera3D camera;
        camera.SetEye(0.0f, 7.3f, 37.4f);
        camera.SetTarget(0.0f, 7.3f, 0.0f);
        gCameraSet->SetCamera(1, camera);
    }
    // The order matters: the head is not built until StepLoad has returned 1, and a false result
    // just means asking again next frame.
    if (human_ == nullptr || human_->StepLoad() != 1 || head_.Build() != 1) {
        return false;
    }
    if (started_ == 0) {
        Start();
        started_ = 1;
    }
    return true;
}

void EditTop3D::Start() {
    HumanPartSet parts;
    std::memset(&parts, 0, sizeof parts);
    human_->Update(0, 0, &parts, 0, 0, head_.person.ShadeIndex(), 13);
    // The head is dressed into the parts the model has just filled, and SetupStill then takes the
    // combined set.
    head_.Dress(&parts, *human_);
    head_.FlattenFace();
    StockHead::SetupStill(&figure_, parts, *human_);
    figure_.SetPlacementMatrix(&placement_);
    if (gLightSetTable != nullptr) {
        LightSet lights;
        FaceEditPreview::FillLights(&lights);
        gLightSetTable->SetLights(1, &lights);
    }
}

void EditTop3D::Draw() {
    if (!Update()) {
        return;
    }
    figure_.SetScissor(static_cast<int16_t>(x_), static_cast<int16_t>(y_), static_cast<int16_t>(w_),
                       static_cast<int16_t>(h_));
    figure_.SetScreenCentre(static_cast<int16_t>(x_), static_cast<int16_t>(y_));
    figure_.UpdateLod();
    figureList_.PrepareAll();
}

void EditTop3D::SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
}
