#pragma once
// The settings screen, pushed over the hub: three switches (music, sound effects and the side of the
// screen that jumps). Each switch changes the stored setting at once; the screen shows the state of the
// settings store, never a copy of its own.

#include "engine/scene/Layer.h"

namespace tern {
class Menu;
class Ref;
class Scene;
}  // namespace tern
class ZoButton;

class SettingScene : public tern::Layer {
public:
    // The music that the settings screen starts when music is switched back on.
    static constexpr const char* kMusicFile = "sounds/background.mp3";

    // A new scene holding a new settings layer; the hub pushes it.
    static tern::Scene* scene();
    static SettingScene* create() { return tern::createObject<SettingScene>(); }
    bool init() override;

    void menuOnMusicSwitch(tern::Ref* sender);
    void menuOnEffectSwitch(tern::Ref* sender);
    void menuOnJumpSwitch(tern::Ref* sender);
    // Shows each switch as its setting stands now.
    void updateButtons();
    void menuBackCallback(tern::Ref* sender);
    void keyBackClicked() override { menuBackCallback(nullptr); }

    ZoButton* getMusicButton() const { return musicButton_; }
    ZoButton* getEffectButton() const { return effectButton_; }
    ZoButton* getJumpButton() const { return jumpButton_; }

    void describe(tern::NodeDescription& description) const override;

private:
    void buildFrame();
    ZoButton* addSwitch(void (SettingScene::*handler)(tern::Ref*), float y, const char* caption);

    tern::Menu* menu_ = nullptr;
    ZoButton* musicButton_ = nullptr;
    ZoButton* effectButton_ = nullptr;
    ZoButton* jumpButton_ = nullptr;
};
