#pragma once
// ClubEditBaseScreen: the club editor's base menu on pack 140: seven spots (name part 1 and 2,
// decide, home town, combined name, emblem, kit; three when re-editing), the four texts shown
// beside them, the club's emblem and its first colour. It decides the chosen spot's value
// (0..6) and has no cancel of its own.
#include <cstdint>

#include "standard/human3d/UniformEdit3D.h"
#include "standard/menu/club/HotSpotScreen.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/QlvPartModifiers.h"
#include "standard/ui/TemplateMenuList.h"

class DrawObjectQlvBase;
class QlvSingleTexture;

constexpr int32_t kClubEditPack = 140;

class ClubEditBaseScreen : public HotSpotScreen {
  public:
    enum Spot : int32_t {
        kNamePart1 = 0,
        kNamePart2 = 1,
        kDecide = 2,
        kHomeTown = 3,
        kCombinedName = 4,
        kEmblem = 5,
        kKit = 6,
        kSpots = 7,
    };
    enum Text : int32_t { kTextPart1 = 0, kTextPart2 = 1, kTextTown = 2, kTextCombined = 3 };

    ClubEditBaseScreen(TaskBase* owner, int32_t id, CHeap* heap) : HotSpotScreen(owner, id, heap) {}
    ~ClubEditBaseScreen() override { ReleaseResources(); }

    // The spot table of a layout: the layout child, the spot's item and its up, down, left and
    // right neighbours.
    struct SpotLink {
        int32_t child, item, up, down, left, right;
    };
    static const SpotLink& Link(bool full, int32_t spot);
    static int32_t SpotCount(bool full) { return full ? kSpots : 3; }

    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t IsReady() override;
    void OnStart() override;
    // The hot-spot update; then the edit preview's viewport beside part 10 and its visible flag.
    void Update() override;
    // Hidden: the edit preview is not drawn.
    void UpdatePaused() override { ShowPreview(false); }
    // The edit preview's rectangle beside part 10 at (x, y): its centre and size.
    static UniformEditView PreviewRectangle(float x, float y);
    // Drawn when the rectangle's right edge is on the screen, the base not closed (phase 4)
    // and neither hidden nor undrawn.
    static bool PreviewShown(int32_t right, int32_t phase, uint32_t flags);

    // Re-editing shows the name parts and the decide spot only; from the next start.
    void SetMode(int32_t reEdit) { full_ = reEdit == 0; }
    bool FullLayout() const { return full_; }
    void SetNamePart1(const char16_t* text) { SetText(kTextPart1, text); }
    void SetNamePart2(const char16_t* text) { SetText(kTextPart2, text); }
    void SetCombinedName(const char16_t* text) { SetText(kTextCombined, text); }
    // The town's area and name.
    void SetTownName(int32_t town);
    // The colour part shows palette colour c.
    void SetColour(int32_t colour);
    const char16_t* Text(int32_t k) const { return k >= 0 && k < 4 ? texts_[k] : nullptr; }
    const float* Colour() const { return colour_; }

  private:
    void SetText(int32_t k, const char16_t* text);
    static void ShowPreview(bool shown);

    TemplateListPack pack_;
    ListPart spots_[kSpots];
    ListPart textParts_[4];
    ListPart frame_;
    ListPart colourPart_;
    ListPart emblemPart_;
    QlvPartColorModifier tint_;
    float colour_[4] = {};
    TeamEmblemTextureL emblem_;
    QlvSingleTexture* emblemSet_ = nullptr;
    CommonPackLayout emblemLayout_;
    char16_t texts_[4][32] = {};
    DrawObjectQlvBase* main_ = nullptr;
    bool full_ = true;
    bool built_ = false;
};
