#pragma once
// A talk scene's root: an empty item whose children are the scene's items.
#include "tarn/script/talk/BmTalkItem.h"

class BmTalkItemScene : public BmTalkItem {
  public:
    BmTalkItemScene() : BmTalkItem(16) {
        SetTag("TISC");
        SetFlags(kSetUp);
    }
};
