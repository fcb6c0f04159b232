// Sounds. A line of sounds.txt:  <file under sounds/> <seconds> <recipe> [numbers...]
// Each sound is synthesised to a WAVE file and encoded to MP3 by lame; the encoders run in parallel,
// which keeps the whole pack within a few seconds.

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "tools/assetgen/Log.h"
#include "tools/assetgen/Modules.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

struct SoundJob {
    std::string where;
    std::string path;  // the MP3 to write
    SoundDesign design;
};

// Runs the program with the arguments as given (no shell), returning its exit status or -1.
int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool encode(const SoundJob& job) {
    std::vector<float> samples = Synth::render(job.design);
    if (samples.empty()) return false;
    std::string wav = job.path + ".wav";
    if (!writeFile(wav, Synth::wav(samples))) return false;
    bool ok = run({"lame", "--quiet", "-m", "m", "-b", "64", wav, job.path}) == 0;
    std::remove(wav.c_str());
    return ok;
}

bool parse(BuildContext& ctx, const ManifestLine& line, SoundJob& job) {
    job.where = line.where();
    job.path = ctx.out("sounds/" + line.field(0));
    job.design.seconds = std::strtof(line.field(1).c_str(), nullptr);
    job.design.recipe = line.field(2);
    for (size_t i = 3; i < line.fields.size(); ++i)
        job.design.params.push_back(std::strtof(line.field(i).c_str(), nullptr));
    if (line.fields.size() < 3 || !Synth::knows(job.design.recipe)) {
        ctx.fail(line.where(), "expected: file seconds recipe [numbers], with a known recipe");
        return false;
    }
    return true;
}

}  // namespace

void buildSounds(BuildContext& ctx) {
    std::vector<SoundJob> jobs;
    for (const ManifestLine& line : ctx.lines("sounds.txt")) {
        SoundJob job;
        if (parse(ctx, line, job)) jobs.push_back(job);
    }
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            if (!encode(jobs[i])) {
                logLine("%s: %s not encoded (is lame installed?)", jobs[i].where.c_str(),
                        jobs[i].path.c_str());
                ++failures;
            }
    };
    std::vector<std::thread> threads;
    unsigned count = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    ctx.errors += failures;
}

}  // namespace assetgen
