#pragma once
// FlagListScreen: a list of up to `maxRows` rows (five visible) on the club list layouts of
// pack 199 ("team_layout", "team_parts"), each row a large country flag (archive file 4, the
// "country_flag_l" frame of the common pack) and a text, under a title of system message table
// 3. Cancel answers 10000; the decision is the row. The kinds give each row its country and
// text, or one flag for every row.
// Module of the player management screens; it uses the screen framework, the picture kinds and
// the system message texts.
#include <cstdint>

#include "standard/ui/ClubListFrame.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;
class QlvSingleTexture;

class FlagListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 199;
    static constexpr int32_t kFlagArchive = 4;
    static constexpr int32_t kCancel = ClubListFrame::kCancel;

    ~FlagListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // The title's text id of system message table 3 (before the screen starts).
    void SetTitle(int32_t textId) { title_ = textId; }
    int32_t GetTitle() const { return title_; }
    int32_t RowCount() const { return count_; }
    // The country whose flag row i shows (-1 none built).
    int32_t RowFlagCountry(int32_t row) const;

  protected:
    FlagListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t maxRows, int32_t title);
    // The rows again from the kind's entries while started.
    void Rebuild();
    virtual int32_t RowCountry(int32_t row) const = 0;
    virtual const char16_t* RowText(int32_t row) const = 0;
    // Every row shows the flag of row 0's country from one texture.
    virtual bool SharedFlag() const { return false; }

    int32_t count_ = 0;
    const int32_t maxRows_;

  private:
    void BuildRows();
    void ReleaseRows();

    int32_t title_;
    FileBase* pack_ = nullptr;
    FileBase* flags_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout flagFrame_;
    CommonPackLayout cursor_;
    ClubListFrame frame_;
    ListPart* rows_ = nullptr;
    NationFlagTextureL* textures_ = nullptr;
    QlvSingleTexture** singles_ = nullptr;
    int32_t* rowFlags_ = nullptr;
    int32_t textureCount_ = 0;
    int32_t built_ = 0;
};
