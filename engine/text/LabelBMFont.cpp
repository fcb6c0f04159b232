/*
 * Draws text from a bitmap font by turning each character with a visible glyph into a textured
 * quad. A new text lays the quads out again in label space and sorts them by page; drawing walks
 * that list, transforms it to world space and sends one batch per page, or several when a page
 * holds very many quads. Without a font, layout leaves the list empty and nothing is drawn.
 */
#include "engine/text/LabelBMFont.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace tern {

namespace {
// 16-bit indices address at most 65536 vertices: draw long texts in batches of this many quads.
constexpr size_t kMaxQuadsPerBatch = 16384;
}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    return createObjectWith<LabelBMFont>(
        [&](LabelBMFont& label) { return label.initWithString(text, fntFile); });
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile) {
    setAnchorPoint(Point(0.5f, 0.5f));
    fntFile_ = fntFile;
    if (!fntFile.empty()) font_ = BMFontConfiguration::create(fntFile);
    text_ = text;
    relayout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelBMFont::relayout() {
    quads_.clear();
    if (!font_ || text_.empty()) {
        setContentSize(Size());
        return;
    }
    size_t lines = 1 + static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n'));
    float lineHeight = font_->getLineHeight();
    float height = lineHeight * static_cast<float>(lines);
    float width = 0;
    float top = height;
    // Starting one past the break runs the loop once more for a trailing "\n", matching the
    // counted lines. With "A\nB" and a line height of 20, the height is 40 and the lines have
    // their tops at 40 and 20.
    for (size_t pos = 0; pos <= text_.size(); top -= lineHeight) {
        pos = layoutLine(text_, pos, top, width) + 1;
    }
    // draw groups neighbouring quads by page, so equal pages must sit together; the stable sort
    // keeps text order within a page.
    std::stable_sort(quads_.begin(), quads_.end(),
                     [](const GlyphQuad& a, const GlyphQuad& b) { return a.page < b.page; });
    setContentSize(Size(width, height));
}

// Lays out characters from `pos` up to the next line break, whose position it returns; grows `width` to
// the line's advance.
size_t LabelBMFont::layoutLine(const std::string& text, size_t pos, float top, float& width) {
    float penX = 0;
    char32_t previous = 0;
    while (pos < text.size() && text[pos] != '\n') {
        char32_t id = utf8::decode(text, pos);
        if (id == '\r') continue;
        const BMFontConfiguration::Glyph* g = font_->glyph(id);
        // A skipped character leaves `previous` unchanged, so kerning applies between the drawn
        // neighbours on either side.
        if (!g) continue;
        penX += previous ? font_->kerning(previous, id) : 0;
        previous = id;
        // Glyphs without area move the pen but need no quad.
        if (g->rect.size.width > 0 && g->rect.size.height > 0) {
            Texture* page = font_->getPageTexture(static_cast<size_t>(g->page));
            Size texSize = page ? page->getContentSize() : font_->getPageSize();
            GlyphQuad quad;
            // yOffset counts down from the line's top while the label's y goes up: top 40, offset
            // 4 and height 12 put the bottom edge at 24.
            quad.rect = Rect(penX + g->xOffset, top - g->yOffset - g->rect.size.height, g->rect.size.width,
                             g->rect.size.height);
            quad.uv = Rect(g->rect.origin.x / texSize.width, g->rect.origin.y / texSize.height,
                           g->rect.size.width / texSize.width, g->rect.size.height / texSize.height);
            quad.page = g->page;
            quads_.push_back(quad);
        }
        penX += g->xAdvance;
    }
    width = std::max(width, penX);
    return pos;
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    for (size_t first = 0; first < quads_.size();) {
        size_t last = first;
        while (last < quads_.size() && quads_[last].page == quads_[first].page &&
               last - first < kMaxQuadsPerBatch)
            ++last;
        drawPage(renderer, nodeToWorld, first, last - first);
        first = last;
    }
}

void LabelBMFont::drawPage(Renderer& renderer, const AffineTransform& nodeToWorld, size_t first,
                           size_t count) {
    Texture* texture = font_->getPageTexture(static_cast<size_t>(quads_[first].page));
    // A renderer that needs no pixels still receives the geometry, with a null texture.
    if (!texture && renderer.needsPixels()) return;
    Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    vertices_.clear();
    for (size_t i = first; i < first + count; ++i) {
        const Rect& r = quads_[i].rect;
        const Rect& uv = quads_[i].uv;
        // Vertices go bottom-left, bottom-right, top-left, top-right. Texture y runs downward, so
        // the bottom edge takes the larger v.
        vertices_.push_back({nodeToWorld.apply(r.origin), Point(uv.getMinX(), uv.getMaxY()), tint});
        vertices_.push_back(
            {nodeToWorld.apply(Point(r.getMaxX(), r.getMinY())), Point(uv.getMaxX(), uv.getMaxY()), tint});
        vertices_.push_back(
            {nodeToWorld.apply(Point(r.getMinX(), r.getMaxY())), Point(uv.getMinX(), uv.getMinY()), tint});
        vertices_.push_back(
            {nodeToWorld.apply(Point(r.getMaxX(), r.getMaxY())), Point(uv.getMaxX(), uv.getMinY()), tint});
    }
    // Indices depend just on a quad's place in its batch, so the list only grows and later batches
    // reuse its front part. The last quad of a full batch starts at 16383 * 4 = 65532 and ends at
    // 65535, which still fits 16 bits.
    for (size_t q = indices_.size() / 6; q < count; ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        for (uint16_t k : {0, 1, 2, 2, 1, 3}) indices_.push_back(static_cast<uint16_t>(base + k));
    }
    renderer.drawTriangles(texture, vertices_.data(), vertices_.size(), indices_.data(), count * 6,
                           BlendMode::Alpha);
}

float LabelBMFont::getFontSize() const {
    if (!font_) return 0;
    return font_->getFaceSize() > 0 ? font_->getFaceSize() : font_->getLineHeight();
}

std::string LabelBMFont::missingCharacters() const {
    return utf8::charactersWithout(text_, [this](char32_t id) { return font_ && font_->glyph(id); });
}

void LabelBMFont::describe(NodeDescription& description) const {
    description.kind = "LabelBMFont";
    description.extra["text"] = text_;
}

}  // namespace tern
