#pragma once
// XML property lists (dict, array, string, integer, real, true/false, date) read into a value tree,
// and value trees written back as such lists. Sprite sheets and the game's text table are stored
// this way; the asset generator writes them with the same value tree the engine reads them into.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace tern {

// One node of a property list. Dictionaries keep their keys in file order.
class PlistValue {
public:
    enum class Type { Null, String, Integer, Real, Boolean, Array, Dict };

    PlistValue() = default;
    static PlistValue makeString(std::string text);
    static PlistValue makeInteger(int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeBoolean(bool value);
    static PlistValue makeArray();
    static PlistValue makeDict();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }

    // Readers return the fallback when the value has another type; numbers convert between
    // integer and real, nothing else converts.
    const std::string& asString() const;
    int64_t asInteger(int64_t fallback = 0) const;
    double asReal(double fallback = 0) const;
    bool asBoolean(bool fallback = false) const;

    // Array items or dictionary values, in file order.
    const std::vector<PlistValue>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    // Dictionary keys in file order (parallel to items()).
    const std::vector<std::string>& keys() const { return keys_; }
    // The value under a key; null when absent or when this is not a dictionary.
    const PlistValue* find(const std::string& key) const;
    // The same as a reference to a shared null value when absent.
    const PlistValue& operator[](const std::string& key) const;

    // Building: a key set twice keeps its first place and its last value.
    void set(const std::string& key, PlistValue value);
    void append(PlistValue value);

private:
    explicit PlistValue(Type type) : type_(type) {}

    Type type_ = Type::Null;
    std::string text_;
    int64_t integer_ = 0;
    double real_ = 0;
    bool boolean_ = false;
    std::vector<PlistValue> items_;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, size_t> index_;
};

class PropertyList {
public:
    // Parses property-list XML; `source` names it in the log. A broken document logs one line and
    // gives a null value.
    static PlistValue parse(const std::string& xml, const std::string& source);
    // Reads an asset (FileUtils names); a missing or broken file logs one line and gives null.
    static PlistValue readFile(const std::string& name);
    // The file's root dictionary; an empty dictionary when the file is missing, broken or not a dictionary.
    static PlistValue readDictionary(const std::string& name);
    // Every text value of the root dictionary under its key (other values are skipped);
    // empty when the file is missing or broken.
    static std::map<std::string, std::string> readTextDictionary(const std::string& name);

    // The whole document for a value, which parse() reads back to the same value: one element a
    // line, four spaces a level, dictionaries in key order. A null has no element, so a null item or
    // dictionary entry (with its key) is left out, and a null root gives a document without a value.
    static std::string toXml(const PlistValue& value);
    // Text with the characters that XML reads as markup (& < > ") written as entities, for element
    // text and for attribute values in double quotes, and carriage returns as character references,
    // since a reader turns a raw one into a line feed. Other bytes, UTF-8 included, pass unchanged.
    static std::string escape(const std::string& text);
};

}  // namespace tern
