/*
 * Frees what the counters in ListTableParts say was made and resets them through their references,
 * so a second call skips the rows, header and footer.
 */
#include "standard/menu/player/ListTableRelease.h"

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

void ReleaseListTable(MenuListScreen& screen, ScreenLayoutPack& pack, const ListTableParts& parts) {
    for (int32_t i = 0; i < parts.made; ++i) {
        parts.rows[i].Release();
    }
    parts.made = 0;
    if (parts.fixedMade) {
        parts.header.Release();
        parts.footer.Release();
        parts.fixedMade = false;
    }
    screen.control.Release();
    pack.Release(screen);
}
