#pragma once

namespace sprout {

class AssetsManager;
class GameManager;
class LevelInstanceManager;
class LevelCarryOver;

// What level code asks of its running level: the level scene's registry, the current play of
// the level and its current section. Each reads as null when no level scene is running (or it
// is not wired yet), so callers check before use.
class LevelAccess {
  public:
    static AssetsManager* Assets();
    static GameManager* Game();
    static LevelInstanceManager* ActiveSection();
    // The carry-over on the live global object, added the first time it is asked for; null
    // without a global object (a level scene started outside the boot).
    static LevelCarryOver* CarryOver();
};

}  // namespace sprout
