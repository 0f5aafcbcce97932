/*
 * Keeps an on/off value and announces its changes. Scene data and clicks both end in setValue(),
 * which drops repeats, stores the value and, once the component has started, updates the checkmark
 * and runs the handlers. onStart() shows the value loaded before that.
 */
#include "engine/ui/checkbox.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/handlers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Checkbox);

void Checkbox::fields(FieldVisitor& v) {
    v.property("value", PropertyField(
                            "bool", [this] { return Json(value_); },
                            [this](const Json& j, FieldContext& ctx) {
                                bool b = false;
                                if (!FieldCodec<bool>::fromJson(j, b, ctx)) return false;
                                setValue(b);
                                return true;
                            }))
        .about("on or off");
    v("onChange", onChange).unit("handler").about("\"Component.handler\" run on every change");
    v("onChecked", onChecked).unit("handler").about("run after onChange when switched on");
    v("onUnchecked", onUnchecked).unit("handler").about("run after onChange when switched off");
    v("checkmark", checkmark).unit("object").about("shown while on");
}

void Checkbox::onStart() { updateVisuals(); }

void Checkbox::updateVisuals() {
    if (GameObject* m = checkmark.get()) m->setActive(value_);
}

void Checkbox::setValue(bool on) {
    // A handler that sets the same value again ends here instead of looping.
    if (on == value_) return;
    value_ = on;
    // Values from the scene data arrive before the first frame: they set the switch quietly.
    if (!started()) return;
    updateVisuals();
    // Switching on runs onChange, then onChecked. An empty name is skipped; a failed one is logged
    // and the next still runs.
    for (const std::string* h : {&onChange, on ? &onChecked : &onUnchecked}) {
        if (h->empty()) continue;
        std::string err;
        if (!invokeAction(*h, err)) log::error("checkbox '{}': {}", gameObject().name, err);
    }
}

}  // namespace dravio
