#pragma once
// PhotoProps: what the posed photos of a player (the club chronicle, the ending) put beside
// him: the ball of file 42 (its model built over a one-entry texture set of its texture) and
// the 100 shirt-number textures of one number sheet of file 59.
// Module of the 3D presentation; it uses the data packs, the model objects and the texture
// manager.
#include <cstdint>

#include "standard/human3d/ModelObject.h"
#include "standard/sys/TextureManager.h"

class CHeap;
class FileBase;
struct WqMatrix;

class PhotoProps {
  public:
    static constexpr int32_t kNumberTextures = 100;

    PhotoProps() = default;
    ~PhotoProps() = default;
    PhotoProps(const PhotoProps&) = delete;
    PhotoProps& operator=(const PhotoProps&) = delete;

    // Registers the images of a number sheet (mode arguments 5 and 1); the number registered.
    // Entries that are not images are skipped; `who` names the photo in the log.
    int32_t RegisterNumbers(const void* sheet, uint32_t size, const char* who);
    void ReleaseNumbers();
    int32_t NumberTextureId(int32_t n) const;
    // The ball from a loaded file 42 (entry 0 its model, entry 1 its texture); false, logged,
    // when the file holds none.
    bool BuildBall(const FileBase* file, int32_t fileId, CHeap* heap, const char* who);
    // Makes the built ball a draw object of the photo's scene, placed by `local` under the
    // camera on the stack top, its viewport, screen offset and scissor switched on.
    void PlaceBallInScene(const WqMatrix* local);
    void ReleaseBall(CHeap* heap);

    ModelObject ball;
    Texture ballTexture;
    TextureTable* ballSet = nullptr;
    Texture numbers[kNumberTextures];
};
