#pragma once
// A read-only view of a JSON document for server replies. Nothing here throws: a parse error gives an
// invalid value (and a log line), a missing member or index gives an empty value, and every reader
// takes a default for when the value is absent or of another kind. Numbers that a server sends as
// text ("12") read as numbers.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace tern {

class Json {
public:
    // An empty value: absent, not valid.
    Json() = default;
    static Json parse(const std::string& text);

    // False for a parse error and for members or items that do not exist.
    bool isValid() const { return node_ != nullptr; }
    bool isNull() const { return !node_ || node_->is_null(); }
    bool isObject() const { return node_ && node_->is_object(); }
    bool isArray() const { return node_ && node_->is_array(); }
    bool isString() const { return node_ && node_->is_string(); }
    bool isNumber() const { return node_ && node_->is_number(); }
    // Items of an array or members of an object; 0 for anything else.
    size_t size() const;
    bool has(const std::string& key) const;

    Json operator[](const std::string& key) const;
    Json operator[](const char* key) const { return (*this)[std::string(key ? key : "")]; }
    Json operator[](size_t index) const;
    Json operator[](int index) const { return index < 0 ? Json() : (*this)[static_cast<size_t>(index)]; }

    int asInt(int defaultValue = 0) const;
    int64_t asInt64(int64_t defaultValue = 0) const;
    double asDouble(double defaultValue = 0) const;
    // Texts as they are, numbers and booleans written out; the default for anything else.
    std::string asString(const std::string& defaultValue = std::string()) const;
    // Booleans, numbers (non-zero is true) and the texts "true", "false", "1", "0".
    bool asBool(bool defaultValue = false) const;

private:
    Json(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node)
        : root_(std::move(root)), node_(node) {}
    // The value as a double when it is a number or a text holding exactly one number.
    bool numberValue(double& out) const;

    std::shared_ptr<const nlohmann::json> root_;
    const nlohmann::json* node_ = nullptr;
};

}  // namespace tern
