#pragma once
// TaikaiInfoArticleScreen: the competition information's article view, in the tab strip's place
// when the magazine shows an article of kind 9, 19 or 22 (pack 174 and the article text file
// 423): one box with the current article's title.
// Module of the match menus; it uses the magazine's article screens.
#include <cstdint>

#include "standard/menu/match/InfoScreen.h"

class TaikaiInfoArticleScreen : public InfoScreen {
  public:
    static constexpr int32_t kPack = 174;

    TaikaiInfoArticleScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : InfoScreen(owner, id, heap) {}

    void AcquireResources() override { AcquireArticleFiles(kPack); }
    void OnStart() override;
};
