/*
 * Collects three lists of plain function pointers: callback registrars, start-up steps and
 * shut-down steps. Each list is filled through its add function and run in the order it was
 * filled. Pointers that are null or already listed are ignored. The lists are never emptied.
 */
#include "ui/plugins.h"

#include <algorithm>
#include <vector>

namespace {

using Step = void (*)();

struct PluginSteps {
    std::vector<Step> registrars;
    std::vector<Step> startup;
    std::vector<Step> shutdown;
};

// A function-local static is built on first use, so steps can be added before any other static
// data of this file exists.
PluginSteps &steps()
{
    static PluginSteps all;
    return all;
}

// Installing twice (a test program and a fixture both do it) must not run a
// step twice.
void addOnce(std::vector<Step> &list, Step step)
{
    // A linear search keeps the first position of a repeated step, so its place in the order does
    // not change.
    if (step != nullptr && std::find(list.begin(), list.end(), step) == list.end())
        list.push_back(step);
}

void runAll(const std::vector<Step> &list)
{
    for (Step step : list)
        step();
}

}  // namespace

void addCallbackRegistrar(void (*registrar)()) { addOnce(steps().registrars, registrar); }
void addStartupStep(void (*step)()) { addOnce(steps().startup, step); }
void addShutdownStep(void (*step)()) { addOnce(steps().shutdown, step); }

void runCallbackRegistrars() { runAll(steps().registrars); }
void runStartupSteps() { runAll(steps().startup); }
void runShutdownSteps() { runAll(steps().shutdown); }
