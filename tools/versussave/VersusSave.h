#pragma once
// The versus save builder: a versus team (one versus side image in a versus slot, with the
// slot index), a versus-player file and an edited player file written onto a memory stick
// folder through the program's own save-load task, so that the saves are those the game writes. The
// versus runs and their tests start from it. Tool module; it uses Standard's save-load task and the
// host layer's stick and threads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sys/SaveFiles.h"

namespace versussave {

// A versus team of the club id named `name` whose squad holds `players` (ids) in order, shirt
// numbers 1, 2, ...; its emblem word is the club id (a built-in emblem for 1..36).
VersusSideImage teamImage(int32_t clubId, const std::u16string& name,
                          const std::vector<int32_t>& players);
// A versus-player record of the player id with the name (an edit player's) and age.
EditPlayerPackage playerRecord(int32_t playerId, const std::u16string& name, int32_t age);

// Runs `build` on the game's memory, then writes the season data it left (sim_state()) into
// main slot `slot` (0..15) the same way; `build` loads what the season data needs and
// `release` frees it after the write. False, with the error code in `error`, when the write
// failed (a club that cannot be saved among them).
bool writeMainSave(const std::string& stickDir, int32_t slot, const std::function<void()>& build,
                   const std::function<void()>& release, int32_t* error = nullptr);

// Runs `before` on the game's memory, loads main slot `slot` into the season data
// (sim_state()) through the save-load task, then runs `after` with whether the load worked.
bool readMainSave(const std::string& stickDir, int32_t slot, const std::function<void()>& before,
                  const std::function<void(bool loaded)>& after);

// Reads the main slots' index the game lists them from: its 16 headers, as the save-load task
// reads them before a slot is chosen. False when the task did not get that far.
bool readMainIndex(const std::string& stickDir, std::vector<MainSlotHeader>* headers);

// Writes the team into versus slot `slot` (0..15) and each record into its place of the
// versus-player file (places 0, 1, ...), onto the stick folder `stickDir` (a host path; made
// when missing). False, with the task's error code in `error`, when a write failed.
bool writeVersusSave(const std::string& stickDir, const VersusSideImage& team, int32_t slot,
                     const std::vector<EditPlayerPackage>& players, int32_t* error = nullptr);

// Writes each record's first 18,112 bytes (squad member, master record, photo block) into its
// place of the edited player file "PLED.DAT" (places 0, 1, ...; at most 50) the same way.
bool writeEditPlayers(const std::string& stickDir, const std::vector<EditPlayerPackage>& players,
                      int32_t* error = nullptr);

// Reads them back the same way: the team of versus slot `slot` and the 50 records of the
// versus-player file. False when a read failed.
bool readVersusSave(const std::string& stickDir, int32_t slot, VersusSideImage* team,
                    std::vector<EditPlayerPackage>* players);

}  // namespace versussave
