/*
 * Drives both preview views from one embedded face maker. Setup starts the loading; Update and
 * Draw both pass through IsReady, which steps it and, on its first success, marks both views for
 * building and publishes the face. The face setters write to the face maker, and some also raise a
 * dirty flag. The next Update in the matching mode rebuilds the figure or the body, hands camera
 * and lights to slot 1 and poses the model. Draw leaves out a view whose flag is still up, so
 * Update has to run before it.
 */
#include "standard/human3d/FaceEditPreview.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/HumanServices.h"
#include "standard/human3d/LightSet.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/wqPrim.h"

namespace {

// Angles are kept in degrees, while the matrix calls count 65536 units to a full turn: 65536 / 360
// is about 182.04443, so 90 degrees become about 16384.
constexpr float kDegreesToAngle = 182.04443f;
constexpr int32_t kPreviewSlot = 1;

// Part sets and descriptions hold 32-bit guest addresses. Null and a host pointer outside guest
// memory both give 0, so a caller cannot tell the two apart.
uint32_t Guest(const void* p) {
    return p != nullptr && guest::contains(p) ? guest::toGuest(p) : 0;
}

// Swaps the four bytes end for end: 0x11223344 becomes 0x44332211.
uint32_t ByteReversed(uint32_t c) {
    return (c & 0xFF) << 24 | (c & 0xFF00) << 8 | (c >> 8 & 0xFF00) | c >> 24;
}

// Eye and target share x and height, so the camera looks level along z at the vertical axis
// through the origin. A fov of 0 keeps the value a new Camera3D starts with.
void HandCamera(float eyeY, float eyeZ, int32_t fov) {
    if (gCameraSet == nullptr) {
        return;
    }
    Camera3D camera;
    camera.SetEye(0.0f, eyeY, eyeZ);
    camera.SetTarget(0.0f, eyeY, 0.0f);
    if (fov != 0) {
        camera.SetFov(fov);
    }
    gCameraSet->SetCamera(kPreviewSlot, camera);
}

void HandLights() {
    if (gLightSetTable == nullptr) {
        return;
    }
    LightSet lights;
    FaceEditPreview::FillLights(&lights);
    gLightSetTable->SetLights(kPreviewSlot, &lights);
}

// The slider byte of each shape-slider member, in the order of the setters.
constexpr uint8_t kSliderBytes[FaceEditPreview::kShapeSliders] = {
    25, 26, 27, 28, 29, 30, 33, 36, 34, 35, 37, 38, 39, 41,
    43, 42, 40, 47, 44, 51, 46, 45, 48, 49, 50, 31, 32};

}  // namespace

FaceEditPreview::FaceEditPreview() {
    mode = 0;
    wqMatIdentity(&faceMatrix);
    wqMatIdentity(&bodyMatrix);
}

FaceEditPreview::~FaceEditPreview() {
    Term();
}

// Writes the first two records and leaves any others as they were. The directions are not unit
// length and point almost opposite ways, so a white light and a dimmer bluish one come from
// opposite sides.
void FaceEditPreview::FillLights(LightSet* lights) {
    const float directions[2][3] = {{-7.0f, 0.4f, -7.0f}, {2.0f, 0.0f, 1.6f}};
    const float diffuse[2][3] = {{1.0f, 1.0f, 1.0f}, {0.2f, 0.4f, 0.8f}};
    for (int i = 0; i < 2; ++i) {
        LightRecord& r = lights->records[i];
        r.enabled = 1;
        for (int k = 0; k < 3; ++k) {
            r.direction[k] = directions[i][k];
            r.ambient[k] = 0.2f;
            r.diffuse[k] = diffuse[i][k];
        }
    }
}

void FaceEditPreview::Setup(CHeap* workHeap) {
    heap = workHeap;
    faceMaker.Init(heap, 0);
    HeapScope scope(heap);
    // An edited kit of flat colours for the own club's outfield players, all numbered 10.
    auto* appearance = static_cast<TeamAppearance*>(MemAllocAligned(sizeof(TeamAppearance), 16));
    // If the allocation fails, no human model is made here. While human is null IsReady returns 0,
    // and neither view is built or drawn.
    if (appearance != nullptr) {
        std::memset(appearance, 0, sizeof *appearance);
        OutfitBlock& o = appearance->kits[0].outfield;
        for (int32_t& c : o.shirtColours) {
            c = 77;
        }
        for (int32_t& c : o.shortsColours) {
            c = 77;
        }
        for (int32_t& c : o.socksColours) {
            c = 77;
        }
        for (int32_t& c : o.numberColours) {
            c = 83;
        }
        HumanDescription d;
        std::memset(&d, 0, sizeof d);
        d.appearance[0] = Guest(appearance);
        d.club[0] = kOwnClub;
        d.outfieldWanted[0] = 1;
        std::memset(d.numbers[0], 10, sizeof d.numbers[0]);
        if (human == nullptr) {
            human = new HumanModel(heap);
        }
        if (human != nullptr) {
            human->Setup(&d);
        }
        // The kit block is freed as soon as human->Setup returns, so the guest address stored in d
        // is good for that call only.
        MemFree(appearance);
    }
    figureList.Add(&figure);
}

// Clearing human lets the destructor call this again after an explicit Term, and clearing built
// makes the next successful IsReady publish the face and mark both views again.
void FaceEditPreview::Term() {
    if (human != nullptr) {
        HeapScope scope(heap);
        human->Release();
        delete human;
        human = nullptr;
    }
    body.Release();
    figure.Release();
    figureList.Release();
    faceMaker.Term();
    built = 0;
}

int32_t FaceEditPreview::IsReady() {
    // The tests run left to right, so each call advances the model load by a step, and the face
    // maker is not asked until StepLoad returns 1. Update and Draw both come here, so loading can
    // advance twice in a frame.
    if (human == nullptr || human->StepLoad() != 1 || !faceMaker.IsReady()) {
        return 0;
    }
    if (built == 0) {
        faceDirty = 1;
        bodyDirty = 1;
        faceMaker.ApplyShape();
        PublishFace();
        built = 1;
    }
    return 1;
}

void FaceEditPreview::Update() {
    if (IsReady() == 0) {
        return;
    }
    if (mode == 0) {
        StepFaceView();
    } else if (mode == 1) {
        StepBodyView();
    }
}

void FaceEditPreview::Draw() {
    if (IsReady() == 0) {
        return;
    }
    if (mode == 0) {
        DrawFaceView();
    } else if (mode == 1) {
        DrawBodyView();
    }
}

void FaceEditPreview::SetMode(int32_t m) {
    // Asking for the current mode changes nothing. Only a real switch turns the entered view back
    // to angle 0 and has it rebuilt.
    if (m == mode) {
        return;
    }
    mode = m;
    if (m == 0) {
        faceAngle = 0.0f;
        faceDirty = 1;
        PublishFace();
    } else if (m == 1) {
        bodyAngle = 0.0f;
        bodyDirty = 1;
    }
}

void FaceEditPreview::SetViewport(int32_t view, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (view == 0) {
        view0 = {x, y, w, h};
    } else if (view == 1) {
        view1 = {x, y, w, h};
    }
}

// The cast to int16_t gives the low half its sign: 450 turns by 45 degrees, and 0xFFF6 is read as
// -10 and turns by -1 degree. The sum is not wrapped at 360.
void FaceEditPreview::Rotate(int32_t delta) {
    const float d = static_cast<float>(static_cast<int16_t>(delta & 0xFFFF)) * 0.1f;
    faceAngle += d;
    bodyAngle += d;
}

void FaceEditPreview::SetFaceParams(const uint8_t params[kParamsSize]) {
    faceMaker.SetFaceParams(params);
    // Only the body view is flagged. The face view is rebuilt after SetSkinTone, on a switch to
    // mode 0 and at the first successful IsReady.
    bodyDirty = 1;
}

void FaceEditPreview::GetFaceParams(uint8_t out[kParamsSize]) const {
    faceMaker.GetFaceParams(out);
}

void FaceEditPreview::SetHairStyle(int32_t v) {
    faceMaker.SetHairStyle(v);
    bodyDirty = 1;
}

void FaceEditPreview::SetHairColour(int32_t v) {
    faceMaker.SetHairColour(v);
    bodyDirty = 1;
}

void FaceEditPreview::SetGlasses(int32_t v) {
    faceMaker.SetGlasses(static_cast<uint8_t>(v));
    bodyDirty = 1;
}

void FaceEditPreview::SetFacePart(int32_t part, int32_t v) {
    // The value is cut to its low eight bits before the face maker sees it, so 300 arrives as 44.
    // An unknown part number is ignored.
    const auto b = static_cast<uint8_t>(v);
    switch (part) {
        case 0:
            faceMaker.SetSkinTone(b);
            break;
        case 1:
            faceMaker.SetBaseFace(b);
            break;
        case 2:
            faceMaker.SetPairImages(b);
            break;
        case 3:
            faceMaker.SetPairColour(b);
            break;
        case 4:
            faceMaker.SetPartA(b);
            break;
        case 5:
            faceMaker.SetCornerColour(b);
            break;
        case 6:
            faceMaker.SetPartB(b);
            break;
        case 7:
            faceMaker.SetPartC(b);
            break;
        case 8:
            faceMaker.SetPartD(b);
            break;
        case 9:
            faceMaker.SetPartDColour(b);
            break;
        case 10:
            faceMaker.SetPartE(b);
            break;
        case 11:
            faceMaker.SetPartEColour(b);
            break;
        default:
            break;
    }
}

void FaceEditPreview::SetPairPlacement(int32_t which, int32_t v) {
    // Placement values are signed bytes, so 255 arrives as -1.
    const auto b = static_cast<int8_t>(v);
    switch (which) {
        case 0:
            faceMaker.SetPairHeight(b);
            break;
        case 1:
            faceMaker.SetPairSpacing(b);
            break;
        case 2:
            faceMaker.SetPairTilt(b);
            break;
        default:
            break;
    }
}

// The table holds each of the bytes 25 to 51 exactly once, so no two members share a slider. A
// member outside the table gives -1.
int32_t FaceEditPreview::ShapeSliderByte(int32_t member) {
    return member >= 0 && member < kShapeSliders ? kSliderBytes[member] : -1;
}

void FaceEditPreview::SetShapeSlider(int32_t member, int32_t v) {
    const int32_t byte = ShapeSliderByte(member);
    if (byte >= 0) {
        // The face maker counts sliders from 0 while the table counts from the start of the block:
        // member 6 names byte 33 and so reaches slider 8. No dirty flag is raised, since
        // StepBodyView applies the shape on every step.
        faceMaker.SetSlider(byte - 25, static_cast<int8_t>(v));
    }
}

void FaceEditPreview::PublishFace() {
    // The image is composed before the manager is tested, so this work is done even when there is
    // no manager to receive it.
    const uint8_t* image = faceMaker.BuildFaceImage();
    if (gEditFaceManager != nullptr) {
        gEditFaceManager->SetFaceImage(0, image);
        gEditFaceManager->SetFaceData(0, faceMaker.FaceTextureImage());
    }
    uint8_t params[kParamsSize];
    GetFaceParams(params);
    // Only the first 10 of the 52 parameter bytes go into the player's record; the shape sliders,
    // which begin at byte 25, are not among them.
    std::memcpy(sim_state().own.edit_player.face_settings, params, 10);
}

CharacterDescription FaceEditPreview::FaceParts() {
    CharacterDescription d;
    d.head = faceMaker.HeadModel();
    d.headTextures = TextureManager::LibraryTable(faceMaker.FaceTextures());
    d.hair = faceMaker.GetHairModel();
    d.hairTextures = TextureManager::LibraryTable(faceMaker.GetHairTextures());
    d.accessory = faceMaker.GetGlassesModel();
    d.accessoryTextures = TextureManager::LibraryTable(faceMaker.GetGlassesTextures());
    d.accessoryOn = faceMaker.HasGlasses() ? 1 : 0;
    return d;
}

void FaceEditPreview::BuildFaceView() {
    TextureWaitGe();
    HumanPartSet parts;
    std::memset(&parts, 0, sizeof parts);
    human->SetEmblemFlag(0);
    // Two skin tones go in: the first from the face parameter block, the second the member that
    // SetSkinTone changes.
    human->Update(0, 0, &parts, 0, keeperMode == 0 ? 1 : 0, faceMaker.Params().skinTone, skinTone);
    const CharacterDescription d = FaceParts();
    // The face maker's head, hair and glasses replace words of the set that human->Update was just
    // handed, so these writes must stay after that call. The indexes count 32-bit words, which
    // ties them to the layout of HumanPartSet: word 97 lies at byte 388.
    auto* w = reinterpret_cast<uint32_t*>(&parts);
    w[3] = Guest(d.head);
    w[6] = Guest(d.headTextures);
    w[9] = Guest(d.hair);
    w[10] = Guest(d.hairTextures);
    w[97] = Guest(d.accessory);
    w[98] = Guest(d.accessoryTextures);
    w[99] = static_cast<uint32_t>(d.accessoryOn);
    parts.headWidth = 1.0f;
    parts.height = height;
    figure.Release();
    figure.Setup(&parts);
    figure.SetMotion(nullptr);
    figure.SetMotion(static_cast<const WqMotion*>(
        human->Motion() != 0 ? guest::toHost(human->Motion()) : nullptr));
    // A fixed frame with speed 0 holds the figure in one pose, although StepFaceView steps the
    // motion every time.
    figure.SetFrame(1.99f);
    figure.SetSpeed(0.0f);
}

void FaceEditPreview::StepFaceView() {
    // The rebuild comes first because BuildFaceView releases the figure and sets it up again; the
    // settings below then go to the new one.
    if (faceDirty != 0) {
        BuildFaceView();
        faceDirty = 0;
    }
    HandCamera(1.74f, 7.25f, 0);
    HandLights();
    figure.forceLod = 1;
    figure.forcedLod = 0;
    figure.shadowOn = 0;
    WqMatrix scaling;
    wqMatScaling(&scaling, 0.2f, 0.2f, 0.2f);
    wqMatRotateY(&faceMatrix, &scaling, static_cast<int32_t>(faceAngle * kDegreesToAngle));
    figure.SetPlacementMatrix(&faceMatrix);
    figure.EnableScissor(1);
    figure.EnableScreenCentre(1);
    // The face view sits 4 pixels below its viewport.
    figure.SetScissor(static_cast<int16_t>(view0.x), static_cast<int16_t>(view0.y + 4),
                      static_cast<int16_t>(view0.w), static_cast<int16_t>(view0.h));
    figure.SetScreenCentre(static_cast<int16_t>(view0.x), static_cast<int16_t>(view0.y + 4));
    figure.SetHeight(height);
    figure.bodyType = bodyType;
    figure.StepMotionAndPose();
}

void FaceEditPreview::BuildBodyView() {
    TextureWaitGe();
    body.Release();
    const CharacterDescription d = FaceParts();
    body.Setup(&d);
    body.headWidth = 1.0f;
    body.SetExternalPose(1);
    body.EvaluatePose();
}

void FaceEditPreview::StepBodyView() {
    // The shape is applied on every step, ahead of the dirty test, so a rebuild in the same step
    // already finds it in place.
    faceMaker.ApplyShape();
    if (bodyDirty != 0) {
        BuildBodyView();
        bodyDirty = 0;
    }
    HandCamera(17.3f, 21.2f, 2730);
    HandLights();
    WqMatrix rotation, translation;
    wqMatRotationY(&rotation, static_cast<int32_t>(bodyAngle * kDegreesToAngle));
    wqMatTranslation(&translation, 0.0f, 0.8f, 0.0f);
    // A turn about y leaves a shift along y unchanged, so these two could be multiplied in either
    // order. Adding a sideways shift would make the order matter.
    wqMatMultiply(&bodyMatrix, &rotation, &translation);
    body.SetLocalMatrix(&bodyMatrix);
    body.SetScissor(1);
    body.SetScreenOffset(1);
    body.SetScissorRect(static_cast<int16_t>(view1.x), static_cast<int16_t>(view1.y),
                        static_cast<int16_t>(view1.w), static_cast<int16_t>(view1.h));
    body.SetScreenOffsetPos(static_cast<int16_t>(view1.x), static_cast<int16_t>(view1.y));
    body.Step();
    body.SetExternalPose(1);
    body.EvaluatePose();
    body.blinkAlwaysOn = 1;
}

void FaceEditPreview::DrawFaceView() {
    // A change made after the last Update leaves the flag up, and the face is then not drawn until
    // StepFaceView has rebuilt the figure.
    if (faceDirty != 0) {
        return;
    }
    figure.UpdateLod();
    figureList.PrepareAll();
}

void FaceEditPreview::DrawBodyView() {
    if (bodyDirty == 0) {
        body.Draw();
    }
}

void FaceEditPreview::DrawColorQuad(uint32_t colour, float left, float top, float right,
                                    float bottom) {
    struct Point {
        float x, y;
        uint32_t colour;
    };
    // Static storage keeps the corner addresses valid after the function returns.
    static Point points[4];
    const uint32_t c = ByteReversed(colour);
    // Each edge moves by half a pixel, so a left edge of 10 is drawn at 10.5. DrawTexturedQuad
    // uses its edges as given.
    left += 0.5f;
    top += 0.5f;
    right += 0.5f;
    bottom += 0.5f;
    // The corners zigzag from left to right as in a triangle strip: the first three make one half
    // of the rectangle and the last three the other.
    points[0] = {left, top, c};
    points[1] = {left, bottom, c};
    points[2] = {right, top, c};
    points[3] = {right, bottom, c};
    wqBeginPrim(1, 1);
    wqDrawPrimPolygon(1, points, 4, -1.0f);
    wqEndPrim();
}

void FaceEditPreview::DrawTexturedQuad(uint32_t colour, float left, float top, float right,
                                       float bottom, float uLeft, float vTop, float uRight,
                                       float vBottom, float depth) {
    struct Point {
        float x, y;
        uint32_t colour;
        float u, v;
    };
    static Point points[4];
    const uint32_t c = ByteReversed(colour);
    // Each corner carries its own texel pair, and the pairs must follow the same zigzag as the
    // positions or the picture is twisted.
    points[0] = {left, top, c, uLeft, vTop};
    points[1] = {left, bottom, c, uLeft, vBottom};
    points[2] = {right, top, c, uRight, vTop};
    points[3] = {right, bottom, c, uRight, vBottom};
    wqSetPrimBlendMode(1);
    wqBeginPrim(2, 1);
    wqDrawPrimPolygon(1, points, 4, depth);
    wqEndPrim();
}
