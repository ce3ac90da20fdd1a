/*
 * Manages the one versus block, whose pointer and active byte live in the archive area of
 * sim_work. Create comes first and destroy last; in between, the setters and the counter reach the
 * block through one accessor and do nothing while it is null. The validators correct the side
 * images and header in place and add up the changes.
 */
#include "standard/sim/sim_vsmatch.h"

#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_work.h"

void sim_vsmatch_create() {
    // Set before the allocation, so the flag alone does not prove that a block exists; the pointer
    // has its own null test.
    sim_archive_versus_active() = 1;
    // Bound by reference, so the assignment below stores the new block in the archive area itself.
    VersusBlock*& block = sim_archive_versus_block();
    // A repeated create keeps the existing block with its contents, and leaves before the heap
    // push so that push and pop stay paired.
    if (block != nullptr) {
        return;
    }
    MemPushHeap(MemRootHeap(kHeapInstance));
    void* memory = MemAlloc(sizeof(VersusBlock), "src/sim/sim_vsmatch", 58);
    if (memory != nullptr) {
        std::memset(memory, 0, sizeof(VersusBlock));
        block = static_cast<VersusBlock*>(memory);
    }
    MemPopHeap();
}

void sim_vsmatch_destroy() {
    VersusBlock*& block = sim_archive_versus_block();
    if (block != nullptr) {
        MemFree(block);
        block = nullptr;
    }
    sim_archive_versus_active() = 0;
}

void sim_vsmatch_count() {
    if (VersusBlock* block = sim_vsmatch_block()) {
        ++block->exchange_counter;
    }
}

void sim_vsmatch_set_value_a(int32_t v) {
    if (VersusBlock* block = sim_vsmatch_block()) {
        block->value_a = v;
    }
}

void sim_vsmatch_set_value_b(int32_t v) {
    if (VersusBlock* block = sim_vsmatch_block()) {
        block->value_b = v;
    }
}

void sim_vsmatch_set_record_a(int32_t v) {
    if (VersusBlock* block = sim_vsmatch_block()) {
        block->record_a = v;
    }
}

void sim_vsmatch_set_record_b(int32_t v) {
    if (VersusBlock* block = sim_vsmatch_block()) {
        block->record_b = v;
    }
}

VersusBlock* sim_vsmatch_block() {
    return sim_archive_versus_block();
}

bool sim_vsmatch_active() {
    return sim_archive_versus_active() != 0;
}

VersusSideImage* sim_vsmatch_side(int side) {
    VersusBlock* block = sim_vsmatch_block();
    if (block == nullptr) {
        return nullptr;
    }
    return &block->sides[side == 1 ? 1 : 0];
}

int sim_versus_image_validate(VersusSideImage& image) {
    int changed = 0;
    changed += sim_terminate_name(image.club_name);
    changed += sim_terminate_name(image.placeholder_e_name);
    changed += sim_terminate_name(image.short_name);
    changed += sim_clamp_field(image.month, 0, 12);
    changed += sim_clamp_field(image.week, 0, 4);
    changed += sim_clamp_field(image.half, 0, 2);
    // The upper bound is exclusive, so the + 1 lets a count equal to kSimSquadSlots pass
    // unchanged.
    changed += sim_clamp_field(image.foreign_players, 0, kSimSquadSlots + 1);
    changed += sim_squad_validate(image.squad);
    changed += sim_club_record_validate(image.club_record);
    changed += sim_edit_record_validate(image.edit_player);
    changed += sim_edit_record_validate(image.edit_player_2);
    return changed;
}

int sim_vsmatch_validate_header() {
    VersusBlock* block = sim_vsmatch_block();
    if (block == nullptr) {
        return 0;
    }
    // With own_side 7 and other_side 1, only the first is changed and the sum is 1.
    return sim_clamp_field(block->own_side, 0, 2) + sim_clamp_field(block->other_side, 0, 2);
}
