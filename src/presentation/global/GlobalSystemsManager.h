#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SaveData.h"
#include "platform/engine/Component.h"
#include "presentation/ui_kit/GenericWindowWidget.h"
#include "presentation/ui_kit/LoadingScreenWidget.h"

namespace sprout {

class SaveDataManager;
class LifeAlbum;
class CharacterManager;
class GiftManager;

// The one holder of everything that outlives a scene load. Lives on the boot scene's global
// object, which survives every load: it loads the save record at start-up, routes the player
// to the first scene, and keeps the continue state of a failed level and the first-play
// analytics counters across the level scene's reload.
class GlobalSystemsManager : public Behaviour<GlobalSystemsManager> {
  public:
    static constexpr int32_t max_level_index = 18;
    // The live manager; reads as null when there is none (a scene started outside the boot).
    static Ref<GlobalSystemsManager> globalSystemsManager;

    Ref<GenericWindowWidget> privacy_policy_window;
    Ref<LoadingScreenWidget> loading_screen_widget;
    int32_t continue_from_level = -1;
    int32_t continue_from_question = -1;
    std::optional<CharacterSaveData> continue_character_save_data;
    float continue_start_time = -1.f;
    float last_Ftue_event_time = -1.f;
    int32_t last_ftue_step_index = -1;
    Ref<GenericWindowWidget> global_error_message_window;
    Ref<CharacterManager> characterManager;
    Ref<GiftManager> giftManager;
    std::string system_start_time;

    GlobalSystemsManager();
    ~GlobalSystemsManager() override;

    // Draws the boot curtain; the routing runs once it covers the screen.
    void ContinueToGamePlay();
    void ActuallyContinueToGamePlay(bool activated);
    // The privacy-policy window's two buttons.
    void ReadPrivacyPolicy();
    void AcceptPrivacyPolicy();
    // One short vibration, only while the player has vibration on.
    void Vibrate();
    // The one shared way to tell the player that something failed; pass translated texts.
    void DisplayError(const std::string& title, const std::string& description);

    // The foundation's Translate, kept here where the game's widgets look for it.
    static std::string Translate(const std::string& id, const std::string& default_text);

    // The scene routing reads: "baby_room" for a saved age of 1 to 18, else "level_0".
    static std::string FirstSceneFor(int32_t current_level_index);

    // The child is grown up: a new life in a fresh save record that keeps only the player's
    // settings (accepted privacy policy, vibration, rating answer, music), saved at once. The
    // item catalogues' defaults step runs again for the new life in this run. The life that
    // ended is closed in the album first (its own file); gives its index among the album's
    // finished lives, or -1 when no year of it was recorded.
    static int StartNewLife();

    // For level and home scenes when they are created: true when the global services exist;
    // otherwise asks for the boot scene "_index" (the caller then does nothing else).
    static bool EnsureBooted();

    // "HH:mm:ss dd MMMM, yyyy" in universal time.
    static std::string FormatStartTime(std::chrono::system_clock::time_point time);

    void Awake() override;
    void Start() override;
    // A save the writer could not make is told to the player at the next frame.
    void Update() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<SaveDataManager> save_data_manager_;
    std::unique_ptr<LifeAlbum> life_album_;
};

}  // namespace sprout
