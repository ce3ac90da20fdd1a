#pragma once
// The texture animation nodes: flip-books of textures (255), of texture entries (250) and of
// atlas cells (251) by keys; atlas cells from a start to an end cell (254) and entries from a
// first to a last one (253) at a fixed period; and a selection by parameters and command
// (256). They draw nothing: they write the element's texture, entry and texture rectangle (a
// model element's holder takes the texture and, as its scroll, the rectangle's corner).
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"

class FrTextureNode : public FrNode {
  public:
    FrTextureNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d)
        : FrNode(c, e, el, d) {}

  protected:
    // Writes the texture and entry (and the rectangle when given) to the element.
    void show(const SvTexture* texture, int32_t entry, const float* rect);
    void showRect(const float* rect);
};

// The rectangle of `cell` on an atlas of columns x rows (rows <= 0: columns).
void FrAtlasCellRect(int32_t cell, int32_t columns, int32_t rows, float out[4]);

class FrTextureKeyNode : public FrTextureNode {
  public:
    FrTextureKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    int32_t keyIndex = 0;
    float timeLeft = 0.0f;
    float pending = 0.0f;
    float rect[4] = {0, 0, 1, 1};

  protected:
    // kind 0 textures (255), 1 entries (250), 2 cells (251).
    FrTextureKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d,
                     int32_t kind);
    int32_t load();
    int32_t kind_;
    int32_t loopCell_, timeCell_;
};

class FrTextureEntryKeyNode : public FrTextureKeyNode {
  public:
    FrTextureEntryKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                          const FrNodeDef* d)
        : FrTextureKeyNode(c, e, el, d, 1) {}
};

class FrTextureCellKeyNode : public FrTextureKeyNode {
  public:
    FrTextureCellKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                         const FrNodeDef* d)
        : FrTextureKeyNode(c, e, el, d, 2) {}
    int32_t OnUpdateAfterEnd(SvMatrix* m, float dt) override;
};

class FrTextureCellAnimNode : public FrTextureNode {
  public:
    FrTextureCellAnimNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                          const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnUpdateAfterEnd(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;

    const SvTexture* texture = nullptr;
    int32_t cell = 0;
    int32_t cellCount = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t mode = 0;  // 0-3 as the sprite particles' cell modes, 4 still
    float timer = 0.0f;
    float rect[4] = {0, 0, 1, 1};

  private:
    void apply();
};

class FrTextureEntryAnimNode : public FrTextureNode {
  public:
    FrTextureEntryAnimNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                           const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnUpdateAfterEnd(SvMatrix* m, float dt) override;

    int32_t textureCount = 0;
    const SvTexture* texture = nullptr;
    int32_t textureIndex = 0;
    int32_t entryCount = 0;
    int32_t entry = 0;
    float timer = 0.0f;

  private:
    void select(int32_t index);
    void apply();
};

class FrTextureSelectNode : public FrTextureNode {
  public:
    FrTextureSelectNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                        const FrNodeDef* d)
        : FrTextureNode(c, e, el, d) {}
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    // (texture index, entry): an index outside the list is 0; an entry past the texture's
    // selects the texture alone.
    int32_t Command(int32_t index, int32_t entry) override;

    const SvTexture* texture = nullptr;
    int32_t textureCount = 0;
    int32_t entryCount = 0;
    int32_t textureIndex = 0;
    int32_t entry = 0;
};
