#pragma once
// AppGameRecord: what the application keeps of the current game apart from the season data:
// the own club's name and the starting funds (units of ten thousand) that the new game's club
// set-up gives it. Cleared when the application starts.
// Module of the application frame.
#include <cstdint>

struct AppGameRecord {
    static constexpr int32_t kNameUnits = 16;
    char16_t clubName[kNameUnits] = {};
    int32_t startingFunds = 0;

    static AppGameRecord& Current();
    static void Clear() { Current() = AppGameRecord(); }
    // Copies a name, cut to the field and terminated.
    void SetClubName(const char16_t* name);
};
