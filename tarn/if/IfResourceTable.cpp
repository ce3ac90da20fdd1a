/*
 * Holds the constant table that ties a resource slot number to a directory, a file name and a type
 * number, and the one checked way to read it. IfServer's loadSlot takes a row from here and passes
 * its three values to RcsvCreateResource, using a completed name in place of the format for the
 * map rows. The row's position is its slot number, and callers ask for slots by number or range,
 * so a row can be changed in place but not inserted, removed or moved without renumbering every
 * later slot. Nothing here is written at run time.
 */
#include "tarn/if/IfServer.h"

// The interface's fixed resources, one row per slot (slots 170-172 have none). Rows 49-59 are
// formats completed when a map is loaded.
namespace {

// More than half of the rows use this directory, and they carry several file kinds, so a changed
// path here moves models, textures and layouts together.
constexpr const char* kDir0 = "data/resource/if/acd";
// Serves rows 0, 2, 3, 48, 60, 129, 130 and 165, all of them .mlx files of type 8.
constexpr const char* kDir1 = "data/resource/if/mlx";
// Used by row 49 alone, whose format takes just the map number: map 3 gives if_mlx_mi_map03.mlx.
constexpr const char* kDir2 = "data/resource/if/slg/mi_map";
// Used by rows 50 to 59. Their formats take a map number and then a letter, in that order, which
// must match the arguments LoadAreaMap passes to snprintf.
constexpr const char* kDir3 = "data/resource/if/slg/op_map";
// Serves rows 132 and 133, the two medal groups.
constexpr const char* kDir4 = "data/resource/if/battle_record/medal";
// Lies outside the interface folder. Rows 20, 61, 72 and 93 take an .ncp file from here, each
// followed directly by a row for balloon_normal.htx.
constexpr const char* kDir5 = "data/resource/event/data";
// Serves the face textures of rows 30, 131 and 151; the last two name the same file.
constexpr const char* kDir6 = "data/resource/if/face";
// Names the same folder as kDir8 but without the closing slash, and the string is handed to the
// resource server as written.
constexpr const char* kDir7 = "data/resource/if/common";
// The closing slash makes this a different string from kDir7. Both serve tnif_material_icon: rows
// 68 and 69 through this one, rows 107 and 108 through the other.
constexpr const char* kDir8 = "data/resource/if/common/";
// Serves rows 65 and 66, the layout and texture of the result screen, and is also written with a
// closing slash.
constexpr const char* kDir9 = "data/resource/if/end_battle/";
// Serves the last two rows, 168 and 169.
constexpr const char* kDir10 = "data/resource/if/advertise";

// The type number must suit the file: .hmd rows have 1, .htx 2, .hmt 3, .mlx 8 and .hsp 19, while
// .ifd, .ncp and .bin share 12. The same file may stand in several rows; tnif_ac_parts.htx is in
// 7, 64, 84, 113, 115, 119 and 139. Such repeats are not spare, since IfServer keeps an id and a
// reference count per slot, so each range of slots can be loaded and released without touching the
// others. The trailing numbers are the only visible index and must be kept in step with the rows.
const IfServer::ResourceRow kRows[IfServer::kResourceRows] = {
    {kDir1, "if_mlx_text.mlx", 8},                // 0
    {kDir7, "tnif_in_out.hsp", 19},               // 1
    {kDir1, "if_mlx_common.mlx", 8},              // 2
    {kDir1, "if_mlx_acd_and_briefing.mlx", 8},    // 3
    {kDir0, "tnif_ac_parts.hsp", 19},             // 4
    {kDir0, "tnif_ac_main.hsp", 19},              // 5
    {kDir0, "tnif_ac_main_menu.hsp", 19},         // 6
    {kDir0, "tnif_ac_parts.htx", 2},              // 7
    {kDir0, "tnif_ac_main.htx", 2},               // 8
    {kDir0, "tnif_ac_main_menu.htx", 2},          // 9
    {kDir0, "if_res_acd_menu.ifd", 12},           // 10
    {kDir0, "tnif_ac_operationroom.hsp", 19},     // 11
    {kDir0, "tnif_ac_mi_select01.hsp", 19},       // 12
    {kDir0, "tnif_ac_mi_select02.hsp", 19},       // 13
    {kDir0, "tnif_ac_mi_select03.hsp", 19},       // 14
    {kDir0, "tnif_ac_mi_select03_vs.hsp", 19},    // 15
    {kDir0, "tnif_ac_mission_host.hsp", 19},      // 16
    {kDir0, "tnif_ac_mission_host_vs.hsp", 19},   // 17
    {kDir0, "tnif_ac_mission_host.htx", 2},       // 18
    {kDir0, "tnif_ac_operationroom.htx", 2},      // 19
    {kDir5, "nc217a_04.ncp", 12},                 // 20
    {kDir5, "balloon_normal.htx", 2},             // 21
    {kDir0, "tnif_ac_room_menu.hsp", 19},         // 22
    {kDir0, "tnif_ac_room_menu.htx", 2},          // 23
    {kDir5, "bg01_15.htx", 2},                    // 24
    {kDir5, "tnin_bg.hsp", 19},                   // 25
    {kDir0, "tnif_hutatu.hsp", 19},               // 26
    {kDir0, "tnif_hutatu.htx", 2},                // 27
    {kDir0, "tnif_album01.hsp", 19},              // 28
    {kDir0, "tnif_album.htx", 2},                 // 29
    {kDir6, "tnif_album_face_group.htx", 2},      // 30
    {kDir0, "tnif_album_p.hmd", 1},               // 31
    {kDir0, "tnif_album_p.htx", 2},               // 32
    {kDir0, "tnif_album_p1.hmt", 3},              // 33
    {kDir0, "tnif_album_p3.hmt", 3},              // 34
    {kDir0, "tnif_album02.hsp", 19},              // 35
    {kDir0, "tnif_album03.hsp", 19},              // 36
    {kDir0, "tnif_album04.hsp", 19},              // 37
    {kDir0, "tnif_ac_shop.htx", 2},               // 38
    {kDir0, "tnif_ac_shop01.hsp", 19},            // 39
    {kDir0, "tnif_ac_room_news.htx", 2},          // 40
    {kDir0, "tnif_ac_room_news.hsp", 19},         // 41
    {kDir0, "tnif_ac_start01.hsp", 19},           // 42
    {kDir0, "tnif_ac_start02.hsp", 19},           // 43
    {kDir0, "tnif_ac_start03.hsp", 19},           // 44
    {kDir0, "tnif_ac_start01.htx", 2},            // 45
    {kDir0, "tnif_ac_start02.htx", 2},            // 46
    {kDir0, "tnif_ac_start03.htx", 2},            // 47
    {kDir1, "if_mlx_slg.mlx", 8},                 // 48
    {kDir2, "if_mlx_mi_map%02d.mlx", 8},          // 49
    {kDir3, "tnif_ba_map%02d_01%c.htx", 2},       // 50
    {kDir3, "tnif_ba_map%02d_02%c.htx", 2},       // 51
    {kDir3, "tnif_ba_map%02d_03%c.htx", 2},       // 52
    {kDir3, "tnif_ba_map%02d_04%c.htx", 2},       // 53
    {kDir3, "tnif_ba_map%02d_05%c.htx", 2},       // 54
    {kDir3, "tnif_ba_map%02d_01%c_s.htx", 2},     // 55
    {kDir3, "tnif_ba_map%02d_02%c_s.htx", 2},     // 56
    {kDir3, "tnif_ba_map%02d_03%c_s.htx", 2},     // 57
    {kDir3, "tnif_ba_map%02d_04%c_s.htx", 2},     // 58
    {kDir3, "tnif_ba_map%02d_05%c_s.htx", 2},     // 59
    {kDir1, "if_mlx_briefing.mlx", 8},            // 60
    {kDir5, "nc217a_03.ncp", 12},                 // 61
    {kDir5, "balloon_normal.htx", 2},             // 62
    {kDir0, "tnif_ac_parts.hsp", 19},             // 63
    {kDir0, "tnif_ac_parts.htx", 2},              // 64
    {kDir9, "tnif_result.hsp", 19},               // 65
    {kDir9, "tnif_result.htx", 2},                // 66
    {kDir8, "tnif_num_1420.htx", 2},              // 67
    {kDir8, "tnif_material_icon.hsp", 19},        // 68
    {kDir8, "tnif_material_icon.htx", 2},         // 69
    {kDir8, "tnif_tani.hsp", 19},                 // 70
    {kDir8, "tnif_tani.htx", 2},                  // 71
    {kDir5, "nc221a_03.ncp", 12},                 // 72
    {kDir5, "balloon_normal.htx", 2},             // 73
    {kDir0, "tnif_heikyo01.hsp", 19},             // 74
    {kDir0, "tnif_heikyo01.htx", 2},              // 75
    {kDir0, "tnif_heikyo02.hsp", 19},             // 76
    {kDir0, "tnif_heikyo02.htx", 2},              // 77
    {kDir0, "tnif_heikyo03.hsp", 19},             // 78
    {kDir0, "tnif_heikyo03.htx", 2},              // 79
    {kDir0, "tnif_heikyo04.hsp", 19},             // 80
    {kDir0, "tnif_heikyo04.htx", 2},              // 81
    {kDir7, "tnif_in_out.hsp", 19},               // 82
    {kDir0, "tnif_ac_parts.hsp", 19},             // 83
    {kDir0, "tnif_ac_parts.htx", 2},              // 84
    {kDir0, "tnCaB01_0700.hmt", 3},               // 85
    {kDir0, "tnCaB11_0700.hmt", 3},               // 86
    {kDir0, "tnDaB01_0700.hmt", 3},               // 87
    {kDir0, "tnDaB11_0700.hmt", 3},               // 88
    {kDir0, "tnEaB01_0700.hmt", 3},               // 89
    {kDir0, "tnEaB11_0700.hmt", 3},               // 90
    {kDir0, "tnGaB01_0700.hmt", 3},               // 91
    {kDir0, "tnGaB11_0700.hmt", 3},               // 92
    {kDir5, "nc004a_04.ncp", 12},                 // 93
    {kDir5, "balloon_normal.htx", 2},             // 94
    {kDir0, "tnif_r_and_d.htx", 2},               // 95
    {kDir0, "tnif_r_and_d_list01.hsp", 19},       // 96
    {kDir0, "tnif_r_and_d_list02.hsp", 19},       // 97
    {kDir0, "tnif_r_and_d_list03.hsp", 19},       // 98
    {kDir0, "tnif_r_and_d_info01.hsp", 19},       // 99
    {kDir0, "tnif_r_and_d_matelist01.hsp", 19},   // 100
    {kDir0, "tnif_r_and_d_tree01.hsp", 19},       // 101
    {kDir0, "tnif_r_and_d_mixlist01.hsp", 19},    // 102
    {kDir0, "tnif_tank_change12.hsp", 19},        // 103
    {kDir0, "tnif_ac_operationroom.htx", 2},      // 104
    {kDir7, "tnif_in_out.hsp", 19},               // 105
    {kDir0, "dev_tree.bin", 12},                  // 106
    {kDir7, "tnif_material_icon.hsp", 19},        // 107
    {kDir7, "tnif_material_icon.htx", 2},         // 108
    {kDir7, "tnif_in_out.hsp", 19},               // 109
    {kDir0, "tnif_ac_group04.hsp", 19},           // 110
    {kDir0, "tnif_ac_operationroom.htx", 2},      // 111
    {kDir0, "tnif_ac_parts.hsp", 19},             // 112
    {kDir0, "tnif_ac_parts.htx", 2},              // 113
    {kDir0, "tnif_ac_parts.hsp", 19},             // 114
    {kDir0, "tnif_ac_parts.htx", 2},              // 115
    {kDir5, "tnin_bg.hsp", 19},                   // 116
    {kDir7, "tnif_nc_position.hsp", 19},          // 117
    {kDir7, "tnif_in_out.hsp", 19},               // 118
    {kDir0, "tnif_ac_parts.htx", 2},              // 119
    {kDir0, "tnif_ac_parts.hsp", 19},             // 120
    {kDir0, "tnif_ac_key_help.htx", 2},           // 121
    {kDir0, "tnif_ac_key_help.hsp", 19},          // 122
    {kDir7, "tnif_in_out.hsp", 19},               // 123
    {kDir0, "tnif_ac_operationroom.hsp", 19},     // 124
    {kDir0, "tnif_ac_operationroom.htx", 2},      // 125
    {kDir0, "tnif_matching.hsp", 19},             // 126
    {kDir0, "tnif_matching.htx", 2},              // 127
    {kDir7, "tnif_num_1016.htx", 2},              // 128
    {kDir1, "if_mlx_battle_record_list.mlx", 8},  // 129
    {kDir1, "if_mlx_battle_record.mlx", 8},       // 130
    {kDir6, "tnif_ba_face_group.htx", 2},         // 131
    {kDir4, "if_mlx_medal_group01.mlx", 8},       // 132
    {kDir4, "if_mlx_medal_group02.mlx", 8},       // 133
    {kDir0, "tnif_ac_shop.htx", 2},               // 134
    {kDir0, "tnif_ac_shop01.hsp", 19},            // 135
    {kDir0, "tnif_ac_shop02.hsp", 19},            // 136
    {kDir0, "tnif_ac_shop03.hsp", 19},            // 137
    {kDir0, "tnif_ac_shop04.hsp", 19},            // 138
    {kDir0, "tnif_ac_parts.htx", 2},              // 139
    {kDir0, "tnif_ac_parts.hsp", 19},             // 140
    {kDir8, "tnif_tani.hsp", 19},                 // 141
    {kDir8, "tnif_tani.htx", 2},                  // 142
    {kDir5, "nc224a_04.ncp", 12},                 // 143
    {kDir0, "tnif_ac_shop.htx", 2},               // 144
    {kDir0, "tnif_ac_shop03.hsp", 19},            // 145
    {kDir0, "tnif_ac_group04.hsp", 19},           // 146
    {kDir0, "tnif_ac_group01.hsp", 19},           // 147
    {kDir0, "tnif_ac_group02.hsp", 19},           // 148
    {kDir0, "tnif_ac_group03.hsp", 19},           // 149
    {kDir0, "tnif_ac_group11.hsp", 19},           // 150
    {kDir6, "tnif_ba_face_group.htx", 2},         // 151
    {kDir0, "tnif_ac_group02.hsp", 19},           // 152
    {kDir0, "tnif_tank_change01.hsp", 19},        // 153
    {kDir0, "tnif_tank_change03.hsp", 19},        // 154
    {kDir0, "tnif_tank_change11.hsp", 19},        // 155
    {kDir0, "tnif_tank_change21.hsp", 19},        // 156
    {kDir0, "tnif_tank_change12.hsp", 19},        // 157
    {kDir0, "tnif_ac_operationroom.htx", 2},      // 158
    {kDir0, "tnif_tank_change21.hsp", 19},        // 159
    {kDir0, "tnif_ac_operationroom.htx", 2},      // 160
    {kDir0, "tnif_tank_change11.hsp", 19},        // 161
    {kDir0, "tnif_tank_change12.hsp", 19},        // 162
    {kDir7, "tnif_ac_vs_info.hsp", 19},           // 163
    {kDir0, "tnif_ac_operationroom.htx", 2},      // 164
    {kDir1, "if_mlx_slg_plural_cannon.mlx", 8},   // 165
    {kDir0, "tnif_ac_main_menu.hsp", 19},         // 166
    {kDir0, "tnif_ac_main_menu.htx", 2},          // 167
    {kDir10, "tnif_exmenu01.hsp", 19},            // 168
    {kDir10, "tnif_exmenu01.htx", 2},             // 169
};

}  // namespace

// Gives a pointer into the constant table, so the caller never frees it and may keep it for the
// life of the program. For rows 49 to 59 the name in it is still the unfilled format;
// GetResourceName gives the completed one.
const IfServer::ResourceRow* IfServer::GetResourceRow(int slot) {
    // A negative slot, or one at or past the row count, gives null. loadSlot answers that with a
    // warning and GetResourceName with null. LoadMissionMap and LoadAreaMap use the result without
    // a test, which holds because their slots, 49 to 59, are always within the table.
    return slot >= 0 && slot < kResourceRows ? &kRows[slot] : nullptr;
}
