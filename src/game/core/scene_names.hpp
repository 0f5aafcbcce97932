#pragma once
// The names of the scenes the game's own code opens (the run scenes of the locations are
// GameStateManager::levelSceneName). Every folder of the game may name them.
namespace dravio {

inline constexpr const char* kLaunchScene = "launch";   // the scene the program starts in: the logo
inline constexpr const char* kStartUpScene = "primes";  // opened after the logo; it starts the services
inline constexpr const char* kMenuScene = "menu";       // the main menu

}  // namespace dravio
