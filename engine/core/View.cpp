/*
 * Builds the shared view on first use and stores the design size behind its scaling.
 */
#include "engine/core/View.h"

namespace tern {

View* View::sharedView() {
    static View view;
    return &view;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(width, height);
    policy_ = policy;
}

}  // namespace tern
