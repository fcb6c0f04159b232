#pragma once
// Writes property lists in the XML form the engine reads: dictionaries keep the order of insertion.

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

class PlistValue {
public:
    enum class Kind { String, Integer, Boolean, Dict };
    PlistValue() = default;
    static PlistValue string(std::string text);
    static PlistValue integer(long value);
    static PlistValue boolean(bool value);
    static PlistValue dict();

    // Appends to a dictionary and returns the new entry.
    PlistValue& set(const std::string& key, PlistValue value);
    std::string toXml() const;
    static std::string escape(const std::string& text);

private:
    explicit PlistValue(Kind kind) : kind_(kind) {}
    void write(std::string& out, int depth) const;

    Kind kind_ = Kind::String;
    std::string text_;
    long number_ = 0;
    std::vector<std::pair<std::string, PlistValue>> entries_;
};

}  // namespace assetgen
