/*
 * Loads the real content directory once and checks that it has no errors and that its first level
 * offers what a player should meet there. The balance is tested by playing that level twice with a
 * greedy player, once taking the answer that leaves the lowest meter and once the one with the
 * highest total. The first play must fail partway, and the second must finish with a bonus.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "level/content/ContentLoader.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

const LevelContent& Shipped() {
    // Loaded on the first call and then shared by the tests, so it is handed out as const.
    static const LevelContent content = ContentLoader::LoadFromDirectory(Paths::ContentDir());
    return content;
}

TEST(ContentShipped, LoadsWithoutErrors) {
    EXPECT_TRUE(Shipped().ok()) << FormatContentErrors(Shipped().errors);
    EXPECT_GE(Shipped().level_list.levels.size(), 18u);
}

TEST(ContentShipped, FirstLevelHasWhatItPromises) {
    const LevelDefinition* level = Shipped().Level(0);
    ASSERT_NE(level, nullptr);
    EXPECT_GE(level->sections.size(), 5u);
    bool premium = false, own_events = false, widget = false;
    std::set<MothersReaction> reactions;
    for (const auto& s : level->sections) {
        EXPECT_GE(s.choices_data.data.size(), 2u) << s.choices_data.UID;
        EXPECT_LE(s.choices_data.data.size(), 4u) << s.choices_data.UID;
        widget = widget || !s.affect_save_data_widgets.empty();
        for (const auto& a : s.choices_data.data) {
            premium = premium || a.choice_type == ChoiceDataType::rewarded_video;
            own_events = own_events || !a.invoke_mothers_reaction;
            // Answers that run their own events are left out, since their reaction value is not
            // played.
            if (a.invoke_mothers_reaction) reactions.insert(a.mothers_reaction);
        }
    }
    EXPECT_TRUE(premium);
    EXPECT_TRUE(own_events);
    EXPECT_TRUE(widget);
    EXPECT_GE(reactions.size(), 3u);
}

struct Meters {
    float brain = 50, heart = 50, moral = 50;
    void Apply(const ChoiceData& a) {
        // Clamping after each answer makes the order matter: 95 + 10 - 20 ends at 80, not 85.
        brain = std::clamp(brain + a.brain_impact, 0.f, 100.f);
        heart = std::clamp(heart + a.heart_impact, 0.f, 100.f);
        moral = std::clamp(moral + a.moral_impact, 0.f, 100.f);
    }
    float Lowest() const { return std::min({brain, heart, moral}); }
    float Gain() const { return (brain - 50) + (heart - 50) + (moral - 50); }
};

// Plays the level picking per section the answer `better` prefers; returns the section where a
// meter hit zero, or -1 when the level was finished.
template <typename Better>
int Play(const LevelDefinition& level, Meters& m, Better better) {
    for (size_t s = 0; s < level.sections.size(); ++s) {
        const auto& answers = level.sections[s].choices_data.data;
        Meters best = m;
        for (size_t i = 0; i < answers.size(); ++i) {
            Meters next = m;
            next.Apply(answers[i]);
            // The first answer is taken whatever it does, so a section where each answer hurts
            // still costs something. On a tie the earlier answer stays, as both callers compare
            // strictly.
            if (i == 0 || better(next, best)) best = next;
        }
        m = best;
        if (m.Lowest() <= 0) return static_cast<int>(s);
    }
    return -1;
}

TEST(ContentShipped, CarelessAnswersFailTheFirstLevelAndCarefulOnesEarnABonus) {
    const LevelDefinition* level = Shipped().Level(0);
    ASSERT_NE(level, nullptr);
    Meters careless;
    int failed_at = Play(*level, careless, [](const Meters& a, const Meters& b) { return a.Lowest() < b.Lowest(); });
    // A finished level returns -1 and fails this check as well, so it also demands that the
    // careless play does fail.
    EXPECT_GE(failed_at, 1) << "one bad answer alone should not end the level";
    EXPECT_LT(failed_at, static_cast<int>(level->sections.size()) - 1);

    Meters careful;
    EXPECT_EQ(Play(*level, careful, [](const Meters& a, const Meters& b) { return a.Gain() > b.Gain(); }), -1);
    // Gain sums the distance of the three meters from 50, so 70/70/70 counts as 60.
    EXPECT_GT(careful.Gain(), 50) << "a careful play is paid more than the base 50 coins";
}

}  // namespace
}  // namespace sprout
