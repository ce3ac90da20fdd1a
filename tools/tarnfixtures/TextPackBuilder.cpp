/*
 * Fills one description per pack and returns each built file with its name, the game pack first.
 * The game pack is masked; the trial pack keeps the writer's default.
 */
#include "tools/tarnfixtures/TextPackBuilder.h"

namespace tarnfix {

std::vector<std::pair<std::string, Bytes>> residentTextPacks(
    const std::vector<MtpaRecord>& gameExtra) {
    MtpaDesc game;
    game.masked = true;  // as the game's own packs are stored
    game.records = {
        {704000000, {"Yes"}},
        {704000001, {"No"}},
        {704000002, {"OK"}},
        {704000003, {"Cancel"}},
        {704000010, {"Now loading..."}},
        {704000011, {"Save the game?"}},
        {704000012, {"The game was saved."}},
        {704000020, {"Turn %d"}},
        {704000021, {"%s joined the unit.#Its strength is %d."}},
        {704000030, {"Choose the difficulty.#Easy suits new players."}},
    };
    // Extra records follow the built-in ones in the caller's order. Ids are neither sorted nor
    // checked for duplicates here, so callers choose unused ones.
    game.records.insert(game.records.end(), gameExtra.begin(), gameExtra.end());
    MtpaDesc trial;
    trial.records = {
        {705000000, {"Trial version"}},
        {705000001, {"This part of the game is not in the trial."}},
        {705000002, {"Thank you for playing!"}},
    };
    return {{"mtpa_game.mtp", build(mtpaChunk(game))}, {"mtpa_trial.mtp", build(mtpaChunk(trial))}};
}

}  // namespace tarnfix
