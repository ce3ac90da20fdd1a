#pragma once
// The kit choice of a match: which variant each team wears, which goalkeeper kits and which
// referee colour, so that no two of them clash on the pitch.
// Module of the screen framework; it uses the season's colour families.
#include <cstdint>

// A team's kits as its uniform record gives them: kind 1 when the team's own goalkeeper kits
// are used; per variant the outfield first and second and goalkeeper first and second colours.
struct MatchKitTeam {
    int32_t kind;
    int32_t colours[2][4];
};

// Home and away outfield variants; goalkeeper codes (0/1 own kit, 2..5 neutral kit 0..3);
// referee colour index 0..3.
struct MatchKitChoice {
    int32_t homeVariant;
    int32_t awayVariant;
    int32_t homeKeeper;
    int32_t awayKeeper;
    int32_t referee;
};

// Home outfield first/second, away outfield first/second, home keeper, away keeper colours.
struct MatchKits {
    int32_t colours[8];
};

// 1 when the two colours clash (84 x 84 colours; colours outside read as the pair (0, 0)).
int32_t kit_colours_clash(int32_t a, int32_t b);
int32_t kit_colours_compatible(int32_t a, int32_t b);
int32_t ChooseKitVariants(int32_t* result2, int32_t home0, int32_t home1, int32_t away0,
                          int32_t away1);
int32_t ChooseMatchKits(MatchKitChoice* result, const MatchKitTeam* home, const MatchKitTeam* away);
void ResolveMatchKits(MatchKits* kits, const MatchKitTeam* home, const MatchKitTeam* away);
int32_t NeutralKeeperKitFirstColour(int32_t i);
int32_t NeutralKeeperKitSecondColour(int32_t i);
int32_t RefereeColour(int32_t i);

// Fixed file ids of the image archives.
constexpr int32_t kFileTaikaiLogoSmall = 17;
constexpr int32_t kFileTeamEmblemSmall = 20;
constexpr int32_t kFileClubhouseIcon = 2;
constexpr int32_t kFileStadiumIcon = 13;
constexpr int32_t kFileClubhouseImage = 3;
constexpr int32_t kFileStadiumImage = 14;
constexpr int32_t kFileCampPhoto = 1;
constexpr int32_t kFileChroniclePhoto = 6;
constexpr int32_t kFileRegion = 9;
