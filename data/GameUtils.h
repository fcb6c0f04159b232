#pragma once
// Game-wide helpers: hit-box arithmetic, the currency check of buy buttons, sound that respects the
// player's settings, the standard buttons and remotely tuned values. Each group is defined in its own
// source file (GameUtils.cpp for the first three).

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"

namespace tern {
class Node;
class Ref;
}  // namespace tern
class ZoButton;

class GameUtils {
public:
    // --- Hit boxes. Boxes are relative to their node's position; scale, rotation and parents are
    // not applied. ---
    // The box moved by the node's position.
    static tern::Rect getActualRect(const tern::Node* node, const tern::Rect& box);
    // Whether two boxes overlap, edges included. A box without width or height is nothing to touch: it
    // never intersects, not even a box it lies on or inside.
    static bool boxesIntersect(const tern::Rect& a, const tern::Rect& b);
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

    // --- The standard buttons (ui/widgets/GameUtilsButtons.cpp). `size` is both the nine-slice size and
    // the box the parts are laid out in, even for a plain image. Null when the button frame is missing. ---
    // A button with a caption picture at its centre.
    static ZoButton* createNormalBtn(const std::string& frameName, std::function<void(tern::Ref*)> handler,
                                     bool nineSlice, const tern::Size& size, const std::string& captionFrame);
    // A buy button: currency icon on the left, the price, and a caption picture on the right.
    static ZoButton* createBuyBtn(const std::string& frameName, std::function<void(tern::Ref*)> handler,
                                  bool nineSlice, const tern::Size& size, const std::string& iconFrame,
                                  int price, const std::string& captionFrame);
    // The same without a caption; the price moves right into the free space.
    static ZoButton* createBuyBtn(const std::string& frameName, std::function<void(tern::Ref*)> handler,
                                  bool nineSlice, const tern::Size& size, const std::string& iconFrame,
                                  int price);

    // --- Remotely tuned values (platform/GameUtilsOnline.cpp). ---
    // The value tuned for the distribution channel, else the one for every channel, else the default.
    static int getOnlineValue(const std::string& key, int defaultValue);

    // --- Ranking server requests (net/GameUtilsNet.cpp). The handler is a member function of the
    // target, which is kept alive until the reply has been handed to it on the main thread. ---
    template <typename T>
    static void getDataFromServicer(const std::string& baseUrl, const std::string& path,
                                    const std::string& query, const std::string& tag, T* target,
                                    void (T::*handler)(tern::HttpClient*, tern::HttpResponse*)) {
        sendToServicer(newServicerRequest(tern::HttpRequest::Type::Get, baseUrl + "/" + path + "?" + query,
                                          std::string(), tag),
                       target, handler);
    }
    template <typename T>
    static void postDataToServicer(const std::string& baseUrl, const std::string& path,
                                   const std::string& body, const std::string& tag, T* target,
                                   void (T::*handler)(tern::HttpClient*, tern::HttpResponse*)) {
        sendToServicer(newServicerRequest(tern::HttpRequest::Type::Post, baseUrl + "/" + path, body, tag),
                       target, handler);
    }
    // Longest wait for a ranking reply, in seconds.
    static void setServicerTimeout(float seconds);
    static float getServicerTimeout();

private:
    static tern::HttpRequest* newServicerRequest(tern::HttpRequest::Type type, const std::string& url,
                                                 const std::string& body, const std::string& tag);
    template <typename T>
    static void sendToServicer(tern::HttpRequest* request, T* target,
                               void (T::*handler)(tern::HttpClient*, tern::HttpResponse*)) {
        request->setResponseCallback(target, handler);
        tern::HttpClient::getInstance()->send(request);
    }
};
