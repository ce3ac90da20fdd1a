#pragma once
// PartModifier: the one-operation callback a layout instance calls when it draws the part the
// modifier is bound to (a text row drawn at its part's place).
// Module of the screen framework.
class QlvPart;

class PartModifier {
  public:
    virtual ~PartModifier() = default;
    virtual void Apply(QlvPart* part) = 0;
};
