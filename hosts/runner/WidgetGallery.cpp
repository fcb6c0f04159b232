// The development gallery of the widget toolkit ("runner --scene gallery"): every control on one screen,
// live, so that a person can try them with the mouse. It is not part of the game's flow.

#include "hosts/runner/WidgetGallery.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/GameUtils.h"
#include "engine/Engine.h"
#include "engine/armature/ArmatureDataManager.h"
#include "game/actors/ShakeAction.h"
#include "game/actors/ZoAnimationSprite.h"
#include "game/actors/ZoArmature.h"
#include "hosts/runner/SceneRegistry.h"
#include "ui/widgets/HRockerDelegate.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoClipSprite.h"
#include "ui/widgets/ZoCountDown.h"
#include "ui/widgets/ZoCountDownAnim.h"
#include "ui/widgets/ZoHealthBar.h"
#include "ui/widgets/ZoLable.h"
#include "ui/widgets/ZoMenuDown.h"
#include "ui/widgets/ZoMsgBox.h"
#include "ui/widgets/ZoRocker.h"
#include "ui/widgets/ZoScaleBar.h"
#include "ui/widgets/ZoSkillButton.h"

namespace {

using namespace tern;

// The widgets below name their pictures by frame, so the frames must come from these sheets.
const char* const kSheets[] = {"ui/commonbg.plist", "ui/commonui.plist", "ui/gametext.plist",
                               "ui/gameui.plist",   "ui/guideui.plist",  "ui/mainui.plist"};
constexpr float kBarCycleSeconds = 4;
// Both the number of hearts in the bar and the base of the cycle in countTap.
constexpr int kHearts = 5;

// One layer that owns every sample widget. init() builds the groups, update() drives the two
// gauges, and the widgets' callbacks report by rewriting the captions kept in the members. A
// widget whose factory returns null is mostly skipped, so a missing picture costs one sample and
// not the screen.
class WidgetGallery : public Layer, public HRockerDelegate {
public:
    static WidgetGallery* create() { return createObject<WidgetGallery>(); }

    bool init() override {
        if (!Layer::init()) return false;
        // Sheets and armature data are loaded before any widget is built, since the builders look
        // frames up by name at once and playEffect later asks for "effect".
        for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "armature/effect.png", "armature/effect.plist", "armature/effect.xml");
        // At z -10 the background stays behind the widgets, which use 1 to 5, and the dialogs at
        // 10.
        addChild(LayerColor::create(Color4B(38, 52, 78, 255)), -10);
        addCaption("Widget gallery: tap the buttons, open the dialogs, drag the joystick", Point(400, 458),
                   18);
        addButtonRow();
        addGauges();
        addControls();
        addDialogOpeners();
        // Without this the engine would not call update(), and both gauges would stand still.
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        elapsed_ += dt;
        // A triangle wave from 0 to 100 and back, so that both bars show every fill.
        const float phase = std::fmod(elapsed_, kBarCycleSeconds) / kBarCycleSeconds;
        // One second into the four-second cycle phase is 0.25, so the value is 100 * (1 - 0.5) =
        // 50; at two seconds it peaks at 100, at three it is back to 50.
        const int percent = static_cast<int>(std::lround(100 * (1 - std::fabs(2 * phase - 1))));
        if (health_) health_->setPercent(percent);
        // The clip gets the complement, so one gauge empties while the other fills.
        if (clip_) clip_->setPercent(100 - percent);
    }

    // Called by the joystick, which has this layer as its delegate; the caption shows the
    // direction and the rocker's getVelocity() figure.
    void onRockerDirection(ZoRocker* rocker, const Point& direction) override {
        char text[64];
        std::snprintf(text, sizeof text, "direction (%.2f, %.2f)  %.0f pt", static_cast<double>(direction.x),
                      static_cast<double>(direction.y), static_cast<double>(rocker->getVelocity()));
        rockerText_->setText(text);
    }
    void onRockerReleased(ZoRocker*) override { rockerText_->setText("joystick released"); }

private:
    ZoLable* addCaption(const std::string& text, const Point& at, float size = 14) {
        ZoLable* caption = ZoLable::node(nullptr, text);
        caption->setTextSize(size);
        caption->setPosition(at);
        addChild(caption, 5);
        return caption;
    }

    // May return null when the button cannot be made; placeInMenu and addDialogOpeners both check
    // for that.
    static ZoButton* textButton(const std::string& text, MenuItem::Callback handler) {
        ZoButton* button = ZoButton::create("draw_btn_1.png", text, std::move(handler), true, Size(150, 50));
        if (button) button->setFontSize(22);
        return button;
    }

    void placeInMenu(Menu* menu, MenuItem* item, const Point& at, const std::string& caption) {
        // A missing item gets no caption either, so no label is left describing an empty place.
        if (!item) return;
        item->setPosition(at);
        menu->addChild(item);
        // Captions sit 42 points below the item's position: a button at (90, 400) is labelled at
        // (90, 358).
        addCaption(caption, at - Point(0, 42), 13);
    }

    void addButtonRow() {
        Menu* menu = Menu::create();
        // With the menu at the origin, item positions can be given directly in the layer's
        // coordinates.
        menu->setPosition(0, 0);
        addChild(menu, 2);
        placeInMenu(menu, textButton("Tap me", [this](Ref*) { countTap(); }), Point(90, 400), "ZoButton");
        ZoButton* disabled = textButton("Disabled", nullptr);
        if (disabled) disabled->setEnabled(false);
        placeInMenu(menu, disabled, Point(250, 400), "disabled: no press");
        placeInMenu(
            menu,
            GameUtils::createNormalBtn(
                "draw_btn_1.png", [this](Ref*) { countTap(); }, true, Size(140, 47), "text_confirm.png"),
            Point(405, 400), "normal button");
        placeInMenu(menu,
                    GameUtils::createBuyBtn(
                        "draw_btn_4.png", [this](Ref*) { countTap(); }, true, Size(130, 48), "icon_gold.png",
                        25, "text_lv.png"),
                    Point(555, 400), "buy button");
        placeInMenu(
            menu,
            GameUtils::createBuyBtn(
                "draw_btn_3.png", [this](Ref*) { countTap(); }, true, Size(130, 48), "icon_diamond.png", 30),
            Point(705, 400), "buy, no caption");
        // Shared output line: countTap writes the count here, and the dialog and countdown
        // callbacks overwrite it with their answers until the next tap.
        tapText_ = addCaption("taps: 0", Point(90, 335));

        ZoButton* down = ZoButton::create("btn_ui_setting.png", [this](Ref*) { countDown(); });
        // This button gets a ZoMenuDown of its own, apart from the ordinary menu above, and its
        // presses go to countDown instead of countTap.
        ZoMenuDown* downMenu = ZoMenuDown::createWithItem(down);
        downMenu->setPosition(0, 0);
        addChild(downMenu, 2);
        if (down) down->setPosition(250, 310);
        downText_ = addCaption("ZoMenuDown: fires on touch-down (0)", Point(250, 268), 13);
    }

    void addGauges() {
        health_ = ZoHealthBar::nodeWithSprite(Sprite::createWithSpriteFrameName("boss_hp_bg.png"),
                                              Sprite::createWithSpriteFrameName("boss_hp.png"), 50,
                                              Sprite::createWithSpriteFrameName("role_mark_0.png"), nullptr);
        // When creation fails health_ stays null, which update() tests on each frame; clip_ below
        // follows the same rule.
        if (health_) {
            health_->setPosition(380, 300);
            health_->setMarkOffset(Point(0, 11));
            addChild(health_, 1);
        }
        addCaption("ZoHealthBar with marker", Point(520, 275), 13);
        clip_ = ZoClipSprite::nodeWithSprite(Sprite::createWithSpriteFrameName("dist_progress.png"), true);
        if (clip_) {
            clip_->setPosition(380, 235);
            addChild(clip_, 1);
        }
        addCaption("ZoClipSprite keeping the right part", Point(520, 222), 13);

        hearts_ = ZoScaleBar::create("ui/gameui.png", "main_value_bg.png", "value_icon_hp.png",
                                     "value_icon_hp_empty.png", kHearts);
        if (hearts_) {
            hearts_->setZoScaleBarPosition(Point(45, 200));
            hearts_->setItemOffset(Point(6, 6));
            // Opens with three of the five hearts. The first tap does not subtract from this:
            // countTap works the count out from taps_ and shows four. The new count is followed by
            // updateScaleBar(), here as in countTap.
            hearts_->setActiveCount(3);
            hearts_->updateScaleBar();
            // Only the batch node joins the tree, not the bar itself, which is why hearts_ is a
            // RefPtr while the other widgets are plain pointers.
            addChild(hearts_->getBatchNode(), 1);
        }
        addCaption("ZoScaleBar (taps take hearts)", Point(120, 185), 13);
    }

    void addControls() {
        ZoRocker* rocker =
            ZoRocker::HRockerWithCenter(Point(90, 90), 50, Sprite::createWithSpriteFrameName("btn_pause.png"),
                                        Sprite::createWithSpriteFrameName("role_mp_1.png"), false);
        if (rocker) {
            rocker->setDelegate(this);
            addChild(rocker, 3);
        }
        rockerText_ = addCaption("ZoRocker: drag the thumb", Point(90, 12), 13);

        ZoSkillButton* skill =
            ZoSkillButton::createSkillButton(3.0f, "role_mp_1.png", "role_mp_3.png", this,
                                             &WidgetGallery::onSkill, &WidgetGallery::onSkillReady);
        if (skill) {
            skill->setPosition(720, 195);
            addChild(skill, 2);
        }
        // Made before the onSkill call below, which writes to this caption at once.
        skillText_ = addCaption("", Point(720, 130), 13);
        // Opens cooling down, so that the sweep shows at once.
        if (skill) onSkill(skill);

        if (Array* frames = readyFrames()) {
            ZoAnimationSprite* counter = ZoAnimationSprite::createWithFrames(frames);
            counter->setScale(0.45f);
            counter->setPosition(250, 200);
            // The last frame is the count of frames found, so a missing picture shortens the range
            // instead of pointing past the end.
            counter->startAnimation(1, frames->count(), ZoAnimationSprite::kLoopForever, 3.0f, true);
            addChild(counter, 1);
            addCaption("ZoAnimationSprite ping-pong", Point(250, 150), 13);
        }
    }

    // Collects the frames that exist, in countdown order, and skips the missing ones. Null means
    // that none was found, and the caller then leaves out both the sprite and its caption.
    static Array* readyFrames() {
        Array* frames = Array::create();
        for (const char* name : {"ready_3.png", "ready_2.png", "ready_1.png"})
            if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name))
                frames->addObject(frame);
        return frames->empty() ? nullptr : frames;
    }

    void addDialogOpeners() {
        Menu* menu = Menu::create();
        menu->setPosition(0, 0);
        addChild(menu, 2);
        // Each row pairs a label and a place with a member function, so a new dialog needs one
        // more row and its method.
        struct Opener {
            const char* text;
            void (WidgetGallery::*open)();
            Point at;
        };
        const Opener openers[] = {
            {"Alert", &WidgetGallery::openAlert, Point(300, 95)},
            {"Tutorial end", &WidgetGallery::openTutorialEnd, Point(460, 95)},
            {"Ready 3-2-1", &WidgetGallery::openReady, Point(620, 95)},
            {"Count 3", &WidgetGallery::openCount, Point(300, 38)},
            {"Shake", &WidgetGallery::shake, Point(460, 38)},
            {"Effect", &WidgetGallery::playEffect, Point(620, 38)},
        };
        for (const Opener& o : openers) {
            // The row is captured by value because the table is local to this function and is gone
            // by the time a button is tapped.
            ZoButton* button = textButton(o.text, [this, o](Ref*) { (this->*o.open)(); });
            if (!button) continue;
            button->setPosition(o.at);
            menu->addChild(button);
        }
    }

    // Common last step of the dialog openers: a dialog that could not be made is ignored, and any
    // other goes in at z 10, above the captions at 5.
    void addDialog(ZoDialog* dialog) {
        if (!dialog) return;
        dialog->setPosition(0, 0);
        addChild(dialog, 10);
    }

    void openAlert() {
        // The text table has no generic OK or cancel texts; the buy caption stands in for them.
        addDialog(ZoMsgBox::create(this, "buy_success_tips", "", "store_btn_buy", "draw_btn_4.png",
                                   &WidgetGallery::onConfirm, "", "", &WidgetGallery::onCancel, 24));
    }
    void openTutorialEnd() {
        addDialog(MsgBox::create(MsgBox::kKindTutorialEnd, this, &WidgetGallery::onConfirm,
                                 &WidgetGallery::onCancel));
    }
    void openReady() {
        addDialog(ZoCountDownAnim::create(this, &WidgetGallery::onCountdownOver, 1.0f,
                                          {"ready_3.png", "ready_2.png", "ready_1.png"}));
    }
    void openCount() { addDialog(ZoCountDown::create(this, &WidgetGallery::onCountdownOver, 3)); }
    void shake() {
        // Ends a shake that is still running, so quick taps restart the effect instead of stacking
        // several shakes on the layer. It is found by the tag set below.
        stopActionByTag(kShakeTag);
        Action* action = ShakeAction::create(0.6f, 12);
        action->setTag(kShakeTag);
        runAction(action);
    }
    void playEffect() {
        ZoArmature* effect = ZoArmature::create("effect");
        if (!effect) return;
        // The remainder cycles through 0, 1 and 2, so successive effects appear at x 570, 620 and
        // 670 and quick taps do not all land on one spot.
        effect->setPosition(620 + static_cast<float>(effects_ % 3 - 1) * 50, 160);
        addChild(effect, 4);
        effect->play("pickup-gold");
        ++effects_;
    }

    void onConfirm() { tapText_->setText("answered: confirm"); }
    void onCancel() { tapText_->setText("answered: cancel"); }
    void onCountdownOver() { tapText_->setText("countdown over"); }
    // Serves both the button's press and the direct call in addControls that starts the first
    // cooldown.
    void onSkill(ZoSkillButton* skill) {
        skill->playCD();
        skillText_->setText("ZoSkillButton: cooling down");
    }
    void onSkillReady(ZoSkillButton*) { skillText_->setText("ZoSkillButton: ready"); }

    void countTap() {
        ++taps_;
        tapText_->setText("taps: " + std::to_string(taps_));
        if (hearts_) {
            // Six states repeat, from full to empty: tap 1 leaves 4 hearts, tap 5 leaves 0, and
            // tap 6 gives 5 again.
            hearts_->setActiveCount(kHearts - taps_ % (kHearts + 1));
            hearts_->updateScaleBar();
        }
    }
    void countDown() {
        ++downs_;
        downText_->setText("ZoMenuDown: fires on touch-down (" + std::to_string(downs_) + ")");
    }

    static constexpr int kShakeTag = 77;
    // Plain pointers to children of this layer, which the node tree keeps alive; health_ and clip_
    // may be null.
    ZoHealthBar* health_ = nullptr;
    ZoClipSprite* clip_ = nullptr;
    RefPtr<ZoScaleBar> hearts_;
    ZoLable* tapText_ = nullptr;
    ZoLable* downText_ = nullptr;
    ZoLable* rockerText_ = nullptr;
    ZoLable* skillText_ = nullptr;
    float elapsed_ = 0;
    int taps_ = 0;
    int downs_ = 0;
    int effects_ = 0;
};

// If the gallery cannot be built the scene is still returned, only empty.
Scene* galleryScene() {
    Scene* scene = Scene::create();
    if (WidgetGallery* gallery = WidgetGallery::create()) scene->addChild(gallery);
    return scene;
}

}  // namespace

void addGalleryScene(SceneRegistry& scenes) {
    // Registers the function and not a scene, so nothing is loaded until this scene is asked for.
    scenes.add("gallery", galleryScene);
}
