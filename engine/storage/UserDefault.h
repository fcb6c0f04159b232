#pragma once
// The engine's key-value settings store: typed values under text keys, kept in an XML file in the data
// directory and written atomically on flush. Every value reads back byte for byte: those XML cannot
// hold as text are stored base64-encoded, the others as plain text.

#include <map>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace tern {

class UserDefault {
public:
    // The store of the file "UserDefault.xml" in FileUtils' writable path, read on first use.
    static UserDefault* getInstance();
    // Forgets the loaded store (after a flush if asked); the next getInstance() reads the file again.
    static void destroyInstance(bool flushFirst = true);

    // Getters return the default when the key is absent or its text does not parse as the type.
    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0) const;
    double getDoubleForKey(const char* key, double defaultValue = 0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = std::string()) const;
    bool hasKey(const char* key) const;

    // Setters change the store in memory; flush() writes it.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void removeKey(const char* key);

    // Writes the file when something changed since the last flush; true when the file is up to date.
    bool flush();
    const std::string& getFilePath() const { return path_; }
    // Number of times the file was written (tests check that unchanged stores are not rewritten).
    unsigned getWriteCount() const { return writes_; }

private:
    explicit UserDefault(std::string path);
    void load();
    // Reads one entry element into the store; false when it has no key or its value cannot be decoded.
    bool readEntry(const tinyxml2::XMLElement& entry);
    void salvage(const std::string& text);
    const std::string* find(const char* key) const;
    // Marks the store changed only when the text differs, so that rewriting a value does not cost a write.
    void store(const char* key, std::string text);
    std::string serialize() const;

    std::string path_;
    std::map<std::string, std::string> values_;
    bool dirty_ = false;
    bool unreadable_ = false;  // the file exists but could not be read: never overwrite it
    unsigned writes_ = 0;
};

}  // namespace tern
