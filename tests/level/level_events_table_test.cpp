// The level events' table: every call a level file may make runs through its row's handler, and
// a section that lacks the call's target says so in the log instead of crashing or staying
// silent.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "level/LevelEventRunner.h"
#include "level/content/EntryPoints.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sprout {
namespace {

TEST(LevelEventsTable, EveryRowHasItsOwnNameAndAHandlerAndSitsAtItsId) {
    std::set<std::string_view> names;
    size_t index = 0;
    for (const EntryPointInfo& row : EntryPoints::All()) {
        EXPECT_EQ(static_cast<size_t>(row.id), index++) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << "two rows are named " << row.name;
        EXPECT_NE(row.run, nullptr) << row.name;
        EXPECT_EQ(EntryPoints::Find(row.name), &row);
    }
}

// A runner on an object of its own, wired to nothing, as a section built without its parts.
TEST(LevelEventsTable, EveryCallOnAnUnwiredSectionIsReportedByName) {
    Engine engine;
    Log::SetEcho(false);
    LevelEventRunner* runner = Object::Create("Section")->AddComponent<LevelEventRunner>();
    for (const EntryPointInfo& row : EntryPoints::All()) {
        Log::Clear();
        EntryPointCall call;
        call.entry_point = row.id;
        call.object = "Door";
        call.camera = 0;
        runner->Run(call.ToSignal());
        const auto& lines = Log::Pending();
        ASSERT_EQ(lines.size(), 1u) << row.name << " should report its missing target once";
        const std::string& line = lines[0].text;
        const bool named =
            line.find("LevelEvents::") != std::string::npos && line.find("is not wired") != std::string::npos;
        const bool missing = line.find(std::string(row.name) + ": no ") != std::string::npos;
        EXPECT_TRUE(named || missing) << row.name << ": " << line;
    }
    Log::Clear();
    runner->Run(TimelineSignal{0, "NoSuchCall", {}});
    EXPECT_TRUE(Log::Contains("unknown call \"NoSuchCall\""));
}

}  // namespace
}  // namespace sprout
