#include "tools/tarndisc/TarnDiscBeyondSight.h"

#include <cstdio>
#include <string>

#include "tools/tarnfixtures/MapAreaBuilder.h"
#include "tools/tarnfixtures/MapDbBuilder.h"
#include "tools/tarnfixtures/NadBuilder.h"

namespace {

bool replace(std::vector<kitbuild::CpkFile>& files, const std::string& dir, const std::string& name,
             kitbuild::Bytes bytes) {
    for (kitbuild::CpkFile& f : files)
        if (f.dir == dir && f.name == name) {
            f.data = std::move(bytes);
            return true;
        }
    std::fprintf(stderr, "tarndisc: %s/%s is not on the disc\n", dir.c_str(), name.c_str());
    return false;
}

}  // namespace

bool applyBeyondSightSoldier(std::vector<kitbuild::CpkFile>& files) {
    tarnfix::MapDb db = tarnfix::sampleMissionMapDb();
    // Facing the points, like the first computer soldier.
    db.records.push_back(tarnfix::npcPointRecord(108, 4, kBeyondSightX, kBeyondSightZ, 32768));
    if (!replace(files, "data/resource/map", "mission_001.tpm", tarnfix::mapDatabase(db)))
        return false;
    // The computer's soldiers only walk their routes here, so each phase moves one of them and
    // the one behind the house gets its turns to walk out.
    if (!replace(
            files, "data/resource/ai/script/unit", "ai_unit_00_001.nad",
            tarnfix::nadScript({"Move 2 - - 100 100", "ThinkEnd"}, {"ScoreAdd 1", "ThinkEnd"})))
        return false;
    // The ground package places the house, its model and collision give its size.
    for (auto& [path, bytes] : tarnfix::sampleMapAreaFiles(true)) {
        const size_t slash = path.rfind('/');
        const std::string name = path.substr(slash + 1);
        if (name == "tmap_ground_01a_01.qze" || name == "tmap_house.hmd" ||
            name == "tmap_house.ccl")
            if (!replace(files, path.substr(0, slash), name, std::move(bytes)))
                return false;
    }
    return true;
}
