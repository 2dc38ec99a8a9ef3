// The web page (build-web/site/, built by scripts/web.sh) in Debian's headless chromium on a
// phone's screen (390 x 844 CSS pixels at device pixel ratio 3, touch), driven through the
// DevTools protocol by tests/web/browser.mjs: from the page's load, by finger taps, through
// every question of the first level to the birthday window and home; then the page is reloaded
// and must come back at home from the save kept in the browser; then it is reloaded again while
// the game's files are being copied to storage, and the save must still be whole. Where to tap
// is learnt from a headless run of this build (tests/LevelZeroPlan.h). Screenshots land in
// <build>/web_e2e/. Skipped when chromium, node or the site is missing, unless
// SPROUT_WEB_REQUIRED is set (as scripts/test.sh does, having built the site).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LevelZeroPlan.h"
#include "foundation/SaveDataManager.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using level_zero::Point, level_zero::Shot, level_zero::Shell, level_zero::Quote;
using Json = HeadlessDriver::Json;

const fs::path kSource = SPROUT_SOURCE_DIR;
const fs::path kSite = kSource / "build-web" / "site";

// tests/web/browser.mjs as a child process: one command line in, one JSON line out.
class Browser {
  public:
    Browser() {
        ::signal(SIGPIPE, SIG_IGN);  // a browser that died fails the test, not the whole process
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            const std::string script = (kSource / "tests" / "web" / "browser.mjs").string();
            ::execlp("node", "node", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
        hello_ = Read();
    }
    ~Browser() {
        if (to_) Send("quit");
        if (to_) std::fclose(to_);
        if (from_) std::fclose(from_);
        if (pid_ > 0) {
            for (int i = 0; i < 50 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const Json& hello() const { return hello_; }
    Json Send(const std::string& line) {
        if (!to_) return Json{{"ok", false}, {"error", "no browser"}};
        std::fprintf(to_, "%s\n", line.c_str());
        std::fflush(to_);
        return Read();
    }
    Json Eval(const std::string& expression) { return Send("eval " + expression).value("value", Json()); }

  private:
    Json Read() {
        std::string line;
        for (int c; from_ && (c = std::fgetc(from_)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded()) return Json{{"ok", false}, {"error", "browser said: " + line}};
        return j;
    }
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    Json hello_;
};

// scripts/web-serve.py serving the site on a free loopback port, for the test's lifetime.
class Server {
  public:
    Server() : log_(fs::path(::testing::TempDir()) / ("sprout_web_e2e_server_" + std::to_string(::getpid()))) {
        pid_ = Shell("python3 " + Quote((kSource / "scripts" / "web-serve.py").string()) + " " + Quote(kSite.string()) +
                     " 0 >" + Quote(log_.string()) + " 2>&1 & echo $!");
        for (int i = 0; i < 100 && address_.empty() && !pid_.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::ifstream in(log_);
            std::string line;
            std::getline(in, line);
            if (auto at = line.find("http://"); at != std::string::npos)
                address_ = line.substr(at, line.find(' ', at) - at);
        }
    }
    ~Server() {
        if (!pid_.empty()) std::system(("kill " + pid_ + " 2>/dev/null").c_str());
        fs::remove(log_);
    }
    const std::string& address() const { return address_; }

  private:
    fs::path log_;
    std::string pid_, address_;
};

// <build>/web_e2e/<name>/, emptied.
fs::path ShotsFolder(const std::string& name) {
    const fs::path dir = fs::path(SPROUT_BINARY_DIR) / "web_e2e" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The page on the phone's screen: taps at canvas points, numbered screenshots read back.
class PhonePage {
  public:
    PhonePage(Browser& browser, fs::path shots) : browser_(browser), shots_(std::move(shots)) {}

    // Where the canvas is: the game fits its canvas whole into the canvas element, centred.
    bool Measure() {
        const Json box = browser_.Eval(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()");
        if (!box.is_array() || box.size() != 4) {
            ADD_FAILURE() << "no canvas: " << box.dump();
            return false;
        }
        left_ = box[0], top_ = box[1], width_ = box[2], height_ = box[3];
        EXPECT_GT(width_, 380.f) << "the canvas does not fill the phone's width";
        EXPECT_GT(height_, 830.f) << "the canvas does not fill the phone's height";
        scale_ = std::min(width_ / 1080.f, height_ / 1920.f);
        return true;
    }
    // A finger tap at a canvas point (y up).
    bool Tap(Point p) {
        const float x = left_ + (width_ - 1080.f * scale_) * 0.5f + p.x * scale_;
        const float y = top_ + (height_ - 1920.f * scale_) * 0.5f + (1920.f - p.y) * scale_;
        return browser_.Send("tap " + std::to_string(x) + " " + std::to_string(y))["ok"].get<bool>();
    }
    std::unique_ptr<Shot> Screenshot(const std::string& name) {
        const fs::path file = shots_ / (std::to_string(++count_) + "-" + name + ".png");
        if (!browser_.Send("shot " + file.string())["ok"]) return nullptr;
        return std::make_unique<Shot>(file.string());
    }
    bool WaitFor(const std::string& name, const std::function<bool(const Shot&)>& pred, int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            auto s = Screenshot(name);
            if (s && s->ok() && pred(*s)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

  private:
    Browser& browser_;
    fs::path shots_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0, scale_ = 1;
    int count_ = 0;
};

class WebEndToEnd : public LevelZeroPlayer {
  protected:
    WebEndToEnd() : LevelZeroPlayer("sprout_web_e2e_") {}

    // Serves the page and starts the browser; the reason where either failed, and whether that
    // is chromium missing (a skip).
    std::string StartBrowser(bool& no_chromium) {
        no_chromium = false;
        server_.emplace();
        if (server_->address().empty()) return "the page's server did not start";
        browser_.emplace();
        if (browser_->hello().value("ok", false)) return {};
        const std::string why = browser_->hello().value("error", std::string("the browser did not start"));
        no_chromium = why.starts_with("no chromium");
        return why;
    }
    void TearDown() override {
        browser_.reset();
        server_.reset();
        LevelZeroPlayer::TearDown();
    }
    std::optional<Server> server_;
    std::optional<Browser> browser_;

    // Whether the decrypted record of `bytes` (the browser's save file) can be read, and which.
    std::optional<Json> Record(const std::vector<uint8_t>& bytes) {
        const fs::path file = fs::path(data_dir_) / SaveDataManager::SAVE_GAME_DATA_FILE_NAME;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::string why;
        auto json = SaveDataManager::ReadFileJson(&why);
        if (!json) ADD_FAILURE() << "the browser's save cannot be read: " << why;
        return json;
    }
};

// Why the browser test cannot run here, or empty.
std::string Unavailable() {
    if (!fs::exists(kSite / "index.html")) return "no page in build-web/site: scripts/web.sh builds it";
    if (Shell("command -v node >/dev/null && echo yes") != "yes") return "node is missing";
    if (!fs::exists(kSource / "tests" / "web" / "node_modules" / "playwright-core"))
        return "tests/web has no node_modules: run npm ci there (scripts/test.sh does)";
    return {};
}

// Skips the test for `why`, or fails it where the test command asks for the browser test.
#define SKIP_OR_FAIL(why)                                                   \
    do {                                                                    \
        if (std::getenv("SPROUT_WEB_REQUIRED") != nullptr) FAIL() << (why); \
        GTEST_SKIP() << (why);                                              \
    } while (0)

#define START_BROWSER()                                                        \
    do {                                                                       \
        bool no_chromium = false;                                              \
        if (const std::string why = StartBrowser(no_chromium); !why.empty()) { \
            if (no_chromium) SKIP_OR_FAIL(why);                                \
            FAIL() << why;                                                     \
        }                                                                      \
    } while (0)

TEST_F(WebEndToEnd, PlayedByTouchToTheBirthdayThenReloadedBackHome) {
    if (const std::string why = Unavailable(); !why.empty()) SKIP_OR_FAIL(why);

    const Plan plan = Learn();
    ASSERT_FALSE(plan.questions.empty()) << "the headless run never saw a question";
    for (const Question& q : plan.questions) ASSERT_GT(q.child.width, 0.f) << "no child beside a question";
    const Json learnt = Run("save_file")["record"];

    const fs::path shots = ShotsFolder("played");
    START_BROWSER();
    ASSERT_TRUE(browser_->Send("open " + server_->address())["ok"]);

    PhonePage phone(*browser_, shots);
    ASSERT_TRUE(phone.Measure());
    // The loudest sample the page's sound output carries from here on (SDL's audio node, which
    // the mixer fills once the game has started): the music and the effects of the level, as a
    // player would hear them.
    const std::string listen =
        "(() => { const node = window.Module && Module.SDL2 && Module.SDL2.audio && "
        "Module.SDL2.audio.scriptProcessorNode; if (!node) return 'no sound output'; "
        "if (node.sproutListening) return 'listening'; const fill = node.onaudioprocess; window.sproutPeak = 0; "
        "node.onaudioprocess = (e) => { fill(e); const d = e.outputBuffer.getChannelData(0); "
        "for (let i = 0; i < d.length; i++) window.sproutPeak = Math.max(window.sproutPeak, Math.abs(d[i])); }; "
        "node.sproutListening = true; return 'listening'; })()";
    Json listening;
    for (int i = 0; i < 300 && (listening = browser_->Eval(listen)) != "listening"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(listening, "listening");
    auto tap = [&](Point p) { return phone.Tap(p); };
    auto screenshot = [&](const std::string& name) { return phone.Screenshot(name); };
    auto wait_for = [&](const std::string& name, const std::function<bool(const Shot&)>& pred, int seconds) {
        return phone.WaitFor(name, pred, seconds);
    };
    auto save_bytes = [&]() {
        const Json bytes = browser_->Eval("(() => { try { return Array.from(Module.FS.readFile('/data/sprout/" +
                                          std::string(SaveDataManager::SAVE_GAME_DATA_FILE_NAME) +
                                          "')); } catch (e) { return []; } })()");
        return bytes.is_array() ? bytes.get<std::vector<uint8_t>>() : std::vector<uint8_t>();
    };

    PlayOnScreen(
        plan, screenshot, [&](Point p) { EXPECT_TRUE(tap(p)); }, wait_for);
    if (HasFatalFailure()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_TRUE(tap({plan.next.x + plan.next.width * 0.5f, plan.next.y + plan.next.height * 0.5f}));
    std::this_thread::sleep_for(std::chrono::seconds(4));  // the curtain, home's arrival
    ASSERT_TRUE(screenshot("home"));
    EXPECT_GT(browser_->Eval("window.sproutPeak").get<double>(), 0.02) << "the page played no sound in the level";

    // The save the page kept: the birthday's, as the headless run of the same answers made it.
    auto wait_idle = [&] {
        for (int i = 0; i < 100; ++i) {
            if (browser_->Eval(
                    "Module.sproutStorage && Module.sproutStorage.idle() && Module.sproutStorage.copies > 0") == true)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    ASSERT_TRUE(wait_idle()) << "the page never finished copying the game's files to IndexedDB";
    const std::vector<uint8_t> saved = save_bytes();
    ASSERT_FALSE(saved.empty()) << "no save file in the page's storage";
    auto record = Record(saved);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["current_level_index"], learnt["current_level_index"]);
    EXPECT_EQ((*record)["coin_count"], learnt["coin_count"]);
    EXPECT_EQ((*record)["current_level_index"], 1) << "the birthday did not move the child to age 1";

    // Reloaded: the files come back from IndexedDB and the game opens at home, as it was.
    ASSERT_TRUE(browser_->Send("reload")["ok"]);
    std::this_thread::sleep_for(std::chrono::seconds(6));
    auto again = screenshot("home-after-reload");
    ASSERT_TRUE(again && again->ok());
    for (const Question& q : plan.questions)
        EXPECT_FALSE(CardUp(*again, q)) << "after the reload a question of the first level shows";
    ASSERT_TRUE(wait_idle());
    auto reread = Record(save_bytes());  // the boot at home writes it anew
    ASSERT_TRUE(reread);
    EXPECT_EQ((*reread)["current_level_index"], 1);
    EXPECT_EQ((*reread)["coin_count"], (*record)["coin_count"]);

    // Reloaded the moment the page starts copying the files (the boot at home writes them), three
    // times over: the page comes back with a save that reads as the same child.
    browser_->Eval("sessionStorage.setItem('sprout-reload-mid-copy', '3')");
    ASSERT_TRUE(browser_->Send("reload")["ok"]);
    for (int i = 0; i < 200 && browser_->Eval("sessionStorage.getItem('sprout-reload-mid-copy')") != "0"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The last of them sets its count and then reloads: a question asked in between finds no page
    // (null), so ask until the page that stays answers.
    Json reloaded;
    for (int i = 0;
         i < 100 && (reloaded = browser_->Eval("sessionStorage.getItem('sprout-reloaded-mid-copy')")).is_null(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(reloaded, "3") << "the page was not reloaded in the middle of its copies";
    std::this_thread::sleep_for(std::chrono::seconds(5));
    ASSERT_TRUE(wait_idle());
    auto after = Record(save_bytes());
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["current_level_index"], 1);
    EXPECT_EQ((*after)["coin_count"], (*record)["coin_count"]);
    auto last = screenshot("home-after-reloads");
    ASSERT_TRUE(last && last->ok());
    const Rect whole{0.f, 0.f, 1080.f, 1920.f};
    EXPECT_LT(Distance(last->Mean(whole), again->Mean(whole)), 12.f) << "after the reloads the screen is not home's";

    const Json console = browser_->Send("console");
    std::ofstream(shots / "console.txt") << console.dump(1);
    for (const Json& line : console.value("lines", Json::array()))
        EXPECT_EQ(line.get<std::string>().find("pageerror"), std::string::npos) << line;
}

TEST_F(WebEndToEnd, WithoutStorageItSaysSoAndPlaysOn) {
    if (const std::string why = Unavailable(); !why.empty()) SKIP_OR_FAIL(why);
    const Plan plan = Learn();
    ASSERT_FALSE(plan.questions.empty()) << "the headless run never saw a question";
    START_BROWSER();
    ASSERT_TRUE(browser_->Send("no-storage")["ok"]);
    ASSERT_TRUE(browser_->Send("open " + server_->address())["ok"]);
    PhonePage phone(*browser_, ShotsFolder("no-storage"));
    ASSERT_TRUE(phone.Measure());
    const Question& first = plan.questions.front();
    ASSERT_TRUE(phone.WaitFor(
        "question-1", [&](const Shot& s) { return CardUp(s, first); }, 60))
        << "without storage the first question never showed";
    EXPECT_EQ(browser_->Eval("Module.sproutStorage.available"), false);
    EXPECT_EQ(browser_->Eval("getComputedStyle(document.getElementById('notice')).display"), "block")
        << "the page did not say that nothing will be kept";
    EXPECT_NE(browser_->Eval("document.getElementById('notice').textContent").get<std::string>().find("not be saved"),
              std::string::npos);
    ASSERT_TRUE(phone.Tap(first.answer));
    EXPECT_TRUE(phone.WaitFor(
        "question-1-answered", [&](const Shot& s) { return !CardUp(s, first); }, 20))
        << "without storage the game did not take the answer";
    const Json console = browser_->Send("console");
    for (const Json& line : console.value("lines", Json::array()))
        EXPECT_EQ(line.get<std::string>().find("Aborted"), std::string::npos) << line;
}

}  // namespace
}  // namespace sprout
