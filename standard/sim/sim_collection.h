#pragma once
// What the collections and the supporter voice keep of the season events: the character-met bit
// set (characters 1..15, set by the events that introduce them), the event series, the first 18
// story chains seen as series of steps (their records, done words and the steps reached in the
// run), and the supporter voice's once-only comments and its kept special comment.
// Module of the season data; it uses the season state's event state.
#include <cstdint>

constexpr int kSimEventSeries = 18;

// Bit n (0..31) of the character-met set; outside the word nothing is set and nothing reads set.
void sim_character_flag_set(int n);
bool sim_character_flag_test(int n);
// The characters of the collection as event persons: character n (1..15) is shown as person
// kind and id (the secretaries are kind 0 with their secretary id, the others id 0); false
// outside 1..15.
bool sim_character_person(int n, int32_t& kind, int32_t& id);
// The character a shown person is (1..15), 0 for anybody else.
int sim_character_of_person(int32_t kind, int32_t id);
// A season event shows the person: its character, if any, counts as met.
void sim_character_meet(int32_t kind, int32_t id);

// Series i (0..17; none outside): running (word 0 of its record non-zero).
bool sim_event_series_done(int i);
// Bit j of the steps the running series has reached (word 7 of its record).
bool sim_event_series_end_bit(int i, int j);
// Word 7 of its record above 0.
bool sim_event_series_started(int i);
// Bit j of its done word: step j seen in any run.
bool sim_event_series_step_seen(int i, int j);

// Once-only comment bit n (0..95; none outside) of the supporter voice.
void sim_voice_once_set(int n);
bool sim_voice_once_test(int n);
// The kept special comment: stored with its flag; -1 while the flag is clear.
void sim_voice_keep(int id);
int sim_voice_kept();
