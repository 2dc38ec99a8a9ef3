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
    using Handler = std::function<Json(HeadlessDriver& driver, const Args& args, std::string& error)>;
    // One row of the command table: what `help` lists, what docs/headless-driver.md documents
    // (a test holds the two together) and what runs.
    struct CommandRow {
        std::string name;
        std::string arguments;  // as the usage shows them: "<seconds>", "<path> <text>", "" for none
        std::string help;       // one line: what the command does or answers
        Handler handler;
    };
    // A condition `wait_until` can wait for: given its words (one per word of `arguments`), it
    // answers "" when it holds, else why not. The engine layer provides tappable, scene, exists.
    using Condition = std::function<std::string(HeadlessDriver& driver, const Args& args)>;
    struct ConditionRow {
        std::string name;
        std::string arguments;
        std::string help;
        Condition test;
    };

    // What a wait tells besides the time: the game adds watches (the ads shown during it).
    // `start` runs as a wait begins; the function it returns runs as the wait ends and gives the
    // answer's field under `key`, and a few words for the reason of a wait that gave up ("" when
    // there is nothing to add).
    struct WaitReport {
        Json field;
        std::string words;
    };
    struct WaitWatch {
        std::string key;
        std::function<std::function<WaitReport()>()> start;
    };

    explicit HeadlessDriver(Engine& engine);

    // Each part of the game adds its table of commands and conditions; a name added again
    // replaces the earlier row.
    void AddCommands(const std::vector<CommandRow>& rows);
    void AddConditions(const std::vector<ConditionRow>& rows);
    void AddWaitWatch(WaitWatch watch);
    // "name arguments", the way the documentation writes a command.
    static std::string Usage(const std::string& name, const std::string& arguments);
    // Answers one line. Unknown commands and bad arguments answer {"ok":false,"error":...}.
    Json RunLine(const std::string& line);
    // Reads lines until "quit" or the end of input; writes one JSON line per command.
    void Run(std::istream& in, std::ostream& out);
    // Told around each command that runs (a recording of the session): before it, and after
    // it with its words and its answer.
    std::function<void(const Args& words)> before_command;
    std::function<void(const Args& words, const Json& answer)> on_command;
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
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

    Json WaitUntil(const Args& args, std::string& error);
    // Runs a wait (step, frames, game_time, wait_until) under the watches: their fields join
    // its answer, and their words the reason it gives up.
    Json Watched(const std::function<Json(std::string& error)>& wait, std::string& error);
    Json Help() const;

  private:
    // A condition with its words, as `wait_until` was given it.
    struct Asked {
        const ConditionRow* row;
        Args words;
        std::string Text() const;
    };
    // The conditions of a wait_until line and its bound; false (with `error`) for a bad line.
    bool ParseWait(const Args& args, std::vector<Asked>& asked, double& bound, std::string& error) const;
    std::string UnknownCondition(const std::string& name) const;

    std::vector<WaitWatch> watches_;
    Engine& engine_;
    std::map<std::string, CommandRow> commands_;
    std::map<std::string, ConditionRow> conditions_;
    bool quit_ = false;
};

}  // namespace sprout
