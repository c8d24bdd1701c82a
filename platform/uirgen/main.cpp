// Build-time generator of the panel constants.
//
//   uirgen <output folder> <panel file>...
//
// Writes <output folder>/<file less .uir>.h for every panel file: the
// constants of its panels, controls, tab pages, menu bars, menus and menu
// items, so code that names a control that the files do not hold does not
// compile. A constant that two files define must stand for the same value
// (the code may include both headers); each is guarded so including both is
// fine. Headers are rewritten only when their content changes.
#include "platform/paneldef.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: uirgen <output folder> <panel file>...\n");
        return 2;
    }
    const fs::path outDir = argv[1];
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "uirgen: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::map<std::string, std::pair<int, std::string>> everyConstant; // name -> value, file
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path input = argv[i];
        std::string error;
        auto file = paneldef::readPanelFile(input.string(), error);
        if (!file) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        std::ostringstream h;
        h << "// Generated from panels/" << input.filename().string() << " by uirgen. Do not edit.\n"
          << "#pragma once\n\n";
        for (const auto &[name, value] : paneldef::constantsOf(*file)) {
            auto [it, fresh] = everyConstant.emplace(name, std::make_pair(value, input.filename().string()));
            if (!fresh && it->second.first != value) {
                std::fprintf(stderr, "%s: the constant %s is %d here but %d in %s\n", input.c_str(), name.c_str(),
                             value, it->second.first, it->second.second.c_str());
                ++failures;
            }
            h << "#ifndef QUOREL_PANEL_CONST_" << name << "\n#define QUOREL_PANEL_CONST_" << name
              << "\ninline constexpr int " << name << " = " << value << ";\n#endif\n";
        }
        const fs::path output = outDir / (input.stem().string() + ".h");
        std::ifstream old(output, std::ios::binary);
        std::ostringstream oldText;
        if (old) oldText << old.rdbuf();
        if (!old || oldText.str() != h.str()) {
            std::ofstream out(output, std::ios::binary | std::ios::trunc);
            out << h.str();
            if (!out) {
                std::fprintf(stderr, "uirgen: cannot write %s\n", output.c_str());
                ++failures;
            }
        }
    }
    return failures ? 1 : 0;
}
