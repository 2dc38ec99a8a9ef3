#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "level/complete/RateUsLayout.h"
#include "platform/engine/FieldRule.h"
#include "presentation/ui_kit/UiRect.h"

namespace sprout {

// Where the level's UI stands: the question card, the meters' neighbours (age, coins, home), the
// failure, continue and birthday windows and the rating prompt. Authored in content/ui/level_layout.json; canvas units
// of the 1080 x 1920 reference canvas, +y up, positions from the anchor to the rect's pivot.
struct LevelLayout {
    static constexpr const char* kContentFile = "ui/level_layout.json";

    using Rect = UiRect;
    // The child's portrait in a window: its anchor, the point of its feet and its width.
    struct Portrait {
        glm::vec2 anchor{0.5f}, position{0.f};
        float width = 0.f;

        template <typename Field>
        static void ForEachField(Field&& field) {
            field("anchor", &Portrait::anchor, FieldRule::Required());
            field("position", &Portrait::position, FieldRule::Required());
            field("width", &Portrait::width, FieldRule::Required().Above(0));
        }
    };

    // The question card. The question and the answers keep the card's padding from its top and
    // bottom (set by the card, which sizes itself to them).
    struct QuestionPanel {
        Rect panel, question, answers;
        glm::vec2 answer_size{0.f};
        Rect video_icon, sparkle;  // on an answer's top-right corner
        // Where the answers go, by how many there are, centred on the answers block.
        std::vector<Rect> four, three, two, side;

        template <typename Field>
        static void ForEachField(Field&& field) {
            using Q = QuestionPanel;
            field("panel", &Q::panel, FieldRule::Required());
            field("question", &Q::question, FieldRule::Required());
            field("answers", &Q::answers, FieldRule::Required());
            field("answer_size", &Q::answer_size, FieldRule::Required());
            field("video_icon", &Q::video_icon, FieldRule::Required());
            field("sparkle", &Q::sparkle, FieldRule::Required());
            field("four", &Q::four, FieldRule::Required());
            field("three", &Q::three, FieldRule::Required());
            field("two", &Q::two, FieldRule::Required());
            field("side", &Q::side, FieldRule::Required());
        }
    };
    // Below the meters: the home button, the age pill with its progress line, the coins.
    struct Hud {
        Rect home_button, progress, age_text, line_holder, line, coin_panel, coin_icon;

        template <typename Field>
        static void ForEachField(Field&& field) {
            field("home_button", &Hud::home_button, FieldRule::Required());
            field("progress", &Hud::progress, FieldRule::Required());
            field("age_text", &Hud::age_text, FieldRule::Required());
            field("line_holder", &Hud::line_holder, FieldRule::Required());
            field("line", &Hud::line, FieldRule::Required());
            field("coin_panel", &Hud::coin_panel, FieldRule::Required());
            field("coin_icon", &Hud::coin_icon, FieldRule::Required());
        }
    };
    // The offer to continue a failed level: the child, the countdown, the ways on.
    struct ContinueOffer {
        glm::vec2 panel_size{0.f};
        Portrait child;
        Rect countdown, countdown_face;  // round: their corners are half their width
        Rect coins_button, video_button, video_icon, no_thanks_button;

        template <typename Field>
        static void ForEachField(Field&& field) {
            using C = ContinueOffer;
            field("panel_size", &C::panel_size, FieldRule::Required());
            field("child", &C::child, FieldRule::Required());
            field("countdown", &C::countdown, FieldRule::Required());
            field("countdown_face", &C::countdown_face, FieldRule::Required());
            field("coins_button", &C::coins_button, FieldRule::Required());
            field("video_button", &C::video_button, FieldRule::Required());
            field("video_icon", &C::video_icon, FieldRule::Required());
            field("no_thanks_button", &C::no_thanks_button, FieldRule::Required());
        }
    };
    // The birthday window.
    struct Birthday {
        glm::vec2 panel_size{0.f};
        float panel_y = 0.f;  // from the screen's centre
        Rect age;
        Portrait child;
        Rect cake, age_bar, confetti;
        std::vector<glm::vec2> confetti_bits;  // in the confetti's rect, from its centre
        glm::vec2 confetti_bit_size{0.f};
        Rect confetti_rain, reward, claim_button, claim_video_icon, multiplier, next_button, replay_button;

        template <typename Field>
        static void ForEachField(Field&& field) {
            using B = Birthday;
            field("panel_size", &B::panel_size, FieldRule::Required());
            field("panel_y", &B::panel_y, FieldRule::Required());
            field("age", &B::age, FieldRule::Required());
            field("child", &B::child, FieldRule::Required());
            field("cake", &B::cake, FieldRule::Required());
            field("age_bar", &B::age_bar, FieldRule::Required());
            field("confetti", &B::confetti, FieldRule::Required());
            field("confetti_bits", &B::confetti_bits, FieldRule::Required().NonEmpty());
            field("confetti_bit_size", &B::confetti_bit_size, FieldRule::Required());
            field("confetti_rain", &B::confetti_rain, FieldRule::Required());
            field("reward", &B::reward, FieldRule::Required());
            field("claim_button", &B::claim_button, FieldRule::Required());
            field("claim_video_icon", &B::claim_video_icon, FieldRule::Required());
            field("multiplier", &B::multiplier, FieldRule::Required());
            field("next_button", &B::next_button, FieldRule::Required());
            field("replay_button", &B::replay_button, FieldRule::Required());
        }
    };

    QuestionPanel question_panel;
    Hud hud;
    glm::vec2 failed_window_size{0.f};
    ContinueOffer continue_offer;
    Birthday birthday;
    RateUsLayout rate_us;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("question_panel", &LevelLayout::question_panel, FieldRule::Required());
        field("hud", &LevelLayout::hud, FieldRule::Required());
        field("failed_window_size", &LevelLayout::failed_window_size, FieldRule::Required());
        field("continue_offer", &LevelLayout::continue_offer, FieldRule::Required());
        field("birthday", &LevelLayout::birthday, FieldRule::Required());
        field("rate_us", &LevelLayout::rate_us, FieldRule::Required());
    }

    // The layout file below the content folder; nullopt with every problem ("file: key: reason",
    // a line each) in `error`.
    static std::optional<LevelLayout> Load(const std::string& path, std::string* error);
    static std::optional<LevelLayout> LoadShipped(std::string* error);
};

}  // namespace sprout
