/*
 * Keeps each shelter on the live list from construction to destruction, and describes its box to
 * data as a centre and edge lengths in the object's space.
 */
#include "engine/render/particle_shelter.hpp"

#include "engine/core/registry.hpp"
#include "engine/render/live_list.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(ParticleShelter);

ParticleShelter::ParticleShelter() { LiveList<ParticleShelter>::add(this); }
ParticleShelter::~ParticleShelter() { LiveList<ParticleShelter>::remove(this); }

void ParticleShelter::fields(FieldVisitor& v) {
    v("center", center).unit("world units").about("middle of the sheltered box, in the object's space");
    v("size", size).unit("world units").range(0, 1000000).about("edges of the sheltered box, in the object's space");
}

}  // namespace dravio
