/*
 * Defines the shared animation hashes, expression names and scene names, and builds the two values
 * that cannot be constants: the privacy page address and a level's scene name.
 */
#include "foundation/GlobalVariables.h"

#include "foundation/Settings.h"
#include "platform/engine/Animator.h"

namespace sprout {

const int32_t GlobalVariables::open_animation = Animator::StringToHash("open");
const int32_t GlobalVariables::close_animation = Animator::StringToHash("close");
const int32_t GlobalVariables::idle_animation = Animator::StringToHash("idle");
const int32_t GlobalVariables::alert_animation = Animator::StringToHash("alert");

const std::string GlobalVariables::happy_expression = "happy";
const std::string GlobalVariables::sad_expression = "sad";
const std::string GlobalVariables::surprized_expression = "surprized";

const std::string GlobalVariables::home_scene = "baby_room";
const std::string GlobalVariables::gift_selection_scene = "GiftSelection";
const std::string GlobalVariables::album_scene = "album";
const std::string GlobalVariables::adjust_production_mode_save_string = "adjust_production_mode";

// Read from the current settings on each call and returned as a copy, so the caller holds no
// reference into them.
std::string GlobalVariables::privacy_policy_url() { return Settings::Current().privacy_policy_url; }

std::string GlobalVariables::LevelSceneName(int level_index) {
    // No padding or range check: 3 gives "level_3" and -1 gives "level_-1".
    return std::string(level_scene_prefix) + std::to_string(level_index);
}

}  // namespace sprout
