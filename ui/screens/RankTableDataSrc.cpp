/*
 * Feeds the hub's ranking list from the boards NetDataMgr holds. The table asks for a cell,
 * tableCellAtIndex takes a recycled one or builds a new one, and fillRow writes the record into
 * children found by tag. The board is looked up again for each cell and each touch, so a change of
 * tab or a new reply shows as soon as the cells are refreshed.
 */
#include "ui/screens/RankTableDataSrc.h"

#include <string>

#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/TableViewCell.h"
#include "net/NetDataMgr.h"
#include "ui/screens/MainLayer.h"
#include "ui/widgets/TextFit.h"

namespace {

const char* const kFont = "Marker Felt";
// The nick's room on the row, between the place and the hero's head.
constexpr float kNickWidth = 150;

std::string numbered(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Gives null when the tag is missing or belongs to another type. fillRow uses the result
// unchecked, so the tags and types there must match those in buildRow.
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
    // Without a hub the score board is read; with one, any rank type other than kScoreBoard reads
    // the fortune board.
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
    // A board the server has not sent (nobody spent diamonds this week) shows empty rows, never the
    // rows the recycled cells held for the other board.
    const RankBoard* board = shownBoard();
    // The empty record is static so that the choice below can pass a reference to either record
    // without copying one.
    static const _RankBaseData kEmpty;
    // A board may be shorter than the list: with 12 records, indexes 12 and up get the empty
    // record.
    fillRow(cell, idx, board && idx < board->size() ? (*board)[idx] : kEmpty);
    return cell;
}

bool RankTableDataSrc::hasPlayer(size_t row) const {
    const RankBoard* board = shownBoard();
    return board && row < board->size() && isPlayer((*board)[row]);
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
    // The place number shares the cup's position at a higher order, so it is drawn on top of the
    // cup.
    tern::LabelBMFont* place = tern::LabelBMFont::create("", "fonts/number.fnt");
    place->setPosition(45, 30);
    cell->addChild(place, 2, kPlaceTag);
    tern::LabelTTF* nick = tern::LabelTTF::create("", kFont, 14);
    // Dark brown: the row's picture is light, and a light nick would vanish on it.
    nick->setColor(tern::Color3B(93, 46, 10));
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
    // The place label tells whether the cell has been built. The background could not serve for
    // this, as buildRow leaves it out when its picture is missing.
    if (!cell->getChildByTag(kPlaceTag)) buildRow(cell);
    const int place = static_cast<int>(row) + 1;
    auto* cup = child<tern::Sprite>(cell, kCupTag);
    // Visibility is set on each fill, because a cell that showed row 0 with cup_1.png may come
    // back as row 3, which has no cup.
    cup->setVisible(row < kCupRows);
    if (row < kCupRows) cup->setDisplayFrameWithName(numbered("cup_%d.png", place));
    child<tern::LabelBMFont>(cell, kPlaceTag)->setString(std::to_string(place));
    // A place nobody holds shows its number only.
    const bool player = isPlayer(record);
    TextFit::setWithin(child<tern::LabelTTF>(cell, kNickTag), player ? record.nick : "", kNickWidth);
    auto* value = child<tern::LabelBMFont>(cell, kValueTag);
    value->setString(std::to_string(record.value));
    value->setVisible(player);
    // A hero without a picture shows no head, rather than the head a recycled row held before.
    const std::string head = numbered("role_head_%d.png", record.roleid);
    auto* headSprite = child<tern::Sprite>(cell, kHeadTag);
    // The frame is looked up before it is set, so a hero id without a picture never reaches
    // setDisplayFrameWithName.
    const bool known = tern::SpriteFrameCache::getInstance()->spriteFrameByName(head) != nullptr;
    if (known) headSprite->setDisplayFrameWithName(head);
    headSprite->setVisible(player && known);
    auto* level = child<tern::LabelTTF>(cell, kLevelTag);
    level->setString(numbered("LV.%d", record.level));
    level->setVisible(player);
}

void RankTableDataSrc::tableCellTouched(tern::TableView*, tern::TableViewCell* cell) {
    // Touches do nothing while the hub is hidden or before a row handler has been set.
    if (!cell || !hub_ || !hub_->isVisible() || !rowHandler_) return;
    // An empty place has nobody's information to open.
    if (!hasPlayer(cell->getIdx())) return;
    // The handler gets the index counted from 0, so first place arrives as 0, not 1.
    rowHandler_(static_cast<int>(cell->getIdx()));
}
