#pragma once
#include <string>

namespace sprout {

class Engine;
class HeadlessDriver;

// The scene the game starts in.
inline constexpr const char* kFirstScene = "_index";

// Registers every scene builder the game has and, when a driver is given, the game's driver
// commands. Call once per engine, before the first frame.
void RegisterGame(Engine& engine, HeadlessDriver* driver);

// The table of the game's music and effects: content/audio/sounds.json in the content folder.
std::string SoundTable();

// `--save <file>`: call after the data directory and settings are chosen and before the first
// frame. Copies that save (encrypted, or its plain JSON) into the data directory as
// game_data.dat, so the normal boot loads it. False with the reason when it is unusable.
// Loads and checks every authored content file (levels, questions, texts, catalogues) once;
// false with every problem in `report` (file, place, reason) when the game cannot start.
bool CheckContent(std::string* report);

bool UseStartingSave(const std::string& path, std::string* error);

}  // namespace sprout
