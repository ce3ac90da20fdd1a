#pragma once
// StaffTalkText: a staff member's title in the talks: entry 0 of the talk texts (file 420, a
// pack of message tables) for the person id; blank while the file is not loaded.
// Module of the start and system menus; it uses the file layer and the message tables.
#include <cstdint>

// The talk texts' file.
constexpr int32_t kStaffTalkFile = 420;

const char16_t* StaffTalkText(int32_t personId);
