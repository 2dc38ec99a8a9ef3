#pragma once
#include <cstdint>
#include <string>

namespace sprout {

// Names shared across the game: animation triggers (kept as the animator's hash, computed
// once), expression names and scene names. Filled on first use.
class GlobalVariables {
  public:
    static const int32_t open_animation;   // "open"
    static const int32_t close_animation;  // "close"
    static const int32_t idle_animation;   // "idle"
    static const int32_t alert_animation;  // "alert"

    static const std::string happy_expression;
    static const std::string sad_expression;
    static const std::string surprized_expression;

    // The configured privacy-policy page (settings "privacy_policy_url").
    static std::string privacy_policy_url();

    static const std::string home_scene;
    static const std::string gift_selection_scene;
    // The album of a life: after the last birthday, and from the home screen.
    static const std::string album_scene;
    static const std::string adjust_production_mode_save_string;

    // Scene names that have no field of their own in the table above.
    static constexpr const char* boot_scene = "_index";
    static constexpr const char* level_scene_prefix = "level_";
    // "level_" followed by the index in decimal.
    static std::string LevelSceneName(int level_index);
};

}  // namespace sprout
