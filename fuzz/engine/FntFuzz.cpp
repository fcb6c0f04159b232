// Bitmap-font text, as a label uses it: the font read from its file, a text laid out and drawn.
#include "engine/render/NullRenderer.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/LabelBMFont.h"
#include "fuzz/support/FuzzTarget.h"

FUZZ_TARGET(Fnt) {
    static const fuzz::ScratchDir folder("fnt");
    const std::string path = folder.file("font.fnt");
    fuzz::writeFile(path, input);
    if (tern::LabelBMFont* label = tern::LabelBMFont::create("Score: 1,234\n\xE5\x88\x86 x9 -", path)) {
        if (label->hasFont()) {
            tern::NullRenderer renderer;
            label->draw(renderer, tern::AffineTransform::identity());
            label->setString("AV\tWA..\n\n0");
            label->draw(renderer, tern::AffineTransform::identity());
        }
    }
    tern::BMFontConfiguration::purgeCache();
    tern::AutoreleasePool::shared().drain();
}
