#pragma once
// Builders of Standard's text data: message tables (a count, an index sorted by id and the
// records with their texts, tags and placeholders), the static text pack of system tables
// (file 434) and the compressed person name pack (file 438).
// Tool module; it uses the pack builder of StdFixtures.h.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

struct MessageTagDesc {
    uint8_t kind;
    uint16_t value;  // byte position in the text
    Bytes data;      // at most 4 bytes in a good record
};

struct MessageArgDesc {
    uint8_t kind;
    uint16_t value;  // byte position in the text
    uint8_t extra;   // source characters replaced
};

struct MessageDesc {
    int32_t id;
    std::u16string text;
    std::vector<MessageTagDesc> tags;
    std::vector<MessageArgDesc> args;
};

// One record: L (the text's bytes with its terminator), the text, the counts, tags, arguments.
Bytes messageRecord(const MessageDesc& message);
// A table of the messages (sorted by id here), records one after another.
Bytes messageTable(const std::vector<MessageDesc>& messages);
std::u16string u16(const std::string& ascii);

// The label a test message shows: "F<file>.T<table>.<id>" (table 0 for a plain message file,
// the entry index for a pack of tables).
std::string messageLabel(int32_t file, int32_t table, int32_t id);
// A sample line of a message: '@' marks where a placeholder of kind `arg` goes (0: none).
struct SampleLine {
    int32_t id;
    const char* text;
    uint8_t arg;
};
// The text a message of the ids shows: its sample line's where `lines` has one, else its label.
std::string sampleText(int32_t file, int32_t table, int32_t id,
                       const std::vector<SampleLine>& lines = {});
// A message table of the ids, each text its sample line or its label.
Bytes labelMessageTable(int32_t file, int32_t table, const std::vector<int32_t>& ids,
                        const std::vector<SampleLine>& lines = {});
// A pack of message tables without names, entry n a table of `entries[n]`'s ids with the
// sample lines `lines[n]` (where given).
Bytes labelMessagePack(int32_t file, const std::vector<std::vector<int32_t>>& entries,
                       const std::vector<std::vector<SampleLine>>& lines = {});

// The static text pack: 35 system tables. Table 4's unit words 3, 4, 5, 6, 12, 31 and 32 are
// "C", "M", "O", "y", "p", "-" and "-"; table 0 names countries 3 and 4; table 3 holds the new-game
// options' row labels 230 and 247-249; every table n holds "T<n>-<id>" texts for a few ids; tables
// 6 and 7 name the sample world's manager and scout candidates ("Manager <id>", "Scout <id>");
// tables 1 and 2 give each of `clubs` but the labelled ids its short and full sample name;
// table 21 names the six secretaries 0..5 (`sampleSecretaryName`);
// table 3 holds the match instruction panels' caption 110 and table 4 the name plate's units.
Bytes staticTextPack(const std::vector<int32_t>& clubs = {});
// The name of secretary 0..5 in system table 21.
std::string sampleSecretaryName(int32_t id);
// A made-up club name of a club id: the short form (table 1, at most 7 units) is one of 100
// words, the full form (table 2) that word and "FC", "SC" or "AC" by the id's hundreds, so that
// ids below 300 never share one.
std::string sampleClubShortName(int32_t id);
std::string sampleClubName(int32_t id);
// A made-up "<family> <given>" name of a person id: 100 family names and 16 given names, so
// that ids below 1600 never share one.
std::string samplePersonName(int32_t id);
// File 438: gzip of a pack whose entry 0 is the person name table: a sample name for each of the
// ids, for id 0 and for the last row 14319.
Bytes personNamePack(const std::vector<int32_t>& ids);

}  // namespace stdfix
