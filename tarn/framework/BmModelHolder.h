#pragma once
// The game's model holder for effect nodes that draw a model again (parts and copies): a model
// object of its own, deleted with the holder. Its operations pass to that object: the model
// (SetModel), the texture (SetTexture), a draw at each of a set of matrices (DrawAtMatrices)
// and one at each record of a part chain (DrawAtRecords).
#include "tarn/ferrolin/FrModelHolder.h"

class BmModelHolder : public FrModelHolder {
  public:
    BmModelHolder() = default;
    // The node library's hook: a new holder, or null when it or its model object cannot be
    // made.
    static FrModelHolder* Create();
};
