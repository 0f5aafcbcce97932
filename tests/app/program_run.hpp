#pragma once
// Runs the real program headless with an automation script and hands back its inspect lines:
// the script goes to <dir>/script.jsonl, the data folder is <dir>/data (kept between launches
// in the same folder, as a player's is) and the log is added to <dir>/log.txt.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dravio::test {

// `args` are the program's options besides --headless, --data-dir and --script, for example
// "--seed 1 --frame-dt 0.0166667 --scene lvl_son2_truck --until 2".
inline std::vector<nlohmann::json> runProgram(const std::filesystem::path& dir, const std::string& script,
                                              const std::string& args) {
    const auto scriptPath = dir / "script.jsonl";
    std::ofstream(scriptPath) << script;
    std::ostringstream cmd;
    cmd << DRAVIO_BINARY << " --headless " << args << " --data-dir " << (dir / "data").string() << " --script "
        << scriptPath.string() << " 2>>" << (dir / "log.txt").string();
    std::vector<nlohmann::json> lines;
    FILE* p = popen(cmd.str().c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << cmd.str();
        return lines;
    }
    char buf[8192];
    std::string out;
    while (fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(pclose(p), 0) << cmd.str();
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(nlohmann::json::parse(l));
    return lines;
}

}  // namespace dravio::test
