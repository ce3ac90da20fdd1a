#pragma once
// ConstructionInfoView: the base of the construction information views: a view of one item of
// an information pack's "parts" laid on a child part of its "layout" item 0, with the texts of
// file 432, up to five text boxes kept for reading back, and the resource helpers its kinds
// share.
// Module of the club management menus; it uses the screen framework.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;

class ConstructionInfoView : public MenuViewScreen {
  public:
    static constexpr int32_t kTexts = 5;
    static constexpr int32_t kFontSize = 18;

    ConstructionInfoView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant, int32_t pack,
                         int32_t partsItem, int32_t childPart);
    ~ConstructionInfoView() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    int32_t Variant() const { return variant_; }
    const char16_t* Text(int32_t k) const { return k >= 0 && k < kTexts ? texts_[k] : u""; }

  protected:
    // Text box k set to the text (a copy kept for the tests).
    void PutText(int32_t k, const char16_t* text);
    bool Built() const { return built_; }
    // A shared pack or data file taken once for the screen and waited for; given back.
    void TakeFile(FileBase*& file, int32_t id, bool pack);
    void DropFile(FileBase*& file);

    CommonPackLayout layout_;
    CommonPackLayout parts_;

  private:
    int32_t variant_;
    int32_t packId_;
    int32_t partsItem_;
    int32_t childPart_;
    FileBase* pack_ = nullptr;
    FileBase* text_ = nullptr;
    bool built_ = false;
    char16_t texts_[kTexts][32] = {};
};
