#pragma once
// A behaviour that records every hook it receives, to pin the lifecycle order in tests.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace test {

class Journal {
public:
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    int count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
    // Index of the first line equal to s, or -1.
    int first(const std::string& s) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return int(i);
        return -1;
    }
};

class Probe : public engine::Behaviour {
public:
    Journal* journal = nullptr;
    std::string label = "p";
    bool perStep = true;  // false: leave the per-step hooks to the base (opt-out)

    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void fixedUpdate() override {
        if (!perStep) return Behaviour::fixedUpdate();
        log("fixed");
    }
    void update() override {
        if (!perStep) return Behaviour::update();
        log("update");
    }
    void lateUpdate() override {
        if (!perStep) return Behaviour::lateUpdate();
        log("late");
    }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }

    void log(const std::string& what) {
        if (journal) journal->add(label + "." + what);
    }
};

}  // namespace test
