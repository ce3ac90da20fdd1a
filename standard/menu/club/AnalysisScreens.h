#pragma once
// The analysis windows of the training office (pack 256, "analysis_layout" and
// "analysis_parts"): the squad's analysis with its current, season-start and projected charts
// and three comments, and one member's analysis with his current, recorded and projected
// charts and three comments. The comments come from the analysis texts (file 414, a pack of
// message tables 0-5); the charts are scaled by 86/99.
// Module of the club management menus; it uses the analysis and the screen framework.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/club/PackMessages.h"
#include "standard/menu/club/SquadAnalysis.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/HexChartModifier.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;

class AnalysisScreenBase : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 256;
    static constexpr float kChartScale = 86.0f / 99.0f;
    static constexpr int32_t kCommentChars = 18;
    using MenuViewScreen::MenuViewScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override;
    void SetSquad(const SquadRecord* squad) { squad_ = squad; }
    void SetTexts(const FileBase* texts) { texts_ = texts; }
    virtual void Refresh() = 0;
    // The text of comment box k (0..2) as last set.
    const char16_t* Comment(int32_t k) const;
    virtual const AbilityHexChart& Chart(int32_t k) const = 0;

  protected:
    // The item of "analysis_parts" the view sits on, its carrier part and the answer mode.
    virtual int32_t ViewItem() const = 0;
    virtual int32_t CarrierPart() const = 0;
    virtual int32_t AnswerMode() const = 0;
    virtual CardPartModifier* Modifier(int32_t k) = 0;
    void SetComment(int32_t k, uint32_t table, int32_t id);

    ScreenLayoutPack pack_;
    const SquadRecord* squad_ = nullptr;
    const FileBase* texts_ = nullptr;
    const char16_t* comments_[3] = {};
    bool built_ = false;
};

class TeamAnalysisScreen : public AnalysisScreenBase {
  public:
    static constexpr uint32_t kCommentTable = 5;
    static constexpr uint32_t kAdviceTable = 4;
    using AnalysisScreenBase::AnalysisScreenBase;

    void SetSquad(const SquadRecord* squad) {
        AnalysisScreenBase::SetSquad(squad);
        Refresh();
    }
    void Refresh() override;
    MessageTable AdviceTable() const { return PackMessageTable(texts_, kAdviceTable); }
    int32_t AdviceId() const { return record_.AdviceId(); }
    const TeamAnalysis& Record() const { return record_; }
    const AbilityHexChart& Chart(int32_t k) const override {
        return charts_[k < 0 || k > 2 ? 0 : k].chart;
    }

  protected:
    int32_t ViewItem() const override { return 0; }
    int32_t CarrierPart() const override { return 1; }
    int32_t AnswerMode() const override { return 5; }
    CardPartModifier* Modifier(int32_t k) override { return &charts_[k]; }

  private:
    TeamAnalysis record_ = {};
    HexChartModifier<AbilityHexChartAlt> charts_[3];
};

class PlayerAnalysisScreen : public AnalysisScreenBase {
  public:
    static constexpr uint32_t kStateTable = 3;
    using AnalysisScreenBase::AnalysisScreenBase;

    // The member at the slot when a squad is set and the slot holds one, else none.
    void SetMember(int32_t slot);
    // A member record given directly (slot -1).
    void SetMemberRecord(const SquadMember& member);
    void Refresh() override;
    MessageTable CommentTable() const { return PackMessageTable(texts_, kStateTable); }
    int32_t CommentId() const { return record_.StateCommentId(); }
    int32_t MemberSlot() const { return slot_; }
    const PlayerAnalysis& Record() const { return record_; }
    const AbilityHexChart& Chart(int32_t k) const override {
        return charts_[k < 0 || k > 2 ? 0 : k].chart;
    }

  protected:
    int32_t ViewItem() const override { return 10; }
    int32_t CarrierPart() const override { return 2; }
    int32_t AnswerMode() const override { return 0; }
    CardPartModifier* Modifier(int32_t k) override { return &charts_[k]; }

  private:
    PlayerAnalysis record_ = {};
    HexChartModifier<AbilityHexChart> charts_[3];
    int32_t slot_ = -1;
    bool hasMember_ = false;
    SquadMember member_ = {};
};
