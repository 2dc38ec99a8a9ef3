/*
 * Checks that AdjustManager picks its environment from a stored preference and hands attribution
 * data on to product analytics. Each test prepares the stored or attributed data first, then adds
 * the component and its token, and runs frames so that the manager starts.
 */
#include <gtest/gtest.h>

#include "foundation/GlobalVariables.h"
#include "platform/engine/Object.h"
#include "services/AdjustManager.h"
#include "services/DeltaDNAManager.h"
#include "services/ServiceTestSupport.h"

using namespace sprout;

namespace {

using AdjustManagerTest = sprout::testing::OutsideServicesTest;

TEST_F(AdjustManagerTest, EnvironmentComesFromTheStoredSetting) {
    struct Case {
        std::optional<int> stored;
        bool production;
    };
    // A missing key counts as production, and so does 1; 0, 2 and -1 all mean sandbox.
    const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        // Removes the manager of the previous case, so only the new one acts on the setting.
        engine.Clear();
        PreferenceStore::DeleteKey(GlobalVariables::adjust_production_mode_save_string);
        if (c.stored) PreferenceStore::SetInt(GlobalVariables::adjust_production_mode_save_string, *c.stored);
        Attribution::SetCurrent(std::make_shared<Attribution>());
        // Starts from the opposite value, so the check passes only if the manager really writes
        // the flag.
        AdjustManager::is_in_production_mode = !c.production;
        auto* am = Object::Create("adjust")->AddComponent<AdjustManager>();
        am->adjust_app_token = "abcdef123456";
        engine.RunFrames(1);
        EXPECT_EQ(AdjustManager::is_in_production_mode, c.production) << (c.stored ? *c.stored : 999);
        EXPECT_EQ(Attribution::Current().Environment(),
                  c.production ? AttributionEnvironment::Production : AttributionEnvironment::Sandbox);
    }
}

TEST_F(AdjustManagerTest, AttributionIsForwardedToProductAnalyticsWithBlanksLeftOut) {
    Object::Create("ddna")->AddComponent<DeltaDNAManager>();
    Attribution::Current().SetAttribution({"net", "grp", "", "cre", "net::trk", "tok9"});
    auto* am = Object::Create("adjust")->AddComponent<AdjustManager>();
    am->adjust_app_token = "abcdef123456";
    engine.RunFrames(3);
    auto events = FileEvents(ProductAnalytics::kService);
    // Other events share this outbox file, so they are dropped before counting.
    std::erase_if(events, [](const AnalyticsEvent& e) { return e.name != "adjustAttribution"; });
    ASSERT_EQ(events.size(), 1u);
    // "net" is expected twice, as channel and as network, while the blank third field must leave
    // no parameter behind.
    std::vector<AnalyticsParam> expected = {{"acquisitionChannel", "net"},      {"adjAttrAdgroup", "grp"},
                                            {"adjAttrCreative", "cre"},         {"adjAttrNetwork", "net"},
                                            {"adjAttrTrackerName", "net::trk"}, {"adjAttrTrackerToken", "tok9"}};
    EXPECT_EQ(events[0].params, expected) << "no activity kind, no empty campaign";
    EXPECT_NE(engine.FindObject(Attribution::kReceiverName), nullptr);
}

}  // namespace
