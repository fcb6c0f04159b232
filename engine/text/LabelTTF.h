#pragma once
// A label drawn with a TrueType font. Its size is measured at once (layouts work headless); the pixels are
// rendered only when a renderer that shows them draws the label, white, so that colour and opacity are a
// tint and cost nothing.

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"

namespace tern {

class LabelTTF : public Node {
public:
    // One laid-out line, in the label's space (origin bottom-left, y up).
    struct Line {
        std::string text;
        Rect rect;
    };

    // Sized to the text; "\n" breaks lines, which are centred on the widest.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    // In a box: wraps at its width and aligns the lines inside it; the content size is the box. A box
    // height of 0 grows with the text.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::Top);
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    const std::vector<Line>& getLines() const { return lines_; }
    // The characters of the text (line breaks aside) the label's font has no glyph for, once each, in
    // the order they first appear: a screen check reports them, since they show as empty boxes.
    std::string missingCharacters() const;
    // The rendered text, once a renderer needed it; null before.
    Texture* getTexture() const { return texture_.get(); }
    // How often the pixels were rendered (they are only rendered again after a change of text or layout).
    unsigned getRasterCount() const { return rasterCount_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

private:
    // Every layout input goes through here: an unchanged value keeps the rendered lines.
    template <typename T>
    void setLayoutField(T& field, const T& value) {
        if (field == value) return;
        field = value;
        relayout();
    }
    void relayout();
    void rasterize();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    std::vector<Line> lines_;
    RefPtr<Texture> texture_;
    bool pixelsDirty_ = true;
    unsigned rasterCount_ = 0;
};

}  // namespace tern
