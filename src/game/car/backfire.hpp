#pragma once
// Backfire: the flashes out of the player car's exhaust, and their bang, that some gear
// changes fire.
#include <vector>

#include "engine/core/object_ref.hpp"

namespace dravio {

class Backfire {
public:
    int backfiresFired = 0;  // gear changes that fired the backfire

    // Puts a flash on each exhaust mark that the car has (the first and the second pipe).
    void setUp(GameObject* firstPipe, GameObject* secondPipe);
    void fire();

private:
    std::vector<ObjRef> flashes_;
};

}  // namespace dravio
