/*
 * Makes menu items from picture names. Both public factories share build() and differ only in the
 * function they hand it, which turns a name into a sprite from an image file or from a sheet's
 * frame.
 */
#include "engine/sprites/MenuItemImage.h"

#include "engine/sprites/Sprite.h"

namespace tern {

template <typename MakeSprite>
MenuItemImage* MenuItemImage::build(const std::string& normal, const std::string& selected,
                                    // The callback is moved on; the check misses moves in a template.
                                    // NOLINTNEXTLINE(performance-unnecessary-value-param)
                                    const std::string& disabled, Callback callback, MakeSprite make) {
    // An empty name gives null without calling the maker, so no load is tried for a state left
    // out.
    auto picture = [&make](const std::string& name) -> Node* { return name.empty() ? nullptr : make(name); };
    Node* normalImage = picture(normal);
    // The normal picture is made first, and nothing else is built if it fails or its name is
    // empty. A null for either of the other two is passed on to initWithImages().
    if (!normalImage) return nullptr;
    return createObjectWith<MenuItemImage>([&](MenuItemImage& item) {
        return item.initWithImages(normalImage, picture(selected), picture(disabled), std::move(callback));
    });
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return build(normal, selected, disabled, std::move(callback),
                 [](const std::string& name) { return Sprite::create(name); });
}

MenuItemImage* MenuItemImage::createWithFrameNames(const std::string& normal, const std::string& selected,
                                                   const std::string& disabled, Callback callback) {
    return build(normal, selected, disabled, std::move(callback),
                 [](const std::string& name) { return Sprite::createWithSpriteFrameName(name); });
}

}  // namespace tern
