#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sprout {

// True only for an absolute http:// or https:// URL with a host and no white space or control
// characters. Everything handed to the desktop opener passes this first.
bool IsOpenableUrl(std::string_view url);
// Why IsOpenableUrl refuses `url`, or "" when it does not.
std::string WhyNotOpenable(std::string_view url);

// Opens web pages in the player's browser. One process-wide instance; the headless default
// records instead of opening, the app installs the desktop one.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False (and a log line) when the URL is refused or could not be handed on.
    virtual bool Open(std::string_view url) = 0;

    static UrlOpener& Instance();
    // nullptr puts back a fresh recording opener.
    static void Install(std::unique_ptr<UrlOpener> opener);
};

// Spawns `xdg-open <url>` with an argument vector (no shell involved); the child is reaped
// from the frame loop without ever waiting on it.
class DesktopUrlOpener : public UrlOpener {
  public:
    bool Open(std::string_view url) override;
    // Collects finished openers; never blocks. Also runs by itself once per frame while any
    // opener is still running.
    static void ReapChildren();
    static size_t RunningChildren();
};

// Remembers what it was asked to open (headless runs and tests); same checks as the desktop.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool Open(std::string_view url) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace sprout
