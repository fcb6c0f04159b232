#include "engine/storage/UserDefault.h"

#include <tinyxml2.h>

#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace tern {

namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kRootElement = "userDefault";
constexpr const char* kEntryElement = "entry";
constexpr const char* kKeyAttribute = "key";

std::unique_ptr<UserDefault> g_instance;

// Numbers are parsed and written without the C locale so that a device set to a decimal comma reads
// the same file; the whole text must be the number.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    T value{};
    auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return false;
    out = value;
    return true;
}

template <typename T>
std::string formatNumber(T value) {
    char buffer[64];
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
        log(LogLevel::Warning, "settings file %s is broken; moved to %s, starting empty", path.c_str(),
            target.c_str());
    }
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) {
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
    const tinyxml2::XMLElement* root = nullptr;
    if (doc.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS) root = doc.RootElement();
    if (!root || std::string(root->Name()) != kRootElement) {
        moveAside(path_);
        return;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(kEntryElement); entry;
         entry = entry->NextSiblingElement(kEntryElement)) {
        const char* key = entry->Attribute(kKeyAttribute);
        if (!key) continue;
        const char* value = entry->GetText();
        values_[key] = value ? value : "";
    }
}

const std::string* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefault::store(const char* key, std::string text) {
    if (!key) return;
    auto it = values_.find(key);
    if (it != values_.end() && it->second == text) return;
    values_[key] = std::move(text);
    dirty_ = true;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const std::string* text = find(key);
    if (!text) return defaultValue;
    if (*text == "true") return true;
    if (*text == "false") return false;
    return defaultValue;
}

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
        if (!value.empty()) entry->SetText(value.c_str());
        root->InsertEndChild(entry);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // A reader turns a raw carriage return into a line feed, so a value holding one would come back
    // changed; the printer writes none of its own, so every one in the text belongs to a value.
    std::string text;
    for (const char* c = printer.CStr(); *c; ++c) {
        if (*c == '\r')
            text += "&#13;";
        else
            text += *c;
    }
    return text;
}

bool UserDefault::flush() {
    if (!dirty_) return true;
    if (unreadable_) return false;
    if (!FileUtils::writeFileAtomically(path_, serialize())) return false;
    dirty_ = false;
    ++writes_;
    return true;
}

}  // namespace tern
