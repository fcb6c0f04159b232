#pragma once
// A hazard of the world: a lightning that strikes from above or a thorn that springs from the ground
// once the hero comes near. Its box hurts from the start; the hero checks it (see ObstacleModel).

#include "engine/scene/Node.h"

namespace tern {
class Armature;
}
class GameLayer;

class ObstacleBase : public tern::Node {
public:
    static ObstacleBase* nodeWithTheGame(GameLayer* layer, int type);
    using tern::Node::init;
    bool init(GameLayer* layer, int type) { return initWithTheGame(layer, type); }
    bool initWithTheGame(GameLayer* layer, int type);

    void update(float dt) override;
    void playAnimArise();
    // Leaves the run's obstacle list and the layer.
    void getRemoved();

    const tern::Rect& getObstacleBox() const { return ObstacleBox; }
    void setObstacleBox(const tern::Rect& box) { ObstacleBox = box; }
    float getAriseRange() const { return AriseRange; }
    void setAriseRange(float range) { AriseRange = range; }
    int getObstacleType() const { return ObstacleType; }
    void setObstacleType(int type) { ObstacleType = type; }
    bool getHasArisen() const { return hasArisen; }
    tern::Armature* getArmature() const { return armature; }

    void describe(tern::NodeDescription& description) const override;

private:
    tern::Rect ObstacleBox;
    float AriseRange = 0;
    int ObstacleType = 0;
    GameLayer* gameLayer = nullptr;
    tern::Armature* armature = nullptr;
    bool hasArisen = false;
};
