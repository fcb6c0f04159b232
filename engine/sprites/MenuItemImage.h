#pragma once
// A menu item showing one of three pictures, given as image files or as sprite-sheet frame names.

#include <string>

#include "engine/input/MenuItem.h"

namespace tern {

class MenuItemImage : public MenuItemSprite {
public:
    // An empty name leaves that state without a picture (the normal one shows instead). Null when the
    // normal picture cannot be made.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = "", Callback callback = nullptr);
    static MenuItemImage* createWithFrameNames(const std::string& normal, const std::string& selected,
                                               const std::string& disabled = "", Callback callback = nullptr);

private:
    template <typename MakeSprite>
    static MenuItemImage* build(const std::string& normal, const std::string& selected,
                                const std::string& disabled, Callback callback, MakeSprite make);
};

}  // namespace tern
