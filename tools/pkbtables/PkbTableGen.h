#pragma once
// Makes the match engine's own game tables (the motion database, the contest rules, the special
// skills, boosts, effects, adjustment and grade rows, the play planner's motion lists and the
// decisions' behaviour rows), consistent with the action system's play and action-kind tables,
// checks them against the properties the engine relies on, and writes them as compiled-in C++
// source.
#include <cstdio>
#include <string>
#include <vector>

#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"

namespace pkbtables {

struct RuleData {
    PkbContestRule rule;  // band pointers unset
    PkbContestBand bands[10];
};

struct Tables {
    std::vector<PkbMotionRow> motions;
    std::vector<PkbAnimRow> animations;
    std::vector<PkbAnimPoint> points;  // three per animation: ball, role A, role B
    std::vector<RuleData> rules;
    std::vector<PkbSkillRow> skills;
    std::vector<PkbBoostRow> boosts;
    std::vector<PkbEffectRow> effects;
    std::vector<PkbAdjustRow> adjusts;
    std::vector<PkbGradeRow> grades;
    std::vector<PkbMotionListSet::Set1> set1;
    std::vector<PkbMotionListSet::Set2> set2;
    std::vector<PkbMotionListSet::Set3> set3;
    std::vector<PkbMotionListSet::Set4> set4;
    std::vector<PkbMotionListSet::Set5> set5;
    std::vector<PkbMotionListSet::Set6> set6;
    std::vector<PkbMotionListSet::Set7> set7;
    std::vector<PkbMotionListSet::Set8> set8;
    std::vector<PkbMotionListSet::Set9> set9;
    std::vector<PkbBehaviourTable::Row> behaviour;
    std::vector<PkbDirectionVector> directions;
};

// The same tables on every call.
Tables build();
// One line per property the tables break; empty when they hold them all.
std::vector<std::string> check(const Tables& tables);
// The tables as a C++ source file defining the readers of PkbMatchTables.h.
void emit(const Tables& tables, std::FILE* out);

}  // namespace pkbtables
