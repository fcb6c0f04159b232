#pragma once
// A label drawn from a bitmap font: one textured quad per character, laid out once per text change and
// drawn from cached geometry, so labels that are set every frame to the same text cost no allocation.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/text/BMFontConfiguration.h"

namespace tern {

class LabelBMFont : public Node {
public:
    struct GlyphQuad {
        Rect rect;  // in the label's space (origin bottom-left, y up)
        Rect uv;    // texture coordinates: origin is the top-left of the page image
        int page = 0;
    };

    // A missing or broken font file gives an empty label (and a log line), never null.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override { return initWithString("", ""); }
    bool initWithString(const std::string& text, const std::string& fntFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }
    // False when the font file could not be used.
    bool hasFont() const { return font_.get() != nullptr; }

    // The font's size in points as its file states it (its line height when the file does not), 0
    // without a font.
    float getFontSize() const;
    // The characters of the text (line breaks aside) the font lacks, once each, in order of appearance;
    // they are skipped when drawn.
    std::string missingCharacters() const;

    // Quads of the characters shown, sorted by page; characters the font lacks are skipped.
    const std::vector<GlyphQuad>& getGlyphQuads() const { return quads_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

private:
    void relayout();
    size_t layoutLine(const std::string& text, size_t pos, float top, float& width);
    void drawPage(Renderer& renderer, const AffineTransform& nodeToWorld, size_t first, size_t count);

    std::string text_;
    std::string fntFile_;
    RefPtr<BMFontConfiguration> font_;
    std::vector<GlyphQuad> quads_;
    std::vector<Vertex> vertices_;   // scratch for drawing, kept to avoid allocating every frame
    std::vector<uint16_t> indices_;  // quad indices for the largest batch drawn so far
};

}  // namespace tern
