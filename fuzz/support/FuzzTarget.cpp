/*
 * Keeps the table of targets and gives them their shared means of failing and of working with
 * files. Registrations fill the table before main runs, and the program's entry looks targets up
 * in it. Failures to set up a folder or write a file end in the same abort as a broken promise.
 */
#include "fuzz/support/FuzzTarget.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzz {

std::map<std::string, TargetFunction>& targets() {
    // Built on the first call, so a registration in another source file can use it whatever order
    // static objects are initialised in.
    static std::map<std::string, TargetFunction> all;
    return all;
}

void fail(const char* target, const std::string& why) {
    std::fprintf(stderr, "fuzz target %s: %s\n", target, why.c_str());
    std::abort();
}

// Memory-backed when the system has it: some targets write a file for every input.
ScratchDir::ScratchDir(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's folders.
    path_ = (base / ("runner-fuzz-" + name + "-" + std::to_string(getpid()))).string();
    // An abort runs no destructors, so a folder can outlive its process and meet a later one with
    // the same id.
    fs::remove_all(path_, ec);
    fs::create_directories(path_, ec);
    if (ec) fail(name.c_str(), "cannot create " + path_ + ": " + ec.message());
}

ScratchDir::~ScratchDir() {
    // With an error code the removal reports failure without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchDir::clear() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_, ec)) fs::remove_all(entry.path(), ec);
}

void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) fail("support", "cannot write " + path);
}

std::string readFile(const std::string& path) {
    // A file that does not open reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzz
