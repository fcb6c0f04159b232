/*
 * Compares the names found in source text with an index of the pack's directory. On one side, a
 * small lexer cuts out the string literals and the code around each one decides whether it is a
 * reference and of which kind. On the other, the directory walk records paths and reads sheets,
 * the text table and skeletons for the names inside them. The report needs both results and the
 * rules: it expands each reference, looks up every resulting name and counts the failures. Data
 * passes between the steps as plain values, so scanning and indexing can run in either order.
 */
#include "tools/assetcheck/AssetCheck.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace assetcheck {

namespace fs = std::filesystem;

namespace {

// The compound ending is listed whole, so that its full length is cut off when a name's stem is
// taken.
const char* const kExtensions[] = {".png", ".plist", ".mp3", ".fnt",    ".ttf",
                                   ".tmx", ".jpg",   ".xml", ".pvr.ccz"};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Returns the listed ending, or an empty string for a name that does not look like a file. The
// comparison is case-sensitive.
std::string extensionOf(const std::string& name) {
    for (const char* ext : kExtensions)
        if (endsWith(name, ext)) return ext;
    return "";
}

// A file that cannot be opened reads as empty text, which gives the callers no references or no
// rules rather than an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A string literal of the source, with the code just before it and the first code character after it.
struct Literal {
    std::string text;
    size_t offset = 0;
    std::string before;  // the preceding code, comments blanked, at most 80 characters
    std::string after;   // the next few code characters, blanks dropped
};

// Walks the source once, blanking comments and collecting string literals (escapes kept as written).
std::vector<Literal> literals(const std::string& src) {
    std::vector<Literal> out;
    // One character is added for each one read, so an offset is valid in both this text and the
    // source. The lookup of the following code below relies on that.
    std::string code;  // the source with comments and literals replaced by blanks
    code.reserve(src.size());
    for (size_t i = 0; i < src.size();) {
        if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') code += ' ', ++i;
        } else if (src.compare(i, 2, "/*") == 0) {
            size_t end = src.find("*/", i + 2);
            // An unclosed comment runs to the end of the text. Newlines inside a comment are kept
            // in the blanked copy.
            end = end == std::string::npos ? src.size() : end + 2;
            for (; i < end; ++i) code += src[i] == '\n' ? '\n' : ' ';
        } else if (src[i] == '"' || src[i] == '\'') {
            // Character literals are stepped over too, because a quoted double quote would
            // otherwise open a string. Only double-quoted text is collected.
            char quote = src[i];
            size_t j = i + 1;
            std::string text;
            while (j < src.size() && src[j] != quote && src[j] != '\n') {
                // A backslash is copied together with the character after it, so an escaped quote
                // does not end the literal.
                if (src[j] == '\\' && j + 1 < src.size()) text += src[j++];
                text += src[j++];
            }
            // At this moment the blanked copy ends just before the opening quote, so its tail is
            // exactly the preceding code.
            if (quote == '"')
                out.push_back(Literal{text, i, code.substr(code.size() > 80 ? code.size() - 80 : 0), ""});
            for (; i <= j && i < src.size(); ++i) code += ' ';
        } else {
            code += src[i++];
        }
    }
    // The first code character after each literal, for telling fragments ("a" + b) from whole names.
    for (Literal& lit : out) {
        // The text is kept as written, so its length leads straight to the closing quote. For "a"
        // + b; the code after it becomes "+b;".
        size_t end = src.find('"', lit.offset + 1 + lit.text.size());
        size_t k = end == std::string::npos ? src.size() : end + 1;
        for (; k < code.size() && lit.after.size() < 3; ++k)
            if (!std::isspace(uint8_t(code[k]))) lit.after += code[k];
    }
    return out;
}

// The patterns passed here end in $, so a search succeeds only when the call stands directly
// before the literal.
bool trailingMatch(const std::string& before, const std::regex& re) {
    return std::regex_search(before, re);
}

std::string rtrim(std::string s) {
    while (!s.empty() && std::isspace(uint8_t(s.back()))) s.pop_back();
    return s;
}

// Tries the known calls first and the file test last. The kind is meaningful only when the result
// is true, while the name is filled in either way.
bool classify(const Literal& lit, RefKind& kind, std::string& name) {
    static const std::regex armature(R"((\bArmature|\bZoArmature)\s*::\s*create\s*\(\s*$)");
    static const std::regex movement(R"(\b(play|playByName|playWithName)\s*\(\s*$)");
    // The key may also be wrapped, as in getString(std::string("title")).
    static const std::regex key(R"(\bgetString\s*\(\s*(std::string\s*\(\s*)?$)");
    // Covers a key built by a formatting helper inside the call. The helper can have any name, so
    // the literal must also contain a % to be accepted.
    static const std::regex keyFormat(R"(\bgetString\s*\(\s*[\w:]+\s*\(\s*$)");
    name = lit.text;
    if (name.empty()) return false;
    std::string before = rtrim(lit.before);
    if (trailingMatch(lit.before, armature)) return kind = RefKind::Armature, true;
    // The same method names may take a file, so a literal such as "hit.mp3" is left for the file
    // test below.
    if (trailingMatch(lit.before, movement) && extensionOf(name).empty())
        return kind = RefKind::Movement, true;
    // The second form covers a wrapped literal, as in std::string("a") + b. Both tests look only
    // at the start of the following code.
    bool joinedAfter = lit.after.rfind('+', 0) == 0 || lit.after.rfind(")+", 0) == 0;
    bool fragment = joinedAfter || (!before.empty() && before.back() == '+');
    // A key that is joined to something else is known only by its beginning: getString("title_" +
    // n) becomes the prefix "title_".
    if (trailingMatch(lit.before, key))
        return kind = joinedAfter ? RefKind::TextKeyPrefix : RefKind::TextKey, true;
    if (trailingMatch(lit.before, keyFormat) && name.find('%') != std::string::npos)
        return kind = RefKind::TextKey, true;
    // A suffix such as ".plist" or "2.mp3" is a piece of a name built elsewhere: real names have a letter.
    std::string ext = extensionOf(name);
    // For "2.mp3" the stem is "2", which has no letter and is rejected. For "hero2.mp3" it is
    // "hero2", which passes.
    std::string stem = name.substr(0, name.size() - ext.size());
    bool lettered = std::any_of(stem.begin(), stem.end(), [](char c) { return std::isalpha(uint8_t(c)); });
    if (ext.empty() || fragment || !lettered) return false;
    kind = RefKind::File;
    return true;
}

// "part%d-%d.png" -> a regular expression for the names it can produce.
std::regex patternFor(const std::string& name) {
    std::string re;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%' && i + 1 < name.size()) {
            // Flags, width, precision and the length letter are skipped to reach the conversion.
            // Thus "part%02d.png" becomes part-?[0-9]+\.png, where any number of digits matches.
            size_t j = i + 1;
            while (j < name.size() && std::strchr("0123456789.-+ #l", name[j])) ++j;
            char conv = j < name.size() ? name[j] : 0;
            if (conv == '%')
                re += "%";
            else if (std::strchr("dui", conv))
                re += "-?[0-9]+";
            else
                re += ".+";
            // The index stops on the conversion character, and the loop's own step moves past it.
            i = j;
        } else if (std::strchr(".^$|()[]{}*+?\\", c)) {
            re += '\\', re += c;
        } else {
            re += c;
        }
    }
    return std::regex(re);
}

bool hasFormat(const std::string& name) {
    // Stepping by two jumps over both characters of an escaped "%%", so "100%%" has no specifier
    // but "100%%%d" has one.
    for (size_t p = name.find('%'); p != std::string::npos; p = name.find('%', p + 2))
        if (p + 1 < name.size() && name[p + 1] != '%') return true;
    return false;
}

// The whole name must match, so a pattern for "part%d.png" does not accept "mypart1.png".
bool anyMatches(const std::set<std::string>& names, const std::regex& re) {
    for (const std::string& n : names)
        if (std::regex_match(n, re)) return true;
    return false;
}

// The candidates a file reference can be found as: a frame, a file, a sound under "sounds/".
bool fileInPack(const std::string& name, const PackIndex& pack) {
    // A compressed texture is looked up under its .png name: the 8 characters of the ending are
    // replaced, so "ui.pvr.ccz" is sought as "ui.png".
    std::string file = endsWith(name, ".pvr.ccz") ? name.substr(0, name.size() - 8) + ".png" : name;
    if (!hasFormat(file)) {
        return pack.frames.count(file) || pack.files.count(file) || pack.files.count("sounds/" + file);
    }
    // A name with specifiers cannot be looked up directly, so each set is walked with a compiled
    // pattern. One match anywhere is enough.
    std::regex re = patternFor(file);
    std::regex sound = patternFor("sounds/" + file);
    return anyMatches(pack.frames, re) || anyMatches(pack.files, re) || anyMatches(pack.files, sound);
}

// Collects the frame names of a sheet or the keys of the text table. A file that does not parse or
// has no top-level dict adds nothing, so its names are later reported as missing.
void indexPlist(const std::string& path, PackIndex& pack) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return;
    tinyxml2::XMLElement* dict = doc.RootElement() ? doc.RootElement()->FirstChildElement("dict") : nullptr;
    if (!dict) return;
    bool table = endsWith(path, "strings.xml");
    for (auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const char* text = key->GetText() ? key->GetText() : "";
        if (table) pack.textKeys.insert(text);
        if (std::string(text) != "frames") continue;
        // In this format the value is the element right after its key, whatever its type, so the
        // type is checked before going deeper.
        auto* frames = key->NextSiblingElement();
        if (!frames || std::string(frames->Name()) != "dict") continue;
        for (auto* f = frames->FirstChildElement("key"); f; f = f->NextSiblingElement("key"))
            if (f->GetText()) pack.frames.insert(f->GetText());
    }
}

// Only a root named "armature" is read, so other XML files in the same folder add no movements.
void indexSkeleton(const std::string& path, PackIndex& pack) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return;
    if (std::string(doc.RootElement()->Name()) != "armature") return;
    for (auto* m = doc.RootElement()->FirstChildElement("movement"); m; m = m->NextSiblingElement("movement"))
        if (const char* n = m->Attribute("name")) pack.movements.insert(n);
}

std::vector<std::vector<int>> combinations(const std::vector<std::pair<int, int>>& ranges) {
    // The list starts with one empty combination for the first range to extend; an empty list
    // would stay empty. Ranges 1..2 and 0..1 give {1,0}, {1,1}, {2,0} and {2,1}, so the count is
    // the product of the range lengths.
    std::vector<std::vector<int>> out{{}};
    for (const auto& [lo, hi] : ranges) {
        std::vector<std::vector<int>> next;
        for (const auto& prefix : out)
            for (int v = lo; v <= hi; ++v) {
                next.push_back(prefix);
                next.back().push_back(v);
            }
        out.swap(next);
    }
    return out;
}

// Replaces the %d specifiers one by one with the chosen values.
std::string format(const std::string& name, const std::vector<int>& values) {
    std::string out;
    size_t v = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        // Only a bare %d takes a value. Other specifiers, and any %d left when the values run out,
        // are copied unchanged. With {1, 0}, "part%d-%d.png" becomes "part1-0.png".
        if (name[i] == '%' && i + 1 < name.size() && name[i + 1] == 'd' && v < values.size()) {
            out += std::to_string(values[v++]);
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace

const char* AssetCheck::kindName(RefKind kind) {
    switch (kind) {
        case RefKind::File:
            return "file or frame";
        case RefKind::TextKey:
            return "text key";
        case RefKind::TextKeyPrefix:
            return "text keys beginning with";
        case RefKind::Armature:
            return "armature";
        case RefKind::Movement:
            return "movement";
    }
    return "";
}

// Every regular file is recorded by path, and some are also opened for the names inside. The
// error-code forms keep the walk from throwing on a file system error, and a directory that cannot
// be opened gives an empty index.
PackIndex AssetCheck::indexPack(const std::string& packDir) {
    PackIndex pack;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(packDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The generic form uses forward slashes on every platform, which the "armature/" and
        // "sounds/" lookups depend on.
        std::string rel = fs::relative(it->path(), packDir, ec).generic_string();
        pack.files.insert(rel);
        if (endsWith(rel, ".plist") || rel == "fonts/strings.xml")
            indexPlist(it->path().string(), pack);
        else if (endsWith(rel, ".xml") && rel.rfind("armature/", 0) == 0)
            indexSkeleton(it->path().string(), pack);
    }
    return pack;
}

// Reads one rule per line, such as "optional logo.png" or "range part%d-%d.png 1..3 0..2". A #
// starts a comment, words are split at blanks, and lines with another verb are ignored.
CheckRules AssetCheck::readRules(const std::string& path) {
    CheckRules rules;
    std::stringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) {
        std::stringstream words(line.substr(0, line.find('#')));
        std::string verb, name;
        words >> verb >> name;
        if (verb == "optional" && !name.empty()) rules.optional.insert(name);
        if (verb != "range" || name.empty()) continue;
        for (std::string r; words >> r;) {
            int lo = 0, hi = 0;
            // Ranges are stored in the order written, which is the order in which the %d
            // specifiers take them. A range that does not parse or runs backwards is dropped, and
            // a later line for the same name appends to the list.
            if (std::sscanf(r.c_str(), "%d..%d", &lo, &hi) == 2 && lo <= hi)
                rules.ranges[name].push_back({lo, hi});
        }
    }
    return rules;
}

std::vector<Reference> AssetCheck::scan(const std::string& source, const std::string& file) {
    std::vector<Reference> refs;
    size_t line = 1, counted = 0;
    for (const Literal& lit : literals(source)) {
        // Only the newlines since the previous literal are counted, so the source is passed over
        // once. This needs the literals in rising order, and the position must advance even for
        // those that are not references.
        line += size_t(std::count(source.begin() + long(counted), source.begin() + long(lit.offset), '\n'));
        counted = lit.offset;
        Reference ref;
        if (classify(lit, ref.kind, ref.name)) {
            ref.file = file;
            ref.line = int(line);
            refs.push_back(ref);
        }
    }
    return refs;
}

std::vector<Reference> AssetCheck::scanTree(const std::string& root, const std::vector<std::string>& dirs) {
    std::vector<Reference> refs;
    for (const std::string& dir : dirs) {
        std::error_code ec;
        std::vector<std::string> files;
        for (auto it = fs::recursive_directory_iterator(fs::path(root) / dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::string p = it->path().string();
            if (it->is_regular_file(ec) && (endsWith(p, ".cpp") || endsWith(p, ".h"))) files.push_back(p);
        }
        // Directory order is unspecified, so sorting keeps the report the same from run to run.
        // The given directories stay in their own order.
        std::sort(files.begin(), files.end());
        for (const std::string& p : files) {
            std::vector<Reference> found = scan(readFile(p), fs::relative(p, root, ec).generic_string());
            refs.insert(refs.end(), found.begin(), found.end());
        }
    }
    return refs;
}

std::vector<std::string> AssetCheck::expand(const std::string& name, const CheckRules& rules) {
    // The rule is found by the name exactly as written in the source. With the range 1..3,
    // "part%d.png" becomes three names that must all exist; without a rule it stays a pattern that
    // one match satisfies.
    auto it = rules.ranges.find(name);
    if (it == rules.ranges.end()) return {name};
    std::vector<std::string> out;
    for (const std::vector<int>& values : combinations(it->second)) out.push_back(format(name, values));
    return out;
}

bool AssetCheck::present(RefKind kind, const std::string& name, const PackIndex& pack) {
    switch (kind) {
        case RefKind::File:
            return fileInPack(name, pack);
        case RefKind::Armature:
            // An armature name stands for a file, so "hero" needs "armature/hero.xml". Specifiers
            // are not treated as a pattern here.
            return pack.files.count("armature/" + name + ".xml") != 0;
        case RefKind::Movement:
            return hasFormat(name) ? anyMatches(pack.movements, patternFor(name))
                                   : pack.movements.count(name) != 0;
        case RefKind::TextKey:
            return hasFormat(name) ? anyMatches(pack.textKeys, patternFor(name))
                                   : pack.textKeys.count(name) != 0;
        case RefKind::TextKeyPrefix:
            for (const std::string& k : pack.textKeys)
                if (k.rfind(name, 0) == 0) return true;
            return false;
    }
    return false;
}

int AssetCheck::report(const std::vector<Reference>& refs, const PackIndex& pack, const CheckRules& rules) {
    int failures = 0;
    for (const Reference& ref : refs) {
        // The name is looked up before expansion, so a single optional line holding the pattern
        // covers everything it expands to.
        bool optional = rules.optional.count(ref.name) != 0;
        for (const std::string& name : expand(ref.name, rules)) {
            if (present(ref.kind, name, pack)) continue;
            std::fprintf(stderr, "%s:%d: %s %s \"%s\" is not in the asset pack\n", ref.file.c_str(), ref.line,
                         optional ? "note:" : "error:", kindName(ref.kind), name.c_str());
            // Each use of a missing name counts separately, so the same asset asked for in two
            // places adds two. Zero means that nothing required is missing.
            if (!optional) ++failures;
        }
    }
    return failures;
}

}  // namespace assetcheck
