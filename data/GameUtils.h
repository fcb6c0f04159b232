#pragma once
// Game-wide helpers: hit-box arithmetic, the currency check of buy buttons, sound that respects the
// player's settings, the standard buttons and remotely tuned values. Each group is defined in its own
// source file (GameUtils.cpp for the first three).

#include <string>

#include "engine/base/Geometry.h"

namespace tern {
class Node;
}

class GameUtils {
public:
    // --- Hit boxes. Boxes are relative to their node's position; scale, rotation and parents are
    // not applied. ---
    // The box moved by the node's position.
    static tern::Rect getActualRect(const tern::Node* node, const tern::Rect& box);
    static bool isNodeIntersectsRect(const tern::Node* nodeA, const tern::Rect& boxA, const tern::Node* nodeB,
                                     const tern::Rect& boxB);
    // Whether the node, inside the scrolling layer, has passed the screen's left edge.
    static bool isLeftOutScreen(const tern::Node* node, const tern::Node* layer);

    // --- Paying. Currency 0 is gold, 1 diamonds. ---
    enum CurrencyState {
        kCanPay = 0,
        kGoldShortCanExchange = 1,  // gold is short but enough diamonds are held to exchange
        kShort = 2,
    };
    // Diamonds a player must hold to be offered the gold exchange.
    static constexpr int kExchangeDiamondMinimum = 50;
    static int getCurrencyState(int currency, int price);

    // --- Sound, through SoundsMgr, silent when the settings switch it off. ---
    static void preloadEffect(const std::string& name);
    static void unloadEffect(const std::string& name);
    // The effect's id, or 0 when effects are off.
    static unsigned playEffect(const std::string& name, bool loop);
    static unsigned playEffect(const std::string& name) { return playEffect(name, false); }
    static void stopEffect(unsigned id);
    static void playBackgroundMusic(const std::string& name, bool loop);

    // --- Remotely tuned values (platform/GameUtilsOnline.cpp). ---
    // The value tuned for the distribution channel, else the one for every channel, else the default.
    static int getOnlineValue(const std::string& key, int defaultValue);
};
