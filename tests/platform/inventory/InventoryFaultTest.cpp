// The inventory against damage from outside: edits of the file, crashes and a second process.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "InventoryTestSupport.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "tests/support/KillTrials.h"
#include "tests/support/LogCapture.h"

namespace {

const char* const kRevive = "itemid_good_revive_1";

class InventoryFaultTest : public InventoryTest {
protected:
    // Runs SQL on the inventory file from outside the service.
    void edit(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Plays `steps` steps of `step` in a child process on a fresh inventory service, the child reporting
    // each finished step through a pipe, and kills it at a random moment after 1 to steps - 1 reports.
    // Returns the steps reported; a kill may fall between a step's commit and its report, never the
    // other way round. A step that fails ends the child with status 3, which the test sees.
    int playAndKill(int steps, std::mt19937& random, const std::function<bool(InventoryService&)>& step) {
        InventoryService::destroyInstance();
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            tern::setLogLevel(tern::LogLevel::None);
            InventoryService* service = InventoryService::getInstance();
            if (!service->initialize(storeSecret())) _exit(2);
            for (int i = 0; i < steps; ++i) {
                try {
                    if (!step(*service)) _exit(3);
                } catch (...) {
                    _exit(3);
                }
                const char done = 1;
                if (write(pipeEnds[1], &done, 1) != 1) _exit(4);
            }
            _exit(0);
        }
        close(pipeEnds[1]);
        const int killAfter = std::uniform_int_distribution<int>(1, steps - 1)(random);
        int reported = 0;
        char byte = 0;
        while (reported < killAfter && read(pipeEnds[0], &byte, 1) == 1) ++reported;
        usleep(std::uniform_int_distribution<int>(0, 300)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(pipeEnds[0], &byte, 1) == 1) ++reported;
        close(pipeEnds[0]);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        return reported;
    }
    int64_t count(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
        const int64_t n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return n;
    }
};

using testsupport::LogCapture;

TEST_F(InventoryFaultTest, BalancesEditedOutsideTheServiceAreDetectedAndReset) {
    struct Case {
        const char* name;
        const char* sql;
        int expected;  // the last balance the service wrote (90), or 0 when no sealed copy is left
    };
    const Case cases[] = {
        {"main row raised", "UPDATE balances SET balance = 99999", 90},
        {"copy row raised", "UPDATE balance_copies SET balance = 99999", 90},
        {"both rows raised", "UPDATE balances SET balance = 99999; UPDATE balance_copies SET balance = 99999",
         0},
        {"main row deleted", "DELETE FROM balances", 90},
        {"older sealed row replayed",
         "UPDATE balances SET balance = (SELECT balance FROM old), version = (SELECT version FROM old),"
         " mac = (SELECT mac FROM old)",
         90},
        {"seal of another item copied",
         "UPDATE balances SET balance = 5000, mac = (SELECT mac FROM balances WHERE item_id = 'other')"
         " WHERE item_id = 'itemid_currency_goldcoin'",
         90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(reopen());
        edit("DELETE FROM balances; DELETE FROM balance_copies; DROP TABLE IF EXISTS old");
        inventory()->giveItem(kItemIdGold, 40);
        edit("CREATE TABLE old AS SELECT * FROM balances");
        inventory()->giveItem(kItemIdGold, 50);
        inventory()->giveItem("other", 5000);
        InventoryService::destroyInstance();
        edit(c.sql);
        ASSERT_TRUE(reopen());
        LogCapture log(tern::LogLevel::Debug);  // every level: the secret must appear in none
        EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), c.expected);
        EXPECT_NE(log.text().find("changed outside the service"), std::string::npos) << log.text();
        EXPECT_EQ(log.text().find(storeSecret()), std::string::npos) << "the secret must never be logged";
        EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), c.expected) << "the reset is stored";
        inventory()->giveItem(kItemIdGold, 1);
        EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), c.expected + 1);
    }
}

TEST_F(InventoryFaultTest, AFileThatIsNoDatabaseIsLeftAsItIs) {
    InventoryService::destroyInstance();
    const std::string garbage(4096, '\x5a');
    std::ofstream(dbPath(), std::ios::binary | std::ios::trunc) << garbage;
    EXPECT_FALSE(inventory()->initialize(storeSecret()));
    EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 0);
    std::ifstream in(dbPath(), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, garbage);
}

// A folder the game cannot write (as a player without write rights to it would run it): the balances
// show as stored, nothing can be bought and the failure is named, and the file is the same afterwards.
// The child drops root's rights, which would write through any folder's mode.
TEST_F(InventoryFaultTest, AReadOnlyFolderShowsTheRealBalancesAndStoresNothing) {
    ASSERT_TRUE(inventory()->giveItem(kItemIdGold, 5500));
    ASSERT_TRUE(inventory()->giveItem(kItemIdDiamond, 100));
    InventoryService::destroyInstance();
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dbPath()).parent_path();
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder, readOnly);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(9);
        const std::string catalogue =
            tern::FileUtils::getInstance()->getAssetRoot() + "/config/catalogue.json";
        if (access(catalogue.c_str(), R_OK) != 0) _exit(10);  // the build tree is closed to other users
        testsupport::LogCapture log(tern::LogLevel::Error);
        InventoryService* service = InventoryService::getInstance();
        int code = service->initialize(storeSecret()) ? 0 : 2;
        if (code == 0 &&
            (service->getItemBalance(kItemIdGold) != 5500 || service->getItemBalance(kItemIdDiamond) != 100))
            code = 3;
        if (code == 0 && service->canStore()) code = 4;
        try {
            if (code == 0) service->buy(kRevive);
            code = code ? code : 5;
        } catch (const StoreFailureException&) {
        } catch (...) {
            code = 6;
        }
        if (code == 0 && !log.hasPrefix("inventory: ")) code = 7;
        if (code == 0 && service->giveItem(kItemIdGold, 1)) code = 8;
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    fs::permissions(folder, readOnly | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "another user cannot read the asset pack here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2 closed, 3 balances, 4 storable, 5/6 purchase, 7 log, 8 gift";
    ASSERT_TRUE(reopen());
    EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 5500);
    EXPECT_EQ(inventory()->getItemBalance(kRevive), 0);
}

// A damaged page is found at launch, not at the next purchase: the file is opened for reading only.
TEST_F(InventoryFaultTest, ADamagedPageIsFoundAtLaunch) {
    ASSERT_TRUE(inventory()->giveItem(kItemIdDiamond, 90000));
    for (int i = 0; i < 400; ++i) inventory()->buy(kRevive);  // the purchase record spans many pages
    InventoryService::destroyInstance();
    std::fstream file(dbPath(), std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    ASSERT_GT(size, 4 * 4096);
    file.seekp(size / 4096 / 2 * 4096);  // a page in the middle, away from the header
    const std::string garbage(4096, '\x5a');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    file.close();
    testsupport::LogCapture log(tern::LogLevel::Error);
    inventory()->initialize(storeSecret());
    EXPECT_FALSE(inventory()->canStore());
    EXPECT_TRUE(log.hasPrefix("inventory: the check of the inventory's file failed")) << log.text();
    EXPECT_THROW(inventory()->buy(kRevive), StoreFailureException);
}

// A child buys one item after another, writing one byte to the pipe after each purchase returns; it is
// killed at a random moment. Every purchase reported must be stored, paid and given together: the
// catalogue's price of a revive, and the charge a hero screen sets for a level, which is paid in the
// same transaction so that a kill never keeps the gold without the level.
TEST_F(InventoryFaultTest, AKilledProcessLosesNoCommittedPurchase) {
    struct Case {
        const char* name;
        const char* item;
        ScreenCharge charge;
        const char* currency;  // what each purchase pays in all
        int price;
    };
    const Case cases[] = {
        {"catalogue price", kRevive, ScreenCharge(), kItemIdDiamond, 20},
        {"screen charge", "itemid_good_role_1", {kItemIdGold, 100}, kItemIdGold, 100},
    };
    const int kPurchases = 1000;
    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const int rounds = testsupport::killTrials(36);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < rounds; ++round) {
            ASSERT_TRUE(reopen());
            edit("DELETE FROM balances; DELETE FROM balance_copies; DELETE FROM purchases");
            inventory()->giveItem(c.currency, kPurchases * c.price);
            const int reported = playAndKill(kPurchases, random, [&c](InventoryService& service) {
                service.buy(c.item, c.charge);
                return true;
            });
            ASSERT_FALSE(HasFailure());
            ASSERT_TRUE(reopen());
            const int bought = inventory()->getItemBalance(c.item);
            // The kill may fall between a commit and its report, never the other way round.
            EXPECT_TRUE(bought == reported || bought == reported + 1)
                << bought << " stored, " << reported << " reported";
            EXPECT_EQ(inventory()->getItemBalance(c.currency), (kPurchases - bought) * c.price);
            EXPECT_EQ(count("SELECT COUNT(*) FROM purchases"), bought);
        }
    }
}

// A child takes a once-only reward for one date after another, each twice, and is killed at a random
// moment: every date recorded in the ledger has been paid exactly once, and none that was not recorded.
TEST_F(InventoryFaultTest, AKilledProcessPaysEachOnceOnlyGrantExactlyOnce) {
    const int kDates = 2000;
    const int kReward = 500;
    const char* const ledger = "ledger_kill_reward";
    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const int rounds = testsupport::killTrials(24);
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(reopen());
        edit("DELETE FROM balances; DELETE FROM balance_copies; DELETE FROM purchases");
        int date = 0;
        const int reported = playAndKill(kDates, random, [&](InventoryService& service) {
            ++date;
            // The second grant of a date must be refused.
            return service.grantOnce(ledger, date, kItemIdGold, kReward) &&
                   !service.grantOnce(ledger, date, kItemIdGold, kReward);
        });
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(reopen());
        const int lastDate = inventory()->getItemBalance(ledger);
        EXPECT_TRUE(lastDate == reported || lastDate == reported + 1)
            << lastDate << " recorded, " << reported << " reported";
        EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), lastDate * kReward);
    }
}

// Two processes change the same balances at once; the writes take turns and none is lost.
TEST_F(InventoryFaultTest, TwoProcessesAreSerialised) {
    const int kGives = 300;
    const int kDiamonds = 150;
    inventory()->giveItem(kItemIdDiamond, kDiamonds);
    InventoryService::destroyInstance();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child != 0) continue;
        close(pipeEnds[0]);
        tern::setLogLevel(tern::LogLevel::None);
        InventoryService* service = InventoryService::getInstance();
        if (!service->initialize(storeSecret())) _exit(2);
        int taken = 0;
        for (int i = 0; i < kGives; ++i) {
            service->giveItem(kItemIdGold, 1);
            if (service->takeItem(kItemIdDiamond, 1)) ++taken;
        }
        if (write(pipeEnds[1], &taken, sizeof taken) != sizeof taken) _exit(4);
        _exit(0);
    }
    close(pipeEnds[1]);
    int takenTotal = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    int taken = 0;
    while (read(pipeEnds[0], &taken, sizeof taken) == sizeof taken) takenTotal += taken;
    close(pipeEnds[0]);
    ASSERT_TRUE(reopen());
    EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 2 * kGives);
    EXPECT_EQ(takenTotal, kDiamonds) << "exactly the diamonds there were can be taken";
    EXPECT_EQ(inventory()->getItemBalance(kItemIdDiamond), 0);
}

}  // namespace
