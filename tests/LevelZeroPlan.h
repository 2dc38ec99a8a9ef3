#pragma once
// Level 0 as a player's finger meets it, learnt from a headless run of the same build (the same
// layout): where each question's careful answer is, where the child stands while it shows, the
// birthday window's next button; and screenshots read back at canvas points. The window and
// browser end-to-end tests replay it on the real screens.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameDriverHarness.h"
#include "level/AssetsManager.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/LevelAccess.h"

namespace sprout {
namespace level_zero {

struct Point {
    float x = 0.f, y = 0.f;  // canvas units, y up
};

inline std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A screenshot of the window, read back as RGB at canvas points.
class Shot {
  public:
    explicit Shot(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() { SDL_FreeSurface(s_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return s_ != nullptr; }
    // The mean colour of a canvas rect (the canvas is fitted whole into the picture, centred).
    glm::vec3 Mean(const Rect& r) const {
        const float scale = std::min(s_->w / 1080.f, s_->h / 1920.f);
        const float ox = (s_->w - 1080.f * scale) * 0.5f, oy = (s_->h - 1920.f * scale) * 0.5f;
        glm::vec3 sum{0.f};
        int n = 0;
        for (float y = r.y; y < r.y + r.height; y += 4.f)
            for (float x = r.x; x < r.x + r.width; x += 4.f) {
                int px = static_cast<int>(ox + x * scale), py = static_cast<int>(oy + (1920.f - y) * scale);
                if (px < 0 || py < 0 || px >= s_->w || py >= s_->h) continue;
                auto* p = static_cast<const Uint8*>(s_->pixels) + py * s_->pitch + px * 4;
                sum += glm::vec3(p[0], p[1], p[2]);
                ++n;
            }
        return n ? sum / static_cast<float>(n) : sum;
    }

  private:
    SDL_Surface* s_ = nullptr;
};

}  // namespace level_zero

class LevelZeroPlayer : public GameDriverHarness {
  protected:
    explicit LevelZeroPlayer(std::string data_dir_prefix) : GameDriverHarness(std::move(data_dir_prefix)) {}
    using Point = level_zero::Point;

    struct Question {
        Point answer;  // the careful answer
        Rect button;   // its button
        Rect child;    // where the child is while the question shows
        Rect card;     // the question card
    };
    struct Plan {
        std::vector<Question> questions;
        Rect next;  // the birthday window's "next" button
        // Played carelessly: the continue offer's video and "No thanks" buttons.
        Rect video, no_thanks;
    };

    // The card is up when its left margin shows the card and the answer's button its colour (the
    // left end of the button, clear of the caption), not the scene.
    static constexpr glm::vec3 kCardColour{255.f, 255.f, 255.f}, kMint{0x7c, 0xc6, 0xa8}, kSun{0xf4, 0xc5, 0x42};
    static float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }
    // The card's white shows down its left edge (inside the outline, clear of the corners).
    static bool CardShown(const level_zero::Shot& s, const Question& q) {
        return Distance(s.Mean({q.card.x + 10.f, q.card.y + 40.f, 8.f, q.card.height - 80.f}), kCardColour) < 30.f;
    }
    static bool CardUp(const level_zero::Shot& s, const Question& q) {
        // Inside the outlines and clear of the rounded corners.
        const glm::vec3 button = s.Mean({q.button.x + 20.f, q.button.y + 30.f, 12.f, q.button.height - 60.f});
        return CardShown(s, q) && std::min(Distance(button, kMint), Distance(button, kSun)) < 40.f;
    }
    using Screenshot = std::function<std::unique_ptr<level_zero::Shot>(const std::string& name)>;
    using WaitFor =
        std::function<bool(const std::string& name, const std::function<bool(const level_zero::Shot&)>&, int seconds)>;
    // Plays the learnt questions on a real screen, as a player does: waits for each card, checks
    // that the child stays in view beside it, answers, waits for the card to close; then waits
    // for the birthday window's next button.
    // With `to_birthday` false it stops after the last answer (a level played to its failure).
    void PlayOnScreen(const Plan& plan, const Screenshot& screenshot, const std::function<void(Point)>& tap,
                      const WaitFor& wait_for, bool to_birthday = true) {
        for (size_t q = 0; q < plan.questions.size(); ++q) {
            const Question& question = plan.questions[q];
            auto card_up = [&](const level_zero::Shot& s) { return CardUp(s, question); };
            const std::string name = "question-" + std::to_string(q + 1);
            ASSERT_TRUE(wait_for(name, card_up, 60)) << "question " << q + 1 << " never showed";
            std::this_thread::sleep_for(std::chrono::milliseconds(400));  // past the card's pop-in
            auto s = screenshot(name);
            ASSERT_TRUE(s && s->ok());
            EXPECT_GT(Distance(s->Mean(question.child), kCardColour), 60.f)
                << "question " << q + 1 << ": the child's region is the card's colour (covered?)";
            tap(question.answer);
            if (q == 0) {
                // The mother's reaction and the meters moving, mid-move.
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                screenshot("reaction");
            }
            // Gone, not only its tapped button greyed: the next card may have the same layout.
            ASSERT_TRUE(wait_for(
                name + "-answered", [&](const level_zero::Shot& shot) { return !CardShown(shot, question); }, 20))
                << "the card did not close after the answer to question " << q + 1;
        }
        if (!to_birthday) return;
        // The button's left end, clear of its caption.
        const Rect next{plan.next.x + 8.f, plan.next.y + 16.f, 20.f, plan.next.height - 32.f};
        EXPECT_TRUE(wait_for(
            "birthday", [&](const level_zero::Shot& s) { return Distance(s.Mean(next), kMint) < 40.f; }, 60))
            << "the birthday window never showed its next button";
    }

    static std::optional<Json> Find(const Json& ui, const std::string& suffix) {
        for (const Json& e : ui["ui"])
            if (e.value("path", "").ends_with(suffix)) return e;
        return std::nullopt;
    }
    static Rect RectOf(const Json& e) {
        const Json& r = e["rect"];
        return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    static Point Centre(const Json& e) {
        const Rect r = RectOf(e);
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // The answer of the best total (the worst with `worst`) among those that need no video.
    static int BestAnswer(bool worst = false) {
        AssetsManager* assets = LevelAccess::Assets();
        ChoicesWidget* panel = assets ? assets->choices_widget.get() : nullptr;
        ChoicesData* q = panel ? panel->current_choice_data.get() : nullptr;
        int best = 0;
        float best_sum = -1e9f;
        for (size_t i = 0; q && i < q->data.size(); ++i)
            if (const float sum = worst ? -q->data[i].ImpactSum() : q->data[i].ImpactSum();
                q->data[i].choice_type == ChoiceDataType::normal && sum > best_sum) {
                best_sum = sum;
                best = static_cast<int>(i);
            }
        return best;
    }

    // Plays the first level headless and notes where a player taps; with `careless`, the worst
    // answers until the level fails and the continue offer's "No thanks" shows (not tapped).
    Plan Learn(bool careless = false) {
        Plan plan;
        std::string last;
        for (int step = 0; step < 3000; ++step) {
            const Json ui = Run("ui");
            auto text = Find(ui, "QuestionPanel/Panel/QuestionText");
            auto first = Find(ui, "Answers/Answer0");
            if (text && first && first->value("interactable", false) && text->value("text", "") != last) {
                last = text->value("text", "");
                Question q;
                Run("step 0.5");  // past the card's pop-in
                const Json check = Run("layout_check");
                for (const Json& k : check["kept_in_view"])
                    if (k["name"] == "child") q.child = RectOf(k);
                const Json shown = Run("ui");
                q.card = RectOf(*Find(shown, "QuestionPanel/Panel"));
                const std::string path = first->value("path", "");
                const std::string answer = path.substr(0, path.size() - 1) + std::to_string(BestAnswer(careless));
                q.answer = Centre(*Find(shown, answer));
                q.button = RectOf(*Find(shown, answer));
                plan.questions.push_back(q);
                Run("tap " + answer);
            }
            if (auto no = Find(ui, "ContinueOffer/Window/Panel/NoThanksButton");
                no && no->value("interactable", false)) {
                plan.video = RectOf(*Find(ui, "ContinueOffer/Window/Panel/VideoButton"));
                plan.no_thanks = RectOf(*no);
                return plan;
            }
            if (auto next = Find(ui, "LevelComplete/Panel/NextButton"); next && next->value("interactable", false)) {
                plan.next = RectOf(*next);
                return plan;
            }
            Run("step 0.25");
        }
        return plan;
    }
};

}  // namespace sprout
