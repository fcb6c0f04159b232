#pragma once
// Shows part of a sprite by percentage: a clockwise sweep from 12 o'clock (cool-downs) or a growing
// bar (health and loading bars). ProgressTo and ProgressFromTo drive it.

#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

namespace tern {

class ProgressTimer : public Node, public PercentageHolder {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);
    Type getType() const { return type_; }
    void setType(Type type);

    // 0 shows nothing, 100 the whole sprite; values outside are clamped.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    // Radial: the centre of the sweep. Bar: where the bar grows from, (0, y) from the left, (1, y) from the
    // right, (x, 0) from the bottom. In fractions of the sprite, each clamped to 0..1.
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return midpoint_; }
    // Bar: how much each axis follows the percentage; (1, 0) a horizontal bar, (0, 1) a vertical one.
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return barChangeRate_; }
    // Radial sweeps counter-clockwise, a bar grows from the other side.
    void setReverseProgress(bool reverse);
    void setReverseDirection(bool reverse) { setReverseProgress(reverse); }
    bool isReverseDirection() const { return reverse_; }

    // The triangles of the current state in node space (three vertices each). The sprite's own colour and
    // opacity tint them on top of the timer's.
    const std::vector<Vertex>& getLocalTriangles();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

private:
    void rebuild();
    void buildRadial(const Vertex* quad);
    void buildBar(const Vertex* quad);
    void addTriangle(const Vertex* quad, Point a, Point b, Point c);

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Point midpoint_{0.5f, 0.5f};
    Point barChangeRate_{1, 1};
    bool reverse_ = false;
    bool dirty_ = true;
    Vertex spriteQuad_[4];
    std::vector<Vertex> local_;
    std::vector<Vertex> world_;
    std::vector<uint16_t> indices_;
};

}  // namespace tern
