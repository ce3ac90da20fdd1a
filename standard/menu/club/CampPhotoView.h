#pragma once
// CampPhotoView: the panel of one training camp (pack 136, "camp_info"): its cost, country,
// place and type, two captions, four rating marks, its description (a page of "CAMP_TEXT", file
// 303) and its photo and country flag, each loaded in the background when the camp or the
// country changes. Only the cancel button answers (1). Camp 0 is no camp.
// Module of the club management menus; it uses the screen framework, the picture kinds, the
// system message texts and the camp master table.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"

class FileBase;
class QlvSingleTexture;

class CampPhotoView : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 136;
    static constexpr int32_t kCampTextFile = 303;
    static constexpr int32_t kCampTypeFile = 304;
    static constexpr int32_t kPhotoArchive = 1;
    static constexpr int32_t kFlagArchive = 4;
    static constexpr int32_t kTexts = 6;

    CampPhotoView(TaskBase* owner, int32_t id, CHeap* heap);
    ~CampPhotoView() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void UpdateContents() override;

    // Shows the camp; nothing when it is the one shown.
    void SetCamp(int32_t camp);
    int32_t GetCamp() const { return camp_; }
    int32_t PhotoCamp() const { return photoCamp_; }
    int32_t FlagCountry() const { return flagCountry_; }
    // How many times the flag texture was asked for a country.
    int32_t FlagRequests() const { return flagRequests_; }
    const char16_t* Text(int32_t k) const { return k >= 0 && k < kTexts ? texts_[k] : nullptr; }
    int32_t RatingAnimation(int32_t k) const { return k >= 0 && k < 4 ? ratings_[k] : -1; }
    bool IsBuilt() const { return built_; }

  private:
    void Show();

    FileBase* pack_ = nullptr;
    FileBase* campText_ = nullptr;
    FileBase* campTypes_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout photoFrame_;
    CommonPackLayout flagFrame_;
    PanelPart photoPanel_;
    PanelPart flagPanel_;
    CampPhotoTexture* photo_ = nullptr;
    NationFlagTextureL* flag_ = nullptr;
    QlvSingleTexture* photoSet_ = nullptr;
    QlvSingleTexture* flagSet_ = nullptr;
    MessageTable campTextTable_;
    int32_t camp_ = 0;
    int32_t photoCamp_ = -1;
    int32_t flagCountry_ = -1;
    int32_t flagRequests_ = 0;
    bool photoLoading_ = false;
    bool flagLoading_ = false;
    bool built_ = false;
    int32_t ratings_[4] = {-1, -1, -1, -1};
    char16_t texts_[kTexts][32] = {};
};
