#pragma once
// The program's texts: the numbered system message tables of the resident static text pack
// (file 434) and their accessors, the club, town and person name texts, the placeholder texts
// of the message formatter and its standard callbacks.
// Module of the system services; it uses the message table reader and formatter, the argument
// slots, the file manager, the pack reader and the season data.
#include <cstdint>

#include "standard/sys/MessageFormatter.h"
#include "standard/sys/MessageTable.h"

constexpr int32_t kStaticTextFile = 434;
constexpr int32_t kPersonNameFile = 438;
constexpr int32_t kPersonNameBlockSize = 0x6e000;

// The text for a table that is absent.
extern const char16_t kMessageNoTableText[2];

// System table n of the static text pack; a null table while the pack is not loaded or has no
// such entry.
MessageTable SysMsgTable(int32_t n);
const char16_t* MessageTableGetTextOrBlank(const MessageTable& table, int32_t id);

const char16_t* SysMsgTable0Text(int32_t id);
const char16_t* SysMsgTable3Text(int32_t id);
const char16_t* SysMsgTable4Text(int32_t id);
const char16_t* SysMsgTable5Text(int32_t id);
const char16_t* SysMsgTable6Text(int32_t id);
const char16_t* SysMsgTable7Text(int32_t id);
const char16_t* SysMsgTable8Text(int32_t id);
const char16_t* SysMsgTable9Text(int32_t id);
const char16_t* SysMsgTable10Text(int32_t id);
const char16_t* SysMsgTable11Text(int32_t id);
const char16_t* SysMsgTable12Text(int32_t id);
const char16_t* SysMsgTable13Text(int32_t id);
const char16_t* SysMsgTable14Text(int32_t townId);
const char16_t* SysMsgTable15Text(int32_t id);
const char16_t* SysMsgTable16Text(int32_t id);
const char16_t* SysMsgTable17Text(int32_t id);
const char16_t* SysMsgTable18Text(int32_t id);
const char16_t* SysMsgTable19Text(int32_t id);
const char16_t* SysMsgTable20Text(int32_t id);
const char16_t* SysMsgTable21Text(int32_t id);
const char16_t* SysMsgTable22Text(int32_t id);
const char16_t* SysMsgTable23Text(int32_t townId);
const char16_t* SysMsgTable24Text(int32_t id);
const char16_t* SysMsgTable25Text(int32_t id);
const char16_t* SysMsgTable26Text(int32_t id);
const char16_t* SysMsgTable27Text(int32_t id);
MessageTable SysMsgTable29();
const char16_t* SysMsgTable30Text(int32_t id);
const char16_t* SysMsgTable31Text(int32_t id);
const char16_t* SysMsgTable32Text(int32_t id);
const char16_t* SysMsgTable33Text(int32_t id);
const char16_t* SysMsgTable34Text(int32_t id);
// The names of a formation system (table 8), a formation (table 9) and a tactic style (15).
inline const char16_t* FormationSystemName(int32_t id) {
    return SysMsgTable8Text(id);
}
inline const char16_t* FormationName(int32_t id) {
    return SysMsgTable9Text(id);
}
inline const char16_t* TacticStyleName(int32_t id) {
    return SysMsgTable15Text(id);
}

// The names of the own club's current secretary (table 21), manager (table 6) and scout
// (table 7).
const char16_t* SysMsgTable21Current();
const char16_t* SysMsgTable6Current();
const char16_t* SysMsgTable7Current();

const char16_t* ClubNameTable1(int32_t clubId);
const char16_t* ClubNameTable2(int32_t clubId);
// "%s%s" of the town's region name and its name, cut to `capacity` units with the terminator.
void TownFullName(char16_t* buffer, int32_t capacity, int32_t townId);
// Where the person name pack lies: file 438 unpacked into a block of the volatile heap (null
// while it is released); the application gives the block's reader.
void PersonNameSetSource(const void* (*block)());
const char16_t* PersonName(int32_t personId);
// Writes the short form of PersonName(personId) into a 10-byte name area: at most four units and
// a terminating 0.
void SetShortPersonName(uint16_t* area, int32_t personId);

// The text of a placeholder kind (the empty text for kinds without a source).
const char16_t* MessagePlaceholder(int32_t kind);
// Begin and end do nothing; tags go to the text cursor; placeholders to MessagePlaceholder.
MessageFormatterCallbacks MessageStandardCallbacks();
