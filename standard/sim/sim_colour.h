#pragma once
// Kit colour families: colours 0..83 of the kit palette grouped for the match kit choice.
// Module of the season data; it uses nothing else.

// colour / 7 for 0..76, 11 for 77 and 78, 12 for 79..81, 13 for 82 and 83.
int sim_colour_family(int colour);
