/*
 * Settles the run while the result screen is being created, then shows the outcome and lets the
 * figures climb to their final values. The steps in init() depend on each other: settle() fills
 * the figures and the outcome that the panel and rows display, and the count-up writes into the
 * labels made by buildRows(). The count is display only, because everything has been stored before
 * it starts. Continue first cuts the count short and, once it has finished, leaves the scene.
 */
#include "ui/run/ScoreLayer.h"

#include <cstdio>

#include "data/GameUtils.h"
#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/actors/Player.h"
#include "platform/InventoryService.h"
#include "ui/run/DialogParts.h"
#include "ui/widgets/ZoButton.h"

namespace {

constexpr float kCountInterval = 0.01f;
const char* const kRowFont = "fonts/number3.fnt";

// The longest int, -2147483648, takes 11 characters and a terminator, so 16 are enough.
std::string decimal(int n) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", n);
    return text;
}

// The label is returned so that show() can change its text later. With a left anchor the number
// keeps its start and grows to the right; a centred one grows both ways.
tern::LabelBMFont* addValue(tern::Node* parent, int value, const tern::Point& at, const char* font,
                            const tern::Point& anchor) {
    tern::LabelBMFont* label = tern::LabelBMFont::create(decimal(value), font);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

}  // namespace

ScoreLayer* ScoreLayer::nodeWithTheGame(GameScene* scene) {
    return tern::createObject<ScoreLayer>(scene);
}

bool ScoreLayer::init(GameScene* scene) {
    // These checks come before settle(), so a screen that cannot be created stores and pays
    // nothing.
    if (!scene || !scene->getGameLayer() || !ZoDialog::init(ZoCallback(), false)) return false;
    gameScene = scene;
    GameUtils::playEffect("result.mp3");
    settle();
    buildPanel();
    buildRows();
    startCountUp();
    return true;
}

void ScoreLayer::settle() {
    GameLayer* game = gameScene->getGameLayer();
    // The hero is read directly, so the game layer must still hold it when the result screen
    // opens.
    const Player* hero = game->getHero();
    RunSettlement::Run run;
    run.heroId = gameScene->getRoleId();
    run.heroLevel = gameScene->getRoleLv();
    run.heroX = game->getHeroAbsoluteX();
    run.maxCombo = hero->getMaxComboCount();
    run.totalScore = hero->getTotalScore();
    run.randomId = gameScene->getRandomId();
    run.isGuide = gameScene->getIsGuide();
    // Read before store(), which may spend the good; afterwards the balance could no longer tell
    // whether this run's gold is to be doubled.
    bool hasDoubleGold = InventoryService::getInstance()->getItemBalance(RunSettlement::kDoubleGoldGood) > 0;
    figures = RunSettlement::figuresOf(run, hasDoubleGold);
    outcome = RunSettlement::store(figures);
    // The order must match the Figure values, because the same index picks the target, the step
    // and the label.
    targets = {figures.score, figures.distance, figures.maxCombo, figures.gold};
}

void ScoreLayer::buildPanel() {
    using DialogParts::addPicture;
    DialogParts::addShade(this, 0);
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(356, 341), tern::Point(221, 21), 0,
                          tern::Point(0, 0));
    addPicture(this, "title_ribbon.png", tern::Point(400, 360), 0);
    addPicture(this, "title_score.png", tern::Point(400, 360), 1);
    // A run that is both an all-time and a weekly best gets the all-time medal alone.
    const char* medal = outcome.newBest     ? "medal_history.png"
                        : outcome.newWeekly ? "medal_weekly.png"
                                            : nullptr;
    if (medal) addPicture(this, medal, tern::Point(556, 327), 1);
    DialogParts::addPanel(this, "draw_round_2.png", tern::Size(324, 154), tern::Point(400, 82), 1,
                          tern::Point(0.5f, 0));
    addPicture(this, "score_line.png", tern::Point(404, 186), 1);
    addPicture(this, "score_line.png", tern::Point(404, 138), 1);
    ZoButton* next = GameUtils::createNormalBtn(
        "draw_btn_1.png", [this](tern::Ref*) { menuOnContinueCB(); }, true, tern::Size(200, 48),
        "text_continue.png");
    if (next) {
        next->setPosition(400, 55);
        addChild(next, 1);
    }
}

void ScoreLayer::buildRows() {
    using DialogParts::addPicture;
    const tern::Point left(0, 0.5f);
    labels[kScore] = addValue(this, 0, tern::Point(400, 291), "fonts/number.fnt", tern::Point(0.5f, 0.5f));
    tern::LabelTTF* caption =
        tern::LabelTTF::create(ResMgr::getInstance()->getString("lbl_heighest_score"), "Marker Felt", 14);
    caption->setColor(tern::Color3B(83, 56, 34));
    caption->setPosition(430, 246);
    addChild(caption, 1);
    // The bests were raised in settle(), so a new record already appears here as the highest
    // score.
    addValue(this, UserDataManager::sharedUserDataManager()->getHighestScore(), tern::Point(510, 246),
             kRowFont, tern::Point(0.5f, 0.5f));
    addPicture(this, "text_far_distant_2.png", tern::Point(325, 200), 1, left);
    labels[kDistance] = addValue(this, figures.distance, tern::Point(461, 194), kRowFont, left);
    addPicture(this, "text_most_combo.png", tern::Point(325, 154), 1, left);
    labels[kCombo] = addValue(this, figures.maxCombo, tern::Point(471, 150), kRowFont, left);
    addPicture(this, "text_get_gold.png", tern::Point(325, 112), 1, left);
    addPicture(this, "icon_gold.png", tern::Point(452, 112), 1);
    labels[kGold] = addValue(this, figures.gold, tern::Point(471, 112), kRowFont, left);
    if (!outcome.goldStored) addUnstoredNote();
}

// The gold is shown as earned, but the player must know it is not in the inventory yet: a note on a
// strip of its own above the panel, where nothing of the result or the HUD lies under it.
void ScoreLayer::addUnstoredNote() {
    tern::LabelTTF* note =
        tern::LabelTTF::create(ResMgr::getInstance()->getString("gold_not_stored"), "Marker Felt", 16);
    note->setColor(tern::Color3B(150, 20, 0));
    note->setPosition(400, 408);
    const tern::Size text = note->getContentSize();
    // The strip is sized from the text, with 14 points to spare on each side: a note 200 wide gets
    // a strip of 228. It lies at depth 2, under the note at 3.
    DialogParts::addPanel(this, "draw_round_2.png", tern::Size(text.width + 28, 36), tern::Point(400, 408),
                          2);
    addChild(note, 3);
}

// Small figures need no count-up; otherwise every figure climbs in 120 equal steps.
void ScoreLayer::startCountUp() {
    bool small = true;
    for (int i = 0; i < kFigureCount; ++i) {
        // The division drops the remainder: a target of 1250 climbs by 10 to 1200 in 120 steps,
        // and the end callback sets the missing 50. A target of 80 would get a step of 0 and never
        // move, so it takes its full value in the first step.
        steps[i] = targets[i] / kCountSteps > 0 ? targets[i] / kCountSteps : targets[i];
        // One figure of at least kCountSteps is enough to start the count-up for all of them.
        small = small && targets[i] < kCountSteps;
    }
    if (small) {
        addScoreEndCallback();
        return;
    }
    // The sequence runs on the layer itself, which is why stopAllActions() in the end callback can
    // cut it short. 120 steps of 0.01 seconds come to about 1.2 seconds.
    runAction(tern::Sequence::create(
        tern::Repeat::create(
            tern::Sequence::create(tern::DelayTime::create(kCountInterval),
                                   tern::CallFunc::create(this, &ScoreLayer::addScoreAnimCallback)),
            kCountSteps),
        tern::CallFunc::create(this, &ScoreLayer::addScoreEndCallback)));
}

void ScoreLayer::addScoreAnimCallback() {
    for (int i = 0; i < kFigureCount; ++i) {
        if (shown[i] >= targets[i]) continue;
        // The cap keeps a figure from passing its target, and one that has arrived is skipped from
        // then on.
        show(static_cast<Figure>(i), std::min(shown[i] + steps[i], targets[i]));
    }
}

// Reached from small figures, from the end of the sequence and from an early press on continue.
// Stopping the actions first keeps a later step from running, and setting the exact targets makes
// up for the rounding of the steps.
void ScoreLayer::addScoreEndCallback() {
    stopAllActions();
    finished = true;
    for (int i = 0; i < kFigureCount; ++i) show(static_cast<Figure>(i), targets[i]);
}

void ScoreLayer::show(Figure figure, int value) {
    shown[figure] = value;
    labels[figure]->setString(decimal(value));
}

void ScoreLayer::menuOnContinueCB() {
    if (!finished) {
        addScoreEndCallback();
        return;
    }
    // The layer stops being the current one before its scene is popped, so it is no longer offered
    // as the open result screen while the scene goes away.
    stopBeingCurrent();
    tern::Director::getInstance()->popScene();
}

void ScoreLayer::describe(tern::NodeDescription& description) const {
    ZoDialog::describe(description);
    description.kind = "ScoreLayer";
    description.extra["finished"] = finished;
    // Score and gold are the settled figures, not the numbers climbing on screen, so they are
    // final even while finished is false.
    description.extra["score"] = static_cast<double>(figures.score);
    description.extra["gold"] = static_cast<double>(figures.gold);
    description.extra["gold_stored"] = outcome.goldStored;
}
