#pragma once
// MenuCtrl_Magazine (MAGAZINE): the club's weekly magazine. It composes the issue of the week
// from the season date, shows the cover, then the index of the articles; choosing an article
// runs its page (sometimes after a short list of competitions), a sub-controller made up
// front. While it exists the magazine-open flag is set; the article on show is the magazine's
// current article.
// Module of the information and records menus; it uses the magazine's issue, screens and
// pages, and the guide texts of file 335.
#include <cstdint>

#include "standard/menu/info/MagazineIssue.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class MenuCtrl_Magazine : public MenuCtrl {
  public:
    static constexpr int32_t kPages = 14;

    MenuCtrl_Magazine(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_Magazine() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    const MagazineIssue& Issue() const { return issue_; }
    const MagazineArticle& Derived() const { return derived_; }
    int32_t State() const { return state_; }
    int32_t Guide() const { return guide_; }
    int32_t CoverHandle() const { return cover_; }
    int32_t GridHandle() const { return grid_; }
    int32_t ListHandle() const { return list_; }
    int32_t SubIndexCount() const { return itemCount_; }
    // The page a kind runs (child number, -1 none) and whether it is rebuilt.
    static int32_t PageOfKind(int32_t kind, bool* rebuild);

  private:
    void ShowGuide(int32_t id);
    void RunPage(int32_t child, bool rebuild);
    void Leave();

    MagazineIssue issue_{};
    MagazineArticle derived_{};
    int32_t state_ = 0;
    int32_t layer_ = 0;
    int32_t cover_ = -1;
    int32_t grid_ = -1;
    int32_t list_ = -1;
    int32_t coverAnswer_ = -1;
    int32_t selected_ = 0;
    int32_t items_[5] = {};
    int32_t itemCount_ = 0;
    int32_t chosen_ = 0;
    int32_t guide_ = -1;
    FileBase* guideFile_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_{};
};
