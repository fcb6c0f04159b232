#include "engine/storage/UserDefault.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace tern {

namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kRootElement = "userDefault";
constexpr const char* kEntryElement = "entry";
constexpr const char* kKeyAttribute = "key";
// Values XML cannot carry as text are stored in base64 under this attribute; every other value is
// written as text, as it always was, so files from before read the same.
constexpr const char* kEncodingAttribute = "encoding";
constexpr const char* kBase64 = "base64";
// A character's position is its 6-bit value; encoding indexes the table and decoding searches it.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::unique_ptr<UserDefault> g_instance;

// Numbers are parsed and written without the C locale so that a device set to a decimal comma reads
// the same file; the whole text must be the number.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // Parsed into a local so that `out` keeps its value on failure. "12" passes; "12px" stops
    // before the end and " 12" does not start with a number, so both fail, as does a number out of
    // range for T.
    T value{};
    auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return false;
    out = value;
    return true;
}

template <typename T>
std::string formatNumber(T value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back to the same value. It
    // adds no terminating zero, hence the string built from two pointers.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <typename T>
T numberOrDefault(const std::string* text, T defaultValue) {
    T value = defaultValue;
    return text && parseNumber(*text, value) ? value : defaultValue;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Keeps a copy of a file we could not read, so that whatever it held can still be recovered by hand.
void moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string base = path + ".broken-" + timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        log(LogLevel::Error, "settings file %s is broken and could not be moved aside: %s", path.c_str(),
            ec.message().c_str());
    } else {
        log(LogLevel::Warning, "settings file %s is broken; kept as %s", path.c_str(), target.c_str());
    }
}

// The length of the UTF-8 sequence at `at` whose character XML 1.0 allows in text (tab, newline,
// U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 and above); 0 for anything else.
size_t xmlCharAt(const std::string& text, size_t at) {
    // Reads past the end give 0, which is no continuation byte, so a sequence cut off by the end
    // of the text is refused below.
    auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    unsigned c = byte(at);
    if (c == '\t' || c == '\n' || (c >= 0x20 && c < 0x80)) return 1;
    // The lead byte gives the length. Continuation bytes and 0xC0 or 0xC1, which could only start
    // overlong forms, give 0; values from 0xF5 up fall into the 3 case and are refused on the next
    // line.
    size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (length == 0 || c >= 0xF5) return 0;
    // Drops the length marker: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For C3 A9 this
    // leaves 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    unsigned code = c & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses longer spellings of a smaller code. Two bytes need no test, since a lead of 0xC2 or
    // more already gives at least 0x80.
    bool shortest = length == 2 || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
    bool allowed =
        (code < 0xD800 || (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000) && code <= 0x10FFFF;
    return shortest && allowed ? length : 0;
}

// True when the value comes back the same from XML text: only characters XML allows, no carriage
// return (XML readers turn it into a newline), and not white space alone (which readers drop).
bool storableAsText(const std::string& value) {
    // An empty value passes as text. Carriage returns are not in this set because xmlCharAt
    // refuses them anyway.
    if (!value.empty() && value.find_first_not_of(" \t\n") == std::string::npos) return false;
    for (size_t at = 0; at < value.size();) {
        size_t length = xmlCharAt(value, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string encodeBase64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
        // rest of the group.
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        // Digit k needs k bytes of the group to exist, or one for k = 0; the rest become "=". The
        // single byte 0x41 gives the group 0x410000 and so "QQ==".
        for (size_t k = 0; k < 4; ++k)
            out += i + k <= bytes.size() ? kBase64Alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

// Strict base64 (white space between groups allowed); false for anything else.
bool decodeBase64(const std::string& text, std::string& out) {
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') digits += c;
    if (digits.size() % 4 != 0) return false;
    out.clear();
    for (size_t i = 0; i < digits.size(); i += 4) {
        uint32_t group = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = digits[i + k];
            // strchr would also find the table's terminating zero, so a zero character is ruled
            // out beforehand.
            const char* found = c ? std::strchr(kBase64Alphabet, c) : nullptr;
            // Padding may stand only at the end of the last group, as "=" or "==". A "=" in third
            // place therefore needs another one after it.
            bool pad = c == '=' && i + 4 == digits.size() && k >= 2 && (k == 3 || digits[i + 3] == '=');
            if (!found && !pad) return false;
            if (padding > 0 && !pad) return false;
            padding += pad ? 1 : 0;
            group = (group << 6) | (found ? static_cast<uint32_t>(found - kBase64Alphabet) : 0);
        }
        // Each padding character stands for one byte less: "QQ==" gives 0x410000 with two of them,
        // and only 0x41 is written. On a later failure `out` holds a partial value, which load
        // discards.
        out += static_cast<char>(group >> 16);
        if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(group & 0xFF);
    }
    return true;
}

// A read that fails (a folder where the file should be) marks the stream bad instead of throwing.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char buffer[4096];
    // The last short block makes read fail but still has a count, so it is appended; the following
    // read counts 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        out.append(buffer, static_cast<size_t>(in.gcount()));
    return !in.bad();
}

// Where each entry of a file seems to be: from an "<entry" to its first "</entry>" (or the end of a
// self-closing tag) before the next "<entry".
struct EntrySpan {
    size_t begin = 0;
    size_t end = 0;
};

std::vector<EntrySpan> entrySpans(const std::string& text) {
    static const std::string open = std::string("<") + kEntryElement;
    static const std::string close = std::string("</") + kEntryElement + ">";
    std::vector<size_t> starts;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
        starts.push_back(at);
    std::vector<EntrySpan> spans;
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t limit = i + 1 < starts.size() ? starts[i + 1] : text.size();
        const std::string_view within(text.data() + starts[i], limit - starts[i]);
        size_t end = within.find(close);
        if (end != std::string_view::npos) {
            end += close.size();
        } else {
            end = within.find('>');
            if (end == std::string_view::npos || end == 0 || within[end - 1] != '/') continue;
            end += 1;
        }
        spans.push_back({starts[i], starts[i] + end});
    }
    return spans;
}

// The keys named in the file outside the entries that were read back, as a list for the log.
std::string lostKeys(const std::string& text, const std::vector<std::pair<size_t, size_t>>& kept) {
    static const std::string attribute = std::string(kKeyAttribute) + "=\"";
    std::string lost;
    for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1)) {
        bool inKept = false;
        for (const auto& [begin, end] : kept) inKept = inKept || (at >= begin && at < end);
        const size_t from = at + attribute.size();
        const size_t to = text.find_first_of(std::string_view("\"<>\n\0", 5), from);
        if (inKept || to == std::string::npos || text[to] != '"') continue;
        if (!lost.empty()) lost += ", ";
        // Damage may have left any byte in a key: the log shows printable ASCII only.
        std::string key = text.substr(from, to - from);
        for (char& c : key)
            if (c < 0x20 || c > 0x7e) c = '?';
        lost += "\"" + key + "\"";
    }
    return lost;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) {
        // After destroyInstance the next call comes through here again and reads the file anew.
        g_instance.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + kFileName));
        g_instance->load();
    }
    return g_instance.get();
}

void UserDefault::destroyInstance(bool flushFirst) {
    if (g_instance && flushFirst) g_instance->flush();
    g_instance.reset();
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {}

void UserDefault::load() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string text;
    if (!readWholeFile(path_, text)) {
        // Not moved aside: the file may be fine and only unreadable for now. Writing over it would lose
        // whatever it holds, so this store stays in memory only.
        log(LogLevel::Error, "cannot read settings file %s; changes will not be saved", path_.c_str());
        unreadable_ = true;
        return;
    }
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        salvage(text);
        return;
    }
    // A whole XML file of another kind is not a settings file: nothing of it is taken.
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != kRootElement) {
        moveAside(path_);
        return;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(kEntryElement); entry;
         entry = entry->NextSiblingElement(kEntryElement)) {
        readEntry(*entry);
    }
}

bool UserDefault::readEntry(const tinyxml2::XMLElement& entry) {
    const char* key = entry.Attribute(kKeyAttribute);
    if (!key) return false;
    const char* text = entry.GetText();
    const char* encoding = entry.Attribute(kEncodingAttribute);
    if (!encoding) {
        values_[key] = text ? text : "";
        return true;
    }
    std::string value;
    if (std::string(encoding) != kBase64 || !decodeBase64(text ? text : "", value)) {
        log(LogLevel::Warning, "settings file %s: the value of \"%s\" cannot be decoded and is left out",
            path_.c_str(), key);
        return false;
    }
    values_[key] = std::move(value);
    return true;
}

// A damaged file: every entry that still reads whole on its own is kept, the keys of those that do not
// are named in the log, and the broken file is kept aside. The entries kept are written back at the
// next flush. A changed byte inside an entry that still reads whole (in its value, say) is not found:
// the file carries no checksum.
void UserDefault::salvage(const std::string& text) {
    std::vector<std::pair<size_t, size_t>> kept;
    for (const EntrySpan& span : entrySpans(text)) {
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        const tinyxml2::XMLElement* entry = nullptr;
        if (doc.Parse(text.data() + span.begin, span.end - span.begin) == tinyxml2::XML_SUCCESS)
            entry = doc.RootElement();
        if (entry && std::string(entry->Name()) == kEntryElement && !entry->NextSiblingElement() &&
            readEntry(*entry)) {
            kept.emplace_back(span.begin, span.end);
        }
    }
    std::string lost = lostKeys(text, kept);
    moveAside(path_);
    log(LogLevel::Warning, "settings file %s: %zu entries read back; lost: %s", path_.c_str(), kept.size(),
        lost.empty() ? "entries whose keys cannot be read, or none" : lost.c_str());
    dirty_ = true;
}

// The pointer leads into values_ and is good only until that entry is changed or removed.
const std::string* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefault::store(const char* key, std::string text) {
    if (!key) return;
    auto it = values_.find(key);
    // Storing the same text again leaves dirty_ alone, so a flush after it has nothing to write.
    if (it != values_.end() && it->second == text) return;
    values_[key] = std::move(text);
    dirty_ = true;
}

// Only the exact words count; a stored "1" gives the default.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const std::string* text = find(key);
    if (!text) return defaultValue;
    if (*text == "true") return true;
    if (*text == "false") return false;
    return defaultValue;
}

// Entries carry no type, only text: a stored "3" reads as an integer or a float, while "3.5" gives
// the default here.
int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    return numberOrDefault(find(key), defaultValue);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const {
    return numberOrDefault(find(key), defaultValue);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) const {
    return numberOrDefault(find(key), defaultValue);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    const std::string* text = find(key);
    return text ? *text : defaultValue;
}

bool UserDefault::hasKey(const char* key) const {
    return find(key) != nullptr;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    store(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    store(key, formatNumber(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    store(key, formatNumber(value));
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    store(key, formatNumber(value));
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    store(key, value);
}

void UserDefault::removeKey(const char* key) {
    // Removing a key that is not there does not cause a write.
    if (key && values_.erase(key) > 0) dirty_ = true;
}

std::string UserDefault::serialize() const {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(kRootElement);
    doc.InsertEndChild(root);
    for (const auto& [key, value] : values_) {
        tinyxml2::XMLElement* entry = doc.NewElement(kEntryElement);
        entry->SetAttribute(kKeyAttribute, key.c_str());
        // A value of one space, for example, would be dropped by XML readers, so it is written as
        // "IA==" with the encoding attribute, which tells load to decode it.
        if (!storableAsText(value)) {
            entry->SetAttribute(kEncodingAttribute, kBase64);
            entry->SetText(encodeBase64(value).c_str());
        } else if (!value.empty()) {
            entry->SetText(value.c_str());
        }
        root->InsertEndChild(entry);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // The text belongs to the printer, so it is copied into the returned string before the printer
    // goes.
    return printer.CStr();
}

bool UserDefault::flush() {
    // Nothing to save counts as success, even for a store whose file could not be read.
    if (!dirty_) return true;
    if (unreadable_) return false;
    // On failure dirty_ stays set, so the next flush tries again; writes_ counts successful writes
    // only.
    if (!FileUtils::writeFileAtomically(path_, serialize())) return false;
    dirty_ = false;
    ++writes_;
    return true;
}

}  // namespace tern
