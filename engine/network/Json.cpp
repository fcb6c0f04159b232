#include "engine/network/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace tern {

namespace {

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Exactly one number, written the way JSON or a C printf would write it; no hex, no trailing text.
bool parseNumberText(const std::string& raw, double& out) {
    std::string text = trimmed(raw);
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a leading plus, so "+5" is read from the "5".
    if (*begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    // "12abc" parses as 12 and stops early, so only the comparison with end refuses it. By then
    // out is already written, so callers must ignore it on false. from_chars also accepts "inf"
    // and "nan", hence isfinite.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

template <typename T>
T integerOr(double value, T defaultValue) {
    // Doubles beyond the type's range would be undefined to convert; they read as the default.
    double truncated = std::trunc(value);
    // The upper bound is -min because the int64_t maximum, 2^63 - 1, has no exact double and would
    // round up to 2^63. The negated test also sends NaN to the default. This works for signed
    // types only.
    if (!(truncated >= static_cast<double>(std::numeric_limits<T>::min()) &&
          truncated < -static_cast<double>(std::numeric_limits<T>::min()))) {
        return defaultValue;
    }
    return static_cast<T>(truncated);
}

}  // namespace

Json Json::parse(const std::string& text) {
    // The parser stops at a NUL as if the text ended there, which would accept whatever follows it; a
    // raw NUL is never valid JSON, so such a text is refused whole.
    size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        log(LogLevel::Warning, "JSON reply does not parse (%zu bytes): NUL byte at %zu", text.size(), nul);
        return Json();
    }
    try {
        auto root = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
        const nlohmann::json* node = root.get();
        return Json(std::move(root), node);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the bytes it read; only the size and the position are logged,
        // never the reply itself.
        log(LogLevel::Warning, "JSON reply does not parse (%zu bytes): error at byte %zu", text.size(),
            e.byte);
        return Json();
    } catch (const std::exception&) {
        log(LogLevel::Warning, "JSON reply does not parse (%zu bytes)", text.size());
        return Json();
    }
}

size_t Json::size() const {
    // nlohmann gives a single number or text the size 1, so scalars are filtered out first.
    return isArray() || isObject() ? node_->size() : 0;
}

bool Json::has(const std::string& key) const {
    return isObject() && node_->contains(key);
}

Json Json::operator[](const std::string& key) const {
    if (!isObject()) return Json();
    auto it = node_->find(key);
    return it == node_->end() ? Json() : Json(root_, &*it);
}

Json Json::operator[](size_t index) const {
    if (!isArray() || index >= node_->size()) return Json();
    return Json(root_, &(*node_)[index]);
}

bool Json::numberValue(double& out) const {
    if (!node_) return false;
    if (node_->is_number()) {
        out = node_->get<double>();
        return true;
    }
    return node_->is_string() && parseNumberText(node_->get_ref<const std::string&>(), out);
}

int Json::asInt(int defaultValue) const {
    int64_t wide = asInt64(defaultValue);
    // A value such as 3000000000 gives the default instead of wrapping to a negative int.
    bool fits = wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(wide) : defaultValue;
}

int64_t Json::asInt64(int64_t defaultValue) const {
    // Whole numbers keep every digit; going through double would round large ids.
    if (node_ && node_->is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so those above the int64_t maximum
        // must be caught before the cast.
        if (node_->is_number_unsigned()) {
            uint64_t value = node_->get<uint64_t>();
            return value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                       ? defaultValue
                       : static_cast<int64_t>(value);
        }
        return node_->get<int64_t>();
    }
    // Text is tried as an integer first, so "9007199254740993" keeps its last digit. "12.7" stops
    // at the point, fails the end check and reaches the double path below, which truncates it to
    // 12.
    if (node_ && node_->is_string()) {
        std::string text = trimmed(node_->get_ref<const std::string&>());
        int64_t value = 0;
        const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
        auto result = std::from_chars(begin, text.data() + text.size(), value);
        if (!text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size())
            return value;
    }
    double value = 0;
    return numberValue(value) ? integerOr(value, defaultValue) : defaultValue;
}

double Json::asDouble(double defaultValue) const {
    double value = 0;
    return numberValue(value) ? value : defaultValue;
}

std::string Json::asString(const std::string& defaultValue) const {
    if (!node_) return defaultValue;
    if (node_->is_string()) return node_->get<std::string>();
    if (node_->is_boolean()) return node_->get<bool>() ? "true" : "false";
    if (node_->is_number()) return node_->dump();
    return defaultValue;
}

bool Json::asBool(bool defaultValue) const {
    if (!node_) return defaultValue;
    if (node_->is_boolean()) return node_->get<bool>();
    if (node_->is_number()) return node_->get<double>() != 0;
    if (node_->is_string()) {
        std::string text = trimmed(node_->get_ref<const std::string&>());
        // The match is case-sensitive: "True" or "2" gives the default.
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
    }
    return defaultValue;
}

}  // namespace tern
