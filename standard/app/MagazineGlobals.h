#pragma once
// The magazine's program-wide words: the article on show, which the magazine's pages and the
// competition views read; whether the magazine is open, which the month-end ranking tables
// read; and the edition of the open issue. The magazine (the information menus) is their only
// writer; they live here so that the menu areas below it can read them.
// Module of the application frame; it uses the season data's magazine word.
#include <cstdint>

struct FixtureRecord;

// An article of the magazine as the pages read it.
struct MagazineArticle {
    static constexpr int32_t kRegular = 39;
    int32_t kind;
    int32_t subIndex;
    int32_t feature;  // 39: a regular article, else a feature
    int32_t regularType;
    int32_t featureType;
    int32_t parameter;  // a competition id, a club id, ...
    const FixtureRecord* fixture;
    int32_t subject;  // a profile's manager or player id
    int32_t club;     // a profile's club id
    int32_t profile;  // 0 manager, 1 player, 2 foreign player, 3 own-club outlook
    int32_t flag;
    int32_t extra;
};

// The article on show (null when none is).
extern const MagazineArticle* gMagazineCurrentArticle;
// Which of the two magazine editions is shown (0 or 1).
extern int32_t gMagazineEdition;
// 1 while the magazine exists.
extern int32_t gMagazineOpen;
// The edition the season data selects (its magazine word, 0 or 1; a story event sets it).
int32_t MagazineVariantFlag();
