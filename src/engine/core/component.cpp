/*
 * Component calls that need the world: enable changes and routines are passed to the owning
 * object's world, and without an owner those calls do nothing beyond setting the flag or logging.
 */
#include "engine/core/component.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace dravio {

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (go_) go_->world().componentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && go_ && !go_->destroyed() && go_->activeInHierarchy(); }

RoutineId Component::startRoutine(Routine r) {
    // Only the object's state counts here, so a disabled component on an active object can still
    // start one; 0 means nothing started.
    if (!go_ || go_->destroyed() || !go_->activeInHierarchy()) {
        log::warn("{} on '{}' cannot start a routine while its object is inactive", typeName(),
                  go_ ? go_->name : std::string("?"));
        return 0;
    }
    return go_->world().routines().start(this, std::move(r));
}

void Component::stopRoutine(RoutineId id) {
    if (go_) go_->world().routines().stop(id);
}

void Component::stopAllRoutines() {
    if (go_) go_->world().routines().stopAll(this);
}

}  // namespace dravio
