/*
 * Turns touches and code calls into one stored value between 0 and 1. Both go through setValue,
 * which clamps, snaps and compares before it moves the child objects and runs the handler. Touch
 * positions are read in the local space of the track, the widget on the slider's own object.
 */
#include "engine/ui/slider.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/handlers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/widget.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Slider);

void Slider::fields(FieldVisitor& v) {
    v.property("value", PropertyField(
                            "float", [this] { return Json(value_); },
                            [this](const Json& j, FieldContext& ctx) {
                                float f = 0.f;
                                if (!FieldCodec<float>::fromJson(j, f, ctx)) return false;
                                setValue(f);
                                return true;
                            }))
        .unit("0..1")
        .range(0, 1)
        .about("the slider's value");
    v("numberOfSteps", numberOfSteps)
        .unit("stops")
        .range(0, 100000)
        .about("0: continuous; n >= 2: the value snaps to n evenly spaced stops");
    v("onChange", onChange).unit("handler").about("\"Component.handler\" run on a change; empty: none");
    v("thumb", thumb).unit("object").about("child placed at the value");
    v("fill", fill).unit("object").about("child sprite stretched from the left end to the value");
}

Widget* Slider::track() const { return gameObject().getComponent<Widget>(); }

// Values set before the start skip the visuals, so the thumb and fill are first placed here.
void Slider::onStart() { updateVisuals(); }

void Slider::setValue(float v) {
    if (!std::isfinite(v)) {
        log::warn("slider '{}': ignored a value that is not a number", gameObject().name);
        return;
    }
    v = clamp01(v);
    // With 5 stops, 0.6 becomes 2.4 steps, rounds to 2 and gives 0.5.
    if (numberOfSteps >= 2) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    // Compared after snapping, so a drag that stays within one stop does not run the handler
    // again.
    if (v == value_) return;
    // Stored before the handler runs, so that a handler reading value() gets the new one.
    value_ = v;
    // Values from the scene data arrive before the first frame: they set the slider quietly.
    if (!started()) return;
    updateVisuals();
    if (!onChange.empty()) {
        std::string err;
        if (!invokeAction(onChange, err)) log::error("slider '{}': {}", gameObject().name, err);
    }
}

void Slider::updateVisuals() {
    Widget* t = track();
    if (!t) return;
    const Vec4 r = t->localRect();
    const float left = r.x, w = r.z - r.x;
    if (GameObject* f = fill.get()) {
        if (auto* fw = f->getComponent<Widget>()) {
            // With the pivot on its left edge the fill grows to the right only. On a track from
            // -100 to 100, a value of 0.25 makes the fill 50 wide and puts the thumb at -50.
            fw->pivot.x = 0.f;
            fw->width = w * value_;
            Vec3 p = f->transform.localPosition();
            p.x = left;
            f->transform.setLocalPosition(p);
        }
    }
    if (GameObject* th = thumb.get()) {
        Vec3 p = th->transform.localPosition();
        p.x = left + w * value_;
        th->transform.setLocalPosition(p);
    }
}

void Slider::followTouch() {
    Vec2 pixel;
    Widget* t = track();
    if (!t || !ui::touchPosition(pixel)) return;
    Vec2 local;
    if (!t->placement().valid || !t->placement().toLocal(pixel, local)) return;
    const Vec4 r = t->localRect();
    // A track without width has no position to divide by; the value stays as it was.
    if (r.z - r.x <= 0.f) return;
    setValue((local.x - r.x) / (r.z - r.x));
}

void Slider::OnPress(bool pressed) {
    // A release changes nothing: the value stays where the last press or drag left it.
    if (pressed) followTouch();
}

// The drag distance is not used; the touch position is read afresh, so the thumb stays under the
// finger and no error adds up.
void Slider::OnDrag(Vec2) { followTouch(); }

}  // namespace dravio
