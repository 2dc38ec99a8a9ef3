#pragma once

namespace sprout {

class Engine;
class HeadlessDriver;

// The scene the game starts in.
inline constexpr const char* kFirstScene = "_index";

// Registers every scene builder the game has and, when a driver is given, the game's driver
// commands. Call once per engine, before the first frame.
void RegisterGame(Engine& engine, HeadlessDriver* driver);

}  // namespace sprout
