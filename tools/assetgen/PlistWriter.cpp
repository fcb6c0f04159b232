/*
 * Builds a tree of values in memory and turns it into property-list XML. The factories fix a
 * value's kind, set() hangs children on a dictionary, and toXml() wraps the text that write()
 * produces by walking the tree. The whole walk appends to one string, so the output follows the
 * order of insertion.
 */
#include "tools/assetgen/PlistWriter.h"

namespace assetgen {

PlistValue PlistValue::string(std::string text) {
    PlistValue v(Kind::String);
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::integer(long value) {
    PlistValue v(Kind::Integer);
    v.number_ = value;
    return v;
}

PlistValue PlistValue::boolean(bool value) {
    PlistValue v(Kind::Boolean);
    v.number_ = value;
    return v;
}

PlistValue PlistValue::dict() {
    return PlistValue(Kind::Dict);
}

PlistValue& PlistValue::set(const std::string& key, PlistValue value) {
    // There is no search for an existing key, so a repeated key is written twice. The returned
    // reference holds only until the next set() on the same dictionary, which may move the
    // entries.
    entries_.emplace_back(key, std::move(value));
    return entries_.back().second;
}

std::string PlistValue::escape(const std::string& text) {
    std::string out;
    // Each source character is read once, so an ampersand added here is not escaped again.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void PlistValue::write(std::string& out, int depth) const {
    std::string pad(size_t(depth) * 4, ' ');
    switch (kind_) {
        case Kind::String:
            out += pad + "<string>" + escape(text_) + "</string>\n";
            break;
        case Kind::Integer:
            out += pad + "<integer>" + std::to_string(number_) + "</integer>\n";
            break;
        case Kind::Boolean:
            out += pad + (number_ ? "<true/>\n" : "<false/>\n");
            break;
        case Kind::Dict:
            out += pad + "<dict>\n";
            for (const auto& [key, value] : entries_) {
                out += pad + "    <key>" + escape(key) + "</key>\n";
                // The value is indented level with its key: under a dictionary at depth 0, both
                // start after 4 spaces.
                value.write(out, depth + 1);
            }
            out += pad + "</dict>\n";
            break;
    }
}

std::string PlistValue::toXml() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    write(out, 0);
    return out + "</plist>\n";
}

}  // namespace assetgen
