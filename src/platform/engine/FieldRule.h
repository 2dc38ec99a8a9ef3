#pragma once
#include <optional>
#include <string>

namespace sprout {

// What one field of an authored record takes, for the record's ForEachField list. Built by
// chaining: FieldRule::Required().AtLeast(0). The reader is platform/services/JsonRecord.h; a
// record's header needs only this one, which any part of the game may include.
struct FieldRule {
    bool required = false;
    bool hex = false;        // a colour written as a "#rrggbb" or "#rrggbbaa" text
    bool non_empty = false;  // a text or a list with something in it
    std::optional<double> at_least, above, at_most;
    const char* retired = nullptr;  // the key is no longer read: why

    static constexpr FieldRule Required() {
        return FieldRule().With([](FieldRule& r) { r.required = true; });
    }
    static constexpr FieldRule Optional() { return FieldRule(); }
    static constexpr FieldRule Retired(const char* why) {
        return FieldRule().With([why](FieldRule& r) { r.retired = why; });
    }
    constexpr FieldRule Hex() const {
        return With([](FieldRule& r) { r.hex = true; });
    }
    constexpr FieldRule NonEmpty() const {
        return With([](FieldRule& r) { r.non_empty = true; });
    }
    constexpr FieldRule AtLeast(double v) const {
        return With([v](FieldRule& r) { r.at_least = v; });
    }
    constexpr FieldRule Above(double v) const {
        return With([v](FieldRule& r) { r.above = v; });
    }
    constexpr FieldRule AtMost(double v) const {
        return With([v](FieldRule& r) { r.at_most = v; });
    }

    // The number's bounds as a report gives them ("", " of 0 or more", " from 1 to 9", ...).
    std::string BoundsText() const;
    bool InBounds(double v) const;

  private:
    template <typename F>
    constexpr FieldRule With(F f) const {
        FieldRule r = *this;
        f(r);
        return r;
    }
};

// A retired key: the "member" of a FieldRule::Retired field.
inline constexpr struct RetiredKey { } kRetiredKey{}; }  // namespace sprout
