/*
 * Builds the children of a ranking row once and refills them for whichever record the row has to
 * show. dequeueOrCreate supplies the cell, init lays out the children under fixed tags, and fill
 * finds them again by those tags, so the two must agree on them.
 */
#include "ui/screens/RankRowCell.h"

#include <string>

#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/TableView.h"
#include "ui/run/DialogParts.h"

RankRowCell* RankRowCell::create(bool showsLevel) {
    return tern::createObject<RankRowCell>(showsLevel);
}

RankRowCell* RankRowCell::dequeueOrCreate(tern::TableView* table, bool showsLevel) {
    // The tables that show these rows hold nothing else.
    if (auto* cell = static_cast<RankRowCell*>(table->dequeueCell())) return cell;
    return create(showsLevel);
}

bool RankRowCell::init(bool showsLevel) {
    if (!TableViewCell::init()) return false;
    setContentSize(tern::Size(kWidth, kHeight));
    if (tern::Sprite* background =
            DialogParts::addPicture(this, "main_item_bg.png", tern::Point(0, 0), 0, tern::Point(0, 0)))
        background->setTag(kBackgroundTag);
    if (tern::Sprite* cup = DialogParts::addPicture(this, "cup_1.png", tern::Point(45, 30), 1))
        cup->setTag(kCupTag);
    tern::LabelBMFont* place = tern::LabelBMFont::create("", "fonts/number.fnt");
    place->setPosition(45, 30);
    // The place shares the cup's position but lies one layer higher, so the number is drawn over
    // the cup.
    addChild(place, 2, kPlaceTag);
    tern::LabelTTF* nick = tern::LabelTTF::create("", "Marker Felt", 14);
    nick->setColor(tern::Color3B(255, 243, 214));
    nick->setPosition(140, 43);
    addChild(nick, 1, kNickTag);
    tern::LabelBMFont* value = tern::LabelBMFont::create("", "fonts/number3.fnt");
    value->setColor(tern::Color3B(0, 39, 135));
    value->setPosition(150, 20);
    addChild(value, 1, kValueTag);
    if (tern::Sprite* head = DialogParts::addPicture(this, "role_head_0.png", tern::Point(248, 30), 1)) {
        head->setScale(0.8f);
        head->setTag(kHeadTag);
    }
    // Without the level label, fill finds nothing under kLevelTag and skips the level.
    if (showsLevel) {
        tern::LabelTTF* level = tern::LabelTTF::create("", "Marker Felt", 14);
        level->setColor(tern::Color3B(0, 0, 0));
        level->setAnchorPoint(tern::Point(0, 0.5f));
        level->setPosition(268, 13);
        addChild(level, 1, kLevelTag);
    }
    return true;
}

void RankRowCell::fill(size_t row, const _RankBaseData& record) {
    if (auto* cup = static_cast<tern::Sprite*>(getChildByTag(kCupTag))) {
        // Set both ways because a recycled cell may last have shown another place. Row 0 gives
        // cup_1.png and the number 1; row 3 hides the cup and gives 4.
        cup->setVisible(row < kCupRows);
        if (row < kCupRows) cup->setDisplayFrameWithName("cup_" + std::to_string(row + 1) + ".png");
    }
    // init creates these three labels unconditionally, so they are used without a test, unlike the
    // cup, head and level, which may be absent.
    static_cast<tern::LabelBMFont*>(getChildByTag(kPlaceTag))->setString(std::to_string(row + 1));
    static_cast<tern::LabelTTF*>(getChildByTag(kNickTag))->setString(record.nick);
    static_cast<tern::LabelBMFont*>(getChildByTag(kValueTag))->setString(std::to_string(record.value));
    if (auto* head = static_cast<tern::Sprite*>(getChildByTag(kHeadTag))) {
        // Keeps the file name within role_head_0.png to role_head_2.png: a roleid of 3 or -1
        // becomes 0.
        const int hero = record.roleid >= 0 && record.roleid < kHeroCount ? record.roleid : 0;
        head->setDisplayFrameWithName("role_head_" + std::to_string(hero) + ".png");
    }
    if (auto* level = static_cast<tern::LabelTTF*>(getChildByTag(kLevelTag)))
        level->setString("LV." + std::to_string(record.level));
}

void RankRowCell::describe(tern::NodeDescription& description) const {
    TableViewCell::describe(description);
    description.kind = "RankRowCell";
}
