#pragma once
// AndroidNativeShare — shares a screenshot of the game. The picture of the frame being drawn is
// written as a PNG into the data folder under the local date and time ("2026-12-24-093015.png";
// two shares in one second write the same name, the second over the first; files are never
// deleted). Then the desktop's stand-in for a phone's share sheet: the picture goes onto the
// clipboard where a clipboard tool is found, its folder opens in the file manager, and a note
// on screen names the file.
//
// The run's game-over screen reaches it as AndroidNativeShare::Instance()->ShareScreenshot(...):
// the scene object "AndroidNativeShare" when the scene has one, else one made on first use.
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "game/services/singleton_component.hpp"

namespace dravio {

class AndroidNativeShare : public SingletonComponent<AndroidNativeShare> {
    DRAVIO_COMPONENT(AndroidNativeShare)
public:
    // The clock that names the files; tests pin it. Empty: the system's.
    static inline std::function<std::time_t()> clock;

    // "yyyy-MM-dd-HHmmss.png" of `t` in local time.
    static std::string fileNameFor(std::time_t t);
    // The folder the shared pictures go to: the data folder.
    static std::filesystem::path folder();

    // Captures, saves and shares the screen; `subject` and `content` are what a phone's share
    // sheet would be handed (logged here). False, logged, when nothing can be captured.
    bool ShareScreenshot(const std::string& subject, const std::string& content);

    // Read by scripts: the file of the last share written, and how many shares were written.
    std::string lastFile;
    int shared = 0;

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;

private:
    Routine share(std::string path, std::string subject, std::string content);
    void shareSheet(const std::filesystem::path& png, const std::string& subject, const std::string& content);
};

}  // namespace dravio
