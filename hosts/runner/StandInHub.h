#pragma once
// The scene the runner keeps under its runs (--scene run, --scene tutorial) while the game has no hub
// of its own: tagged as the hub, with one start button that starts a new normal run. A run that ends or
// is left pops back here. It may carry a first scene to push as soon as it is entered.

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace tern {
class MenuItem;
}

class StandInHub : public tern::Scene {
public:
    static constexpr int kHubTag = 2;
    // Where the start button's centre is, in design points.
    static constexpr float kStartX = 584;
    static constexpr float kStartY = 80;

    // A hub that pushes `first` (may be null) when it is first entered.
    static StandInHub* create(tern::Scene* first);
    using tern::Scene::init;
    bool init(tern::Scene* first);

    void onEnter() override;
    tern::MenuItem* getStartButton() const { return startButton_; }
    // Starts a new normal run over the hub.
    void startRun();

    void describe(tern::NodeDescription& description) const override;

private:
    tern::RefPtr<tern::Scene> first_;
    tern::MenuItem* startButton_ = nullptr;
};
