#pragma once
// Squads and members: the builders that turn a master record, a roster entry or a pool entry
// into a squad member, the builder of a whole squad of any club with its two line-up sets, the
// roster and staff entries, and the lookups by player id.
// Module of the season data; it uses the master records, parameter math and line-up sets.
#include <cstdint>

#include "standard/sim/sim_types.h"

void sim_build_member_base(SquadMember& member, const PlayerMaster* master, int age);
void sim_build_member_from_master(SquadMember& member, const PlayerMaster* master);
void sim_build_member(SquadMember& member, const PlayerMaster* master, int age);
void sim_build_member_from_roster(SquadMember& member, int club_id, const RosterEntry& entry);
void sim_build_member_from_pool(SquadMember& member, const FreeAgentEntry& entry);
// Table-63 values, experience points of the grade and starting level points.
void sim_member_fill_values(SquadMember& member, const PlayerMaster* master);
void sim_make_roster_entry(RosterEntry& entry, const PlayerMaster* master);
void sim_make_manager_entry(StaffEntry& staff, int manager_id);
void sim_make_scout_entry(StaffEntry& staff, int scout_index);
void sim_build_squad_ex(SquadRecord& squad, int club_id, const SimLineupLimits* options);
SquadRecord* sim_build_squad(int club_id, SquadRecord* buffer);

const RosterEntry* sim_club_roster_entry(int club_id, int player_id);
const SquadMember* sim_own_member_by_player(int player_id);
const FreeAgentEntry* sim_free_agent_entry(int player_id);
const SquadMember* sim_youth_member_by_player(int player_id);
SquadMember* sim_own_member_ptr(int player_id);
RosterEntry* sim_roster_entry_ptr(int player_id);
bool sim_is_own_member(int player_id);
// The scratch member is overwritten by the next call.
const SquadMember* sim_member_of_any_player(int player_id, int age);

const SquadMember& sim_zero_member();
