#pragma once
// Tappable items for menus: selected while a finger is on them, activated when it lifts inside.

#include <functional>

#include "engine/scene/Node.h"

namespace tern {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override { return initWithCallback(nullptr); }
    bool initWithCallback(Callback callback);
    // A member function of an object, called with the item as sender. The object is retained until the item
    // is cleaned up (removed with cleanup, or its scene ends), which also drops the call: a layer that
    // targets its own menu's items would otherwise keep itself alive for ever.
    template <typename T>
    void setTarget(T* object, void (T::*method)(Ref*)) {
        keepAlive_ = object;
        callback_ = [object, method](Ref* sender) { (object->*method)(sender); };
    }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // Runs the callback when enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    // The touchable area in the parent's space.
    Rect rect() const;

    void cleanup() override;
    void describe(NodeDescription& description) const override;

private:
    Callback callback_;
    RefPtr<Ref> keepAlive_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item that shows one of three images (any drawing node): normal, selected, disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void describe(NodeDescription& description) const override;

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImages();

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// An item showing a label node; it greys out when disabled and grows a little while selected.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    bool initWithLabel(Node* label, Callback callback);

    Node* getLabel() const { return label_; }
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void describe(NodeDescription& description) const override;

private:
    Node* label_ = nullptr;
    Color3B normalColor_;
    Color3B disabledColor_{126, 126, 126};
    float originalScale_ = 1;
};

}  // namespace tern
