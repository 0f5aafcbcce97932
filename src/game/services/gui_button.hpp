#pragma once
// GUIButton — a button that runs a named operation: `functionName` of the class `className`.
// When `instance` carries a component of that class, the operation is that component's handler
// of the name; otherwise it is one of the static operations in the table of named actions
// (the pages of GeneralUtils, the games service's screens ...). An unknown class or operation
// is reported with the button's name and runs nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

class GUIButton : public Component, public UiEventReceiver {
    DRAVIO_COMPONENT(GUIButton)
public:
    ObjRef instance;           // object whose `className` component is the target; empty: static
    std::string className;     // "MManager", "GeneralUtils" ...
    std::string functionName;  // "car3Pressed", "goToAppPage" ...

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void OnClick() override;

    // Runs the operation; false, with the reason logged, when there is none of that name.
    bool run();

    // The table of static operations, by "Class.operation".
    static std::function<void()> staticAction(const std::string& qualifiedName);
    static std::vector<std::string> staticActionNames();
};

}  // namespace dravio
