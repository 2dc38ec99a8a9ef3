#pragma once
#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace sprout {

class Engine;

// Drives the real game without a window: one command a line in, one JSON line out.
// The engine layer provides the basic vocabulary; the game registers more (save record,
// analytics events, ad controls). See docs/headless-driver.md.
class HeadlessDriver {
  public:
    using Json = nlohmann::ordered_json;
    using Args = std::vector<std::string>;
    // A handler returns the answer's fields, or sets `error` to refuse.
    using Handler = std::function<Json(const Args& args, std::string& error)>;

    explicit HeadlessDriver(Engine& engine);

    void RegisterCommand(std::string name, std::string usage, Handler handler);
    // A condition `wait_until` can wait for: given its `arity` words, it answers "" when it
    // holds, else why not. The engine layer provides tappable, scene and exists.
    using Condition = std::function<std::string(const Args& args)>;
    void RegisterCondition(std::string name, std::string usage, size_t arity, Condition condition);
    // Answers one line. Unknown commands and bad arguments answer {"ok":false,"error":...}.
    Json RunLine(const std::string& line);
    // Reads lines until "quit" or the end of input; writes one JSON line per command.
    void Run(std::istream& in, std::ostream& out);
    bool QuitRequested() const { return quit_; }
    Engine& engine() { return engine_; }

    // Splits a line into words; "double quotes" group words, \" and \\ escape inside them.
    static bool SplitWords(const std::string& line, Args& out, std::string& error);
    // Parses a number argument from 0 to `max`, or explains why not.
    static bool ParseNumber(const std::string& text, double& out, std::string& error, double max = kMaxSeconds);
    // The longest `step` or `game_time` (a day of game) and the most `frames` (a day of
    // frames) one command runs; command lines longer than kMaxLineBytes are refused.
    static constexpr double kMaxSeconds = 24 * 60 * 60;
    static constexpr double kMaxFrames = kMaxSeconds * 60;
    static constexpr size_t kMaxLineBytes = 1 << 20;

  private:
    struct Command {
        std::string usage;
        Handler handler;
    };
    struct WaitCondition {
        std::string usage;
        size_t arity = 0;
        Condition test;
    };
    void RegisterBasics();
    void RegisterConditions();
    Json WaitUntil(const Args& args, std::string& error);
    Engine& engine_;
    std::map<std::string, Command> commands_;
    std::map<std::string, WaitCondition> conditions_;
    bool quit_ = false;
};

}  // namespace sprout
