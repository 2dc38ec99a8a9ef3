// The autoplay bot (`sprout --autoplay`): plays whole lives through the real UI with one of its
// policies, checks the invariants every frame and prints a JSON line per level. Called from
// main.cpp, tests/app/autoplay_soak_test.cpp and the benchmarks.
#include "app/Autoplay.h"

#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // access

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <span>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "app/GameRegistry.h"
#include "foundation/SaveDataManager.h"
#include "level/AssetsManager.h"
#include "level/ChoiceButton.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StopRequest.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/WriteBehind.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDescription.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/GenericButton.h"

namespace sprout {

bool ParseAutoplayPolicy(std::string_view text, AutoplayPolicy& out) {
    for (AutoplayPolicy p : {AutoplayPolicy::Careful, AutoplayPolicy::Careless, AutoplayPolicy::Random})
        if (text == AutoplayPolicyName(p)) {
            out = p;
            return true;
        }
    return false;
}

const char* AutoplayPolicyName(AutoplayPolicy policy) {
    switch (policy) {
        case AutoplayPolicy::Careful:
            return "careful";
        case AutoplayPolicy::Careless:
            return "careless";
        case AutoplayPolicy::Random:
            return "random";
    }
    return "?";
}

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The bot looks at the screen this often (game frames): a quick player, not a machine gun.
constexpr int kLookEvery = 15;
// An ad slows game time to a crawl, so a run is also stuck after this much real time.
constexpr double kStuckRealtimeSeconds = 600.0;
// Game seconds before the bot taps the same element again.
constexpr double kRetapSeconds = 3.0;
// Shop taps (open a shop, pick, buy) a visit home allows before the bot closes up and plays.
constexpr int kShopTapsPerVisit = 6;

// What a tap on an element does for the bot.
enum class Role {
    None,      // not a way forward (options, home, replay, links out)
    Answer,    // a question's answer
    Forward,   // moves the story on (claim, next, gift, play, close an ad)
    Continue,  // the continue offer: coins or a video
    Decline,   // the continue offer declined
    Shop,      // opens a shop, picks an item, buys it
    Back,      // closes a window or a shop
    Play,      // home: on to the next level
};

bool PathHas(std::string_view path, std::string_view part) { return path.find(part) != std::string_view::npos; }

// On the full-screen ad (what a tap does there changes with the ad).
Role AdRole(const Object& o) {
    // A rewarded video is watched to its end: closing it early forfeits the reward.
    if (auto* net = SimulatedAdNetwork::Installed())
        if (net->Showing().kind == AdKind::Rewarded && !net->Showing().reward_granted) return Role::None;
    return o.name() == "CloseButton" ? Role::Forward : Role::None;
}

bool OnAd(const Object& o, std::string_view path) {
    return !o.GetComponent<ChoiceButton>() && PathHas(path, "AdOverlay");
}

Role RoleOf(const Object& o, std::string_view path) {
    if (o.GetComponent<ChoiceButton>()) return Role::Answer;
    const std::string& n = o.name();
    if (PathHas(path, "AdOverlay")) return AdRole(o);
    if (PathHas(path, "ContinueOffer")) {
        if (n == "CoinsButton" || n == "VideoButton") return Role::Continue;
        if (n == "NoThanksButton") return Role::Decline;
        return Role::None;
    }
    if (PathHas(path, "RateUs")) return n == "NoButton" ? Role::Forward : Role::None;
    if (n == "PlayButton") return Role::Play;
    if (n == "ClaimButton" || n == "NextButton" || n == "CollectButton" || n == "AcceptButton" ||
        n == "AcceptAllButton")
        return Role::Forward;
    if (n == "EditRoomButton" || n == "EditClothesButton" || n.starts_with("ItemButton") || n == "BuyButton")
        return Role::Shop;
    if (n == "CloseButton" || n == "BackButton" || n == "KeepButton") return Role::Back;
    if (PathHas(path, "GiftSelection") && n.ends_with("Button")) return Role::Forward;
    if (PathHas(path, "Consent") && (n == "AcceptButton" || n == "AgreeButton" || n == "OkButton"))
        return Role::Forward;
    return Role::None;
}

// Which pointer handler a component type is, found by a cast once per type.
enum class HandlerKind : uint8_t { None, Game, Button, Toggle };

HandlerKind KindOf(const Component& c) {
    // A small direct-mapped memo in front of the map: a screen has few component types.
    struct Slot {
        const std::type_info* type = nullptr;
        HandlerKind kind = HandlerKind::None;
    };
    static Slot memo[64];
    const std::type_info* type = &c.Type();
    Slot& slot = memo[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
    if (slot.type == type) return slot.kind;
    static std::unordered_map<const std::type_info*, HandlerKind> kinds;
    auto [it, fresh] = kinds.try_emplace(type, HandlerKind::None);
    if (fresh) {
        if (dynamic_cast<const GenericButton*>(&c))
            it->second = HandlerKind::Game;
        else if (dynamic_cast<const Button*>(&c))
            it->second = HandlerKind::Button;
        else if (dynamic_cast<const Toggle*>(&c))
            it->second = HandlerKind::Toggle;
    }
    slot = {type, it->second};
    return it->second;
}

// Whether the element's own handler would act on a tap now.
bool HandlerReady(const Object& o) {
    for (auto& c : o.Components()) {
        if (!c->enabled()) continue;
        switch (KindOf(*c)) {
            case HandlerKind::Game:
                return static_cast<const GenericButton*>(c.get())->button_enabled;
            case HandlerKind::Button:
                return static_cast<const Button*>(c.get())->interactable;
            case HandlerKind::Toggle:
                return static_cast<const Toggle*>(c.get())->interactable;
            case HandlerKind::None:
                break;
        }
    }
    return false;
}

bool HasHandler(const Object& o) {
    for (auto& c : o.Components())
        if (KindOf(*c) != HandlerKind::None) return true;
    return false;
}

// An element of the screen that takes taps, as the bot knows it between changes of the
// hierarchy: its path and what a tap on it does (an ad's buttons depend on the ad), found the
// first time the element is ready.
struct Element {
    Ref<Object> object;
    bool known = false;
    bool ad = false;
    Role role = Role::None;
    std::string path;

    Role RoleNow(const Object& o) {
        if (!known) {
            path = EventSystem::ElementPath(&o);
            ad = OnAd(o, path);
            if (!ad) role = RoleOf(o, path);
            known = true;
        }
        return ad ? AdRole(o) : role;
    }
};

// Hidden ones are listed too: whether an element is shown and ready is asked at each look.
void CollectElements(Object* o, std::vector<Element>& out) {
    if (HasHandler(*o)) {
        out.emplace_back();
        out.back().object = o;
    }
    for (size_t i = 0; i < o->ChildCount(); ++i) CollectElements(o->Child(i), out);
}

// Buttons live on canvases: each outermost canvas's tree, in the scenes' order (the world's
// objects are not walked).
void CollectElements(const Engine& engine, std::vector<Element>& out) {
    for (Canvas* c : Canvas::Outermost(engine)) CollectElements(c->gameObject(), out);
}

struct Meters {
    float brain = 50.f, heart = 50.f, moral = 50.f;
};

Json MetersJson(const Meters& m) { return Json{{"brain", m.brain}, {"heart", m.heart}, {"moral", m.moral}}; }

bool MeterOk(float v) { return std::isfinite(v) && v >= 0.f && v <= 100.f; }

// One level as the bot played it.
struct LevelRecord {
    int age = -1;
    std::vector<int> answers;
    Meters meters;
    int coins_start = 0;
    int pay = 0;  // coins gained in the level
    int failures = 0;
    int continues = 0;
    int ads = 0;
    bool finished = false;
    double game_start = 0.0;
    std::chrono::steady_clock::time_point wall_start;
};

class Bot {
  public:
    Bot(Engine& engine, EventSystem& events, const AutoplayOptions& options, std::ostream& out)
        : engine_(engine), events_(events), options_(options), out_(out), rng_(options.seed) {}

    AutoplayResult Run() {
        const auto wall_start = std::chrono::steady_clock::now();
        const double game_start = Time::time, real_start = Time::unscaledTime;
        last_progress_game_ = Time::time;
        last_progress_real_ = Time::unscaledTime;
        int look = 0;
        // A stop request (SIGTERM, SIGINT) ends the run between frames, with the summary.
        while (result_.ok && result_.lives < options_.lives && !StopRequest::Requested()) {
            if (options_.frame_hook) options_.frame_hook(true);
            engine_.Tick(kFrame);
            if (options_.frame_hook) options_.frame_hook(false);
            ++result_.frames;
            WatchScene();
            CheckInvariants();
            if (!result_.ok) break;
            if (++look >= kLookEvery) {
                look = 0;
                Look();
            }
            if (Time::time - last_progress_game_ > options_.stuck_seconds ||
                Time::unscaledTime - last_progress_real_ > kStuckRealtimeSeconds)
                Fail("stuck: no tappable way forward for " + std::to_string(options_.stuck_seconds) +
                     " s of game time in " + engine_.ActiveSceneName());
        }
        if (level_.age >= 0 && !result_.ok) EndLevel();
        Record("quit");
        result_.game_seconds = Time::time - game_start;
        result_.real_seconds = Time::unscaledTime - real_start;
        result_.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        Json summary{{"summary", true},
                     {"policy", AutoplayPolicyName(options_.policy)},
                     {"seed", options_.seed},
                     {"ok", result_.ok},
                     {"lives", result_.lives},
                     {"levels", result_.levels},
                     {"frames", result_.frames},
                     {"game_seconds", result_.game_seconds},
                     {"real_seconds", result_.real_seconds},
                     {"wall_seconds", result_.wall_seconds},
                     {"speed", result_.wall_seconds > 0 ? result_.game_seconds / result_.wall_seconds : 0.0}};
        if (!result_.ok) summary["problem"] = result_.problem;
        if (StopRequest::Requested()) summary["stopped_by_signal"] = StopRequest::Signal();
        out_ << summary.dump() << '\n';
        out_.flush();
        return result_;
    }

  private:
    static int LevelAge(const std::string& scene) {
        if (!scene.starts_with("level_")) return -1;
        return std::atoi(scene.c_str() + 6);
    }

    void Fail(std::string why) {
        if (!result_.ok) return;
        if (options_.trace) {
            Log::Infof("autoplay: time scale {}, screen:", Time::timeScale);
            for (const Json& e : DescribeUi(engine_)) Log::Info("  " + e.dump());
        }
        result_.ok = false;
        result_.problem = std::move(why);
    }

    void Progress() {
        last_progress_game_ = Time::time;
        last_progress_real_ = Time::unscaledTime;
    }

    SaveData* Save() const { return SaveDataManager::Live(); }

    // Level records follow the active scene: entering level_N starts one, leaving ends it.
    void WatchScene() {
        // A new scene may take the memory of the one it replaced: compare names too (only when
        // the scene is not the very one seen last, which its serial tells at once).
        Scene* active = engine_.ActiveScene();
        const uint64_t serial = active ? active->serial() : 0;
        if (active == scene_ && serial != scene_serial_) {
            scene_serial_ = serial;
            if (active && active->name() != scene_name_) scene_ = nullptr;
        }
        if (active != scene_) {
            scene_ = active;
            scene_serial_ = serial;
            const std::string name = active ? active->name() : "";
            scene_name_ = name;
            if (options_.trace) Log::Infof("autoplay: {:.1f} s, scene {}", Time::time, name);
            const int age = LevelAge(name);
            Progress();
            shop_taps_left_ = kShopTapsPerVisit;
            // A continue may load the level again: the same level goes on.
            if (!(continued_ && age == level_.age && !level_.finished)) {
                if (level_.age >= 0) EndLevel();
                if (age >= 0) StartLevel(age);
            }
            continued_ = false;
        }
        if (level_.age < 0) return;
        if (auto* n = SimulatedAdNetwork::Installed()) {
            AdKind k = n->Showing().kind;
            if (k != ad_kind_ && (k == AdKind::Interstitial || k == AdKind::Rewarded)) ++level_.ads;
            ad_kind_ = k;
        }
        SaveData* save = Save();
        if (!save) return;
        if (save->coin_count > coins_) level_.pay += save->coin_count - coins_;
        coins_ = save->coin_count;
        if (!level_.finished && save->current_level_index > level_.age) {
            level_.finished = true;  // the meters were just reset for the next level: keep the last ones
            if (level_.age >= GlobalSystemsManager::max_level_index) life_done_ = true;
        }
        if (!level_.finished)
            if (GameManager* g = LiveGame()) {
                const CharacterSaveData& c = g->active_character_save_data;
                level_.meters = {c.brain_health, c.heart_health, c.moral_health};
            }
    }

    static GameManager* LiveGame() { return LevelAccess::Game(); }

    void StartLevel(int age) {
        level_ = LevelRecord{};
        level_.age = age;
        level_.game_start = Time::time;
        level_.wall_start = std::chrono::steady_clock::now();
        if (SaveData* s = Save()) coins_ = level_.coins_start = s->coin_count;
        failed_questions_.clear();
        current_question_.clear();
        offer_shown_ = false;
    }

    void EndLevel() {
        if (level_.finished) ++result_.levels;
        Json line{{"age", level_.age},
                  {"finished", level_.finished},
                  {"answers", level_.answers},
                  {"meters", MetersJson(level_.meters)},
                  {"pay", level_.pay},
                  {"failures", level_.failures},
                  {"continues", level_.continues},
                  {"ads", level_.ads},
                  {"game_seconds", Time::time - level_.game_start},
                  {"wall_seconds",
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - level_.wall_start).count()}};
        out_ << line.dump() << std::endl;
        level_ = LevelRecord{};
        if (life_done_) {
            life_done_ = false;
            ++result_.lives;
            CheckSaveDecodes();
        }
    }

    void CheckInvariants() {
        SaveData* save = Save();
        if (!save) return;
        if (save->coin_count < 0) Fail("negative coins: " + std::to_string(save->coin_count));
        const CharacterSaveData& c = save->current_character;
        if (!MeterOk(c.brain_health) || !MeterOk(c.heart_health) || !MeterOk(c.moral_health))
            Fail("a stored meter is outside 0..100");
        if (GameManager* g = LiveGame()) {
            const CharacterSaveData& l = g->active_character_save_data;
            if (!MeterOk(l.brain_health) || !MeterOk(l.heart_health) || !MeterOk(l.moral_health))
                Fail("a meter is outside 0..100: brain " + std::to_string(l.brain_health) + ", heart " +
                     std::to_string(l.heart_health) + ", moral " + std::to_string(l.moral_health));
        }
    }

    void CheckSaveDecodes() {
        std::string why;
        if (!SaveDataManager::ReadFileJson(&why)) Fail("the save file does not decode: " + why);
    }

    // One look at the screen: the best way forward the policy sees, tapped through the hit test.
    void Look() {
        // The scenes are walked again only when their hierarchy changed since the last look.
        if (Object::TreeRevision() != elements_revision_) {
            elements_.clear();
            CollectElements(engine_, elements_);
            elements_revision_ = Object::TreeRevision();
        }
        std::vector<std::pair<Object*, Role>>& found = found_;
        found.clear();
        bool offer = false;
        for (Element& e : elements_) {
            Object* o = e.object.get();
            if (!o || !o->activeInHierarchy() || !HandlerReady(*o)) continue;
            const Role r = e.RoleNow(*o);
            if (r == Role::Continue || r == Role::Decline) offer = true;
            found.emplace_back(o, r);
        }
        if (offer && !offer_shown_ && level_.age >= 0) ++level_.failures;
        offer_shown_ = offer;

        if (options_.policy == AutoplayPolicy::Random && Chance(0.15)) TapRandomPlace();

        // Answers first (only one question is open at a time), then the rest by role.
        std::vector<Object*>& answers = answers_;
        answers.clear();
        for (auto& [o, r] : found)
            if (r == Role::Answer) answers.push_back(o);
        if (!answers.empty() && TapAnswer(answers)) return;
        for (Role want : Preference()) {
            std::vector<Object*>& pick = pick_;
            pick.clear();
            for (auto& [o, r] : found)
                if (r == want) pick.push_back(o);
            if (options_.policy == AutoplayPolicy::Random) std::shuffle(pick.begin(), pick.end(), rng_);
            for (Object* o : pick)
                if (Tap(o)) {
                    if (want == Role::Shop) --shop_taps_left_;
                    if (want == Role::Continue && level_.age >= 0) {
                        ++level_.continues;
                        continued_ = true;
                        if (!current_question_.empty()) failed_questions_.insert(current_question_);
                        current_question_.clear();  // the failed question is asked again
                    }
                    return;
                }
        }
    }

    // At home the bot shops a little with its coins (a few taps a visit), closes what it
    // opened, then plays.
    std::span<const Role> Preference() {
        static constexpr Role kAnyOrder[] = {Role::Forward, Role::Decline, Role::Continue,
                                             Role::Back,    Role::Shop,    Role::Play};
        static constexpr Role kShopping[] = {Role::Forward, Role::Continue, Role::Shop,
                                             Role::Back,    Role::Play,     Role::Decline};
        static constexpr Role kOnward[] = {Role::Forward, Role::Continue, Role::Back, Role::Play, Role::Decline};
        const bool shop = shop_taps_left_ > 0;
        if (options_.policy == AutoplayPolicy::Random && Chance(0.3)) return kAnyOrder;
        if (shop) return kShopping;
        return kOnward;
    }

    // The run as headless driver commands (frames between taps, then the tap), to replay it.
    void Record(const std::string& command) {
        if (!options_.record) return;
        if (result_.frames > recorded_frames_)
            *options_.record << "frames " << result_.frames - recorded_frames_ << '\n';
        *options_.record << command << '\n';
        // The driver's tap runs a frame of its own: the one the bot plays next.
        recorded_frames_ = result_.frames + (command.starts_with("tap ") ? 1 : 0);
    }
    static std::string Quoted(const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

    void TapRandomPlace() {
        std::uniform_real_distribution<float> x(0.f, Canvas::kReferenceWidth), y(0.f, Canvas::kReferenceHeight);
        glm::vec2 at{x(rng_), y(rng_)};
        Object* hit = events_.HitTest(at);
        // Links out of the game (store pages, ad click-throughs) are no place for a test run, and a
        // replay of a finished age would play it twice in one life (a life's ages only go up).
        const std::string path = hit ? EventSystem::ElementPath(hit) : std::string();
        if (hit && (PathHas(path, "AdButton") || PathHas(path, "ReplayButton") || hit->name().starts_with("Star")))
            return;
        if (options_.trace) Log::Infof("autoplay: tap at ({:.0f}, {:.0f})", at.x, at.y);
        events_.Dispatch({PointerPhase::Down, at, -1});
        events_.Dispatch({PointerPhase::Up, at, -1});
    }

    bool Tap(Object* o) {
        // A player waits for a tapped thing to answer before tapping it again (a second tap on
        // Play while the curtain closes starts the curtain over).
        if (o == last_tapped_.get() && Time::time - last_tap_time_ < kRetapSeconds) return false;
        std::string why = events_.TapAt(o);
        if (options_.trace)
            Log::Infof("autoplay: {:.1f} s, tap {}{}", Time::time, EventSystem::ElementPath(o),
                       why.empty() ? "" : " (" + why + ")");
        if (!why.empty()) return false;
        Record("tap " + Quoted(EventSystem::ElementPath(o)));
        // Tapping the same thing again and again is no way forward; the same answer button on the
        // next question is (a question answered by a random tap in between made the bot's two
        // taps of the top answer look like one and the level "stuck" while it played on).
        const ChoiceData* answer = AnswerData(o);
        if (o != last_tapped_.get() || answer != last_answer_) Progress();
        last_tapped_ = o;
        last_answer_ = answer;
        last_tap_time_ = Time::time;
        return true;
    }

    static const ChoiceData* AnswerData(const Object* o) {
        auto* b = o->GetComponent<ChoiceButton>();
        ChoicesWidget* w = b ? b->choices_widget.get() : nullptr;
        ChoicesData* q = w ? w->current_choice_data.get() : nullptr;
        if (!q || b->choice_index < 0 || static_cast<size_t>(b->choice_index) >= q->data.size()) return nullptr;
        return &q->data[static_cast<size_t>(b->choice_index)];
    }

    static std::string QuestionOf(const Object* o) {
        auto* b = o->GetComponent<ChoiceButton>();
        ChoicesWidget* w = b ? b->choices_widget.get() : nullptr;
        ChoicesData* q = w ? w->current_choice_data.get() : nullptr;
        return q ? q->UID : std::string();
    }

    // How well the child fares after an answer: the lowest meter first, then the total.
    static double Outcome(const ChoiceData& d, const Meters& m) {
        auto after = [](float v, float impact) { return std::clamp(v + impact, 0.f, 100.f); };
        float lo =
            std::min({after(m.brain, d.brain_impact), after(m.heart, d.heart_impact), after(m.moral, d.moral_impact)});
        return lo * 1000.0 + d.ImpactSum();
    }

    bool TapAnswer(std::vector<Object*>& answers) {
        std::vector<std::pair<double, Object*>> ranked;
        for (Object* o : answers)
            if (const ChoiceData* d = AnswerData(o)) ranked.emplace_back(Outcome(*d, level_.meters), o);
        if (ranked.empty()) return false;
        std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
        const std::string question = QuestionOf(ranked.front().second);
        if (question == current_question_) return false;  // answered: waiting for the next one
        Object* pick = ranked.front().second;             // careful
        if (options_.policy == AutoplayPolicy::Careless && !failed_questions_.contains(question))
            pick = ranked.back().second;
        else if (options_.policy == AutoplayPolicy::Random)
            pick = ranked[std::uniform_int_distribution<size_t>(0, ranked.size() - 1)(rng_)].second;
        if (!Tap(pick)) return false;
        current_question_ = question;
        if (level_.age >= 0) level_.answers.push_back(pick->GetComponent<ChoiceButton>()->choice_index);
        return true;
    }

    Engine& engine_;
    EventSystem& events_;
    const AutoplayOptions& options_;
    std::ostream& out_;
    std::mt19937_64 rng_;
    AutoplayResult result_;
    Scene* scene_ = nullptr;
    uint64_t scene_serial_ = 0;
    std::string scene_name_;
    LevelRecord level_;
    int coins_ = 0;
    AdKind ad_kind_ = AdKind::None;
    bool offer_shown_ = false;
    bool life_done_ = false;
    bool continued_ = false;
    int shop_taps_left_ = 0;
    uint64_t recorded_frames_ = 0;
    std::string current_question_;
    std::set<std::string> failed_questions_;
    std::vector<Element> elements_;
    // Scratch lists of a look, kept between looks.
    std::vector<std::pair<Object*, Role>> found_;
    std::vector<Object*> answers_, pick_;
    uint64_t elements_revision_ = UINT64_MAX;
    Ref<Object> last_tapped_;
    const ChoiceData* last_answer_ = nullptr;  // what last_tapped_ answered, when it was an answer
    double last_tap_time_ = 0.0;
    double last_progress_game_ = 0.0;
    double last_progress_real_ = 0.0;
};

}  // namespace

AutoplayResult RunAutoplay(Engine& engine, EventSystem& events, const AutoplayOptions& options, std::ostream& out) {
    Bot bot(engine, events, options, out);
    return bot.Run();
}

std::unique_ptr<Renderer> MakeHeadlessRenderer(std::string_view name, std::string& error) {
    if (name == "null") return std::make_unique<NullRenderer>();
    if (name == "sdl") {
        auto r = std::make_unique<SdlRenderer>();
        SdlWindowOptions wo;
        wo.hidden = true;
        if (!r->Open(wo, error)) return nullptr;
        return r;
    }
    error = "unknown renderer \"" + std::string(name) + "\" (null or sdl)";
    return nullptr;
}

namespace {

// Where a scratch data directory goes: TMPDIR when the user set one, else a folder in memory
// (the user's runtime folder, else /dev/shm) and only then the temporary folder. Every save is
// synced to its disk, and on a disk the syncs of a whole life take three times as long as
// playing it; a scratch save is removed at exit and needs none of that.
std::filesystem::path ScratchParent() {
    auto usable = [](const char* dir) {
        std::error_code ec;
        return dir && *dir && std::filesystem::is_directory(dir, ec) && access(dir, W_OK | X_OK) == 0;
    };
    if (const char* tmp = std::getenv("TMPDIR"); usable(tmp)) return tmp;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); usable(runtime)) return runtime;
    if (usable("/dev/shm")) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

int RunAutoplayProcess(Engine& engine, const AutoplayOptions& options, std::string_view renderer_name,
                       std::ostream& out) {
    std::string error;
    std::unique_ptr<Renderer> renderer = MakeHeadlessRenderer(renderer_name, error);
    if (!renderer) {
        Log::Error("autoplay: " + error);
        return 2;
    }
    // Without --data-dir the bot plays in a scratch directory of its own: a test run must not
    // overwrite the player's progress.
    const std::string chosen = Paths::DataDir();
    Paths::SetDataDir("");
    if (chosen == Paths::DataDir()) {
        static std::string scratch;
        const std::filesystem::path parent = ScratchParent();
        std::string pattern = (parent / "sprout-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            Log::Errorf("autoplay: cannot make a scratch data directory in {}", parent.string());
            return 2;
        }
        scratch = pattern;
        Paths::SetDataDir(scratch);
        Log::Infof("autoplay: playing in the scratch data directory {}", scratch);
        // Removed at exit: the game's last writes (the analytics outbox) come after the run.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
        });
    } else {
        Paths::SetDataDir(chosen);
    }
    Random::Seed(options.seed);
    AutoplayOptions o = options;
    if (const char* t = std::getenv("SPROUT_AUTOPLAY_TRACE"); t && *t && std::string_view(t) != "0") o.trace = true;
    std::ofstream record;
    if (const char* r = std::getenv("SPROUT_AUTOPLAY_RECORD"); r && *r) {
        record.open(r);
        if (!record) {
            Log::Errorf("autoplay: cannot write the record {}", r);
            return 2;
        }
        o.record = &record;
    }
    // Drawn offscreen, the bot runs frames as fast as they go, but a frame the renderer holds
    // for a new scene's pictures waits out its 1/60 s, as it does in the window (paced at 60
    // fps): the pictures arrive from the background jobs in the time a player's window gives
    // them, not in the few milliseconds an unpaced loop would.
    if (auto* sdl = dynamic_cast<SdlRenderer*>(renderer.get()))
        o.frame_hook = [sdl, chained = o.frame_hook,
                        started = std::chrono::steady_clock::time_point()](bool before) mutable {
            if (chained) chained(before);
            if (before) {
                started = std::chrono::steady_clock::now();
            } else if (sdl->HoldingForScene()) {
                std::this_thread::sleep_until(started + std::chrono::microseconds(16667));
            }
        };
    renderer->Install(engine);
    EventSystem events(engine);
    RegisterGame(engine, nullptr);
    engine.LoadScene(kFirstScene);
    // The save and the album are written behind the frames (each in turn, whole, as before);
    // the run ends once its last save moment's are on disk (the game's end waits for them).
    WriteBehind::SetEnabled(true);
    const AutoplayResult result = RunAutoplay(engine, events, o, out);
    engine.Clear();
    WriteBehind::SetEnabled(false);
    if (StopRequest::Requested()) return StopRequest::ExitCode();
    return result.ok ? 0 : 1;
}

}  // namespace sprout
