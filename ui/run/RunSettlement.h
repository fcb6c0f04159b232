#pragma once
// How a finished run turns into figures and into what is stored: the distance, score and gold of the
// run, the profile's bests, and the gold paid into the inventory. The profile and the inventory are
// two stores, so the settlement is first written as a record of its own, in a file of its own beside
// them (a damaged settings file cannot lose it), under an id of its own. The profile's bests only ever
// rise, so raising them again changes nothing; the gold and the double-gold good are paid in one
// transaction through the inventory's once-only ledger of that id, and the record is removed once the
// inventory has committed them. A record that a kill or an unusable inventory leaves behind is completed
// by recoverPending() at the next launch, and nothing is paid twice.

#include <string>

class RunSettlement {
public:
    // What the run leaves: the hero, how far it came (absolute x in points) and what it scored.
    struct Run {
        int heroId = 0;
        int heroLevel = 1;
        double heroX = 0;
        int maxCombo = 0;
        int totalScore = 0;
        int randomId = -1;
        bool isGuide = false;
    };
    // The settled figures. doubleGold: one double-gold good is spent on this run.
    struct Figures {
        int distance = 0;
        int score = 0;
        int gold = 0;
        int maxCombo = 0;
        bool doubleGold = false;
    };
    struct Outcome {
        bool newBest = false;
        bool newWeekly = false;
        bool goldStored = true;  // false: the inventory could not take the gold; the next launch pays it
    };

    // The settings entry of a record in the form before ids; still completed once at launch.
    static constexpr const char* kRecordKey = "pendingSettlement";
    // The folder of the data directory that holds the records, one file "<id>.pending" each.
    static constexpr const char* kRecordFolder = "settlements";
    static constexpr const char* kDoubleGoldGood = "itemid_good_double_gold";
    static constexpr const char* kGoldItem = "itemid_currency_goldcoin";

    // The figures of a run; hasDoubleGoldGood is whether the inventory holds a double-gold good.
    static Figures figuresOf(const Run& run, bool hasDoubleGoldGood);
    // Stores the figures: the profile's furthest distance, best and weekly score, the double-gold good
    // spent and the gold paid.
    static Outcome store(const Figures& figures);
    // Completes every settlement left pending; true when one was found. Run once at launch, after the
    // profile is loaded and the inventory opened.
    static bool recoverPending();

private:
    // A record of the form before ids: the figures and the two balances as they were before anything
    // was changed, which tell whether its gold was paid.
    struct OldRecord {
        Figures figures;
        int goldBefore = 0;
        int doubleGoldBefore = 0;
    };
    static bool decodeOld(const std::string& text, OldRecord& out);
    static bool recoverOld();

    struct Record {
        std::string id;
        Figures figures;
    };
    static std::string newId();
    static std::string recordFolder();
    static std::string recordPath(const std::string& id);
    static std::string encode(const Record& record);
    static bool decode(const std::string& text, Record& out);
    static Outcome raiseBests(const Figures& figures);
    // Pays the record's gold once; true once the inventory holds it (now or before).
    static bool payOnce(const Record& record);
    static bool recoverRecords();
};
