// The real game window on a virtual X display, clicked with xdotool as a player would: from the
// boot through every question of the first level to the birthday window. Where to click is
// learnt from a headless run of the same build (the same layout), so the test follows the
// content. Screenshots land in <build>/window_e2e/. Skipped when xvfb-run or xdotool is missing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameDriverHarness.h"
#include "level/AssetsManager.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/LevelAccess.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Point {
    float x = 0.f, y = 0.f;  // canvas units, y up
};

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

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

class WindowEndToEnd : public GameDriverHarness {
  protected:
    WindowEndToEnd() : GameDriverHarness("sprout_window_e2e_") {}

    struct Question {
        Point answer;  // the careful answer
        Rect button;   // its button
        Rect child;    // where the child is while the question shows
        Rect card;     // the question card
    };
    struct Plan {
        std::vector<Question> questions;
        Rect next;  // the birthday window's "next" button
    };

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
    static int BestAnswer() {
        AssetsManager* assets = LevelAccess::Assets();
        ChoicesWidget* panel = assets ? assets->choices_widget.get() : nullptr;
        ChoicesData* q = panel ? panel->current_choice_data.get() : nullptr;
        int best = 0;
        float best_sum = -1e9f;
        for (size_t i = 0; q && i < q->data.size(); ++i)
            if (q->data[i].choice_type == ChoiceDataType::normal && q->data[i].ImpactSum() > best_sum) {
                best_sum = q->data[i].ImpactSum();
                best = static_cast<int>(i);
            }
        return best;
    }

    // Plays the first level headless and notes where a player taps.
    Plan Learn() {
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
                const std::string answer = path.substr(0, path.size() - 1) + std::to_string(BestAnswer());
                q.answer = Centre(*Find(shown, answer));
                q.button = RectOf(*Find(shown, answer));
                plan.questions.push_back(q);
                Run("tap " + answer);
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

TEST_F(WindowEndToEnd, ClickedFromTheBootThroughEveryAnswerToTheBirthdayWindow) {
    if (Shell("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && echo yes") != "yes")
        GTEST_SKIP() << "xvfb-run or xdotool is missing: the window end-to-end test is skipped "
                        "(scripts/install-deps.sh installs both)";
    const Plan plan = Learn();
    ASSERT_FALSE(plan.questions.empty()) << "the headless run never saw a question";
    for (const Question& q : plan.questions) ASSERT_GT(q.child.width, 0.f) << "no child beside a question";

    const fs::path work = fs::path(::testing::TempDir()) / ("sprout_window_e2e_run_" + std::to_string(::getpid()));
    const fs::path shots = fs::path(SPROUT_BINARY_DIR) / "window_e2e";
    fs::remove_all(work);
    fs::create_directories(work / "data");
    fs::remove_all(shots);
    fs::create_directories(shots);

    // A virtual display that lives until the test touches `done`.
    const std::string w = work.string();
    std::system(("xvfb-run -a -s '-screen 0 540x960x24' sh -c 'echo $DISPLAY $XAUTHORITY > " + Quote(w + "/display") +
                 "; while [ ! -e " + Quote(w + "/done") + " ]; do sleep 0.2; done' >/dev/null 2>&1 &")
                    .c_str());
    std::string display;
    for (int i = 0; i < 100 && display.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(work / "display");
        std::getline(in, display);
    }
    struct Finish {
        std::string dir, game_pid;
        ~Finish() {
            if (!game_pid.empty()) std::system(("kill " + game_pid + " 2>/dev/null").c_str());
            std::ofstream(dir + "/done") << "done";
        }
    } finish{w, ""};
    ASSERT_FALSE(display.empty()) << "xvfb-run started no display";
    // "DISPLAY XAUTHORITY": the display and the key to it that xvfb-run made.
    const size_t space = display.find(' ');
    const std::string env = "DISPLAY=" + display.substr(0, space) + " " +
                            (space == std::string::npos ? "" : "XAUTHORITY=" + Quote(display.substr(space + 1)) + " ");

    finish.game_pid = Shell("cd " + Quote(w) + " && " + env + "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
                            Quote(std::string(SPROUT_BINARY_DIR) + "/sprout") + " --quiet --data-dir " +
                            Quote(w + "/data") + " --size 540x960 >game.log 2>&1 & echo $!");
    ASSERT_FALSE(finish.game_pid.empty());
    const std::string window =
        Shell(env + "timeout 20 xdotool search --sync --pid " + finish.game_pid + " 2>/dev/null | head -1");
    ASSERT_FALSE(window.empty()) << "the game window never appeared";

    auto newest = [&] {
        int most = 0;
        for (const auto& f : fs::directory_iterator(work / "data")) {
            const std::string n = f.path().filename().string();
            if (n.starts_with("screenshot-") && n.ends_with(".png")) most = std::max(most, std::atoi(n.c_str() + 11));
        }
        return most;
    };
    // Presses F12 (the game's own screenshot key) and reads the new picture back.
    auto screenshot = [&](const std::string& name) -> std::unique_ptr<Shot> {
        const int before = newest();
        Shell(env + "xdotool windowfocus --sync " + window + " key F12 2>/dev/null");
        for (int i = 0; i < 50 && newest() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (newest() == before) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the file finish
        const fs::path saved = work / "data" / ("screenshot-" + std::to_string(newest()) + ".png");
        fs::copy_file(saved, shots / (name + ".png"), fs::copy_options::overwrite_existing);
        return std::make_unique<Shot>(saved.string());
    };
    auto click = [&](Point p) {
        const int x = static_cast<int>(p.x * 0.5f), y = static_cast<int>((1920.f - p.y) * 0.5f);
        Shell(env + "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
              " click 1 2>/dev/null");
    };
    const glm::vec3 card_colour{255.f, 255.f, 255.f};
    auto distance = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b); };
    auto wait_for = [&](const std::string& name, const std::function<bool(const Shot&)>& pred, int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        int n = 0;
        while (Clock::now() < until) {
            auto s = screenshot(name + "-" + std::to_string(++n));
            if (s && s->ok() && pred(*s)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    };
    // The card is up when its left margin shows the card and the answer's button its colour (the
    // left end of the button, clear of the caption), not the scene.
    const glm::vec3 mint{0x7c, 0xc6, 0xa8}, sun{0xf4, 0xc5, 0x42};
    auto card_up_at = [&](const Shot& s, const Question& q) {
        // Inside the outlines and clear of the rounded corners.
        const glm::vec3 button = s.Mean({q.button.x + 20.f, q.button.y + 30.f, 12.f, q.button.height - 60.f});
        return distance(s.Mean({q.card.x + 10.f, q.card.y + 40.f, 8.f, q.card.height - 80.f}), card_colour) < 30.f &&
               std::min(distance(button, mint), distance(button, sun)) < 40.f;
    };

    for (size_t q = 0; q < plan.questions.size(); ++q) {
        const Question& question = plan.questions[q];
        auto card_up = [&](const Shot& s) { return card_up_at(s, question); };
        const std::string name = "question-" + std::to_string(q + 1);
        ASSERT_TRUE(wait_for(name, card_up, 60)) << "question " << q + 1 << " never showed";
        std::this_thread::sleep_for(std::chrono::milliseconds(400));  // past the card's pop-in
        auto s = screenshot(name);
        ASSERT_TRUE(s && s->ok());
        const glm::vec3 child = s->Mean(question.child);
        EXPECT_GT(distance(child, card_colour), 60.f)
            << "question " << q + 1 << ": the child's region is the card's colour (covered?)";
        click(question.answer);
        ASSERT_TRUE(wait_for(
            name + "-answered", [&](const Shot& shot) { return !card_up(shot); }, 20))
            << "the card did not close after the answer to question " << q + 1;
    }
    // The button's left end, clear of its caption.
    const Rect next{plan.next.x + 8.f, plan.next.y + 16.f, 20.f, plan.next.height - 32.f};
    EXPECT_TRUE(wait_for(
        "birthday", [&](const Shot& s) { return distance(s.Mean(next), mint) < 40.f; }, 60))
        << "the birthday window never showed its next button";
}

}  // namespace
}  // namespace sprout
