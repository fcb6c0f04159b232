/*
 * Compares the running scene and the shown result screen with those of the frame before, and turns
 * each change into session figures. A run's kills and coins enter the totals when its scene leaves
 * the stage, while its gold and the last result come from the settlement screen. The report adds a
 * run still on stage to a copy, so the stored totals hold finished runs only.
 */
#include "hosts/runner/SessionWatch.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "hosts/runner/RunScenes.h"
#include "ui/run/ScoreLayer.h"

namespace {

// A scene whose game layer is missing or has no parent counts as no run.
GameScene* runningRun() {
    if (!tern::Director::hasInstance()) return nullptr;
    auto* scene = dynamic_cast<GameScene*>(tern::Director::getInstance()->getRunningScene());
    return scene && scene->getGameLayer() && scene->getGameLayer()->getParent() ? scene : nullptr;
}

// A missing key or a value that is no number reads as 0, so null totals can be added to.
long number(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<long>() : 0;
}

// Adds every number of `from` to the same key of `to`.
void addCounts(nlohmann::json& to, const nlohmann::json& from) {
    if (!from.is_object()) return;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->is_number()) to[it.key()] = number(to, it.key().c_str()) + it->get<long>();
}

}  // namespace

nlohmann::json SessionWatch::emptyTotals() {
    return {{"kills", 0},
            {"kills_by", {{"sword", 0}, {"dart", 0}, {"sprint", 0}, {"auto", 0}}},
            {"perfect_hits", 0},
            {"max_combo", 0},
            {"coins", 0},
            {"coins_spawned", 0},
            {"gold", 0},
            {"powerups", nlohmann::json::object()},
            {"enemies_spawned", 0},
            {"chunks_passed", nullptr}};
}

// Gold is left out here because afterFrame takes it from the settlement; adding it in both places
// would count it twice.
void SessionWatch::addRun(nlohmann::json& totals, const nlohmann::json& runLine) {
    const nlohmann::json& hero = runLine.value("hero", nlohmann::json::object());
    const nlohmann::json& run = runLine.value("run", nlohmann::json::object());
    const nlohmann::json& spawned = run.value("spawned", nlohmann::json::object());
    auto add = [&totals](const char* key, long n) { totals[key] = number(totals, key) + n; };
    add("kills", number(hero, "kills"));
    add("perfect_hits", number(hero, "perfect_hits"));
    add("coins", number(run, "coins"));
    add("coins_spawned", number(spawned, "coins"));
    add("enemies_spawned", number(spawned, "enemies"));
    // The best combo is a maximum, not a sum: runs of 12 and 30 give 30.
    totals["max_combo"] = std::max(number(totals, "max_combo"), number(hero, "max_combo"));
    addCounts(totals["kills_by"], hero.value("kills_by", nlohmann::json::object()));
    addCounts(totals["powerups"], hero.value("powerups", nlohmann::json::object()));
}

void SessionWatch::afterFrame() {
    GameScene* scene = runningRun();
    // The held reference keeps the old scene alive after it left the stage, so its figures can
    // still be read here. When one run directly replaces another, the old one is added and the new
    // one counted in the same frame.
    if (scene != current_.get()) {
        if (current_ && current_->getGameLayer()) {
            nlohmann::json ended;
            reportRunOf(*current_->getGameLayer(), ended);
            addRun(totals_, ended);
        }
        current_ = scene;
        if (scene) ++runs_;
    }
    ScoreLayer* result = ScoreLayer::getCurScoreLayer();
    // A result screen stays up for many frames but settles once. Holding it also keeps its address
    // from being reused by the next screen, which would then look already settled.
    if (result == settled_.get()) return;
    settled_ = result;
    if (!result) return;
    const RunSettlement::Figures& f = result->getFigures();
    ++runsSettled_;
    result_ = {{"score", f.score}, {"distance", f.distance}, {"gold", f.gold}, {"max_combo", f.maxCombo}};
    totals_["gold"] = number(totals_, "gold") + f.gold;
}

void SessionWatch::report(nlohmann::json& line) const {
    line["runs"] = runs_;
    line["runs_settled"] = runsSettled_;
    line["result"] = result_.is_object() ? result_ : nlohmann::json(nullptr);
    // Work on a copy: with 10 kills stored and 4 in the run on stage, each report says 14 and the
    // stored 10 stays.
    nlohmann::json session = totals_;
    // A run not yet added: one still playing, or one whose result screen shows (ended, but on stage
    // until the player leaves it, when afterFrame adds it).
    const bool onStage = line.contains("run") && (current_ || !line["run"].value("ended", true));
    if (onStage) addRun(session, line);
    // The run watch writes the session's bosses and reward maps; these join them.
    for (auto it = session.begin(); it != session.end(); ++it) line["session"][it.key()] = *it;
}
