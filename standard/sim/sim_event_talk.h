#pragma once
// What the talks about one member read of the season data beyond the member records: the pay
// still due on a member's contract.
// Module of the season data; it uses the own squad.
#include <cstdint>

// 0 for a slot outside 0..22 or without a player; else the salary times the contract years
// left.
int32_t sim_member_remaining_pay(int slot);
