/*
 * Keeps the process-wide haptics object in a slot that is never empty: it starts with the desktop
 * version, and installing null puts a new one there.
 */
#include "platform/services/Haptics.h"

#include "platform/engine/Log.h"

namespace sprout {
namespace {
std::unique_ptr<Haptics>& Slot() {
    static std::unique_ptr<Haptics> h = std::make_unique<DesktopHaptics>();
    return h;
}
}  // namespace

Haptics& Haptics::Instance() { return *Slot(); }

void Haptics::Install(std::unique_ptr<Haptics> haptics) {
    Slot() = haptics ? std::move(haptics) : std::make_unique<DesktopHaptics>();
}

void DesktopHaptics::Vibrate() {
    ++count_;
    Log::Info("Haptics: vibrate");
}

}  // namespace sprout
