#pragma once
// A player's information, opened from the hub's ranking panel: for the player (from the own row) the
// best score, the cups won, the furthest distance, the hero and its bonuses and the nickname with its
// editor; for a player of the week's list (from a ranking row) that row's score, hero and nickname.
// It is a sub-screen of the hub's scene; the hub's back key and the back button return to the hub.

#include "engine/scene/Layer.h"
#include "net/RankRecords.h"

namespace tern {
class LabelTTF;
class Menu;
}  // namespace tern
class MainScene;
class ZoButton;

class UserInfoLayer : public tern::Layer {
public:
    static constexpr int kTag = 105;
    static constexpr int kEditNickTag = 101;
    static constexpr int kEditNickZ = 4;

    // The player's own information.
    static UserInfoLayer* nodeWithTheGame(MainScene* scene);
    // The player at row `index` (0 to 29) of the list the hub shows: the fortune board's or the score
    // board's.
    static UserInfoLayer* nodeWithTheGame(MainScene* scene, int index, bool fortuneBoard);
    using tern::Layer::init;
    bool init(MainScene* scene, bool otherPlayer, int index, bool fortuneBoard);

    void menuBackCallback();
    void menuEditCallback();
    // The nickname may have changed: the own screen shows the profile's again. A listed player's screen
    // keeps that player's nickname.
    void refresh();

    bool getIsOtherPlayer() const { return isOtherPlayer; }
    void setIsOtherPlayer(bool other) { isOtherPlayer = other; }
    int getOtherPlayerIdx() const { return otherPlayerIdx; }
    void setOtherPlayerIdx(int index) { otherPlayerIdx = index; }
    tern::LabelTTF* getNickLabel() const { return nickLabel; }
    ZoButton* getBackButton() const { return backButton; }
    ZoButton* getEditButton() const { return editButton; }

    void describe(tern::NodeDescription& description) const override;

private:
    // What the screen shows of the player it is about.
    struct Shown {
        int score = 0;
        int hero = 0;
        int level = 0;
        std::string nick;
    };
    Shown shownPlayer() const;
    void addFrame(tern::Menu* menu);
    void addScore(int score);
    void addCups();
    void addDistance(float x);
    void addHero(float x, float figureX, int hero, int level);
    void addName(float x, float width, const std::string& nick, tern::Menu* menu);
    void addRibbon(float x);

    MainScene* mainScene = nullptr;
    bool isOtherPlayer = false;
    int otherPlayerIdx = 0;
    bool onFortuneBoard = false;
    tern::LabelTTF* nickLabel = nullptr;
    ZoButton* backButton = nullptr;
    ZoButton* editButton = nullptr;
};
