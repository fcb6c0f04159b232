#pragma once
// The run's screen over the world: the HUD and the effects layer, which the run scene makes (the HUD
// first, then the effects) through the makers the application installs. Each maker gives the layer to
// put on stage and the view of it that the world speaks to. With nothing installed a run has no screen
// over it, which a log line says.

#include <functional>

class GameScene;
class RunEffects;
class RunView;
namespace tern {
class Node;
}

class RunScreenFactory {
public:
    template <class View>
    struct Made {
        tern::Node* layer = nullptr;
        View* view = nullptr;
    };
    struct Makers {
        std::function<Made<RunView>(GameScene*)> hud;
        std::function<Made<RunEffects>(GameScene*)> effects;
    };

    static void install(Makers makers);
    static Made<RunView> makeHud(GameScene* scene);
    static Made<RunEffects> makeEffects(GameScene* scene);

private:
    static Makers& installed();
};
