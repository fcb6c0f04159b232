#pragma once
// The one way anything is bought. For most items it buys at once and shows nothing; for a gold pack it
// offers the exchange of diamonds for gold, and for the revive good it offers the revive together with
// the place the run's score would reach on the week's board. At most one is open at a time. It closes
// when the inventory reports the purchase, and also when the inventory refuses it: the player then
// keeps what they had and the refusal is logged.

#include <string>

#include "platform/InventoryService.h"
#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

namespace tern {
class LabelTTF;
class Sprite;
}  // namespace tern
class ZoButton;

class PurchaseLayer : public ZoDialog, public CurrentInstance<PurchaseLayer> {
public:
    static constexpr const char* kGoldPack = "itemid_currency_gold_pack_5";
    static constexpr const char* kReviveGood = "itemid_good_revive_1";
    // The revive goods whose offer shows the temporary rank.
    static bool isReviveGood(const std::string& itemId);

    // `handler` goes to the dialog base, which never calls it; `text` is kept for the creator. A screen
    // that prices the item itself (a hero or skill level) passes its `charge`, paid with the item.
    static PurchaseLayer* create(ZoCallback handler, const std::string& itemId, const std::string& text,
                                 const ScreenCharge& charge = ScreenCharge());
    using ZoDialog::init;
    bool init(ZoCallback handler, const std::string& itemId, const std::string& text,
              const ScreenCharge& charge);

    void menuBuyCallback();
    void menuCancelCallback();
    // The inventory finished the purchase.
    void onPurchaseOk(const std::string& text);
    // The temporary rank of the run's score, in place of the waiting text.
    void showRank(int rank);
    void keyBackClicked() override;

    const std::string& getGoodItemId() const { return goodItemId; }
    const std::string& getSecondText() const { return secondText; }
    tern::LabelTTF* getItemText() const { return itemText; }
    bool isPurchasing() const;

    static PurchaseLayer* getCurPurchaseLayer() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void buildGoldLack();
    void buildReviveOffer();
    void addButtons(float backX, const std::string& buyCaption);
    void buyNow();
    void declineRevive();
    void close();

    std::string goodItemId;
    std::string secondText;
    ScreenCharge charge;
    tern::LabelTTF* itemText = nullptr;
    ZoButton* buyButton = nullptr;
    ZoButton* backButton = nullptr;
    tern::Sprite* waitCursor = nullptr;
    bool closed = false;
};
