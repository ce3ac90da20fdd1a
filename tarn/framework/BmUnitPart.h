#pragma once
// Parts a unit entity is built from: the part base (it keeps its owning unit), the registry of
// part creators by id, and the empty part, whose operations do nothing.
#include <cstdint>

class BmUnit;

class BmUnitPart {
  public:
    explicit BmUnitPart(BmUnit* owner) : owner_(owner) {}
    virtual ~BmUnitPart() = default;
    BmUnitPart(const BmUnitPart&) = delete;
    BmUnitPart& operator=(const BmUnitPart&) = delete;

    BmUnit* GetOwner() const { return owner_; }
    virtual void SetDisplayMode(int32_t, float, float) {}
    virtual void Release() {}
    virtual int32_t GetCharacterWord(int32_t) const { return 0; }

  private:
    BmUnit* owner_;
};

// The empty part: creating it clears the owner's part flag.
class BmUnitEmptyPart : public BmUnitPart {
  public:
    explicit BmUnitEmptyPart(BmUnit* owner);
};

// A creator row, registered at static initialisation; a creator takes the owner, its id and
// two arguments.
using BmUnitPartCreator = BmUnitPart* (*)(BmUnit* owner, int32_t id, int32_t a, int32_t b);
struct BmUnitPartCreatorRow {
    BmUnitPartCreatorRow* next;
    BmUnitPartCreator creator;
    int32_t id;
};
void BmUnitPartRegister(BmUnitPartCreatorRow* row);
void BmUnitPartUnregister(BmUnitPartCreatorRow* row);
// The part made by the first row with the id; null when there is none.
BmUnitPart* BmUnitPartCreate(BmUnit* owner, int32_t id, int32_t a, int32_t b);
