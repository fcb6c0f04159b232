#pragma once
// How a finished run turns into figures and into what is stored: the distance, score and gold of the
// run, the profile's bests, and the gold paid into the inventory. The profile and the inventory are
// two stores, so the settlement is written as a record first and each store's part is then done once:
// a settlement cut short by a kill is completed by recoverPending() at the next launch, and nothing is
// paid twice.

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
    };

    static constexpr const char* kRecordKey = "pendingSettlement";
    static constexpr const char* kDoubleGoldGood = "itemid_good_double_gold";
    static constexpr const char* kGoldItem = "itemid_currency_goldcoin";

    // The figures of a run; hasDoubleGoldGood is whether the inventory holds a double-gold good.
    static Figures figuresOf(const Run& run, bool hasDoubleGoldGood);
    // Stores the figures: the profile's furthest distance, best and weekly score, the double-gold good
    // spent and the gold paid.
    static Outcome store(const Figures& figures);
    // Completes a settlement that a kill interrupted; true when one was found. Run once at launch, after
    // the profile is loaded and the inventory opened, before anything else changes a balance.
    static bool recoverPending();

private:
    // The record: the figures and the two balances as they were before anything was changed.
    struct Record {
        Figures figures;
        int goldBefore = 0;
        int doubleGoldBefore = 0;
    };
    static std::string encode(const Record& record);
    static bool decode(const std::string& text, Record& out);
    static Outcome complete(const Record& record);
};
