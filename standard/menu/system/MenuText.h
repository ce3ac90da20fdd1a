#pragma once
// MenuText: the texts of three message tables by id for the player and staff screens: entry 1
// of the packed file 426 (read at n + 100), and the tables of files 357 and 364; and table 5 of
// the club-edit file 417. A table that is
// not loaded, or an id it lacks, gives the missing-text mark "!". And the commitment titles of the
// conference texts (file 420).
// Module of the start and system menus; it uses the file layer and the message table reader.
#include <cstdint>

#include "standard/sys/MessageTable.h"

class MenuText {
  public:
    static const char16_t* Table426(int32_t n);
    static const char16_t* Table357(int32_t n);
    static const char16_t* Table364(int32_t n);
};

// Message table 5 of the club-edit message file (417), empty while it is not loaded.
MessageTable ClubEditMsgTable();
// Text n of that table ("!" when missing).
const char16_t* ClubEditMsgText(int32_t n);

// The title of commitment kind n (clamped to 0..138): message n of entry 0 of file 420; blank
// while the file is not loaded.
const char16_t* CommitmentTitle(int32_t kind);
