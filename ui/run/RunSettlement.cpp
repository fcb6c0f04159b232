/*
 * Turns a finished run into figures and stores them so that an interruption at any step can be
 * made good at the next launch. store() writes a record file, raises the profile's bests, pays the
 * inventory and then removes the file. recoverPending() takes the records still on disk through
 * the same raiseBests() and payOnce(), after first completing a record of the older form kept in
 * the settings. The record's id links the file name, its content and the inventory's ledger entry.
 */
#include "ui/run/RunSettlement.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "data/ParamManager.h"
#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/model/SettlementModel.h"
#include "platform/InventoryService.h"

namespace {

// Part of the ledger key of each payment: with another prefix, a record that was paid but not yet
// removed would look unpaid and be paid again.
constexpr const char* kRunLedgerPrefix = "ledger_run_";
// recordPath() and recoverRecords() share it; a changed suffix would leave records already on disk
// unfound.
constexpr const char* kRecordSuffix = ".pending";

// The flush writes the change out at once; if it fails, the next launch may meet the old record
// again.
void clearOldRecord() {
    tern::UserDefault* store = tern::UserDefault::getInstance();
    store->setStringForKey(RunSettlement::kRecordKey, "");
    if (!store->flush()) tern::log(tern::LogLevel::Error, "settlement: the old record could not be cleared");
}

// A file that cannot be opened yields an empty text, which decode() refuses like any damaged
// record.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

RunSettlement::Figures RunSettlement::figuresOf(const Run& run, bool hasDoubleGoldGood) {
    Figures f;
    f.maxCombo = run.maxCombo;
    f.distance = settlementmodel::distanceOf(run.heroX);
    int base = settlementmodel::baseOf(f.distance, run.totalScore);
    // The hero's bonus and the run's random bonus are added up and applied once: 10 and 5 go to
    // withBonus() as 15, not one on top of the other.
    int goldBonus = ParamManager::getRoleGoldAdd(run.heroId, run.heroLevel) +
                    settlementmodel::randomGoldBonus(run.randomId);
    int scoreBonus = ParamManager::getRoleScoreAdd(run.heroId, run.heroLevel) +
                     settlementmodel::randomScoreBonus(run.randomId);
    f.gold = settlementmodel::withBonus(base / settlementmodel::kBasePerGold, goldBonus);
    f.doubleGold = !run.isGuide && hasDoubleGoldGood;
    // Doubling comes after the bonus and so doubles that too: 110 gold with its bonus becomes 220.
    // The score is not doubled.
    if (f.doubleGold) f.gold *= 2;
    f.score = settlementmodel::withBonus(base, scoreBonus);
    return f;
}

// The order matters: the record must be on disk before anything is changed, and may go only after
// the payment. A kill between payment and removal leaves a paid record, which the ledger
// recognises at the next launch, so it is only removed then.
RunSettlement::Outcome RunSettlement::store(const Figures& figures) {
    Record record;
    record.id = newId();
    record.figures = figures;
    const std::string path = recordPath(record.id);
    std::error_code ec;
    std::filesystem::create_directories(recordFolder(), ec);
    if (!tern::FileUtils::writeFileAtomically(path, encode(record)))
        tern::log(tern::LogLevel::Error, "settlement %s: the record could not be written", record.id.c_str());
    Outcome outcome = raiseBests(figures);
    outcome.goldStored = payOnce(record);
    if (outcome.goldStored) std::filesystem::remove(path, ec);
    return outcome;
}

RunSettlement::Outcome RunSettlement::raiseBests(const Figures& f) {
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    profile->updateFurthestDist(f.distance);
    Outcome outcome;
    outcome.newBest = profile->updateHighestScore(f.score);
    outcome.newWeekly = profile->updateWeeklyScore(f.score);
    profile->saveUserData();
    return outcome;
}

// The ledger of the record's id says whether it was paid, so no balance comparison decides: anything
// else may have moved the gold meanwhile. A double-gold good spent elsewhere since is not taken again.
bool RunSettlement::payOnce(const Record& record) {
    const Figures& f = record.figures;
    InventoryService* inventory = InventoryService::getInstance();
    OnceChange pay;
    pay.guard = kRunLedgerPrefix + record.id;
    if (f.doubleGold && inventory->getItemBalance(kDoubleGoldGood) > 0)
        pay.amounts.push_back({kDoubleGoldGood, -1});
    if (f.gold > 0) pay.amounts.push_back({kGoldItem, f.gold});
    // With no gold earned and no good to take there is nothing to pay, and the record counts as
    // settled.
    if (pay.amounts.empty()) return true;
    const InventoryService::Once result = inventory->applyOnce(pay);
    if (result == InventoryService::Once::Failed)
        tern::log(tern::LogLevel::Error,
                  "settlement %s: the inventory could not take %d gold; kept for the next launch",
                  record.id.c_str(), f.gold);
    // A payment the ledger already knows counts as success too, which lets the caller remove the
    // record.
    return result != InventoryService::Once::Failed;
}

bool RunSettlement::recoverPending() {
    // Both calls run before the results are combined; joined directly with ||, an old record would
    // keep the newer ones from being completed.
    const bool old = recoverOld();
    const bool records = recoverRecords();
    return old || records;
}

bool RunSettlement::recoverRecords() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Paths are collected first because the loops below remove and rename files, which should not
    // happen while the folder is being walked. A missing folder sets ec and leaves both lists
    // empty.
    std::vector<fs::path> found, halfWritten;
    for (fs::directory_iterator it(recordFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == kRecordSuffix) found.push_back(it->path());
        if (it->path().extension() == ".tmp") halfWritten.push_back(it->path());
    }
    // A record a kill cut short before its rename was never the settlement's: nothing was paid for it.
    for (const fs::path& path : halfWritten) fs::remove(path, ec);
    for (const fs::path& path : found) {
        Record record;
        const std::string text = readFile(path.string());
        // The id inside must match the file name, since the id decides which ledger entry guards
        // the payment.
        if (!decode(text, record) || path.stem().string() != record.id) {
            tern::log(tern::LogLevel::Error, "settlement: unreadable record %s ('%s') set aside",
                      path.c_str(), text.c_str());
            // Under the new extension the file stays on disk but is not picked up again at later
            // launches.
            fs::rename(path, fs::path(path).replace_extension(".broken"), ec);
            continue;
        }
        tern::log(tern::LogLevel::Warning, "settlement %s: completing it (gold %d)", record.id.c_str(),
                  record.figures.gold);
        raiseBests(record.figures);
        if (payOnce(record)) fs::remove(path, ec);
    }
    return !found.empty();
}

// A record of the form before ids: its gold was paid when the balance moved since it was written.
bool RunSettlement::recoverOld() {
    const std::string text = tern::UserDefault::getInstance()->getStringForKey(kRecordKey);
    if (text.empty()) return false;
    OldRecord record;
    if (!decodeOld(text, record)) {
        tern::log(tern::LogLevel::Error, "settlement: unreadable record '%s' dropped", text.c_str());
        clearOldRecord();
        return false;
    }
    tern::log(tern::LogLevel::Warning, "settlement: completing an interrupted settlement (gold %d)",
              record.figures.gold);
    const Figures& f = record.figures;
    InventoryService* inventory = InventoryService::getInstance();
    // An unchanged balance means the good had not been taken before the interruption; a changed
    // one means it must not be taken again.
    if (f.doubleGold && inventory->getItemBalance(kDoubleGoldGood) == record.doubleGoldBefore)
        inventory->takeItem(kDoubleGoldGood, 1);
    raiseBests(f);
    // With 1000 gold noted before and 300 earned, a balance of 1000 means unpaid, so giveItem()
    // adds 300; another balance counts as paid. If giveItem() fails, the record stays for the next
    // launch.
    const bool paid = f.gold <= 0 || inventory->getItemBalance(kGoldItem) != record.goldBefore ||
                      inventory->giveItem(kGoldItem, f.gold);
    if (paid) clearOldRecord();
    return true;
}

// Two 32-bit numbers padded to eight hex digits each give 16 characters, the most that decode()
// reads for an id.
std::string RunSettlement::newId() {
    std::random_device random;
    char text[24];
    std::snprintf(text, sizeof(text), "%08x%08x", random(), random());
    return text;
}

std::string RunSettlement::recordFolder() {
    return tern::FileUtils::getInstance()->getWritablePath() + kRecordFolder;
}

std::string RunSettlement::recordPath(const std::string& id) {
    return recordFolder() + "/" + id + kRecordSuffix;
}

// The field order must stay in step with decode(), for example "2 00ab12cd34ef5678 1200 3400 50 12
// 1", where the last 1 marks double gold.
std::string RunSettlement::encode(const Record& r) {
    char text[200];
    std::snprintf(text, sizeof(text), "2 %s %d %d %d %d %d", r.id.c_str(), r.figures.distance,
                  r.figures.score, r.figures.gold, r.figures.maxCombo, r.figures.doubleGold ? 1 : 0);
    return text;
}

bool RunSettlement::decode(const std::string& text, Record& out) {
    int version = 0;
    int doubleGold = 0;
    char id[24] = {};
    char rest = 0;
    // The final %c catches anything after the seventh field: it would raise n to 8 and the record
    // would be refused. Trailing white space is allowed. On failure out may be partly filled, so
    // the caller must discard it.
    int n = std::sscanf(text.c_str(), "%d %16[0-9a-f] %d %d %d %d %d %c", &version, id, &out.figures.distance,
                        &out.figures.score, &out.figures.gold, &out.figures.maxCombo, &doubleGold, &rest);
    if (n != 7 || version != 2 || (doubleGold != 0 && doubleGold != 1)) return false;
    if (out.figures.distance < 0 || out.figures.score < 0 || out.figures.gold < 0) return false;
    out.id = id;
    out.figures.doubleGold = doubleGold == 1;
    return true;
}

bool RunSettlement::decodeOld(const std::string& text, OldRecord& out) {
    int version = 0;
    int doubleGold = 0;
    char rest = 0;
    int n = std::sscanf(text.c_str(), "%d %d %d %d %d %d %d %d %c", &version, &out.figures.distance,
                        &out.figures.score, &out.figures.gold, &out.figures.maxCombo, &doubleGold,
                        &out.goldBefore, &out.doubleGoldBefore, &rest);
    // Eight fields and version 1 here, against seven and version 2 in decode(), keep the two forms
    // from being mistaken for each other.
    if (n != 8 || version != 1 || (doubleGold != 0 && doubleGold != 1)) return false;
    if (out.figures.distance < 0 || out.figures.score < 0 || out.figures.gold < 0) return false;
    out.figures.doubleGold = doubleGold == 1;
    return true;
}
