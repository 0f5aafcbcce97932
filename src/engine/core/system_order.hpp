#pragma once
// The order of the engine's systems: in every phase of a frame (see engine.hpp) the systems run
// from the lowest number up. This table is the one place that order is written down.
namespace dravio::SystemOrder {

inline constexpr int kAutomation = 0;        // script commands act at the start of their frame
inline constexpr int kRender = 5;            // pumps the window's events before the input reads them
inline constexpr int kInput = 10;            // this frame's keys, touches and tilt
inline constexpr int kAdOverlayKeys = 11;    // the video overlays take the back key before the game sees it
inline constexpr int kGamesScreenKeys = 15;  // so does an open leaderboard or achievements screen
inline constexpr int kUnlockNotes = 16;      // the games service's unlock notes, on the main thread
inline constexpr int kTriggers = 20;         // trigger contacts after each physics step
inline constexpr int kWatchers = 30;         // tests' and benchmarks' observers, after the contacts
inline constexpr int kAppKeys = 50;          // the program's own keys (F9 screenshot)
inline constexpr int kTweens = 500;          // after the routines
inline constexpr int kUi = 600;              // lays out and fills the UI draw list after the tweens
inline constexpr int kAudio = 900;           // voices follow this frame's sources
inline constexpr int kStoreFlush = 1000;     // writes the saved progress last, once the frame is done

}  // namespace dravio::SystemOrder
