/*
 * Drives MaxABTestingManager with a remote JSON document, a preference store and an engine whose
 * frames the tests advance by hand. Each test that needs a live manager gets it from Boot, which
 * refreshes once before a frame has run; the fetched document is applied when frames run
 * afterwards. The checks then follow a value from the server, through the manager's fields, into
 * the store and back in a later run. The integer parser and the time formatter are static and are
 * tested without a manager.
 */
#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "services/MaxABTestingManager.h"
#include "services/ServiceTestSupport.h"

using namespace sprout;

namespace {

class MaxABTestingManagerTest : public sprout::testing::OutsideServicesTest {
  protected:
    // Boots the manager the way the ads controller does: set up, subscribe, one direct refresh.
    MaxABTestingManager* Boot(int* notified = nullptr) {
        auto* m = Object::Create("max")->AddComponent<MaxABTestingManager>();
        m->SetUp();
        // Subscribing before the direct refresh below makes that refresh count as the first
        // notification, so the counts in the tests start from 1.
        if (notified) m->OnVariablesUpdatedEventCallback.Add([notified] { ++*notified; });
        m->MaxSdkCallbacks_OnVariablesUpdatedEvent();
        return m;
    }
};

TEST_F(MaxABTestingManagerTest, ParsesOnlyPlainDecimal32BitIntegers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The rows sit on both edges of the 32-bit range: 2147483647 passes and 2147483648 does not.
    // The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {" 5 ", true, 5},
        {"\t12\n", true, 12},
        {"+7", true, 7},
        {"-3", true, -3},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"5x", false, 0},
        {"5.0", false, 0},
        {"0x10", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+-1", false, 0},
        {"- 1", false, 0},
        {"1 2", false, 0},
        {"yes", false, 0},
    };
    for (const auto& c : cases) {
        // 99 is a marker that appears in no row, so finding it again after a failed parse shows
        // the output was left untouched.
        int v = 99;
        EXPECT_EQ(MaxABTestingManager::ParseInt32(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : 99) << '"' << c.text << '"';
    }
}

TEST_F(MaxABTestingManagerTest, FirstRunWithoutNetworkKeepsDefaultsAndNotifiesOnce) {
    int notified = 0;
    auto* m = Boot(&notified);
    engine.RunFrames(3);  // the fetch finds no document
    // The single call is the direct refresh in Boot; a fetch without a document adds none.
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(m->MAXABTestingSetUp);
    EXPECT_EQ(m->interstitial_timer, 30);
    EXPECT_EQ(m->min_level_interstitial, 1);
    EXPECT_EQ(m->rv_inter_delay, 0);
    EXPECT_EQ(m->ad_inter, 1);
    EXPECT_EQ(m->ad_reward_frequency, 60);
    EXPECT_EQ(m->ad_reward, 1);
    EXPECT_EQ(m->reward_amount, 100);
    EXPECT_EQ(m->ad_banner, 1);
    EXPECT_EQ(m->ab_experiment_name, "");
    EXPECT_FALSE(PreferenceStore::HasKey("maxinterstitial_timer")) << "nothing is cached without a value";
    EXPECT_FALSE(m->variables_refreshed_time.empty());
}

TEST_F(MaxABTestingManagerTest, ServerValuesAreUsedCachedAndServeALaterRunWithoutNetwork) {
    WriteRemote(R"({"interstitial_timer": " 5 ", "ad_inter": "yes", "reward_amount": 150, "ad_banner": "0",
                    "ab_experiment_name": "exp_a", "coin_cost_to_continue": 999})");
    int notified = 0;
    auto* m = Boot(&notified);
    EXPECT_EQ(m->interstitial_timer, 30) << "the fetch has not answered yet";
    engine.RunFrames(1);
    // One notification comes from the direct refresh in Boot and one from the fetched document.
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(m->interstitial_timer, 5);
    EXPECT_EQ(m->ad_inter, 1) << "not a number: the previous value stays";
    EXPECT_EQ(PreferenceStore::GetInt("maxad_inter", -1), 1) << "... and is cached";
    EXPECT_EQ(m->reward_amount, 150);
    EXPECT_EQ(m->ad_banner, 0);
    EXPECT_EQ(m->ab_experiment_name, "exp_a");
    EXPECT_EQ(m->coin_cost_to_continue, 200) << "never read from the server";
    EXPECT_EQ(PreferenceStore::GetString("maxab_experiment_name"), "exp_a");

    // Next run: no document, the store read back from disk.
    engine.Clear();
    std::filesystem::remove(dir_ / "remote.json");
    PreferenceStore::Reload();
    InstallServices();
    auto* again = Boot();
    engine.RunFrames(2);
    // These values differ from the defaults 30, 100 and 1, so they can only have come from the
    // store.
    EXPECT_EQ(again->interstitial_timer, 5);
    EXPECT_EQ(again->reward_amount, 150);
    EXPECT_EQ(again->ad_banner, 0);
    EXPECT_EQ(again->ab_experiment_name, "exp_a");
}

TEST_F(MaxABTestingManagerTest, EmptyExperimentNameFallsBackToTheCacheNotToMemory) {
    PreferenceStore::SetString("maxab_experiment_name", "exp_cached");
    WriteRemote(R"({"ab_experiment_name": ""})");
    auto* m = Boot();
    engine.RunFrames(1);
    EXPECT_EQ(m->ab_experiment_name, "exp_cached");

    // With the stored name gone and the server's name still empty, both sources are blank and only
    // the field holds a name.
    PreferenceStore::DeleteKey("maxab_experiment_name");
    m->ab_experiment_name = "in_memory";
    m->MaxSdkCallbacks_OnVariablesUpdatedEvent();
    EXPECT_EQ(m->ab_experiment_name, "") << "the previous in-memory name is not kept";
}

TEST_F(MaxABTestingManagerTest, RefreshTimeUsesTheDebugPanelPattern) {
    auto t = UtcClock::TimePoint(std::chrono::seconds(1714566605));  // 2024-05-01 12:30:05 UTC
    EXPECT_EQ(MaxABTestingManager::FormatRefreshTime(t), "12:30:05 01 May, 2024");
}

TEST_F(MaxABTestingManagerTest, DestroyedManagerNoLongerHearsTheService) {
    WriteRemote(R"({"ad_inter": 0})");
    auto* m = Boot();
    EXPECT_EQ(remote_->OnVariablesUpdatedEvent.Count(), 1u);
    Object::Destroy(m->gameObject());
    // Frames run before the count is read again, which lets the destruction and the pending fetch
    // play out first.
    engine.RunFrames(2);
    EXPECT_EQ(remote_->OnVariablesUpdatedEvent.Count(), 0u);
}

}  // namespace
