#pragma once
// FaceEditPreview: the live 3D picture of the edit player on the player-edit screens, hosted by
// task row 10. Mode 0 shows a close-up of the head of a full human figure, mode 1 the whole
// person as a lighter character model; both wear the face the embedded face maker composes
// from the 52-byte face parameter block. The finished face goes to the face manager's slot 0
// and the edit player's record.
// The screen-space quad helpers DrawColorQuad and DrawTexturedQuad live here as well.
// Module of the 3D presentation; it uses the human model and figure, the face maker, the camera
// and light slots and the season data's edit player.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/CharacterModel.h"
#include "standard/human3d/EditFaceMaker.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/SceneEffects.h"

class CHeap;
class HumanModel;
class LightSet;

struct FaceEditView {
    int32_t x = 0, y = 0, w = 480, h = 272;
};

class FaceEditPreview {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kParamsSize = 52;
    static constexpr int32_t kOwnClub = 226;

    FaceEditPreview();
    virtual ~FaceEditPreview();

    void Setup(CHeap* heap);
    void Term();
    // Ready once the human model (stepped here) and the face maker have loaded.
    int32_t IsReady();
    void Update();
    // Scene slot 1.
    void Draw();
    void SetMode(int32_t mode);
    void SetViewport(int32_t view, int32_t x, int32_t y, int32_t w, int32_t h);
    // The low 16 bits of delta, signed, in tenths of a degree, turn both views.
    void Rotate(int32_t delta);
    void SetHeight(int32_t cm) { height = cm; }
    void SetBodyType(int32_t type) { bodyType = type; }
    void SetSkinTone(int32_t tone) {
        skinTone = tone;
        faceDirty = 1;
    }
    void SetFaceParams(const uint8_t params[kParamsSize]);
    void GetFaceParams(uint8_t out[kParamsSize]) const;
    // The face to face slot 0 of the face manager and the face settings of the edit player.
    void PublishFace();

    // Single fields of the face block, bounded by the face maker.
    void SetHairStyle(int32_t v);
    void SetHairColour(int32_t v);
    void SetGlasses(int32_t v);
    // Face parts 0-11: skin tone, base face, pair images, pair colour, part A, corner colour,
    // parts B, C, D, D colour, E, E colour.
    static constexpr int32_t kFaceParts = 12;
    void SetFacePart(int32_t part, int32_t v);
    // Pair placement 0-2: height, spacing, tilt.
    void SetPairPlacement(int32_t which, int32_t v);
    // Shape slider members 0-26, each naming its own slider byte.
    static constexpr int32_t kShapeSliders = 27;
    void SetShapeSlider(int32_t member, int32_t v);
    // The slider byte (25 + k) of a slider member.
    static int32_t ShapeSliderByte(int32_t member);

    // A coloured rectangle (colour in GE order) and a textured one with its texel corners.
    static void DrawColorQuad(uint32_t colour, float left, float top, float right, float bottom);
    static void DrawTexturedQuad(uint32_t colour, float left, float top, float right, float bottom,
                                 float uLeft, float vTop, float uRight, float vBottom, float depth);

    const EditFaceMaker& FaceMaker() const { return faceMaker; }
    HumanFigure& Figure() { return figure; }
    CharacterModel& Body() { return body; }
    HumanModel* Human() const { return human; }
    // The two lights both views hand to light slot 1.
    static void FillLights(LightSet* lights);

    CHeap* heap = nullptr;
    int32_t mode = -1;
    HumanModel* human = nullptr;
    HumanFigure figure;
    HumanFigureList figureList;
    EditFaceMaker faceMaker;
    CharacterModel body;
    int32_t built = 0;
    int32_t faceDirty = 0;
    int32_t bodyDirty = 0;
    FaceEditView view0;
    FaceEditView view1;
    int32_t height = 180;
    int32_t bodyType = 0;
    int32_t skinTone = 0;
    int32_t keeperMode = 3;
    WqMatrix faceMatrix;
    float faceAngle = 0.0f;
    WqMatrix bodyMatrix;
    float bodyAngle = 0.0f;

  private:
    void StepFaceView();
    void BuildFaceView();
    void StepBodyView();
    void BuildBodyView();
    void DrawFaceView();
    void DrawBodyView();
    // The face maker's head, hair and glasses as a character description.
    CharacterDescription FaceParts();
};
