#include "standard/menu/system/ClubEmblemListScreen.h"

void ClubEmblemListScreen::ReleaseResources() {
    for (int32_t i = 0; i < made_; ++i) {
        entries_[i].Release();
    }
    made_ = 0;
    control.Release();
    pack_.Release(*this);
}

void ClubEmblemListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "team_layout", heap);
    pack_.Open(1, "team_parts", heap);
    pack_.Open(2, "cursor", heap, ScreenLayoutPack::kCommonPack);
    const int32_t n = clubs_.count < 0                         ? 0
                      : clubs_.count > TeamSelectClubs::kSlots ? TeamSelectClubs::kSlots
                                                               : clubs_.count;
    control.Create(pack_.Item(1, 6), pack_.Set(1), Input(), ListControl::kFlagNoCancel,
                   TeamSelectClubs::kSlots, TeamSelectClubs::kSlots, 10, TeamSelectClubs::kSlots,
                   heap);
    control.CreateFrameLayout(pack_.Item(0, 0), pack_.Set(0), 2);
    for (int32_t i = 0; i < TeamSelectClubs::kSlots; ++i) {
        control.AddRow(8 + i, 0, 0);
    }
    for (int32_t i = 0; i < n; ++i) {
        entries_[i].Create(pack_.Item(1, 45), pack_.Set(1), heap);
        if (const uint8_t* cursor = pack_.ItemByName(2, "Jteam_select_cursor")) {
            entries_[i].SetCursorLayout(48, cursor, pack_.Set(2));
        }
        control.AttachRowPart(&entries_[i], 0);
        made_ = i + 1;
    }
}
