#pragma once
// The command line of the dravio program.
#include <cstdint>
#include <optional>
#include <string>

namespace dravio {

struct AppOptions {
    bool headless = false;
    std::string dataDir;    // default: $XDG_DATA_HOME/dravio or ~/.local/share/dravio
    std::string assetsDir;  // default: the folder the build found
    uint64_t seed = 0;
    bool seedGiven = false;
    double frameDt = -1;  // <0: default (1/60 headless, wall clock windowed)
    bool paced = false;   // a headless run waits for the wall clock to catch up every frame
    std::string scene;    // start scene; empty: the launch scene
    std::string script;   // automation script file, "-" for standard input
    double until = -1;    // quit after this many seconds of real time
    bool verbose = false;
    bool autopilot = false;  // the bot drives the run scenes (attract mode, soak runs)
    std::string games;       // games-service backend; empty: the settings, else "local"
    std::string ads;         // rewarded-video backend; empty: the settings' (house by default)
    int width = 1280, height = 720;
    std::string deviceLanguage;           // stands in for the system's locale ("pt_BR", "ar"); empty: the system's
    std::string frameTimes;               // table of every frame's wall time (the graph beside it); empty: none
    std::optional<std::string> describe;  // --describe [COMPONENT]: print the field reference and stop
};

// Parses the command line. Returns an exit code to stop with (0 for --help, 2 for bad
// arguments, after printing the usage), or nullopt to run.
std::optional<int> parseOptions(int argc, char** argv, AppOptions& out);

// The data folder when none is given.
std::string defaultDataDir();

}  // namespace dravio
