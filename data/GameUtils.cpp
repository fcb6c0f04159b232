/*
 * Answers questions about hit boxes and prices and passes sound requests on to SoundsMgr. The box
 * tests build on each other: getActualRect places a box, and boxesIntersect compares two placed
 * ones. The price check reads the balances without changing them, and the player's sound settings
 * are consulted only when something starts to play.
 */
#include "data/GameUtils.h"

#include "data/GameConfig.h"
#include "data/SoundsMgr.h"
#include "data/UserDataManager.h"
#include "engine/scene/Node.h"

// With the node at (100, 50), a box at (-10, 0) sized 20 x 40 lands at (90, 50) with the same
// size. Without a node the box is taken as already placed.
tern::Rect GameUtils::getActualRect(const tern::Node* node, const tern::Rect& box) {
    if (!node) return box;
    return tern::Rect(node->getPositionX() + box.getMinX(), node->getPositionY() + box.getMinY(),
                      box.size.width, box.size.height);
}

bool GameUtils::boxesIntersect(const tern::Rect& a, const tern::Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0 || b.size.width <= 0 || b.size.height <= 0) return false;
    return a.intersectsRect(b);
}

// Only each node's own position is added, so both nodes must share a parent, or parents with the
// same origin.
bool GameUtils::isNodeIntersectsRect(const tern::Node* nodeA, const tern::Rect& boxA, const tern::Node* nodeB,
                                     const tern::Rect& boxB) {
    return boxesIntersect(getActualRect(nodeA, boxA), getActualRect(nodeB, boxB));
}

bool GameUtils::isLeftOutScreen(const tern::Node* node, const tern::Node* layer) {
    if (!node || !layer) return false;
    // With the layer at -500, a node at 480 is out (-20), while one at 500 sits on the edge (0)
    // and still counts as in. The node's width plays no part.
    return node->getPositionX() + layer->getPositionX() < 0;
}

int GameUtils::getCurrencyState(int currency, int price) {
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    switch (currency) {
        case 0:
            if (profile->getGoldCount() >= price) return kCanPay;
            // For a price of 100 with 60 gold held, 50 diamonds give kGoldShortCanExchange and 49
            // give kShort. The size of the gold shortfall is not weighed.
            return profile->getDiamondCount() >= kExchangeDiamondMinimum ? kGoldShortCanExchange : kShort;
        case 1:
            return profile->getDiamondCount() >= price ? kCanPay : kShort;
        default:
            return kCanPay;
    }
}

void GameUtils::preloadEffect(const std::string& name) {
    SoundsMgr::getInstance()->preloadEffect(name);
}

void GameUtils::unloadEffect(const std::string& name) {
    SoundsMgr::getInstance()->unloadEffect(name);
}

unsigned GameUtils::playEffect(const std::string& name, bool loop) {
    if (!GameConfig::isEffectOn()) return 0;
    return SoundsMgr::getInstance()->playEffect(name, loop);
}

void GameUtils::stopEffect(unsigned id) {
    SoundsMgr::getInstance()->stopEffect(id);
}

void GameUtils::playBackgroundMusic(const std::string& name, bool loop) {
    // With music off the request is dropped, not remembered, so a screen has to ask again after
    // the setting is switched on.
    if (GameConfig::isMusicOn()) SoundsMgr::getInstance()->playBackgroundMusic(name, loop);
}
