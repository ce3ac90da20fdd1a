#pragma once
// ResidentBgBackground: the resident picture background ("bg" of its pack). Background 7
// takes the palette of the own club's colour family into large palette slot 86, so that its
// picture follows the club colours. 39 keeps the current background; 40 asks for none.
// Module of the screen framework; it uses the resident screen base, the palette slots and the
// season data's club colours.
#include <cstdint>

#include "standard/ui/ResidentScreenBase.h"

class ResidentBgBackground : public ResidentScreenBase {
  public:
    static constexpr int32_t kKeep = 39;
    static constexpr int32_t kNone = 40;
    static constexpr int32_t kClubColours = 7;
    static constexpr int32_t kPaletteSlot = 86;

    using ResidentScreenBase::ResidentScreenBase;
    ~ResidentBgBackground() override;

    void Request(int32_t number) override;
    // With a background: 1 while fading in or shown; without one: 1 when no number is current
    // and the state is idle.
    int32_t IsSettled() const;
    // The "PAL" name of a colour family 0..13 ("ax".."lz"; 11 and 12 share "lx").
    static const char* FamilyPaletteName(int32_t family);
    const DrawObjectQlvBase* GetBackground() const { return bg_; }

  protected:
    int32_t PackIdOf(int32_t number) const override;
    bool IsPendingRequest() const override { return requested_ != 0 && requested_ != kNone; }
    bool ShouldLeave() const override;
    void BuildBackground() override;
    void DestroyBackground() override;
    DrawObjectQlvBase* ShownObject() const override { return bg_; }

  private:
    CommonPackLayout layout_;
    DrawObjectQlvBase* bg_ = nullptr;
};
