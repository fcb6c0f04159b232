#pragma once
// A button with a cool-down: after playCD it is disabled, covered and swept clockwise by a radial timer
// for coolDown seconds, then ready again.

#include <string>

#include "engine/scene/Node.h"
#include "ui/widgets/ZoHandler.h"

namespace tern {
class Menu;
class ProgressTimer;
class Sprite;
}  // namespace tern
class ZoButton;

class ZoSkillButton : public tern::Node {
public:
    enum State { kReady = 0, kCoolingDown = 2 };
    using Handler = ZoHandler<ZoSkillButton*>;

    // `click` runs on a tap while ready, `coolDownOver` when a cool-down ends. Null when a frame is missing.
    template <typename T>
    static ZoSkillButton* createSkillButton(float coolDown, const std::string& coverFrame,
                                            const std::string& buttonFrame, T* target,
                                            ZoMethod<T, ZoSkillButton*> click,
                                            ZoMethod<T, ZoSkillButton*> coolDownOver) {
        return createWith(coolDown, coverFrame, buttonFrame, Handler(target, click),
                          Handler(target, coolDownOver));
    }
    static ZoSkillButton* createWith(float coolDown, const std::string& coverFrame,
                                     const std::string& buttonFrame, Handler click, Handler coolDownOver);
    using tern::Node::init;
    bool init(float coolDown, const std::string& coverFrame, const std::string& buttonFrame, Handler click,
              Handler coolDownOver);

    // Starts a cool-down; the sweep always runs from 0 to full.
    void playCD();
    // Disabling always works; enabling is ignored while a cool-down runs.
    void setSkillButtonEnabled(bool enabled);
    // Fires the button as if tapped (nothing while it is disabled).
    void activeSkillButton();

    int getState() const { return state_; }
    float getCoolDown() const { return coolDown_; }
    void setCoolDown(float seconds) { coolDown_ = seconds; }
    ZoButton* getButton() const { return button_; }
    tern::Sprite* getCover() const { return cover_; }
    tern::ProgressTimer* getSweep() const { return sweep_; }
    void describe(tern::NodeDescription& description) const override;

private:
    void onTap();
    void onCoolDownOver();

    ZoButton* button_ = nullptr;
    tern::Sprite* cover_ = nullptr;
    tern::ProgressTimer* sweep_ = nullptr;
    float coolDown_ = 1.0f;
    int state_ = kReady;
    Handler click_;
    Handler coolDownOver_;
};
