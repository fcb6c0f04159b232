#pragma once
// The help screen, pushed over the hub: a picture of the controls and a button that plays the tutorial.
// The tutorial takes the help screen's place on the scene stack, so that finishing it returns to the hub.

#include "engine/scene/Layer.h"

namespace tern {
class Menu;
class Ref;
class Scene;
}  // namespace tern
class ZoButton;

class HelpScene : public tern::Layer {
public:
    // A new scene holding a new help layer; the hub pushes it.
    static tern::Scene* scene();
    static HelpScene* create() { return tern::createObject<HelpScene>(); }
    bool init() override;

    // Starts the tutorial run in place of this screen.
    void menuGuideCallback(tern::Ref* sender);
    void menuBackCallback(tern::Ref* sender);
    void keyBackClicked() override { menuBackCallback(nullptr); }

    ZoButton* getGuideButton() const { return guideButton_; }

    void describe(tern::NodeDescription& description) const override;

private:
    void addButton(ZoButton* button, const tern::Point& at);

    tern::Menu* menu_ = nullptr;
    ZoButton* guideButton_ = nullptr;
};
