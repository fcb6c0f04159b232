#include "ui/screens/RankTableDataSrc.h"

#include <string>

#include "data/ShownValue.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/TableViewCell.h"
#include "net/NetDataMgr.h"
#include "ui/screens/MainLayer.h"

namespace {

const char* const kFont = "Marker Felt";

std::string numbered(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

template <typename T>
T* child(tern::TableViewCell* cell, int tag) {
    return dynamic_cast<T*>(cell->getChildByTag(tag));
}

}  // namespace

bool RankTableDataSrc::init(MainLayer* hub) {
    hub_ = hub;
    return true;
}

const RankBoard* RankTableDataSrc::shownBoard() const {
    NetDataMgr* net = NetDataMgr::getInstance();
    const bool fortune = hub_ && hub_->getRankType() != MainLayer::kScoreBoard;
    return fortune ? net->getRealFortuneTop() : net->getRealScoreTop();
}

tern::Size RankTableDataSrc::cellSizeForTable(tern::TableView*) {
    return tern::Size(kCellWidth, kCellHeight);
}

size_t RankTableDataSrc::numberOfCellsInTableView(tern::TableView*) {
    return kRowCount;
}

tern::TableViewCell* RankTableDataSrc::tableCellAtIndex(tern::TableView* table, size_t idx) {
    tern::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = tern::TableViewCell::create();
        buildRow(cell);
    }
    const RankBoard* board = shownBoard();
    if (board && idx < board->size()) fillRow(cell, idx, (*board)[idx]);
    return cell;
}

void RankTableDataSrc::buildRow(tern::TableViewCell* cell) {
    tern::Sprite* background = tern::Sprite::createWithSpriteFrameName("main_item_bg.png");
    if (background) {
        background->setAnchorPoint(tern::Point(0, 0));
        cell->addChild(background, 0, kBackgroundTag);
    }
    tern::Sprite* cup = tern::Sprite::create();
    cup->setPosition(45, 30);
    cell->addChild(cup, 1, kCupTag);
    tern::LabelBMFont* place = tern::LabelBMFont::create("", "fonts/number.fnt");
    place->setPosition(45, 30);
    cell->addChild(place, 2, kPlaceTag);
    tern::LabelTTF* nick = tern::LabelTTF::create("", kFont, 14);
    nick->setColor(tern::Color3B(255, 243, 214));
    nick->setPosition(140, 43);
    cell->addChild(nick, 1, kNickTag);
    tern::LabelBMFont* value = tern::LabelBMFont::create("", "fonts/number3.fnt");
    value->setColor(tern::Color3B(0, 39, 135));
    value->setPosition(150, 20);
    cell->addChild(value, 1, kValueTag);
    tern::Sprite* head = tern::Sprite::create();
    head->setPosition(248, 30);
    head->setScale(0.8f);
    cell->addChild(head, 1, kHeadTag);
    tern::LabelTTF* level = tern::LabelTTF::create("", kFont, 14);
    level->setColor(tern::Color3B(0, 0, 0));
    level->setAnchorPoint(tern::Point(0, 0.5f));
    level->setPosition(268, 13);
    cell->addChild(level, 1, kLevelTag);
}

void RankTableDataSrc::fillRow(tern::TableViewCell* cell, size_t row, const _RankBaseData& record) {
    if (!cell->getChildByTag(kPlaceTag)) buildRow(cell);
    const int place = static_cast<int>(row) + 1;
    auto* cup = child<tern::Sprite>(cell, kCupTag);
    cup->setVisible(row < kCupRows);
    if (row < kCupRows) cup->setDisplayFrameWithName(numbered("cup_%d.png", place));
    child<tern::LabelBMFont>(cell, kPlaceTag)->setString(std::to_string(place));
    child<tern::LabelTTF>(cell, kNickTag)->setString(record.nick);
    child<tern::LabelBMFont>(cell, kValueTag)->setString(std::to_string(ShownValue::amount(record.value)));
    const int hero = ShownValue::hero(record.roleid);
    child<tern::Sprite>(cell, kHeadTag)->setDisplayFrameWithName(numbered("role_head_%d.png", hero));
    child<tern::LabelTTF>(cell, kLevelTag)
        ->setString(numbered("LV.%d", ShownValue::level(hero, record.level)));
}

void RankTableDataSrc::tableCellTouched(tern::TableView*, tern::TableViewCell* cell) {
    if (!cell || !hub_ || !hub_->isVisible() || !rowHandler_) return;
    rowHandler_(static_cast<int>(cell->getIdx()));
}
