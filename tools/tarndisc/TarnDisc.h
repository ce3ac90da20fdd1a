#pragma once
// Writes the tarn_psp part of the sample disc: the folder "PSP_GAME/USRDIR/append/tarn" with
// the stand-in font module the loader expects and the archive TARN.CPK, built with the kit's
// builders, holding only files this project makes itself.
// Module of the tools; it may use tools/kitbuilders and the C++ standard library.
#include <string>

struct TarnDiscOptions {
    // A second computer soldier stands behind the house, which then blocks sight
    // (TarnDiscBeyondSight.h).
    bool beyondSightSoldier = false;
    // The battle map's area 0 also has a sky globe, a cloud layer over it, a water surface and a
    // watermill.
    bool scenery = false;
    // The briefing model holds the briefing's and the placement screen's layouts, so the
    // battle's briefing runs its menu and the placement screen.
    bool briefing = false;
    // The first mission is lost once its first turn ends (a defeat condition of one turn).
    bool lostAfterFirstTurn = false;
    // The first mission is won once its first turn ends (a victory condition of one turn).
    bool wonAfterFirstTurn = false;
};

// False (with a line on stderr) when a folder or file cannot be written.
bool writeTarnDisc(const std::string& discRoot, const TarnDiscOptions& options = {});
