#pragma once
// The figures the host prints as one JSON line at the end; parts of the program add their own fields.

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

class HostReport {
public:
    using Contributor = std::function<void(nlohmann::json&)>;

    void addContributor(Contributor contributor) { contributors_.push_back(std::move(contributor)); }
    // The base figures plus every contributor's fields.
    nlohmann::json build(long frames, double simulatedFps) const;

private:
    std::vector<Contributor> contributors_;
};
