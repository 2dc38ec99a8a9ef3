/*
 * Hands web addresses to a browser after a check that both openers share. Open asks
 * WhyNotOpenable, and a refusal is logged and returned as false. On the desktop an accepted
 * address goes to a spawned xdg-open whose pid joins a shared list; a task posted to the engine
 * collects finished children and posts itself again while some remain. The installed opener, the
 * pid list and the reap token are function-local statics used without a lock, so callers must stay
 * on one thread.
 */
#include "platform/services/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

extern char** environ;

namespace sprout {
namespace {

// Takes an unsigned byte so that values from 0x80 up, as in UTF-8 text, pass instead of comparing
// as negative numbers.
bool IsBadChar(unsigned char c) { return c <= 0x20 || c == 0x7f; }

// Only `s` is lowered before comparing, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A refused URL may hold anything; keep log lines to one printable line.
std::string Printable(std::string_view url) {
    std::string out;
    for (unsigned char c : url.substr(0, 200)) out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
    if (url.size() > 200) out += "...";
    return out;
}

bool Refuse(std::string_view url) {
    Log::Errorf("UrlOpener: refused to open \"{}\": {}", Printable(url), WhyNotOpenable(url));
    return false;
}

std::unique_ptr<UrlOpener>& Slot() {
    static std::unique_ptr<UrlOpener> opener = std::make_unique<RecordingUrlOpener>();
    return opener;
}

std::vector<pid_t>& Children() {
    static std::vector<pid_t> pids;
    return pids;
}

// Alive while a reap is queued on the frame loop; a queue dropped with its engine lets it expire.
std::weak_ptr<int>& PendingReap() {
    static std::weak_ptr<int> token;
    return token;
}

// The posted lambda keeps the only lasting reference to the token, so the weak one stays unexpired
// just as long as a reap is queued, and a second is not posted meanwhile.
void ScheduleReap() {
    if (!PendingReap().expired() || Children().empty() || !Engine::HasCurrent()) return;
    auto token = std::make_shared<int>(0);
    PendingReap() = token;
    Engine::Current().Post([token] {
        // Cleared first because this lambda still holds the token: otherwise the ScheduleReap
        // inside ReapChildren would see a reap pending and the polling would end.
        PendingReap().reset();
        DesktopUrlOpener::ReapChildren();
    });
}

}  // namespace

std::string WhyNotOpenable(std::string_view url) {
    size_t scheme_len = 0;
    if (StartsWithNoCase(url, "https://"))
        scheme_len = 8;
    else if (StartsWithNoCase(url, "http://"))
        scheme_len = 7;
    else
        return "only http and https addresses are opened";
    for (unsigned char c : url)
        if (IsBadChar(c)) return "the address holds a space or a control character";
    std::string_view rest = url.substr(scheme_len);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' ends the user info: "me@host:80" leaves "host:80".
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return "the address's host has no closing ']'";
        // For "[::1]:80", `close` is 4, so the host is "::1" and the port "80".
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return "only a port may follow the address's host";
            port = after.substr(1);
        }
    } else {
        // The first colon splits, so "a:1:2" gives the port "1:2", which the digit check below
        // refuses.
        auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (host.empty()) return "the address has no host";
    for (char c : port)
        if (c < '0' || c > '9') return "the address's port is not a number";
    return {};
}

bool IsOpenableUrl(std::string_view url) { return WhyNotOpenable(url).empty(); }

UrlOpener& UrlOpener::Instance() { return *Slot(); }

void UrlOpener::Install(std::unique_ptr<UrlOpener> opener) {
    // The slot is never left null, which Instance() relies on. The replaced opener is destroyed
    // here, so references to it must not be kept.
    Slot() = opener ? std::move(opener) : std::make_unique<RecordingUrlOpener>();
}

bool DesktopUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) return Refuse(url);
#if defined(__EMSCRIPTEN__)
    // In the browser: a new tab, which cannot reach back into the game's page.
    std::string address(url);
    // UTF8ToString reads up to a zero byte, which a string_view does not promise; hence the copy.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, address.c_str());
    Log::Infof("UrlOpener: opening {}", url);
    return true;
#endif
    ReapChildren();
    std::string program = "xdg-open";
    std::string arg(url);
    char* argv[] = {program.data(), arg.data(), nullptr};

    // The opener gets no stdin: the headless driver may be reading commands from ours.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself, so `err` is what strerror
    // gets, not errno.
    int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        Log::Errorf("UrlOpener: cannot start xdg-open: {}", std::strerror(err));
        return false;
    }
    Children().push_back(pid);
    ScheduleReap();
    Log::Infof("UrlOpener: opening {}", url);
    return true;
}

void DesktopUrlOpener::ReapChildren() {
    auto& pids = Children();
    for (size_t i = 0; i < pids.size();) {
        int status = 0;
        pid_t r = waitpid(pids[i], &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        // Done, or no longer ours to wait for (ECHILD): forget it either way.
        if (r == pids[i] && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Errorf("UrlOpener: xdg-open exited with status {}", WEXITSTATUS(status));
        // The next pid moves into slot i, so i is not advanced.
        pids.erase(pids.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ScheduleReap();
}

size_t DesktopUrlOpener::RunningChildren() { return Children().size(); }

bool RecordingUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) return Refuse(url);
    opened_.emplace_back(url);
    Log::Infof("UrlOpener: open url {}", url);
    return true;
}

}  // namespace sprout
