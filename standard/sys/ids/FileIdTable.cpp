/*
 * Turns a file id into a record and a relative path, and hashes path text into a small number. A
 * record holds two small indices, a bare name and a size; the indices pick strings from the folder
 * and extension lists, so a path is put together on demand and not stored. FilePathById gets its
 * record from FileIdGet, which clamps the id, and then asks the two lookups, which answer a bad
 * index with an empty string. The tables are constant and the functions keep no state, so calls
 * need no set-up or order.
 */
#include "standard/sys/ids/FileIdTable.h"

#include <cstdio>

namespace {

// The folder field of a record is a position in this list, so an entry inserted, removed or moved
// in the middle sends the records behind it to other folders. Record 298 has folder 17 and lies in
// sim; record 29 has folder 3 and lies in 3D/TEST, as an entry may hold slashes of its own. Entry
// 0 is a slash and not an empty string, which is why the path of id 0 has three slashes in a row.
const char* const kFolders[22] = {
    "/",    "2D",      "3D",         "3D/TEST", "3D/player",     "3D/stadium",    "ccc",
    "qlv",  "dummy",   "event",      "font",    "gmsc/gmsc_svn", "gmsc/gmsc_tiv", "icon",
    "menu", "menu/bg", "menu_level", "sim",     "sound",         "text",          "z",
    "zdata"};

// Entries are stored without the dot, which the path format adds, so the empty entry 0 still
// leaves a dot at the end of a path. Spelling counts: arc (1) and arch (2) are separate entries,
// and PGF goes into the path in upper case. Records 414 and 438 share folder 19 but pick entries 2
// and 11, so one ends in .arch and the other in .gz. If the 13 grew without a new string, the last
// element would be a null pointer.
const char* const kExtensions[13] = {"",    "arc", "arch", "uvr", "uno", "bin", "lgz",
                                     "txt", "evt", "PGF",  "png", "gz",  "txb"};

// clang-format off
const FileIdRecord kFileIds[kFileIdCount] = {
    {0, 0, "dummy", 0u},  // 0
    {1, 1, "arc_com_tx_camp_photo", 0u},  // 1
    {1, 1, "arc_com_tx_clubhouse_icon", 0u},  // 2
    {1, 1, "arc_com_tx_clubhouse_image", 0u},  // 3
    {1, 1, "arc_com_tx_nation_flag_l", 0u},  // 4
    {1, 1, "arc_com_tx_nation_flag_s", 0u},  // 5
    {1, 1, "arc_com_tx_nenpyou_photo", 0u},  // 6
    {1, 1, "arc_com_tx_play_style_icon", 0u},  // 7
    {1, 1, "arc_com_tx_promotion_photo", 0u},  // 8
    {1, 1, "arc_com_tx_region", 0u},  // 9
    {1, 1, "arc_com_tx_sponsor_icon", 0u},  // 10
    {1, 1, "arc_com_tx_sponsor_logo", 0u},  // 11
    {1, 1, "arc_com_tx_sponsor_photo", 0u},  // 12
    {1, 1, "arc_com_tx_stadium_icon", 0u},  // 13
    {1, 1, "arc_com_tx_stadium_image", 0u},  // 14
    {1, 1, "arc_com_tx_taikai_logo", 0u},  // 15
    {1, 1, "arc_com_tx_taikai_logo_m", 0u},  // 16
    {1, 1, "arc_com_tx_taikai_logo_s", 0u},  // 17
    {1, 1, "arc_com_tx_team_emblem_L", 0u},  // 18
    {1, 1, "arc_com_tx_team_emblem_m", 0u},  // 19
    {1, 1, "arc_com_tx_team_emblem_s", 0u},  // 20
    {1, 2, "arc_common_tex_pltt", 0u},  // 21
    {1, 2, "arc_emblem_edit", 0u},  // 22
    {1, 2, "arc_emblem_preset", 0u},  // 23
    {1, 3, "game_test_ball", 0u},  // 24
    {1, 3, "game_test_bg", 0u},  // 25
    {1, 3, "game_test_icon1", 0u},  // 26
    {1, 3, "game_test_icon2", 0u},  // 27
    {2, 1, "STADIUM_DATA", 0u},  // 28
    {3, 4, "arrow", 0u},  // 29
    {2, 2, "TROPHY_3D", 0u},  // 30
    {2, 1, "TROPHY_3D_EVENT", 0u},  // 31
    {2, 2, "arc_edit_face", 0u},  // 32
    {2, 2, "arc_ending_data", 0u},  // 33
    {2, 1, "arc_event_bodymotion", 0u},  // 34
    {2, 1, "arc_event_face", 0u},  // 35
    {2, 1, "arc_glass", 0u},  // 36
    {2, 1, "arc_hair", 0u},  // 37
    {2, 1, "arc_human_photo", 0u},  // 38
    {2, 1, "arc_keeper_uni", 0u},  // 39
    {2, 1, "arc_kyouka_head", 0u},  // 40
    {2, 1, "arc_manager_head", 0u},  // 41
    {2, 2, "arc_nenpyou_ball", 0u},  // 42
    {2, 2, "arc_nenpyou_data", 0u},  // 43
    {2, 1, "arc_player_head", 502578176u},  // 44
    {2, 1, "arc_player_sponsor", 0u},  // 45
    {2, 2, "arc_resident_palette", 0u},  // 46
    {2, 1, "arc_scout_head", 0u},  // 47
    {2, 2, "arc_sebangou1", 0u},  // 48
    {2, 2, "arc_sebangou10", 0u},  // 49
    {2, 1, "arc_stadium_game_sponsor", 0u},  // 50
    {2, 1, "arc_stadium_sponsor", 0u},  // 51
    {2, 1, "arc_umpire_head", 0u},  // 52
    {2, 1, "arc_umpire_uni", 0u},  // 53
    {2, 1, "arc_uniform_edit", 0u},  // 54
    {2, 1, "arc_uniform_editonly", 0u},  // 55
    {2, 1, "arc_uniform_license", 0u},  // 56
    {2, 2, "match_effect", 0u},  // 57
    {4, 2, "arc_player_modeldata", 0u},  // 58
    {4, 1, "arc_sebangou", 0u},  // 59
    {5, 1, "PITCH_DATA", 0u},  // 60
    {6, 5, "jis2ucs", 0u},  // 61
    {6, 5, "ucs2jis", 0u},  // 62
    {7, 1, "match_pallet_arc", 0u},  // 63
    {8, 6, "makemotinfo", 0u},  // 64
    {8, 7, "test2", 0u},  // 65
    {9, 8, "club_edit", 0u},  // 66
    {9, 8, "conference", 0u},  // 67
    {9, 8, "game_after", 0u},  // 68
    {9, 8, "game_before", 0u},  // 69
    {9, 8, "growth_person", 0u},  // 70
    {9, 8, "growth_team", 0u},  // 71
    {9, 8, "introduction", 0u},  // 72
    {9, 8, "locker_room", 0u},  // 73
    {9, 8, "negotiate", 0u},  // 74
    {9, 8, "next", 0u},  // 75
    {9, 8, "other", 0u},  // 76
    {9, 8, "talk", 0u},  // 77
    {9, 8, "turn_in", 0u},  // 78
    {9, 8, "turn_out", 0u},  // 79
    {9, 8, "tutorial", 0u},  // 80
    {9, 8, "visit", 0u},  // 81
    {10, 2, "ARC_FONT_DATA", 0u},  // 82
    {10, 9, "newrodin", 0u},  // 83
    {11, 2, "gmsc_scnpack", 0u},  // 84
    {11, 2, "qm4scbal", 0u},  // 85
    {12, 2, "gmsc_motpack", 0u},  // 86
    {12, 1, "qm4scscn", 0u},  // 87
    {13, 10, "ICON0", 0u},  // 88
    {13, 10, "ICON0_DL", 0u},  // 89
    {13, 10, "ICON0_INST", 0u},  // 90
    {13, 10, "ICON0_TAIKEN", 0u},  // 91
    {13, 10, "PIC1", 0u},  // 92
    {13, 10, "photo", 0u},  // 93
    {14, 2, "award", 0u},  // 94
    {14, 2, "best_ranking", 0u},  // 95
    {14, 2, "besteleven", 0u},  // 96
    {15, 2, "besteleven_bg", 0u},  // 97
    {15, 2, "book_bg", 0u},  // 98
    {15, 2, "camp_foreign", 0u},  // 99
    {15, 2, "camp_japan", 0u},  // 100
    {15, 2, "club_01", 0u},  // 101
    {15, 2, "club_02", 0u},  // 102
    {15, 2, "club_03", 0u},  // 103
    {15, 2, "edit_bg", 0u},  // 104
    {15, 2, "entrance_lv1", 0u},  // 105
    {15, 2, "entrance_lv2", 0u},  // 106
    {15, 2, "governor_room_bg", 0u},  // 107
    {15, 2, "ground_grass", 0u},  // 108
    {15, 2, "ground_soil", 0u},  // 109
    {15, 2, "interview_bg", 0u},  // 110
    {15, 2, "last_check_bg", 0u},  // 111
    {15, 2, "locker_bg_lv1", 0u},  // 112
    {15, 2, "locker_bg_lv2", 0u},  // 113
    {15, 2, "locker_bg_lv3", 0u},  // 114
    {15, 2, "office_bg", 0u},  // 115
    {15, 2, "office_bg_lv2", 0u},  // 116
    {15, 2, "office_bg_lv3", 0u},  // 117
    {15, 2, "opening_bg", 0u},  // 118
    {15, 2, "osim", 0u},  // 119
    {15, 2, "osim_black", 0u},  // 120
    {15, 2, "personal_bg", 0u},  // 121
    {15, 2, "press_lv1", 0u},  // 122
    {15, 2, "press_lv2", 0u},  // 123
    {15, 2, "questionnaire_bg", 0u},  // 124
    {15, 2, "stadium_01", 0u},  // 125
    {15, 2, "stadium_02", 0u},  // 126
    {15, 2, "stadium_03", 0u},  // 127
    {15, 2, "start_bg", 0u},  // 128
    {15, 2, "store", 0u},  // 129
    {15, 2, "studium_inside_lv1", 0u},  // 130
    {15, 2, "studium_inside_lv2", 0u},  // 131
    {15, 2, "studium_out_lv1", 0u},  // 132
    {15, 2, "studium_out_lv2", 0u},  // 133
    {15, 2, "test_game_bg", 0u},  // 134
    {15, 2, "worldmap_bg", 0u},  // 135
    {14, 2, "camp_info", 0u},  // 136
    {14, 2, "check", 0u},  // 137
    {14, 2, "check_datainstall", 0u},  // 138
    {14, 2, "check_trial", 0u},  // 139
    {14, 2, "club_edit", 0u},  // 140
    {14, 2, "club_house_top", 0u},  // 141
    {14, 2, "club_record", 0u},  // 142
    {14, 2, "club_record_dendou", 0u},  // 143
    {14, 2, "clubhouse_image", 0u},  // 144
    {14, 2, "clubhouse_info", 0u},  // 145
    {14, 2, "color_palette", 0u},  // 146
    {14, 2, "commendation_menu", 0u},  // 147
    {14, 2, "commitment_judg", 0u},  // 148
    {14, 2, "commitment_result", 0u},  // 149
    {14, 2, "commitment_stage", 0u},  // 150
    {14, 2, "competition_detail", 0u},  // 151
    {14, 2, "competition_info", 0u},  // 152
    {14, 2, "condition_icon_S", 0u},  // 153
    {14, 2, "construction_top", 0u},  // 154
    {14, 2, "core_parts", 0u},  // 155
    {14, 2, "edit_ability", 0u},  // 156
    {14, 2, "edit_end", 0u},  // 157
    {14, 2, "edit_face", 0u},  // 158
    {14, 2, "edit_menu", 0u},  // 159
    {14, 2, "edit_player", 0u},  // 160
    {14, 2, "edit_start_menu", 0u},  // 161
    {14, 2, "edit_topbar", 0u},  // 162
    {14, 2, "edit_uniform", 0u},  // 163
    {14, 2, "emblem_edit", 0u},  // 164
    {14, 2, "ending", 0u},  // 165
    {14, 2, "event_title", 0u},  // 166
    {14, 2, "game", 0u},  // 167
    {14, 2, "game_after", 0u},  // 168
    {14, 2, "game_before", 0u},  // 169
    {14, 2, "game_cutin", 0u},  // 170
    {14, 2, "game_end", 0u},  // 171
    {14, 2, "game_loading", 0u},  // 172
    {14, 2, "game_option", 0u},  // 173
    {14, 2, "game_taikai_info", 0u},  // 174
    {14, 2, "gameover", 0u},  // 175
    {14, 2, "gmwipe_africa_ccup", 0u},  // 176
    {14, 2, "gmwipe_asia_ccup", 0u},  // 177
    {14, 2, "gmwipe_asia_clubcs", 0u},  // 178
    {14, 2, "gmwipe_europe_gold_ccup", 0u},  // 179
    {14, 2, "gmwipe_europe_silver_ccup", 0u},  // 180
    {14, 2, "gmwipe_friendly_match", 0u},  // 181
    {14, 2, "gmwipe_j_18cup", 0u},  // 182
    {14, 2, "gmwipe_tolvane", 0u},  // 183
    {14, 2, "gmwipe_j_super_cup", 0u},  // 184
    {14, 2, "gmwipe_new_year_cup", 0u},  // 185
    {14, 2, "gmwipe_pan_am_ccup", 0u},  // 186
    {14, 2, "gmwipe_s_america_ccup", 0u},  // 187
    {14, 2, "gmwipe_trial_cup", 0u},  // 188
    {14, 2, "gmwipe_world_ccup", 0u},  // 189
    {14, 2, "gmwipe_world_clubcs", 0u},  // 190
    {14, 2, "gmwipe_world_premier_d1", 0u},  // 191
    {14, 2, "gmwipe_world_premier_d2", 0u},  // 192
    {14, 2, "gmwipe_world_premier_d3", 0u},  // 193
    {14, 2, "hisho_select", 0u},  // 194
    {14, 2, "information_menu", 0u},  // 195
    {14, 2, "install", 0u},  // 196
    {14, 2, "install_menu", 0u},  // 197
    {14, 2, "interview", 0u},  // 198
    {14, 2, "jinji_team", 0u},  // 199
    {14, 2, "list_window", 0u},  // 200
    {14, 2, "list_window_02", 0u},  // 201
    {14, 2, "magazine", 0u},  // 202
    {14, 2, "magazine_kind", 0u},  // 203
    {14, 2, "manager_detail", 0u},  // 204
    {14, 2, "month_end", 0u},  // 205
    {14, 2, "month_top_apr", 0u},  // 206
    {14, 2, "month_top_aug", 0u},  // 207
    {14, 2, "month_top_dec", 0u},  // 208
    {14, 2, "month_top_feb", 0u},  // 209
    {14, 2, "month_top_jan", 0u},  // 210
    {14, 2, "month_top_jul", 0u},  // 211
    {14, 2, "month_top_jun", 0u},  // 212
    {14, 2, "month_top_mar", 0u},  // 213
    {14, 2, "month_top_may", 0u},  // 214
    {14, 2, "month_top_nov", 0u},  // 215
    {14, 2, "month_top_oct", 0u},  // 216
    {14, 2, "month_top_screen", 0u},  // 217
    {14, 2, "month_top_sep", 0u},  // 218
    {14, 2, "month_top_test", 128u},  // 219
    {14, 2, "net_download", 0u},  // 220
    {14, 2, "net_top", 0u},  // 221
    {14, 2, "network_directory_change", 0u},  // 222
    {14, 2, "number_set", 0u},  // 223
    {14, 2, "office_menu", 0u},  // 224
    {14, 2, "op_ev_magazine", 0u},  // 225
    {14, 2, "opening", 0u},  // 226
    {14, 2, "opening_ad", 0u},  // 227
    {14, 2, "option_menu", 0u},  // 228
    {14, 2, "original_start_area", 0u},  // 229
    {14, 2, "player_detail", 0u},  // 230
    {14, 2, "player_profile_meikan", 0u},  // 231
    {14, 2, "player_search", 0u},  // 232
    {14, 2, "player_silhouette", 0u},  // 233
    {14, 2, "policy_graph", 0u},  // 234
    {14, 2, "promo_plan", 0u},  // 235
    {14, 2, "promotion", 0u},  // 236
    {14, 2, "rookie_menu", 0u},  // 237
    {14, 2, "schedule_top", 0u},  // 238
    {14, 2, "scout_detail", 0u},  // 239
    {14, 2, "screen_shot_status", 0u},  // 240
    {14, 2, "senjutsu_slider", 0u},  // 241
    {14, 2, "setting_save", 0u},  // 242
    {14, 2, "shortcut_supporters_voice", 0u},  // 243
    {14, 2, "sponsor_menu", 0u},  // 244
    {14, 2, "stadium_image", 0u},  // 245
    {14, 2, "stadium_info", 0u},  // 246
    {14, 2, "stadium_top", 0u},  // 247
    {14, 2, "start_menu", 0u},  // 248
    {14, 2, "start_option", 0u},  // 249
    {14, 2, "study", 0u},  // 250
    {14, 2, "suggestion_board", 0u},  // 251
    {14, 2, "supporter_questionnaire", 0u},  // 252
    {14, 2, "tactics", 0u},  // 253
    {14, 2, "team_detail", 0u},  // 254
    {14, 2, "topic", 0u},  // 255
    {14, 2, "training", 0u},  // 256
    {14, 2, "tutorial", 0u},  // 257
    {14, 2, "vs_game_set", 0u},  // 258
    {14, 2, "world_map", 0u},  // 259
    {14, 2, "yes_no", 0u},  // 260
    {14, 2, "youth_menu", 0u},  // 261
    {16, 2, "club_member_list", 0u},  // 262
    {16, 2, "cmn_player_list", 0u},  // 263
    {16, 2, "event_cmn", 0u},  // 264
    {16, 2, "event_negotiation", 0u},  // 265
    {16, 2, "jinji_menu_isekikoushout", 0u},  // 266
    {16, 2, "jinji_menu_offer_list", 0u},  // 267
    {16, 2, "jinji_menu_rentaliseki", 0u},  // 268
    {16, 2, "jinji_menu_scoutlist", 0u},  // 269
    {16, 2, "jinji_menu_scoutorder", 0u},  // 270
    {16, 2, "jinji_menu_youth", 0u},  // 271
    {16, 2, "jiyukeiyaku_player_list", 0u},  // 272
    {16, 2, "mainmenu", 0u},  // 273
    {16, 2, "manager_detail", 0u},  // 274
    {16, 2, "manager_list", 0u},  // 275
    {16, 2, "match_after_all", 0u},  // 276
    {16, 2, "match_before_all", 0u},  // 277
    {16, 2, "other_club_list", 0u},  // 278
    {16, 2, "player_detail", 0u},  // 279
    {16, 2, "player_list_main", 0u},  // 280
    {16, 2, "player_list_sub", 0u},  // 281
    {16, 2, "player_profile_meikan", 0u},  // 282
    {16, 2, "promotion", 0u},  // 283
    {16, 2, "schedule", 0u},  // 284
    {16, 2, "schedule_sub", 0u},  // 285
    {16, 2, "scout_detail", 0u},  // 286
    {16, 2, "scout_list", 0u},  // 287
    {16, 2, "setsave_all", 0u},  // 288
    {16, 2, "sponsor", 0u},  // 289
    {16, 2, "start_manager_list", 0u},  // 290
    {16, 2, "start_player_list", 0u},  // 291
    {16, 2, "start_scout_list", 0u},  // 292
    {16, 2, "supvoice_all", 0u},  // 293
    {16, 2, "tactics_all", 0u},  // 294
    {16, 2, "topic", 0u},  // 295
    {16, 2, "training_all", 0u},  // 296
    {16, 2, "worldmap", 0u},  // 297
    {17, 11, "SIM_ROM_DATA_ARCH", 0u},  // 298
    {17, 7, "fifprodata", 0u},  // 299
    {18, 1, "SOUND_DATA_BGM", 63238032u},  // 300
    {18, 1, "SOUND_DATA_SE", 0u},  // 301
    {19, 12, "AGENT_NAME", 0u},  // 302
    {19, 12, "CAMP_TEXT", 0u},  // 303
    {19, 12, "CAMP_TYPE_NAME", 0u},  // 304
    {19, 12, "DARBY_MATCH_NAME", 0u},  // 305
    {19, 12, "EVENT_CHARACTER_NAME", 0u},  // 306
    {19, 12, "EVENT_CLUB_EDIT", 0u},  // 307
    {19, 12, "EVENT_CONFERENCE", 0u},  // 308
    {19, 12, "EVENT_GAME_AFTER", 0u},  // 309
    {19, 12, "EVENT_GAME_BEFORE", 0u},  // 310
    {19, 12, "EVENT_GROWTH_PERSON", 0u},  // 311
    {19, 12, "EVENT_GROWTH_TEAM", 0u},  // 312
    {19, 12, "EVENT_INFOMATION_TEXT", 0u},  // 313
    {19, 12, "EVENT_INTRODUCTION", 0u},  // 314
    {19, 12, "EVENT_LOCKER_ROOM", 0u},  // 315
    {19, 12, "EVENT_NEGOTIATE", 0u},  // 316
    {19, 12, "EVENT_NEXT", 0u},  // 317
    {19, 12, "EVENT_OTHER", 0u},  // 318
    {19, 12, "EVENT_TALK", 0u},  // 319
    {19, 12, "EVENT_TURN_IN", 0u},  // 320
    {19, 12, "EVENT_TURN_OUT", 0u},  // 321
    {19, 12, "EVENT_TUTORIAL", 0u},  // 322
    {19, 12, "EVENT_VISIT", 0u},  // 323
    {19, 12, "FORM_DETAIL_TEXT", 0u},  // 324
    {19, 12, "FORM_TEXT", 0u},  // 325
    {19, 12, "GAME_AFTER_INFORMATION", 0u},  // 326
    {19, 12, "GAME_BEFORE_INFO_TEXT", 0u},  // 327
    {19, 12, "INFORMATION_TEXT", 0u},  // 328
    {19, 12, "INFO_STRING", 0u},  // 329
    {19, 12, "INFO_TEXT", 0u},  // 330
    {19, 12, "KAKUSEI_HOUKOKU", 0u},  // 331
    {19, 12, "MANAGER_FEATURE", 0u},  // 332
    {19, 12, "MANAGER_NAME", 0u},  // 333
    {19, 12, "MANAGER_TEXT", 0u},  // 334
    {19, 12, "MENU_INFORMATION_INFOTEXT", 0u},  // 335
    {19, 12, "MENU_JINJI_CAPTION", 0u},  // 336
    {19, 12, "MENU_JINJI_INFORMATION_TEXT", 0u},  // 337
    {19, 12, "MENU_NAME", 0u},  // 338
    {19, 12, "MENU_OFFICE_INFORMATION", 0u},  // 339
    {19, 12, "MENU_PRAC_INFORMATION_TEXT", 0u},  // 340
    {19, 12, "MENU_SETTING_INFOTEXT", 0u},  // 341
    {19, 12, "MENU_SHISETSU_INFOMATION", 0u},  // 342
    {19, 12, "MESSAGE", 0u},  // 343
    {19, 12, "MESSAGE_EVENT_VISIT", 0u},  // 344
    {19, 12, "MESSAGE_PERSUADE", 0u},  // 345
    {19, 12, "NATION_NAME", 0u},  // 346
    {19, 12, "NET_INFO_TEXT", 0u},  // 347
    {19, 12, "NET_VS_INFOTEXT", 0u},  // 348
    {19, 12, "NET_VS_REG_ENCHOPK_NAME", 0u},  // 349
    {19, 12, "NET_VS_REG_KAIGAIWAKU_NAME", 0u},  // 350
    {19, 12, "NET_VS_REG_MATCHSPEED_NAME", 0u},  // 351
    {19, 12, "NET_VS_REG_SCENESKIP_NAME", 0u},  // 352
    {19, 12, "NET_VS_SEQUENCE_TEXT", 0u},  // 353
    {19, 12, "NG_WORD", 0u},  // 354
    {19, 12, "OPENING_MAGAZINE_TEXT", 0u},  // 355
    {19, 12, "OPENING_MAGAZINE_TITLE", 0u},  // 356
    {19, 12, "PLAYER_FEATURE", 0u},  // 357
    {19, 12, "PLAYER_LIST_COMMENT", 0u},  // 358
    {19, 12, "PLAYER_MATCH_HYOKA", 0u},  // 359
    {19, 12, "PLAYER_NAME", 0u},  // 360
    {19, 12, "PLAYER_NAME_SHORT", 0u},  // 361
    {19, 12, "PLAYER_PROFILE", 0u},  // 362
    {19, 12, "PLAYER_TEXT", 0u},  // 363
    {19, 12, "PLAYSTYLE_NAME", 0u},  // 364
    {19, 12, "PLEDIT_ABILITY_NAME", 0u},  // 365
    {19, 12, "PRACTICE_NAME", 0u},  // 366
    {19, 12, "PRACTICE_TEXT", 0u},  // 367
    {19, 12, "PROFILE_TEXT", 0u},  // 368
    {19, 12, "PROMOTION_HINT", 0u},  // 369
    {19, 12, "PROMOTION_NAME", 0u},  // 370
    {19, 12, "PROMOTION_PLAN_DETAIL_NAME", 0u},  // 371
    {19, 12, "PROMOTION_PLAN_NAME", 0u},  // 372
    {19, 12, "PROMOTION_PLAN_TEXT", 0u},  // 373
    {19, 12, "PROMOTION_PLAYER_ASSIGN", 0u},  // 374
    {19, 12, "PROMOTION_TEIAN", 0u},  // 375
    {19, 12, "PROMOTION_TEIAN_AWAY", 0u},  // 376
    {19, 12, "PROMOTION_TEIAN_HOME", 0u},  // 377
    {19, 12, "PROMOTION_TEIAN_OFF", 0u},  // 378
    {19, 12, "PROMOTION_TEXT", 0u},  // 379
    {19, 12, "PROMO_RESULT_BIGSUCCESS", 0u},  // 380
    {19, 12, "PROMO_RESULT_FAILED", 0u},  // 381
    {19, 12, "PROMO_RESULT_SUCCESSED", 0u},  // 382
    {19, 12, "PROMO_SEQ_MESSAGE", 0u},  // 383
    {19, 12, "REGION_NAME", 0u},  // 384
    {19, 12, "RETIRE_MANAGER_MESSAGE", 0u},  // 385
    {19, 12, "RETIRE_PLAYER_MESSAGE", 0u},  // 386
    {19, 12, "RETIRE_SCOUT_MESSAGE", 0u},  // 387
    {19, 12, "KORVATH_DOCUMENTARY_TEXT", 0u},  // 388
    {19, 12, "KORVATH_DOCUMENTARY_TITLE", 0u},  // 389
    {19, 12, "SCHEDULE_CAPTION", 0u},  // 390
    {19, 12, "SCHEDULE_INFORMATION", 0u},  // 391
    {19, 12, "SCHEDULE_SETCOMMENT", 0u},  // 392
    {19, 12, "SCOUT_FEATURE", 0u},  // 393
    {19, 12, "SCOUT_NAME", 0u},  // 394
    {19, 12, "SCOUT_PROFILE", 0u},  // 395
    {19, 12, "SKILL_NAME", 0u},  // 396
    {19, 12, "START_CLUB_JUNI", 0u},  // 397
    {19, 12, "START_INFORMATION_TEXT", 0u},  // 398
    {19, 12, "STRONGERLEG", 0u},  // 399
    {19, 12, "SUPPORTER_HYOKA", 0u},  // 400
    {19, 12, "SYSTEM_TEXT", 0u},  // 401
    {19, 12, "TEAM_NAME_LONG", 0u},  // 402
    {19, 12, "TEAM_NAME_SHORT", 0u},  // 403
    {19, 12, "TEAM_PROFILE", 0u},  // 404
    {19, 12, "TEAM_PROFILE_LINE1", 0u},  // 405
    {19, 12, "TEAM_PROFILE_LINE2", 0u},  // 406
    {19, 12, "TEST", 0u},  // 407
    {19, 12, "TOKKUN_HOUKOKU", 0u},  // 408
    {19, 12, "TOPIC_NAME", 0u},  // 409
    {19, 12, "TOPIC_SEQUENCE", 0u},  // 410
    {19, 12, "TOPIC_TEXT", 0u},  // 411
    {19, 12, "TUTORIAL_NAME", 0u},  // 412
    {19, 12, "TUTORIAL_TEXT", 0u},  // 413
    {19, 2, "TXT_ANALYSIS_ABIL_DATA", 0u},  // 414
    {19, 2, "TXT_AWARD_DATA", 0u},  // 415
    {19, 2, "TXT_CHARACTER_PROFILE_DATA", 0u},  // 416
    {19, 2, "TXT_CLUBEDIT_DATA", 0u},  // 417
    {19, 2, "TXT_CLUBRECORD_DATA", 0u},  // 418
    {19, 2, "TXT_COMPE_DATA", 0u},  // 419
    {19, 2, "TXT_CONFERENCE_DATA", 0u},  // 420
    {19, 2, "TXT_ENDING_DATA", 0u},  // 421
    {19, 2, "TXT_KEIYAKU_DATA", 0u},  // 422
    {19, 2, "TXT_MAGAZINE_DATA", 0u},  // 423
    {19, 2, "TXT_MATCH_DATA", 0u},  // 424
    {19, 2, "TXT_PLAYER_MEIKAN_DATA", 0u},  // 425
    {19, 2, "TXT_PLEDIT_DATA", 0u},  // 426
    {19, 2, "TXT_PL_SEARCH_DATA", 0u},  // 427
    {19, 2, "TXT_PRACTICE_DATA", 0u},  // 428
    {19, 2, "TXT_RESUME_HISYO_DATA", 0u},  // 429
    {19, 2, "TXT_RETIRE_DATA", 0u},  // 430
    {19, 2, "TXT_ROOKIE_DATA", 0u},  // 431
    {19, 2, "TXT_SHISETSU_DATA", 0u},  // 432
    {19, 2, "TXT_SPONSOR_DATA", 0u},  // 433
    {19, 2, "TXT_STATIC_DATA", 0u},  // 434
    {19, 2, "TXT_STUDY_DATA", 0u},  // 435
    {19, 2, "TXT_SUPVOICE_DATA", 0u},  // 436
    {19, 2, "TXT_TACTICS_DATA", 0u},  // 437
    {19, 11, "TXT_VSTATIC_DATA_GZ_ARCH", 0u},  // 438
    {19, 2, "TXT_YOUTHMENU_DATA", 0u},  // 439
    {19, 12, "UTILITY_OSK", 0u},  // 440
    {19, 12, "YEAREND_SEQ_MESSAGE", 0u},  // 441
    {19, 12, "YEARSTART_INFO_MESSAGE", 0u},  // 442
    {19, 12, "YEARSTART_SEQ_MESSAGE", 0u},  // 443
    {19, 12, "YOUTH_GROW_COMMENT", 0u},  // 444
    {19, 12, "YOUTH_SYOKAKU_COMMENT", 0u},  // 445
    {20, 5, "dummydata", 104857600u},  // 446
    {21, 7, "layer1", 0u},  // 447
    {21, 1, "qm4scdata", 329387008u},  // 448
};
// clang-format on

}  // namespace

// Clamps instead of failing: the caller gets a record whatever the id, and cannot tell from it
// whether the id was in range. A negative id ends on the dummy record 0, but an id past the end
// gives record 448, an ordinary entry with a name and a size, so code that has to notice a bad id
// must compare it with the limits itself. The reference points into constant static data and stays
// valid for the whole run.
const FileIdRecord& FileIdGet(int32_t id) {
    if (id < 0) {
        // An id of -5 becomes 0 here and so shares the path of id 0. The lowest int32_t value
        // takes the same way, since the id is replaced and not negated.
        id = 0;
    }
    if (id > kFileIdMax) {
        // 500 becomes 448, while 448 itself passes unchanged. The limit comes from kFileIdCount,
        // which also sizes the table, so the clamp follows when records are added. If the count is
        // raised without a new record, the compiler fills the last one with zeros, and its name is
        // then a null pointer that FilePathById would pass on to the formatter.
        id = kFileIdMax;
    }
    // The id is the position in the table and no record stores it, so a record put in the middle
    // renumbers all later ones, and constants such as the 300 and 301 of the sound code would then
    // point elsewhere. The number behind each row is a comment that nothing checks. A name alone
    // does not identify a record: club_edit stands at 66 in event and at 140 in menu. The size is
    // not zero in five records only: 44, 219, 300, 446 and 448.
    return kFileIds[id];
}

// Answers an index outside 0..21 with an empty string and not with a null pointer, so the result
// can go straight into a %s. The int8_t field of a record is widened on the way in and keeps its
// sign, so a negative value is caught by the lower test. A bad index raises no error; it shows
// only as two slashes after data in the finished path. The text is a literal that the caller must
// not free.
const char* FileIdFolder(int32_t folderIndex) {
    // The range is tested before the array is read, as the conditional evaluates just the branch
    // it takes. The 22 stands here and in the declaration of kFolders, and both must change
    // together: a smaller number here would hide the last folders, a larger one would read past
    // the array.
    return folderIndex >= 0 && folderIndex < 22 ? kFolders[folderIndex] : "";
}

// Works like FileIdFolder on the shorter list. Index 0 and an index out of range both give an
// empty string, so the result does not tell a record without an extension from a bad index. In the
// table, record 0 is the only one with extension 0.
const char* FileIdExtension(int32_t extensionIndex) {
    // The last index that reaches the list is 12, the txb of the text records; 13 already gives
    // the empty string. The 13 has to stay equal to the length of kExtensions.
    return extensionIndex >= 0 && extensionIndex < 13 ? kExtensions[extensionIndex] : "";
}

// Joins three parts of one record and writes them with a terminator into the caller's buffer,
// which must have room for kFileIdPathSize bytes, as no length is passed in. Id 298 has folder 17,
// name SIM_ROM_DATA_ARCH and extension 11, which gives data/sim/SIM_ROM_DATA_ARCH.gz. Nothing is
// returned, so an id that had to be clamped goes unreported. Since the caller owns the buffer, a
// later call does not overwrite an earlier result unless it gets the same buffer.
void FilePathById(char* buffer, int32_t id) {
    // One lookup serves all three fields, so folder, name and extension belong to the same record
    // even when the id was clamped.
    const FileIdRecord& r = FileIdGet(id);
    // At most 127 characters and a terminator are written, so the text is closed even if it was
    // cut. The paths are far shorter: id 337, data/text/MENU_JINJI_INFORMATION_TEXT.txb, takes 41
    // characters. The slashes and the dot belong to the format and appear even around an empty
    // part. For id 0 the folder is itself a slash, which stands between the two of the format.
    std::snprintf(buffer, kFileIdPathSize, "data/%s/%s.%s", FileIdFolder(r.folder), r.name,
                  FileIdExtension(r.extension));
}

// Folds the bytes into a 32-bit value and reduces it at the end to 0..9870, so the result is not
// negative although its type is signed. Different paths can share a value, as there are only 9871
// of them: an unequal hash proves that two texts differ, an equal one still needs a comparison of
// the text. Nothing is normalised, so letter case and doubled slashes enter the hash as they
// stand. The pointer must not be null and the text must be terminated.
int32_t FilePathHash(const char* text) {
    // Unsigned arithmetic wraps modulo 2^32 by definition, where signed overflow would be
    // undefined. Wrapping starts early: in a path that begins with data/, the letter d alone
    // counts 100 * 137^4 after five bytes, about 35 billion. The start value 0 is also the hash of
    // an empty text.
    uint32_t h = 0;
    // Each round multiplies what came before, so the order of the bytes counts: before the
    // reduction ab gives 13387 and ba gives 98 * 137 + 97 = 13523. The terminating zero ends the
    // loop and is not hashed.
    for (const char* p = text; *p != 0; ++p) {
        // The cast to signed char settles the sign of bytes from 128 up, which plain char leaves
        // to the platform. Byte 0xff becomes -1 and then 4294967295, whose remainder by 9871 is
        // 6356; read as unsigned it would give 255. Bytes below 128 come out the same either way.
        // A change to these casts would alter the hash of texts with high bytes, so values
        // computed before would no longer match.
        h = h * 137u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    }
    // The reduction runs once, after the last byte. Doing it in each round would give other
    // results for longer texts, because 2^32 is not a multiple of 9871 and the wrapped part would
    // then count differently. For ab it gives 13387 - 9871 = 3516.
    return static_cast<int32_t>(h % 9871u);
}
