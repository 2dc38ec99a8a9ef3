#pragma once
#include <memory>

namespace sprout {

// Device vibration. One process-wide instance; the desktop has no motor and only logs.
class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Vibrate() = 0;

    static Haptics& Instance();
    // nullptr puts back a fresh desktop instance.
    static void Install(std::unique_ptr<Haptics> haptics);
};

class DesktopHaptics : public Haptics {
  public:
    void Vibrate() override;  // logs "vibrate"
    int Count() const { return count_; }

  private:
    int count_ = 0;
};

}  // namespace sprout
