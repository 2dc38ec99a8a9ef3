/*
 * Serves the driver's `pref` command from one table, kPrefs, which pairs each preference name with
 * a reader and a setter. The command and the recording lines both walk that table, so a new row
 * shows up in both. No value is kept here: reading and setting go straight to Accessibility.
 */
#include "app/PrefCommand.h"

#include <string>

#include "foundation/Accessibility.h"
#include "platform/driver/HeadlessDriver.h"

namespace sprout {
namespace {

using Json = HeadlessDriver::Json;

// One preference: its name in the driver, how it reads, and how a word sets it ("" when set,
// else why not).
struct Pref {
    const char* name;
    // Plain function pointers: the table's lambdas convert to them only as long as they capture
    // nothing.
    Json (*get)();
    std::string (*set)(const std::string& word);
};

// "on" or "off" for a switch.
std::string SetSwitch(const std::string& word, void (*apply)(bool)) {
    if (word != "on" && word != "off") return "expected on or off, not \"" + word + "\"";
    apply(word == "on");
    return "";
}

const Pref kPrefs[] = {
    {"text_size", [] { return Json(Accessibility::TextSizePercent()); },
     [](const std::string& word) -> std::string {
         // The word is compared as text, so "125" is taken while "125%" and "0125" are refused.
         for (int size : Accessibility::kTextSizes)
             if (word == std::to_string(size)) {
                 Accessibility::SetTextSizePercent(size);
                 return "";
             }
         return "expected 100, 125 or 150 (percent), not \"" + word + "\"";
     }},
    {"reduce_motion", [] { return Json(Accessibility::ReduceMotion()); },
     [](const std::string& word) { return SetSwitch(word, Accessibility::SetReduceMotion); }},
    {"colour_safe_meters", [] { return Json(Accessibility::ColourSafeMeters()); },
     [](const std::string& word) { return SetSwitch(word, Accessibility::SetColourSafeMeters); }},
    {"quieter_effects", [] { return Json(Accessibility::QuieterEffects()); },
     [](const std::string& word) { return SetSwitch(word, Accessibility::SetQuieterEffects); }},
};

Json AllPrefs() {
    Json out = Json::object();
    for (const Pref& p : kPrefs) out[p.name] = p.get();
    return out;
}

Json PrefCommand(HeadlessDriver&, const HeadlessDriver::Args& a, std::string& err) {
    if (a.empty()) return {{"prefs", AllPrefs()}};
    for (const Pref& p : kPrefs) {
        if (a[0] != p.name) continue;
        // A surplus word sets the error first, which keeps the setter from running. The answer
        // lists the preferences as they then stand, also after a refused value.
        if (a.size() > 2) err = std::string("pref ") + p.name + " takes one value";
        if (a.size() == 2 && err.empty()) err = p.set(a[1]);
        return {{"prefs", AllPrefs()}};
    }
    err = "unknown preference \"" + a[0] + "\"; one of:";
    // Comparing the name pointers picks out the first row, so the list reads "one of: text_size,
    // reduce_motion, ...".
    for (const Pref& p : kPrefs) err += std::string(p.name == kPrefs[0].name ? " " : ", ") + p.name;
    return {};
}

}  // namespace

std::vector<std::string> PrefCommandLines() {
    std::vector<std::string> lines;
    for (const Pref& p : kPrefs) {
        const Json value = p.get();
        // Switches are written as on or off because SetSwitch refuses true and false. Typical
        // lines are "pref text_size 125" and "pref reduce_motion on".
        lines.push_back(std::string("pref ") + p.name + " " +
                        (value.is_boolean() ? (value.get<bool>() ? "on" : "off") : value.dump()));
    }
    return lines;
}

void RegisterPrefCommand(HeadlessDriver& driver) {
    driver.AddCommands(
        {{"pref", "[name] [value]",
          "the accessibility preferences; with a name and a value sets one, as the options menu does", PrefCommand}});
}

}  // namespace sprout
