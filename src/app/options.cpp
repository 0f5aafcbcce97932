/*
 * Binds the command line to the caller's options struct through CLI11, so the parse writes
 * straight into its fields and options not given keep their defaults. Checks attached to the
 * options refuse bad values during the parse, and the handlers around it turn the library's
 * exceptions into exit codes. The steps that need the final values come after a good parse: noting
 * which options were given, setting the static switches of the autopilot and the graphics quality,
 * and filling in the data folder.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "engine/render/graphics_quality.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/flow/start_and_go_to_logo.hpp"
#include "platform/ads/ads_service.hpp"
#include "platform/os/device_language.hpp"

namespace dravio {

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset. XDG_DATA_HOME=/d gives /d/dravio; with
    // neither variable the folder is relative to the working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/dravio";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/dravio";
    return "./dravio-data";
}

std::optional<int> parseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Dravio: weave down an endless highway through one-way traffic.", "dravio"};
    app.add_flag("--headless", o.headless, "Run without a window, GL or audio device");
    app.add_option("--data-dir", o.dataDir, "Folder for saves, caches and the log (default: XDG data folder/dravio)");
    app.add_option("--assets", o.assetsDir, "Folder of the game's data files (default: the one the build found)");
    auto* seed = app.add_option("--seed", o.seed, "Seed of the random generator");
    // The check refuses zero and negatives, so the struct's default of -1 can only mean that the
    // option was not given.
    app.add_option("--frame-dt", o.frameDt,
                   "Each frame advances real time by exactly S seconds (default 1/60 headless)")
        ->check(CLI::PositiveNumber);
    app.add_flag("--paced", o.paced,
                 "Keep a headless run to the wall clock: each frame waits until its --frame-dt has passed in real "
                 "time, so that answers of the network and of other threads land inside the script's timings");
    app.add_option("--scene", o.scene, "Start in this scene instead of the launch scene");
    app.add_option("--script", o.script, "Automation script (JSON Lines); '-' reads standard input");
    app.add_option("--until", o.until, "Quit after S seconds of real time")->check(CLI::NonNegativeNumber);
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(160, 7680));
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(120, 4320));
    app.add_option("--frame-times", o.frameTimes,
                   "Write every frame's wall time to this table (CSV), its graph beside it (.png), and log the "
                   "mean, the worst frame and the frames over 100 ms at the end");
    app.add_flag("-v,--verbose", o.verbose, "Log debug messages");
    app.add_option("--games", o.games,
                   "Games service: local (profile, leaderboard and achievements in the data folder) or scripted")
        ->check(CLI::IsMember({"local", "scripted"}));
    app.add_flag("--autopilot", o.autopilot, "Let the autopilot drive every run (windowed or headless)");
    app.add_option("--ads", o.ads, "Rewarded videos: house (the game's own reel), none, or scripted (automation)")
        ->check(CLI::IsMember(platform::adsBackendNames()));
    app.add_option("--device-language", o.deviceLanguage,
                   "Act as if the system were set to this locale (pt_BR, ar, ja ...); a language the player "
                   "chose before still wins")
        ->check([](const std::string& s) {
            // CLI11 reads an empty string from a check as a pass and any other string as the error
            // text.
            return platform::languageCode(s).empty() ? std::string("expected a locale such as pt_BR or ja")
                                                     : std::string();
        });
    std::string describe;
    // The name is optional: a bare --describe is accepted and leaves `describe` empty, so the
    // option's count, not the text, tells whether it was given.
    auto* describeOpt = app.add_option("--describe", describe,
                                       "Print the fields of COMPONENT (type, unit, meaning, range, default), "
                                       "or of every component and class without a name, and stop")
                            ->expected(0, 1);
    std::string quality;
    app.add_option("--quality", quality, "Graphics quality: low (0) or high (1, the default)")
        ->check([](const std::string& s) {
            return GraphicsQuality::parse(s) ? std::string() : "expected low, high, 0 or 1";
        });
    try {
        // Help also arrives as an exception, and its type derives from ParseError. Its handler
        // must stay first, or --help would end with code 2 and an error message.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "dravio: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    // Zero is both the default and a seed one may ask for, so only the count can tell `--seed 0`
    // from no seed at all.
    o.seedGiven = seed->count() > 0;
    // An optional holding an empty string means list everything; one without a value means run the
    // game.
    if (describeOpt->count() > 0) o.describe = describe;
    // The run scenes carry an autopilot that drives when asked to from here.
    Autopilot::requested = o.autopilot;
    if (!quality.empty()) {
        // The option's check has already refused any text parse() cannot read, so the result can
        // be dereferenced here without another test.
        GraphicsQuality::setLevel(*GraphicsQuality::parse(quality));
        StartAndGoToLogo::qualityChosen = true;  // the launch scene keeps the player's choice
    }
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    return std::nullopt;
}

}  // namespace dravio
