#include "app/app.hpp"

#include "engine/core/engine.hpp"

namespace dravio {
int runApp(int, char**) { return 0; }
}
