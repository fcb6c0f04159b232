#pragma once
// Where the runner finds what ships with it. In a build tree the runner is <build>/hosts/runner, the
// asset pack <build>/assets and the server <build>/server/ranking-server; installed, the runner and
// the server sit in <prefix>/bin and the pack under <prefix>/share. Whichever layout holds the file wins,
// so one binary serves both without being told where it lives.

#include <string>

class InstallLayout {
public:
    // The layout around the running executable.
    static InstallLayout ofRunningProgram();
    // `programDir`: the folder that holds the runner.
    explicit InstallLayout(std::string programDir);

    // The asset pack's folder; the build tree's when neither layout holds one.
    std::string assetPack() const;
    // The ranking-server program; the build tree's when neither layout holds one.
    std::string rankingServer() const;

private:
    // `installed` when it exists, else `built`.
    static std::string preferExisting(const std::string& installed, const std::string& built);

    std::string programDir_;
};
