#include "ui/screens/UserInfoLayer.h"

#include <string>

#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "data/ShownValue.h"
#include "data/UserDataManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Menu.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "net/NetDataMgr.h"
#include "ui/screens/EditNickLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoButton.h"

namespace {

const char* const kFont = "Marker Felt";
const tern::Color3B kValueColor(4, 40, 136);
const tern::Point kLeftMiddle(0, 0.5f);

// A listed player's screen has no cups, so its body is wider and its parts stand further right.
struct Layout {
    float bodyWidth;
    float bodyX;
    // Left edge of the captions; the bonus and distance values start 100 points further right, the
    // level number 35.
    float columnX;
    float figureX;
    float plateWidth;
    // The nickname is centred on this x. The listed plate is 100 wider and stands 50 further
    // right, half the growth, so a centred plate keeps its left edge: 214 - 70.5 and 264 - 120.5
    // are both 143.5.
    float plateX;
    float ribbonX;
};
constexpr Layout kOwnLayout{418, 344, 347, 220, 141, 214, 303};
constexpr Layout kListedLayout{528, 404, 467, 270, 241, 264, 403};

// Text goes to z 2, above the panels at 0 and 1 and below the menu at 3. The default anchor
// centres it on `at`; with kLeftMiddle, `at` is the left edge, so values of different lengths
// start in line.
tern::LabelTTF* addText(tern::Node* parent, const std::string& text, float size, const tern::Point& at,
                        const tern::Color3B& color, const tern::Point& anchor = tern::Point(0.5f, 0.5f)) {
    tern::LabelTTF* label = tern::LabelTTF::create(text, kFont, size);
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 2);
    return label;
}

}  // namespace

UserInfoLayer* UserInfoLayer::nodeWithTheGame(MainScene* scene) {
    return tern::createObject<UserInfoLayer>(scene, false, 0, false);
}

UserInfoLayer* UserInfoLayer::nodeWithTheGame(MainScene* scene, int index, bool fortuneBoard) {
    return tern::createObject<UserInfoLayer>(scene, true, index, fortuneBoard);
}

bool UserInfoLayer::init(MainScene* scene, bool otherPlayer, int index, bool fortuneBoard) {
    if (!Layer::init()) return false;
    mainScene = scene;
    onFortuneBoard = fortuneBoard;
    setIsOtherPlayer(otherPlayer);
    setOtherPlayerIdx(index);
    setTag(kTag);
    setKeypadEnabled(true);
    const Layout& layout = isOtherPlayer ? kListedLayout : kOwnLayout;
    tern::Menu* menu = tern::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 3);
    const Shown shown = shownPlayer();
    addFrame(menu);
    addScore(shown.score);
    DialogParts::addPanel(this, "draw_round_2.png", tern::Size(layout.bodyWidth, 213),
                          tern::Point(layout.bodyX, 192), 1);
    if (!isOtherPlayer) {
        addCups();
        addDistance(layout.columnX);
    }
    addHero(layout.columnX, layout.figureX, shown.hero, shown.level);
    addName(layout.plateX, layout.plateWidth, shown.nick, menu);
    addRibbon(layout.ribbonX);
    return true;
}

// A listed player is looked up on the board the hub showed when the row was chosen; a row the server left
// empty, or a list not received, shows the empty record.
UserInfoLayer::Shown UserInfoLayer::shownPlayer() const {
    Shown shown;
    if (isOtherPlayer) {
        NetDataMgr* net = NetDataMgr::getInstance();
        const RankBoard* board = onFortuneBoard ? net->getRealFortuneTop() : net->getRealScoreTop();
        if (board && otherPlayerIdx >= 0 && otherPlayerIdx < kRankTopCount) {
            const _RankBaseData& row = (*board)[static_cast<size_t>(otherPlayerIdx)];
            const int hero = ShownValue::hero(row.roleid);
            shown = {ShownValue::amount(row.value), hero, ShownValue::level(hero, row.level), row.nick};
        }
        return shown;
    }
    UserDataManager* user = UserDataManager::sharedUserDataManager();
    shown.score = user->getHighestScore();
    shown.hero = user->getRoleId();
    shown.level = user->getRoleLvByRoleId(shown.hero);
    shown.nick = user->getNick();
    return shown;
}

void UserInfoLayer::addFrame(tern::Menu* menu) {
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(573, 333), tern::Point(400, 68), 0,
                          tern::Point(0.5f, 0));
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(573, 47), tern::Point(400, 375), 0,
                          tern::Point(0.5f, 0));
    DialogParts::addPicture(this, "text_player_info.png", tern::Point(400, 400), 1);
    backButton = ZoButton::create("btn_ui_back.png", [this](tern::Ref*) { menuBackCallback(); });
    // Without its picture the button is left out and the rest of the screen still gets built.
    if (!backButton) return;
    backButton->setPosition(137.5f, 397.5f);
    menu->addChild(backButton);
}

void UserInfoLayer::addScore(int score) {
    tern::LabelBMFont* label = tern::LabelBMFont::create(std::to_string(score), "fonts/number.fnt");
    label->setScale(0.8f);
    label->setPosition(590, 330);
    addChild(label, 2);
    DialogParts::addPicture(this, "text_week_hight_score.png", tern::Point(458, 328), 2);
}

void UserInfoLayer::addCups() {
    UserDataManager* user = UserDataManager::sharedUserDataManager();
    const float rows[] = {260, 195, 130};
    // The count is asked for by a place from 0, while the picture names start at 1: place 0 shows
    // cup_1.png at y 260 with its count at y 241.
    for (int place = 0; place < 3; ++place) {
        const float y = rows[place];
        DialogParts::addPicture(this, "cup_" + std::to_string(place + 1) + ".png", tern::Point(615, y), 2);
        DialogParts::addPicture(this, "role_info_fire.png", tern::Point(637, y - 12), 2);
        addText(this, std::to_string(user->getCupCount(place)), 14, tern::Point(637, y - 19),
                tern::Color3B::white());
    }
}

void UserInfoLayer::addDistance(float x) {
    // The picture may be missing, in which case the scaling is skipped but the distance is still
    // written.
    if (tern::Sprite* title =
            DialogParts::addPicture(this, "text_far_distant.png", tern::Point(x, 157), 2, kLeftMiddle))
        title->setScale(0.9f);
    addText(this, std::to_string(UserDataManager::sharedUserDataManager()->getFurthestDist()), 18,
            tern::Point(x + 100, 157), kValueColor, kLeftMiddle);
}

void UserInfoLayer::addHero(float x, float figureX, int hero, int level) {
    DialogParts::addPicture(this, "text_golde_add.png", tern::Point(x, 187), 2, kLeftMiddle);
    addText(this, ShownValue::percent(ParamManager::getRoleGoldAdd(hero, level)), 18,
            tern::Point(x + 100, 187), kValueColor, kLeftMiddle);
    DialogParts::addPicture(this, "text_score_add.png", tern::Point(x, 217), 2, kLeftMiddle);
    addText(this, ShownValue::percent(ParamManager::getRoleScoreAdd(hero, level)), 18,
            tern::Point(x + 100, 217), kValueColor, kLeftMiddle);
    DialogParts::addPicture(this, "text_lv.png", tern::Point(x, 247), 2, kLeftMiddle);
    addText(this, std::to_string(level), 18, tern::Point(x + 35, 247), kValueColor, kLeftMiddle);
    addText(this, ParamManager::getRoleName(hero), 18, tern::Point(x + 100, 247), kValueColor, kLeftMiddle);
    const int figure = hero >= 0 && hero < 3 ? hero : 0;
    if (tern::Sprite* body = DialogParts::addPicture(this, "role_" + std::to_string(figure) + "_wait_1.png",
                                                     tern::Point(figureX, 90), 2, tern::Point(0.5f, 0)))
        body->setScale(0.4f);
}

void UserInfoLayer::addName(float x, float width, const std::string& nick, tern::Menu* menu) {
    DialogParts::addPanel(this, "draw_round_1.png", tern::Size(width, 33), tern::Point(x, 328), 1);
    nickLabel = addText(this, nick, 14, tern::Point(x, 328), tern::Color3B::white());
    editButton = ZoButton::create("btn_modify_nick.png", [this](tern::Ref*) { menuEditCallback(); });
    if (!editButton) return;
    editButton->setPosition(328, 328);
    // Created for a listed player too, but hidden, so getEditButton gives a button in both modes.
    editButton->setVisible(!isOtherPlayer);
    menu->addChild(editButton);
}

void UserInfoLayer::addRibbon(float x) {
    // Anchored at its lower left corner, unlike the text, which is centred at about the ribbon's
    // middle: 229 / 2 is near 116, and 95 + 42 / 2 is near 115.
    DialogParts::addPanel(this, "draw_ribbon.png", tern::Size(229, 42), tern::Point(x, 95), 1,
                          tern::Point(0, 0));
    addText(this, ResMgr::getInstance()->getString("user_info_sign"), 14, tern::Point(x + 116, 115),
            tern::Color3B(254, 253, 0));
}

void UserInfoLayer::menuBackCallback() {
    // Closing may drop the last other reference to this layer while its own callback is running;
    // this one keeps it alive until the method returns.
    tern::RefPtr<UserInfoLayer> keep(this);
    if (mainScene) mainScene->closeCurLayer();
}

void UserInfoLayer::menuEditCallback() {
    // Repeats the rule of the hidden button for callers that come here directly, and keeps a
    // second editor from opening over the first.
    if (isOtherPlayer || EditNickLayer::getCurEditNickLayer()) return;
    EditNickLayer* editor = EditNickLayer::nodeWithTheGame(mainScene);
    if (!editor) return;
    editor->setPosition(0, 0);
    // Starts at a tenth of its size and grows to full size in 0.2 seconds.
    editor->setScale(0.1f);
    editor->runAction(tern::ScaleTo::create(0.2f, 1.0f));
    // z 4 puts the editor above the menu at 3.
    addChild(editor, kEditNickZ, kEditNickTag);
}

void UserInfoLayer::refresh() {
    // The label is null until addName has run.
    if (!isOtherPlayer && nickLabel)
        nickLabel->setString(UserDataManager::sharedUserDataManager()->getNick());
}

void UserInfoLayer::describe(tern::NodeDescription& description) const {
    Layer::describe(description);
    description.kind = "UserInfoLayer";
    description.extra["other_player"] = isOtherPlayer;
}
