#pragma once
// The model set of a unit: the base model and texture the unit shows in its display modes above
// 2, and two part model objects (object 1 with its part model and texture, object 2 with a model
// and up to three textures that share one palette) shown in modes 0 to 2. The character record
// comes from the game data through a lookup the game-information layer registers.
#include <cstdint>

#include "tarn/framework/BmUnitPart.h"

struct SvChunkHeader;
class SvClut;
class SvModel;
class SvModelObject;
class SvObject;
class SvTexture;

// The character record of an id and its name (null name: none); null when there is none.
using BmCharacterLookup = const uint8_t* (*)(int32_t id, const char** name);

class BmUnitModelSet : public BmUnitPart {
  public:
    static constexpr int kNameBytes = 56;
    static void SetCharacterLookup(BmCharacterLookup lookup);

    BmUnitModelSet(BmUnit* owner, int32_t characterId, int32_t value);
    ~BmUnitModelSet() override;

    // The base model and texture; the set owns them from here on.
    void SetBase(SvModel* model, SvObject* texture);
    // Object 1's part model and texture (held, not owned).
    void SetPartModel(SvModel* model, SvObject* texture);
    // Object 2's model and texture (held, not owned).
    void SetSecondModel(SvModel* model, SvObject* texture);
    // Object 2's model and three textures made from "HTEX" chunks, with the palette when one is
    // given; the set owns the textures. 1 when every given chunk made a texture.
    int SetSecondTextures(SvModel* model, const SvChunkHeader* const chunks[3],
                          const SvClut* palette);

    void SetDisplayMode(int32_t mode, float a, float b) override;
    // Destroys the base model and texture, both part model objects and object 2's textures.
    void Release() override;
    // Word i (0 or 2) of the character record; 0 without one.
    int32_t GetCharacterWord(int32_t i) const override;

    int32_t GetDisplayMode() const { return mode_; }
    // 1 when the set holds its own base model and texture.
    int HasBase() const { return baseModel_ && baseTexture_ ? 1 : 0; }
    int32_t GetValue() const { return value_; }
    const uint8_t* GetCharacter() const { return character_; }
    SvModelObject* GetPartObject(int i) const { return i == 0 ? object1_ : object2_; }
    SvTexture* GetSecondTexture(int i) const { return i >= 0 && i < 3 ? textures_[i] : nullptr; }

  private:
    const uint8_t* character_ = nullptr;
    int32_t value_;
    int32_t mode_ = -1;
    SvModel* baseModel_ = nullptr;
    SvObject* baseTexture_ = nullptr;
    SvModelObject* object1_ = nullptr;
    SvModelObject* object2_ = nullptr;
    SvModel* partModel_ = nullptr;
    SvObject* partTexture_ = nullptr;
    SvModel* secondModel_ = nullptr;
    SvTexture* textures_[3] = {};
};
