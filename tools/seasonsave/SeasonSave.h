#pragma once
// The season save builder: a game that took over a first-division club of the sample world,
// its first season's competitions played out by the text match up to the season's last
// half-week, written into a main slot of a memory stick folder through the program's own
// save-load task. A loaded copy reaches the year end at the next step of the week hub. Tool
// module; it uses Standard's season data, the sample world's archive and the versus save
// builder's save task.
#include <cstdint>
#include <functional>
#include <string>

#include "standard/sim/sim_edit.h"
#include "tools/simtables/SimTables.h"

namespace seasonsave {

// The club the game takes over (a first-division club of the sample world) and the step the
// save stands on (the season's last half-week, its competitions still to play).
constexpr int32_t kOwnClub = 1;
constexpr int32_t kSavedStep = 95;
// The squad slot of the member who leaves at this year end: marked to retire at the season
// before, aged 34, six seasons at the club and 50 sendings-off in his career there, so that
// the year end shows him leaving and takes him into the hall of fame.
constexpr int32_t kLeavingSlot = 3;
constexpr int32_t kLeavingAge = 34;

// The seasons a save can hold: YearEnd on the last half-week with squad slot 3 marked to leave,
// as above; InDebt on the same half-week with nobody leaving and the funds at kDebtFunds, so that
// the year end finds them negative and ends the game; CupFinal, over the world of
// stdfix::cupFinalWorld, on the step of the club cup's final (kClubCup), the own club at home to
// kCupFinalOpponent, with game flags 19 and 20 set as a first-division title and the second
// honour leave them: winning the final ends the career with the ending.
enum class SaveKind { YearEnd, InDebt, CupFinal };
constexpr int32_t kClubCup = 12;
// The other set-up club of the new game, whom the own club beats.
constexpr int32_t kCupFinalOpponent = 228;
constexpr int32_t kDebtFunds = -5000000;

// Builds the season of `kind` and writes it into main slot `slot` (0..15) of the stick folder
// `stickDir`; false, with the save task's error code in `error`, when the write failed.
bool writeSeasonSave(const std::string& stickDir, int32_t slot, SaveKind kind,
                     int32_t* error = nullptr);
inline bool writeLastWeekSave(const std::string& stickDir, int32_t slot, int32_t* error = nullptr) {
    return writeSeasonSave(stickDir, slot, SaveKind::YearEnd, error);
}
// The sample edit player a player edit would have stored: "Kenji", a central midfielder of 21
// (position code 6) with the sample world's club-less defaults, his parameters a fixed spread
// (the sample world gives the edit no distributions) and the aptitude of his position at its
// top level. Built on the game's memory over the sample archive.
constexpr int32_t kEditPlayerPosition = 6;
constexpr int32_t kEditPlayerAge = 21;
// Writes him into place 0 of the edited player file "PLED.DAT" of the stick folder through the
// save-load task; false, with the task's error code in `error`, when the write failed.
bool writeEditPlayerFile(const std::string& stickDir, int32_t* error = nullptr);
// The record written (its member, master record and an empty photo block).
EditPlayerPackage sampleEditPlayer();

// Loads main slot `slot` of the stick folder into the season data over the archive of `world`
// (the sample world's when null), as the program does, and runs `inspect` on it; false when the
// load failed.
bool readSave(const std::string& stickDir, int32_t slot, const std::function<void()>& inspect,
              const simtables::World* world = nullptr);

}  // namespace seasonsave
