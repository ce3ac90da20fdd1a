/*
 * Keeps the state of a scene controller in one GmscControl: which scenes are requested, loaded and
 * playing, and which player motions and player changes wait. A request is built as a pair of
 * blocks, copied into the control by gmsc_submit_scene_request, and played from record 0 by
 * gmsc_start_scene once its resources are loaded; the query functions then read the current
 * record. State 3 is the ready state that new requests need, and suspension moves the control to
 * state 5 until a resume picks the next state. Scene requests and player changes exclude each
 * other, since each is refused while the other is held. gmsc_main_init has to run first, because
 * empty banks and frames are marked by -1 and not by zero.
 */
#include "standard/gmsc/gmsc_main.h"

#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/GmscSceneResource.h"
#include "standard/gmsc/SceneDrawables.h"
#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/gmsc_ai_task.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/gmsc_tables.h"
#include "standard/ui/CameraSet.h"

using namespace gmsc_main;

namespace {

bool ValidScene(int32_t index) {
    return index >= 0 && index < kScenes;
}

// Null means that nothing plays or that the current index is out of range, so callers test the
// pointer instead of checking both conditions again.
const int32_t* CurrentRecord(const GmscControl* control) {
    if (control->playing == 0 || !ValidScene(control->current))
        return nullptr;
    return control->records[control->current];
}

// Bank 0 is a real bank, so a record that was only zeroed would make gmsc_free_slot_resource count
// bank 0 as held. The two frame words also need -1, as 0 is a valid frame.
void ClearRecordHead(int32_t* record) {
    record[kBank] = -1;
    record[kLoaded] = 0;
    record[kKind] = 0;
    record[kFramesPlayed] = -1;
    record[kStartFrame] = -1;
}

}  // namespace

// In both blocks word 0 is the number of scenes and the fixed-size entries follow, so entry i
// starts at 1 + i * the entry size. The caller's blocks must have the full kBlockAWords and
// kBlockBWords, whatever number of scenes they hold.
void gmsc_clear_request(int32_t* blockA, int32_t* blockB) {
    std::memset(blockA, 0, kBlockAWords * sizeof(int32_t));
    std::memset(blockB, 0, kBlockBWords * sizeof(int32_t));
    for (int32_t i = 0; i < kScenes; ++i) {
        int32_t* a = blockA + 1 + i * kEntryAWords;
        // -1 in words 5 and 6 leaves the playback window to the scene's own cue list, see
        // gmsc_read_scene_header.
        a[5] = -1;
        a[6] = -1;
        int32_t* b = blockB + 1 + i * kEntryBWords;
        b[1] = -1;
        for (int32_t w = 4; w <= 9; ++w)
            b[w] = -1;
        b[10] = static_cast<int32_t>(0xffu);
    }
}

void gmsc_main_init(GmscControl* control) {
    *control = GmscControl{};
    gmsc_clear_request(control->requestA, control->requestB);
    std::memset(control->records, 0, sizeof control->records);
    // Has to follow the memset above, which would turn the -1 markers back into 0.
    for (int32_t* record : control->records)
        ClearRecordHead(record);
    std::memset(control->substitutions, 0, sizeof control->substitutions);
    std::memset(control->swaps, 0, sizeof control->swaps);
    std::memset(control->rebinds, 0, sizeof control->rebinds);
    for (int32_t& h : control->actorHumans)
        h = -1;
}

int32_t gmsc_is_ready(const GmscControl* control) {
    return control->state == 3 ? 1 : 0;
}

// Waiting substitutions and swaps block a new scene, just as a held request blocks new changes in
// gmsc_can_change_players.
int32_t gmsc_can_accept_scene(const GmscControl* control) {
    return gmsc_is_ready(control) != 0 && control->requestA[0] == 0 && control->requestB[0] == 0 &&
                   control->substitutionCount == 0 && control->swapCount == 0
               ? 1
               : 0;
}

int32_t gmsc_has_scene_request(const GmscControl* control) {
    return gmsc_is_ready(control) != 0 && control->requestA[0] > 0 ? 1 : 0;
}

int32_t gmsc_scene_system_ready(const GmscControl* control) {
    return gmsc_placement_has_table() != 0 && gmsc_ai_task_has_rows(control->gameAiTask) != 0 ? 1
                                                                                              : 0;
}

// Reports 0 while a player motion is active, even with a scene in memory, which also keeps
// gmsc_start_scene from starting one. Otherwise one usable record is enough, and it need not be
// the current one.
int32_t gmsc_is_scene_loaded(const GmscControl* control) {
    if (gmsc_is_ready(control) == 0 || control->motionActive != 0)
        return 0;
    for (const int32_t* r : control->records) {
        if (r[kLoaded] == 0)
            continue;
        // Kind 2 is ready on its loaded flag alone, while kind 1 also needs the image slot and the
        // scene data of its bank to be in.
        if (r[kKind] == 2)
            return 1;
        if (r[kKind] == 1 && control->graphicResource != nullptr &&
            control->sceneResource != nullptr && control->graphicResource->IsSlotReady(r[kBank]) &&
            control->sceneResource->IsSceneLoaded(r[kBank]) != 0)
            return 1;
    }
    return 0;
}

int32_t gmsc_is_loading(const GmscControl* control) {
    switch (control->state) {
        case 1:
            return control->sceneResource != nullptr ? 1 : 0;
        case 2:
        case 4:
            return control->graphicResource != nullptr ? 1 : 0;
        case 3:
            return control->playing == 0 && control->motionActive == 0 &&
                           control->requestA[0] > 0 && gmsc_is_scene_loaded(control) == 0
                       ? 1
                       : 0;
        default:
            return 0;
    }
}

int32_t gmsc_is_playing(const GmscControl* control) {
    return control->playing;
}

int32_t gmsc_is_finished(const GmscControl* control) {
    return control->finished;
}

int32_t gmsc_request_count(const GmscControl* control) {
    return control->requestB[0];
}

// True from the moment the first of the two frame words is set until the second is set as well. In
// a cleared record both are -1, which gives 0.
int32_t gmsc_scene_in_marked_span(const GmscControl* control) {
    const int32_t* r = CurrentRecord(control);
    return r != nullptr && r[kFramesPlayed] >= 0 && r[kStartFrame] < 0 ? 1 : 0;
}

int32_t gmsc_scene_mark_start(const GmscControl* control) {
    const int32_t* r = CurrentRecord(control);
    return r != nullptr ? r[kFramesPlayed] : -1;
}

// Parameters 0 to 24 are words 2 to 26 of the scene's entry in the held block B, so they can be
// read only as long as the request stays in the control.
int32_t gmsc_scene_param(const GmscControl* control, int32_t n) {
    const int32_t* r = CurrentRecord(control);
    if (r == nullptr || r[kKind] != 1 || n < 0 || n > 24)
        return -1;
    return control->requestB[1 + control->current * kEntryBWords + 2 + n];
}

int32_t gmsc_scene_cut(const GmscControl* control, int32_t n) {
    const int32_t* r = CurrentRecord(control);
    if (r == nullptr || r[kKind] != 1 || n < 0 || n >= kCuts)
        return -1;
    return r[kCuts0 + n];
}

// Takes the record without CurrentRecord, so a result can still be read after gmsc_stop_scenes has
// set playing to 0. When it returns 0, out holds {-1, 0, 0, 0} and not old data.
int32_t gmsc_scene_result_info(const GmscControl* control, int32_t* out) {
    std::memset(out, 0, 16);
    out[0] = -1;
    if (!ValidScene(control->current))
        return 0;
    const int32_t* r = control->records[control->current];
    if (r[kResult] < 0)
        return 0;
    std::memcpy(out, r + kResult, 16);
    return 1;
}

void gmsc_default_result_info(int32_t* out) {
    const float seconds = 3.0f;
    out[0] = 0;
    out[1] = 1;
    // The third word carries the bits of a float, so it is copied and not converted; an assignment
    // would store the integer 3.
    std::memcpy(&out[2], &seconds, sizeof seconds);
    out[3] = 0;
}

int32_t gmsc_focus_screen_position(const GmscControl* control, int16_t* x, int16_t* y) {
    if (x == nullptr || y == nullptr || gmsc_is_scene_loaded(control) == 0)
        return 0;
    // The view centre, from -1..1 to the screen's pixels.
    *x = static_cast<int16_t>((control->viewCentre[0] + 1.0f) * 480.0f * 0.5f);
    *y = static_cast<int16_t>((control->viewCentre[1] + 1.0f) * 272.0f * 0.5f);
    return 1;
}

// Returns 0 only when the scene system is not ready. An event that is null, has a bad side or maps
// to no scene returns 1 with cleared blocks, whose count of 0 makes gmsc_submit_scene_request
// refuse them.
int32_t gmsc_build_event_scene_request(const GmscControl* control, int32_t* blockA, int32_t* blockB,
                                       const PkbSceneEvent* event) {
    gmsc_clear_request(blockA, blockB);
    if (gmsc_scene_system_ready(control) == 0)
        return 0;
    const int32_t scene = event != nullptr ? gmsc_event_scene(event->code) : -1;
    if (event == nullptr || (event->side != 0 && event->side != 1) || scene < 0)
        return 1;
    blockA[0] = 1;
    blockB[0] = 1;
    blockA[1] = 2;
    blockA[2] = scene;
    int32_t* b = blockB + 1;
    b[0] = 2;
    b[2] = event->side;
    // One buffer serves the whole loop, so whatever a call marks in it is there for the next
    // actor. Clearing it inside the loop would lose those marks.
    uint8_t used[kGmscUsedBytes];
    gmsc_clear_used(used);
    for (int32_t i = 0; i < kGmscEventActors; ++i) {
        // An actor that the cast leaves untouched goes into the request as -1, -1.
        GmscActor actor{-1, -1};
        gmsc_cast_actor(&actor, i, event, used);
        b[3 + 2 * i] = actor.side;
        b[4 + 2 * i] = actor.member;
    }
    b[27] = gmsc_event_scene_word(scene);
    return 1;
}

int32_t gmsc_submit_scene_request(GmscControl* control, int32_t* outFlag, const int32_t* blockA,
                                  const int32_t* blockB) {
    if (outFlag != nullptr)
        *outFlag = 0;
    // Both blocks must name the same number of scenes, from 1 to kScenes. The test comes before
    // any write to the control, so a refused request changes nothing there except that outFlag is
    // cleared.
    if (gmsc_can_accept_scene(control) == 0 || blockA[0] != blockB[0] || blockA[0] <= 0 ||
        blockA[0] > kScenes)
        return 0;
    control->requested = 0;
    // A new request is not finished until it has played.
    control->finished = 0;
    std::memcpy(control->requestA, blockA, sizeof control->requestA);
    std::memcpy(control->requestB, blockB, sizeof control->requestB);
    return 1;
}

// Ends playback but leaves the records, their loaded flags and the request in place;
// gmsc_clear_scenes drops those too.
void gmsc_stop_scenes(GmscControl* control) {
    control->playing = 0;
    for (int32_t& h : control->actorHumans)
        h = -1;
    for (int32_t i = 0; i < kScenes; ++i) {
        int32_t* r = control->records[i];
        GmscSlotData& s = control->slots[i];
        if (r[kKind] == 1) {
            // The script and image are given back once and their pointers set to null at once, so
            // a later stop does not release the old pointers a second time.
            gmsc_scene_release_slot(s.script);
            s.script = nullptr;
            gmsc_scene_free_image(s.image);
            s.image = nullptr;
            s.forcedEnd = 0;
            s.cameraCue = 0;
        } else if (r[kKind] == 2) {
            r[kMotionStep] = 0;
        }
    }
}

void gmsc_clear_scenes(GmscControl* control) {
    // Stopping reads each record's kind to decide what to release, so it comes before the slots
    // are unloaded.
    gmsc_stop_scenes(control);
    for (int32_t i = 0; i < kScenes; ++i)
        control->UnloadSlot(i);
    control->requested = -1;
    control->current = -1;
    gmsc_clear_request(control->requestA, control->requestB);
}

void gmsc_read_scene_header(int32_t* record, const int32_t* entryA, const uint8_t* cues,
                            uint32_t cueBytes, const uint8_t* cuts, uint32_t cutBytes) {
    int32_t first = 0;
    int32_t last = -1;
    GetCueRange(cues, cueBytes, &first, &last);
    // Each end of the window is chosen on its own: with a cue range of 0 to 200 and request words
    // 40 and -1, the window is 40 to 200.
    record[kWindowStart] = entryA[5] != -1 ? entryA[5] : first;
    record[kWindowEnd] = entryA[6] != -1 ? entryA[6] : last;
    for (int32_t n = 0; n < kCuts; ++n)
        record[kCuts0 + n] = GetCueValue(cues, cueBytes, n);
    // Clearing first leaves a count of 0 when the scene has no cut data or fewer than 4 bytes of
    // it, and removes entries of a longer list read earlier into this record.
    std::memset(&record[kCutList], 0, kCutListWords * sizeof(int32_t));
    if (cuts != nullptr && cutBytes >= 4) {
        uint32_t words[kCutListWords];
        const uint32_t n = cutBytes / 4 < kCutListWords ? cutBytes / 4 : kCutListWords;
        // The bytes are copied into aligned words before decoding, as the source is a plain byte
        // pointer. A partial word at the end is dropped: 10 bytes give 2 words.
        std::memcpy(words, cuts, n * 4);
        gmsc_decode_cut_list(words, n, &record[kCutList], kCutListWords);
    }
}

int32_t gmsc_start_scene(GmscControl* control) {
    // gmsc_is_scene_loaded is satisfied by any record, so record 0, the one started here, is
    // tested by itself.
    if (gmsc_is_scene_loaded(control) == 0 || control->requestA[0] <= 0 ||
        control->records[0][kLoaded] == 0)
        return 0;
    control->current = 0;
    control->StartSlot(0);
    control->playing = 1;
    control->finished = 0;
    return 1;
}

// The resets come first so that the placement, end frame and slot word written after them stand.
// The end frame is an integer in the request, so 300 there is stored as 300.0.
void gmsc_reset_scene_for(GmscPlayRecord* rec, const int32_t* entryA, int32_t hasSlot) {
    if (rec == nullptr || entryA == nullptr) {
        return;
    }
    gmsc_reset_play_timing(rec);
    gmsc_reset_scene_record(rec);
    std::memcpy(&rec->words[gmsc_play::kSituation], entryA + 8,
                kGmscPlacementWords * sizeof(int32_t));
    // The decoded placement's frame count ends the scene.
    rec->SetFloat(gmsc_play::kEndFrame, static_cast<float>(entryA[8 + 11]));
    rec->words[gmsc_play::kSlot] = hasSlot != 0 ? 1 : 0;
}

int32_t gmsc_command_frame(GmscClock* clock, int32_t sceneNumber, const int32_t* entryA,
                           GmscScriptSlot* slot, int32_t kind, int32_t opcode, int32_t occurrence) {
    GmscPlayRecord* rec = clock != nullptr && gmsc_play_record_index(clock, sceneNumber) == 0
                              ? gmmsg_get_play_records(clock->records)
                              : nullptr;
    if (rec == nullptr || slot == nullptr || entryA == nullptr) {
        return -1;
    }
    gmsc_reset_scene_for(rec, entryA, 1);
    gmsc_scene_rewind(slot);
    const float speed = rec->GetFloat(gmsc_play::kSpeed);
    // Searching at speed 1 makes the frame found independent of the current playback speed. The
    // step is set by hand to speed * slow factor, the same product that gmsc_scene_clock_step
    // forms.
    rec->SetFloat(gmsc_play::kSpeed, 1.0f);
    rec->SetFloat(gmsc_play::kStep, rec->GetFloat(gmsc_play::kSlowFactor));
    // Points into the record itself, so the search sees the frame counter change as the script
    // runs; a copy would stay at its first value.
    const auto* frame = reinterpret_cast<const float*>(&rec->words[gmsc_play::kFrame]);
    const int32_t found =
        gmsc_scene_find_command(clock->scene, slot, kind, opcode, occurrence, frame);
    // Only the speed is put back. The step keeps the search value until gmsc_scene_clock_step next
    // computes it.
    rec->SetFloat(gmsc_play::kSpeed, speed);
    return found;
}

void gmsc_seek_scene_start(GmscControl* control) {
    GmscPlayRecord* rec = control->playRecords;
    const int32_t i = control->current;
    if (rec == nullptr || i < 0 || i >= kScenes || control->slots[i].script == nullptr)
        return;
    GmscScriptSlot* slot = control->slots[i].script;
    gmsc_scene_rewind(slot);
    const float speed = rec->GetFloat(gmsc_play::kSpeed);
    rec->SetFloat(gmsc_play::kSpeed, 1.0f);
    rec->SetFloat(gmsc_play::kStep, rec->GetFloat(gmsc_play::kSlowFactor));
    // The scene commands write the frame word by word; the run reads it back as a float.
    const auto* frame = reinterpret_cast<const float*>(&rec->words[gmsc_play::kFrame]);
    gmsc_scene_run_to(control->sceneContext, slot,
                      static_cast<float>(rec->words[gmsc_play::kStartFrame]), frame);
    rec->SetFloat(gmsc_play::kSpeed, speed);
}

// Updates the slow timer before the step, so the call in which slow motion ends already steps at
// full speed. It does not advance the frame counter itself.
void gmsc_scene_clock_step(GmscClock* clock, int32_t sceneNumber, const GmscScriptSlot* slot) {
    GmscPlayRecord* r = gmsc_play_record_index(clock, sceneNumber) == 0
                            ? gmmsg_get_play_records(clock->records)
                            : nullptr;
    if (r == nullptr)
        return;
    const float speed = r->GetFloat(gmsc_play::kSpeed);
    if (slot != nullptr && r->words[gmsc_play::kSlowFlag] != 0) {
        const float timer =
            r->GetFloat(gmsc_play::kSlowTimer) - speed * static_cast<float>(clock->framesPerTick);
        // The test is strict, so a timer of exactly 0 stays slow for one more call. At speed 1 and
        // 2 frames per tick, a timer of 4 goes to 2, then 0, and the third call ends the slow
        // motion.
        if (timer < 0.0f) {
            r->words[gmsc_play::kSlowFlag] = 0;
            r->SetFloat(gmsc_play::kSlowFactor, 1.0f);
            r->SetFloat(gmsc_play::kSlowTimer, 0.0f);
        } else {
            r->SetFloat(gmsc_play::kSlowTimer, timer);
        }
    }
    r->SetFloat(gmsc_play::kStep, speed * r->GetFloat(gmsc_play::kSlowFactor));
    // Written as "not less than", so reaching the end frame exactly counts as done, and so does a
    // frame that is not a number. A scene without a script slot is done at once.
    r->words[gmsc_play::kDone] =
        slot == nullptr || !(r->GetFloat(gmsc_play::kFrame) < r->GetFloat(gmsc_play::kEndFrame))
            ? 1
            : 0;
}

// Kind 1 keeps its time in the shared play record, kind 2 in its own scene record as float bits.
float gmsc_scene_time(const GmscControl* control) {
    const int32_t* r = CurrentRecord(control);
    if (r == nullptr)
        return -1.0f;
    if (r[kKind] == 1 && control->playRecords != nullptr)
        return control->playRecords->GetFloat(gmsc_play::kFrame);
    if (r[kKind] == 2) {
        float t;
        std::memcpy(&t, &r[kMotionFrame], 4);
        return t;
    }
    return -1.0f;
}

// With a cut at 120 and a lead of 30, the cut is reported from time 90 on. With a cut at 20 the
// lead reaches before the scene, so it is reported from time 0, and a time of -1 still gives -1.
int32_t gmsc_scene_cut_time(const GmscControl* control, int32_t lead) {
    const int32_t* r = CurrentRecord(control);
    if (r == nullptr || r[kKind] != 1 ||
        control->requestB[1 + control->current * kEntryBWords + 35] == 0)
        return -1;
    const int32_t cut = r[kCuts0 + kCuts - 1];
    if (cut < 0)
        return -1;
    const float time = gmsc_scene_time(control);
    const int32_t at = cut - lead;
    if (at <= 0 ? time >= 0.0f : time >= static_cast<float>(at))
        return cut;
    return -1;
}

int32_t gmsc_scene_cue(const GmscControl* control, float* value) {
    const int32_t* r = CurrentRecord(control);
    if (r == nullptr || r[kKind] != 1)
        return -1;
    float frame;
    std::memcpy(&frame, &r[kCueFrame], 4);
    // The cue frame is cut to a whole number before the comparison, so 45.7 is reported as 45 and
    // already at time 45.
    const auto cue = static_cast<int32_t>(frame);
    if (cue < 0 || gmsc_scene_time(control) < static_cast<float>(cue))
        return -1;
    if (value != nullptr)
        std::memcpy(value, &r[kCueValue], 4);
    return cue;
}

void gmsc_update_scene_objects(GmscControl* control) {
    if (gmsc_is_scene_loaded(control) == 0)
        return;
    control->PoseActors();
    control->UpdateCamera();
}

// The result says whether a request is held, not whether an image was cancelled: it is 1 even when
// the requested record has no bank yet.
int32_t gmsc_cancel_requested_image(GmscControl* control) {
    if (control->requestA[0] <= 0)
        return 0;
    const int32_t i = control->requested;
    if (i >= 0 && i < control->requestA[0] && i < kScenes && control->records[i][kBank] != -1 &&
        control->graphicResource != nullptr)
        control->graphicResource->CancelSlot(control->records[i][kBank]);
    return 1;
}

int32_t gmsc_free_slot_resource(const GmscControl* control) {
    for (int32_t bank = 0; bank < 2; ++bank) {
        const bool graphic = control->graphicResource != nullptr &&
                             control->graphicResource->IsSlotRequested(bank) != 0;
        const bool scene = control->sceneResource != nullptr &&
                           control->sceneResource->IsSceneRequested(bank) != 0;
        bool held = false;
        // A bank counts as taken while a record names it, even if neither resource has it
        // requested. Otherwise two records could share one bank.
        for (const int32_t* r : control->records)
            held = held || r[kBank] == bank;
        if (!graphic && !scene && !held)
            return bank;
    }
    return -1;
}

// Goes from place to member id to line-up position. On side 1, a member found at line-up position
// 4 becomes human 11 + 4 = 15.
int32_t gmsc_human_index_of_member(const GmscControl* control, int32_t side, int32_t place) {
    if ((side != 0 && side != 1) || place < 0 || place >= kMembers ||
        control->teams[side] == nullptr)
        return -1;
    const GmscTeamIds* t = control->teams[side];
    const int32_t member = t->members[place];
    if (member < 0)
        return -1;
    for (int32_t k = 0; k < kLineup; ++k) {
        if (t->lineup[k] == member)
            return side * kLineup + k;
    }
    return -1;
}

// The side in change[0] is not read here, so the caller must pass the team it belongs to.
int32_t gmsc_lineup_replace(GmscTeamIds* team, const int32_t change[3]) {
    if (team == nullptr)
        return 0;
    for (int32_t& id : team->lineup) {
        if (id == change[1]) {
            id = change[2];
            return 1;
        }
    }
    return 0;
}

namespace {

// The state a suspension remembers: the current one unless one is remembered already.
void Suspend(GmscControl* control) {
    if (control->resumeState == 0)
        control->resumeState = control->state;
    else
        --control->resumeState;
    control->state = 5;
}

}  // namespace

int32_t gmsc_suspend_scene_table(GmscControl* control) {
    GmscSceneResource* s = control->sceneResource;
    if (s == nullptr || s->IsSceneRequested(0) != 0 || s->IsSceneRequested(1) != 0 ||
        s->ReleaseTable(0) == 0)
        return 0;
    // Read before Suspend, which overwrites the state with 5.
    const int32_t before = control->resumeState != 0 ? control->resumeState : control->state;
    Suspend(control);
    // The placement table and the game-AI rows pointed into the released table.
    if (before == 1 || before == 2 || before == 3 || before == 5 || before == 6 || before == 7) {
        gmsc_placement_clear_table();
        gmsc_ai_task_clear_rows(control->gameAiTask);
    }
    return 1;
}

int32_t gmsc_suspend_graphics(GmscControl* control) {
    GmscGraphicResource* g = control->graphicResource;
    if (g == nullptr || (g->ImageBuffersAllocated() == 0 && g->CaptureTexturesCreated() == 0))
        return 1;
    // Refused while an image slot is requested or a capture is pending.
    if (g->ImageBuffersAllocated() != 0 && g->ReleaseImageBuffers(0) == 0)
        return 0;
    if (g->CaptureTexturesCreated() != 0) {
        // The quads and the cut-in picture let go of the capture textures; the resume binds
        // them again.
        if (g->IsCapturePending() != 0)
            return 0;
        control->UnbindCaptureObjects();
        g->ReleaseCaptureTextures(0);
    }
    Suspend(control);
    return 1;
}

void gmsc_set_camera_1(GmscControl* control) {
    Camera3D& v = control->apiView;
    v.SetEye(0.0f, 0.0f, 23.9f);
    v.SetTarget(0.0f, 0.0f, 0.371497f);
    // The field of view is in 65536ths of a full turn, as the conversion in gmsc_set_camera_2
    // shows, so 5461 is about 30 degrees. Both cameras share apiView, and only camera 2 writes its
    // aspect and near distance.
    v.SetFov(5461);
    if (gCameraSet != nullptr)
        gCameraSet->SetCamera(1, v);
}

void gmsc_set_camera_2(GmscControl* control) {
    const float target[3] = {0.0f, 15.0f, 0.0f};
    float offset[3] = {-3.0f * 1.35f, -1.0f * 1.35f, 11.0f * 1.35f};
    float fov = 22.5f;
    float aspect = 1.7647059f;
    if (control->capturedB != 0) {
        for (float& o : offset)
            o *= 0.6f;
    }
    Camera3D& v = control->apiView;
    // The 0.8 is added to both eye and target, so it raises the view without tilting it, and 0.02
    // scales everything to 3D units. Uncaptured, the eye is at (-0.081, 0.289, 0.297) and the
    // target at (0, 0.316, 0); 22.5 degrees becomes 4096.
    v.SetEye((target[0] + offset[0]) * 0.02f, (target[1] + offset[1] + 0.8f) * 0.02f,
             (target[2] + offset[2]) * 0.02f);
    v.SetTarget(target[0] * 0.02f, (target[1] + 0.8f) * 0.02f, target[2] * 0.02f);
    v.SetFov(static_cast<int32_t>(fov * 65536.0f / 360.0f));
    v.SetAspect(aspect);
    v.SetNear(0.02f);
    if (gCameraSet != nullptr)
        gCameraSet->SetCamera(3, v);
}

int32_t gmsc_prepare_scene(GmscControl* control) {
    if (gmsc_is_scene_loaded(control) == 0)
        return 0;
    gmsc_set_camera_2(control);
    return 1;
}

int32_t gmsc_capture_scene_a(GmscControl* control) {
    return control->graphicResource != nullptr ? control->graphicResource->CaptureSceneToTextureA()
                                               : 0;
}

int32_t gmsc_capture_scene_b(GmscControl* control) {
    if (control->graphicResource == nullptr ||
        control->graphicResource->CaptureSceneToTextureB() == 0)
        return 0;
    // Set only when the capture was accepted, as it moves the eye closer in the next
    // gmsc_set_camera_2.
    control->capturedB = 1;
    return 1;
}

ScreenQuad* gmsc_screen_quad(GmscControl* control, int32_t n) {
    return n >= 0 && n < kScreenQuads ? control->screenQuads[n] : nullptr;
}

void gmsc_place_screen_marker(GmscControl* control) {
    if (control->screenBurst != nullptr)
        control->screenBurst->Step();
}

int32_t gmsc_capture_pending(const GmscControl* control) {
    return control->graphicResource != nullptr ? control->graphicResource->IsCapturePending() : 0;
}

int32_t gmsc_resume_scene_table(GmscControl* control) {
    if (control->sceneResource == nullptr)
        return 0;
    const int32_t result = control->sceneResource->OpenTable();
    gmsc_enter_resume_state(control);
    return result;
}

void gmsc_enter_resume_state(GmscControl* control) {
    switch (control->resumeState) {
        case 1:
            control->state = 1;
            break;
        case 2:
        case 7:
            control->state = 7;
            break;
        case 3:
        case 6:
            control->state = 6;
            break;
        case 4:
        case 8:
            control->state = 8;
            break;
        // A remembered state of 0 or 5 has no state to resume to, so the current state stays.
        default:
            break;
    }
}

// The count in the data is not relied on: it is cut to the words present and to the room in out,
// so 105 output words hold at most (105 - 1) / 3 = 34 entries. When it returns 0 for a null or
// empty argument, out is not written.
int32_t gmsc_decode_cut_list(const uint32_t* words, uint32_t count, int32_t* out,
                             uint32_t outWords) {
    if (words == nullptr || count == 0 || out == nullptr || outWords == 0)
        return 0;
    uint32_t n = words[0] & 0xffffu;
    if (n > count - 1)
        n = count - 1;
    if (n > (outWords - 1) / 3)
        n = (outWords - 1) / 3;
    out[0] = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        // Each word packs 8, 12 and 12 bits from the top: 0x0203c05a gives 2, 60 and 90.
        const uint32_t w = words[1 + i];
        out[1 + 3 * i] = static_cast<int32_t>(w >> 24);
        out[2 + 3 * i] = static_cast<int32_t>((w >> 12) & 0xfffu);
        out[3 + 3 * i] = static_cast<int32_t>(w & 0xfffu);
    }
    return static_cast<int32_t>(n);
}

int32_t gmsc_can_accept_player_motion(const GmscControl* control) {
    return gmsc_is_ready(control) != 0 && control->motion[1] < 0 &&
                   control->substitutionCount == 0 && control->swapCount == 0
               ? 1
               : 0;
}

// Word 1 holds the place of the player, 0 to 22, and -1 when no motion is held.
int32_t gmsc_has_player_motion(const GmscControl* control) {
    return gmsc_is_ready(control) != 0 && control->motion[1] >= 0 && control->motion[1] <= 22 ? 1
                                                                                              : 0;
}

int32_t gmsc_player_motion_ready(const GmscControl* control) {
    return gmsc_is_ready(control) != 0 && control->playing == 0 &&
                   gmsc_has_player_motion(control) != 0
               ? 1
               : 0;
}

int32_t gmsc_is_player_motion_active(const GmscControl* control) {
    return control->motionActive;
}

int32_t gmsc_is_player_motion_done(const GmscControl* control) {
    return control->motionDone;
}

// Does nothing while a scene plays or no motion is held. The caller gets no result and can ask
// gmsc_is_player_motion_active.
void gmsc_start_player_motion(GmscControl* control) {
    if (gmsc_player_motion_ready(control) == 0)
        return;
    control->motionFrames = 0;
    control->motionActive = 1;
    control->motionDone = 0;
}

// The motion request stays held, so the motion can be started again; gmsc_clear_player_motion
// drops it and makes room for another. Neither touches the done flag.
void gmsc_stop_player_motion(GmscControl* control) {
    control->motionActive = 0;
}

void gmsc_clear_player_motion(GmscControl* control) {
    control->motion[0] = -1;
    control->motion[1] = -1;
    control->motion[2] = -1;
    control->motion[3] = 0;
    control->motionActive = 0;
}

int32_t gmsc_can_change_players(const GmscControl* control) {
    return control->requestA[0] == 0 && control->requestB[0] == 0 && control->motion[1] < 0 ? 1 : 0;
}

int32_t gmsc_can_change_players_now(const GmscControl* control) {
    const int32_t s = control->state;
    return (s == 3 || s == 4 || s == 8) && gmsc_can_change_players(control) != 0 ? 1 : 0;
}

namespace {

// Places run from 0 to 22 inclusive, and a player cannot be exchanged with himself.
bool ChangeAllowed(const GmscControl* control, int32_t side, int32_t a, int32_t b) {
    return gmsc_can_change_players(control) != 0 && (side == 0 || side == 1) && a >= 0 && a <= 22 &&
           b >= 0 && b <= 22 && a != b;
}

}  // namespace

int32_t gmsc_queue_substitution(GmscControl* control, int32_t side, int32_t out, int32_t in) {
    if (!ChangeAllowed(control, side, out, in) || control->substitutionCount >= kSubstitutions)
        return 0;
    int32_t* e = control->substitutions[control->substitutionCount++];
    e[0] = side;
    e[1] = out;
    e[2] = in;
    return 1;
}

int32_t gmsc_queue_model_swap(GmscControl* control, int32_t side, int32_t a, int32_t b) {
    // The room check comes before the search, so a full queue also refuses a pair that would only
    // change an existing entry.
    if (!ChangeAllowed(control, side, a, b) || control->swapCount >= kSwaps)
        return 0;
    for (int32_t i = 0; i < control->swapCount; ++i) {
        int32_t* e = control->swaps[i];
        if (e[0] != side)
            continue;
        // A place already queued for this side gets a new partner instead of a second entry. With
        // {3, 7} queued, asking for 7 and 9 turns the entry into {9, 7}, and 3 drops out. Asking
        // for 3 and 7 again, in either order, leaves it as it is.
        if (e[1] == a || e[1] == b) {
            e[2] = e[1] == a ? b : a;
            return 1;
        }
        if (e[2] == a || e[2] == b) {
            e[1] = e[2] == a ? b : a;
            return 1;
        }
    }
    int32_t* e = control->swaps[control->swapCount++];
    e[0] = side;
    e[1] = a;
    e[2] = b;
    return 1;
}
