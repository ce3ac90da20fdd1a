#pragma once
// The release of a player table screen: the rows it made, its header and footer once made, its
// list control and its layout pack, in that order.
// Module of the player management menus.
#include <cstdint>

class ListPart;
class MenuListScreen;
class ScreenLayoutPack;

struct ListTableParts {
    ListPart* rows;
    int32_t& made;  // rows made, reset to 0
    ListPart& header;
    ListPart& footer;
    bool& fixedMade;  // header and footer made, reset
};

void ReleaseListTable(MenuListScreen& screen, ScreenLayoutPack& pack, const ListTableParts& parts);
