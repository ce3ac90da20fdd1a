#pragma once
// Static scenery with turning parts ("EROT"): while shown it draws with node matrices of its
// own, built from the model's rest pose when it is first shown in an area's activation, which
// the kinds turn every update.
#include <cstdint>

#include "tarn/slg/map/EnMapStatic.h"

struct SvMatrixBuffer;

class EnMapRotator : public EnMapStatic {
  public:
    explicit EnMapRotator(Task* parent);
    ~EnMapRotator() override;

    void Phase2Begin() override;
    // Nothing without its node matrices.
    void Draw() override;
    void Kill() override;

    SvMatrixBuffer* GetRotatorNodes() const { return nodes_; }

  protected:
    // Once each time it is shown, after the matrices are built; then every update while shown.
    virtual void InitRotation() {}
    virtual void StepRotation() {}

  private:
    void freeNodes();

    SvMatrixBuffer* nodes_ = nullptr;
    bool initialised_ = false;
};
