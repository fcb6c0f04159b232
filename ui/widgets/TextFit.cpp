#include "ui/widgets/TextFit.h"

#include "engine/text/LabelTTF.h"
#include "engine/text/Utf8.h"

void TextFit::setWithin(tern::LabelTTF* label, const std::string& text, float maxWidth) {
    label->setString(text);
    if (label->getContentSize().width <= maxWidth) return;
    std::string kept = text;
    while (!kept.empty()) {
        tern::utf8::popBack(kept);
        label->setString(kept + kEllipsis);
        if (label->getContentSize().width <= maxWidth) return;
    }
}
