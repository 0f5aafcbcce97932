#pragma once
// TakeScreenshot — F9 saves the screen as "screenshot<N>.png" in the "screenshots" folder of
// the data folder, N counting up from the last number used and past every file already there,
// so an earlier session's pictures are never overwritten. The program installs one that
// outlives scene loads; a scene may carry its own.
#include <filesystem>
#include <string>

#include "engine/core/component.hpp"

namespace dravio {

class TakeScreenshot : public Component {
    DRAVIO_COMPONENT(TakeScreenshot)
public:
    static constexpr const char* kObjectName = "TakeScreenshot";
    static constexpr const char* kFolder = "screenshots";

    int screenshotCount = 0;  // the number of the last picture taken
    std::string lastFile;     // read by scripts: the file the last F9 asked for

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onUpdate() override;

    // Counts up to the first free "screenshot<N>.png" in `dir` and asks for the picture; the
    // file name, or empty when nothing is drawn here.
    std::string capture();
    static std::filesystem::path folder();

    // Makes the program's persistent one unless a loaded object carries one already.
    static TakeScreenshot* install();
};

}  // namespace dravio
