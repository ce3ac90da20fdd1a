#pragma once
// LoadedGameImages: the own club's images that a loaded game needs but its save does not hold,
// rebuilt off screen one step a call: the club emblem into emblem slot 0 (a stock club's small
// emblem texture expanded to 32-bit colours, or the saved design built by the emblem maker),
// the own edit player's face into face slot 0, then the records screens' photo choice marked
// made when nothing chose it yet. The load mission and the after-load menu both run it.
// Module of the 3D presentation; it uses the season data, the emblem maker and the image
// textures.
#include <cstdint>

#include "standard/human3d/EditFaceMaker.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/ui/EmblemDesign.h"
#include "standard/ui/ImageSetTexture.h"

// The steps; each call does one and answers the next (kDone stays).
enum LoadedGameImageStep : int32_t {
    kLoadedStartEmblem = 0,
    kLoadedWaitEmblem = 1,
    kLoadedStartFace = 2,
    kLoadedWaitFace = 3,
    kLoadedPhotoChoice = 4,
    kLoadedDone = 5,
};

// Byte 204 of the own edit player's 260-byte record.
constexpr uint32_t kEditPlayerFaceParamsAt = 204;

// A stock club's loaded small emblem texture expanded to 32-bit colours into the small image of
// emblem slot `slot` (0 or 1), through the file-load buffer; nothing when that buffer is held
// by someone else or the texture is not a 32 x 32 one at most.
void ExpandStockEmblem(TeamEmblemTextureS& texture, int32_t slot = 0);

// One club's images and the emblem and face slot (0 or 1) they go to.
struct ClubImageSource {
    int32_t slot = 0;
    bool stock = false;  // a stock club: its small emblem texture; else the saved design
    int32_t clubId = 0;
    const uint8_t* design = nullptr;      // the 23-byte emblem design
    const uint8_t* editPlayer = nullptr;  // the edit player's 260-byte record
};

// The own club of the season data, into slot 0.
ClubImageSource OwnClubImages();

struct LoadedGameImages {
    EditEmblemMaker& emblemMaker;
    EmblemImageBuild& emblemBuild;
    TeamEmblemTextureS& emblemTexture;
    EditFaceMaker& faceMaker;

    // Runs `step`; the emblem and face steps stay while their files have not loaded.
    int32_t Step(int32_t step);
    // The emblem and face steps for any club: kLoadedPhotoChoice once its face is stored.
    int32_t StepClub(int32_t step, const ClubImageSource& source);
    // Lets go of whatever a step left running (the owner's end).
    void Abandon();
};
