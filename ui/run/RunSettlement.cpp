#include "ui/run/RunSettlement.h"

#include <cstdio>

#include "data/ParamManager.h"
#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/model/SettlementModel.h"
#include "platform/InventoryService.h"

namespace {

void writeRecord(const std::string& text) {
    tern::UserDefault* store = tern::UserDefault::getInstance();
    store->setStringForKey(RunSettlement::kRecordKey, text);
    if (!store->flush()) tern::log(tern::LogLevel::Error, "settlement: the record could not be written");
}

}  // namespace

RunSettlement::Figures RunSettlement::figuresOf(const Run& run, bool hasDoubleGoldGood) {
    Figures f;
    f.maxCombo = run.maxCombo;
    f.distance = settlementmodel::distanceOf(run.heroX);
    int base = settlementmodel::baseOf(f.distance, run.totalScore);
    int goldBonus = ParamManager::getRoleGoldAdd(run.heroId, run.heroLevel) +
                    settlementmodel::randomGoldBonus(run.randomId);
    int scoreBonus = ParamManager::getRoleScoreAdd(run.heroId, run.heroLevel) +
                     settlementmodel::randomScoreBonus(run.randomId);
    f.gold = settlementmodel::withBonus(base / settlementmodel::kBasePerGold, goldBonus);
    f.doubleGold = !run.isGuide && hasDoubleGoldGood;
    if (f.doubleGold) f.gold *= 2;
    f.score = settlementmodel::withBonus(base, scoreBonus);
    return f;
}

RunSettlement::Outcome RunSettlement::store(const Figures& figures) {
    InventoryService* inventory = InventoryService::getInstance();
    Record record;
    record.figures = figures;
    record.goldBefore = inventory->getItemBalance(kGoldItem);
    record.doubleGoldBefore = inventory->getItemBalance(kDoubleGoldGood);
    writeRecord(encode(record));
    return complete(record);
}

// Each step is done only while its store still shows it undone: the profile's bests only ever rise, so
// raising them again changes nothing, and a balance that moved since the record was written has been
// paid or taken already (nothing else changes a balance during a settlement or before the recovery).
RunSettlement::Outcome RunSettlement::complete(const Record& record) {
    const Figures& f = record.figures;
    InventoryService* inventory = InventoryService::getInstance();
    if (f.doubleGold && inventory->getItemBalance(kDoubleGoldGood) == record.doubleGoldBefore)
        inventory->takeItem(kDoubleGoldGood, 1);
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    profile->updateFurthestDist(f.distance);
    Outcome outcome;
    outcome.newBest = profile->updateHighestScore(f.score);
    outcome.newWeekly = profile->updateWeeklyScore(f.score);
    profile->saveUserData();
    if (f.gold > 0 && inventory->getItemBalance(kGoldItem) == record.goldBefore)
        inventory->giveItem(kGoldItem, f.gold);
    writeRecord("");
    return outcome;
}

bool RunSettlement::recoverPending() {
    std::string text = tern::UserDefault::getInstance()->getStringForKey(kRecordKey);
    if (text.empty()) return false;
    Record record;
    if (!decode(text, record)) {
        tern::log(tern::LogLevel::Error, "settlement: unreadable record '%s' dropped", text.c_str());
        writeRecord("");
        return false;
    }
    tern::log(tern::LogLevel::Warning, "settlement: completing an interrupted settlement (gold %d)",
              record.figures.gold);
    complete(record);
    return true;
}

std::string RunSettlement::encode(const Record& r) {
    char text[160];
    std::snprintf(text, sizeof(text), "1 %d %d %d %d %d %d %d", r.figures.distance, r.figures.score,
                  r.figures.gold, r.figures.maxCombo, r.figures.doubleGold ? 1 : 0, r.goldBefore,
                  r.doubleGoldBefore);
    return text;
}

bool RunSettlement::decode(const std::string& text, Record& out) {
    int version = 0;
    int doubleGold = 0;
    char rest = 0;
    int n = std::sscanf(text.c_str(), "%d %d %d %d %d %d %d %d %c", &version, &out.figures.distance,
                        &out.figures.score, &out.figures.gold, &out.figures.maxCombo, &doubleGold,
                        &out.goldBefore, &out.doubleGoldBefore, &rest);
    if (n != 8 || version != 1 || (doubleGold != 0 && doubleGold != 1)) return false;
    if (out.figures.distance < 0 || out.figures.score < 0 || out.figures.gold < 0) return false;
    out.figures.doubleGold = doubleGold == 1;
    return true;
}
