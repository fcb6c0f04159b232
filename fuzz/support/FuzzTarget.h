#pragma once
// One fuzz target per reader of outside input. A target is a plain function registered under its name,
// so that libFuzzer and the regression test that replays the inputs under tests/fixtures/fuzz/ run the
// very same code: libFuzzer links one target with its entry, the replay test links them all.

#include <map>
#include <string>

namespace fuzz {

using TargetFunction = void (*)(const std::string& input);

// Every target linked into the program, by name.
std::map<std::string, TargetFunction>& targets();

struct Registration {
    Registration(const char* name, TargetFunction function) { targets()[name] = function; }
};

// A broken promise of the reader: prints why and aborts, which libFuzzer reports with the input and a
// replaying test reports as a failure.
[[noreturn]] void fail(const char* target, const std::string& why);

// A folder of this process's own for files a reader insists on reading from disk; emptied on request,
// removed at the end.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void clear() const;

private:
    std::string path_;
};

void writeFile(const std::string& path, const std::string& data);
std::string readFile(const std::string& path);

}  // namespace fuzz

// Defines and registers a target: FUZZ_TARGET(Tmx) { ... uses `input` ... }
#define FUZZ_TARGET(name)                                                               \
    static void fuzzTarget##name(const std::string& input);                             \
    static const ::fuzz::Registration fuzzRegistration##name(#name, &fuzzTarget##name); \
    static void fuzzTarget##name(const std::string& input)
