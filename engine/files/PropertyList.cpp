/*
 * Converts property-list XML into PlistValue trees and such trees back into XML. Loading runs from
 * readDictionary or readTextDictionary through readFile to parse, where tinyxml2 builds a document
 * and Reader descends it recursively; the first problem ends the descent, is logged, and turns the
 * result into a null value. Saving runs from toXml into writeValue, which recurses over the same
 * kind of tree. A dictionary node is spread over items_, keys_ and index_, and set() alone extends
 * them, so that they stay in step.
 */
#include "engine/files/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace tern {

namespace {

// Deeper nesting than any real sheet or table; stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

// One constant null lives as long as the program, so operator[] can return a reference even for an
// absent key, and a chained lookup such as table["a"]["b"] ends in null when "a" is absent.
const PlistValue& nullValue() {
    static const PlistValue value;
    return value;
}

// Turns an XML element into a value; an error text explains the first problem found.
class Reader {
public:
    // Picks the conversion by element name; arrays and dictionaries call back here one level
    // deeper for each child. The root is at depth 0, so depth 64 still passes and 65 fails. After
    // a false return, out may hold a partly filled container, which the caller has to drop.
    bool read(const tinyxml2::XMLElement* element, int depth, PlistValue& out) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        const std::string tag = element->Name();
        const char* text = element->GetText();
        // GetText gives null for an element without text. That makes an empty string value, while
        // an empty integer or real is refused by its own reader.
        std::string body = text ? text : "";
        // A date keeps its text but not its kind, so toXml writes it back as a string.
        if (tag == "string" || tag == "date") {
            out = PlistValue::makeString(body);
        } else if (tag == "integer") {
            return readInteger(body, out);
        } else if (tag == "real") {
            return readReal(body, out);
        } else if (tag == "true" || tag == "false") {
            out = PlistValue::makeBoolean(tag == "true");
        } else if (tag == "array") {
            return readArray(element, depth, out);
        } else if (tag == "dict") {
            return readDict(element, depth, out);
        } else {
            return fail("unexpected element <" + tag + ">");
        }
        return true;
    }
    const std::string& error() const { return error_; }

private:
    // Returns false so that a caller can record the message and leave in one statement. Each level
    // passes the false straight up, which keeps the first message.
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }
    bool readInteger(const std::string& body, PlistValue& out) {
        // strtoll sets errno on overflow but does not clear it on success, so an older error left
        // there would reject a good number.
        errno = 0;
        char* end = nullptr;
        long long value = std::strtoll(body.c_str(), &end, 10);
        // The whole text must be used up: "12" passes, "12px" stops at the p and fails.
        // "9223372036854775808", one above the largest value, fails through errno.
        if (body.empty() || errno != 0 || *end != '\0') return fail("bad integer \"" + body + "\"");
        out = PlistValue::makeInteger(value);
        return true;
    }
    bool readReal(const std::string& body, PlistValue& out) {
        char* end = nullptr;
        double value = std::strtod(body.c_str(), &end);
        // With an empty text strtod leaves end on the terminator, as after a full match, so
        // emptiness needs its own test.
        if (body.empty() || *end != '\0') return fail("bad real \"" + body + "\"");
        out = PlistValue::makeReal(value);
        return true;
    }
    bool readArray(const tinyxml2::XMLElement* element, int depth, PlistValue& out) {
        // Made before the loop, so an element without children gives an empty array and not a
        // null.
        out = PlistValue::makeArray();
        for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            // A skipped blob takes no slot: string, data, string gives two items, the second
            // string at index 1.
            if (isData(child)) continue;
            PlistValue item;
            if (!read(child, depth + 1, item)) return false;
            out.append(std::move(item));
        }
        return true;
    }
    // Keys and values are siblings in the XML, so each pass uses up two elements. For the children
    // key, integer, key, string, the first pass takes the integer under the first key and the
    // second pass takes the string under the second.
    bool readDict(const tinyxml2::XMLElement* element, int depth, PlistValue& out) {
        out = PlistValue::makeDict();
        for (auto* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
            if (std::string(key->Name()) != "key")
                return fail("expected <key>, found <" + std::string(key->Name()) + ">");
            const auto* valueElement = key->NextSiblingElement();
            const char* name = key->GetText();
            if (!valueElement) return fail("key \"" + std::string(name ? name : "") + "\" has no value");
            // Has to come before the blob test: the loop's own step then lands on the next key.
            // Otherwise a skipped blob would be met as a key and fail the whole document.
            key = valueElement;
            if (isData(valueElement)) continue;
            PlistValue value;
            if (!read(valueElement, depth + 1, value)) return false;
            // A key repeated in the file goes through set(), so its later value wins; a key
            // element without text is stored under the empty string.
            out.set(name ? name : "", std::move(value));
        }
        return true;
    }
    // Binary blobs are of no use to the engine and are left out.
    static bool isData(const tinyxml2::XMLElement* element) { return std::string(element->Name()) == "data"; }

    std::string error_;
};

// The reader drops a text that is only white space (the parser takes it for layout between elements),
// so such a text is written as character references, which it keeps.
std::string elementText(const std::string& text) {
    // An empty text also goes this way and stays empty; the references below are needed only when
    // there is white space to keep.
    if (text.empty() || text.find_first_not_of(" \t\n\r") != std::string::npos)
        return PropertyList::escape(text);
    // Only space, tab, line feed and carriage return get here, so the cast gives 32, 9, 10 or 13
    // and not a negative number.
    std::string out;
    for (char c : text) out += "&#" + std::to_string(static_cast<int>(c)) + ";";
    return out;
}

// The shortest text that reads back as the same double (whole numbers without a point, since the
// element already says it is a real).
std::string formatReal(double value) {
    // The shortest form of a double takes at most 24 characters, sign and exponent included, so
    // the conversion cannot run out of room.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator; the end of the text is known only from result.ptr.
    return std::string(buffer, result.ptr);
}

// Appends to one shared string, so nested values need no joining. A container writes its opening
// and closing lines at its own indent and its children one level deeper: at depth 1 the array
// lines have 4 spaces and the items 8.
void writeValue(const PlistValue& value, int depth, std::string& out) {
    const std::string pad(static_cast<size_t>(depth) * 4, ' ');
    switch (value.type()) {
        case PlistValue::Type::Null:
            break;
        case PlistValue::Type::String:
            out += pad + "<string>" + elementText(value.asString()) + "</string>\n";
            break;
        case PlistValue::Type::Integer:
            out += pad + "<integer>" + std::to_string(value.asInteger()) + "</integer>\n";
            break;
        case PlistValue::Type::Real:
            out += pad + "<real>" + formatReal(value.asReal()) + "</real>\n";
            break;
        case PlistValue::Type::Boolean:
            out += pad + (value.asBoolean() ? "<true/>\n" : "<false/>\n");
            break;
        case PlistValue::Type::Array:
            out += pad + "<array>\n";
            for (const PlistValue& item : value.items()) writeValue(item, depth + 1, out);
            out += pad + "</array>\n";
            break;
        case PlistValue::Type::Dict:
            out += pad + "<dict>\n";
            for (size_t i = 0; i < value.size(); ++i) {
                // The key is left out along with its null value. A key written alone would make
                // the reader take the next key element as its value.
                if (value.items()[i].isNull()) continue;
                out += pad + "    <key>" + elementText(value.keys()[i]) + "</key>\n";
                writeValue(value.items()[i], depth + 1, out);
            }
            out += pad + "</dict>\n";
            break;
    }
}

}  // namespace

// The factories set the type and the one field that belongs to it; the others keep their defaults.
// So size() is 0 for a string or a number, and looping over its items does nothing.
PlistValue PlistValue::makeString(std::string text) {
    PlistValue v(Type::String);
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t value) {
    PlistValue v(Type::Integer);
    v.integer_ = value;
    return v;
}

PlistValue PlistValue::makeReal(double value) {
    PlistValue v(Type::Real);
    v.real_ = value;
    return v;
}

PlistValue PlistValue::makeBoolean(bool value) {
    PlistValue v(Type::Boolean);
    v.boolean_ = value;
    return v;
}

PlistValue PlistValue::makeArray() {
    return PlistValue(Type::Array);
}

PlistValue PlistValue::makeDict() {
    return PlistValue(Type::Dict);
}

const std::string& PlistValue::asString() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return type_ == Type::String ? text_ : empty;
}

int64_t PlistValue::asInteger(int64_t fallback) const {
    if (type_ == Type::Integer) return integer_;
    // A real beyond the integer range (or not a number) has no integer value to give.
    constexpr double kIntegerLimit = 9223372036854775808.0;  // 2^63
    // The lower bound is included because -2^63 fits in int64_t, the upper one is not because 2^63
    // does not. NaN fails both comparisons and gives the fallback. The cast drops the fraction:
    // 2.9 gives 2 and -2.9 gives -2.
    if (type_ == Type::Real && real_ >= -kIntegerLimit && real_ < kIntegerLimit)
        return static_cast<int64_t>(real_);
    return fallback;
}

double PlistValue::asReal(double fallback) const {
    if (type_ == Type::Real) return real_;
    if (type_ == Type::Integer) return static_cast<double>(integer_);
    return fallback;
}

bool PlistValue::asBoolean(bool fallback) const {
    return type_ == Type::Boolean ? boolean_ : fallback;
}

// The pointer leads into items_, so adding another key to this dictionary may move the values and
// leave it dangling.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second];
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    const PlistValue* value = find(key);
    return value ? *value : nullValue();
}

// Does nothing unless this is a dictionary. Setting a=1, b=2, a=3 leaves the keys a, b and the
// values 3, 2, since a known key only has its value replaced.
void PlistValue::set(const std::string& key, PlistValue value) {
    if (type_ != Type::Dict) return;
    auto it = index_.find(key);
    if (it != index_.end()) {
        items_[it->second] = std::move(value);
        return;
    }
    // items_.size() is read before the push, which makes it the index the new value is about to
    // get.
    index_.emplace(key, items_.size());
    keys_.push_back(key);
    items_.push_back(std::move(value));
}

void PlistValue::append(PlistValue value) {
    if (type_ == Type::Array) items_.push_back(std::move(value));
}

PlistValue PropertyList::parse(const std::string& xml, const std::string& source) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log(LogLevel::Error, "property list %s: malformed XML (%s)", source.c_str(), doc.ErrorStr());
        return PlistValue();
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The plist wrapper is optional: without it the root element itself is the value. Inside it
    // only the first child is read, and an empty wrapper is reported as having no value.
    if (root && std::string(root->Name()) == "plist") root = root->FirstChildElement();
    if (!root) {
        log(LogLevel::Error, "property list %s: no value", source.c_str());
        return PlistValue();
    }
    Reader reader;
    PlistValue value;
    // On failure a fresh null is returned, so a half-read tree does not reach the caller.
    if (!reader.read(root, 0, value)) {
        log(LogLevel::Error, "property list %s: %s", source.c_str(), reader.error().c_str());
        return PlistValue();
    }
    return value;
}

PlistValue PropertyList::readFile(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    std::string xml = files->getStringFromFile(name);
    // A missing file and an empty one both read as an empty text, so one message covers the two.
    if (xml.empty()) {
        log(LogLevel::Error, "property list %s: missing or empty", files->fullPathForFilename(name).c_str());
        return PlistValue();
    }
    return parse(xml, name);
}

PlistValue PropertyList::readDictionary(const std::string& name) {
    PlistValue value = readFile(name);
    if (value.isDict()) return value;
    // A null has already been logged by readFile or parse; only a root of another type still needs
    // its line.
    if (!value.isNull()) log(LogLevel::Error, "property list %s: the root is not a dictionary", name.c_str());
    return PlistValue::makeDict();
}

// The result is sorted by key, so the file order kept by the dictionary is lost here.
std::map<std::string, std::string> PropertyList::readTextDictionary(const std::string& name) {
    PlistValue dict = readDictionary(name);
    std::map<std::string, std::string> texts;
    for (size_t i = 0; i < dict.size(); ++i) {
        const PlistValue& value = dict.items()[i];
        if (value.isString()) texts[dict.keys()[i]] = value.asString();
    }
    return texts;
}

std::string PropertyList::toXml(const PlistValue& value) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(value, 0, out);
    return out + "</plist>\n";
}

// Goes through the text once, character by character, so the ampersands of the entities it writes
// are not escaped again. Text that is already escaped would be escaped a second time.
std::string PropertyList::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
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
            case '\r':
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace tern
