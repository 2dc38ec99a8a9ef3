#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/Identifiers.h"
#include "foundation/catalogue/PlaceablesDataSet.h"
#include "level/content/ContentLoader.h"
#include "presentation/global/GiftManager.h"

namespace sprout::balance {

// The three meters during one play of a level.
struct Meters {
    float brain = 50, heart = 50, moral = 50;
    float Lowest() const;
    float Gain() const;  // what the meters add over their start, the level end's bonus before rounding
};

// What one answer does to a play, read from its impacts and, for an answer with its own events,
// from the calls it makes.
struct AnswerEffect {
    const ChoiceData* choice = nullptr;
    bool premium = false;  // unlocked by a rewarded video
    bool applies_impacts = true;
    bool ends_in_failure = false;      // ForceFail or the jail scene
    bool calls_next_section = false;   // its own events ask for the next section, which ends a perfect level
    int coins = 0;                     // IncrementCoinCount, kept only when the level completes
    std::vector<std::string> widgets;  // gifts marked ready to save
    float Sum() const;
};

// How a policy's play of a level went.
struct Outcome {
    bool passed = false;
    int failed_at_question = -1;  // question number where a meter reached zero
    Meters end;
    int pay = 0;               // coins when passed: the level end's reward plus the answers' own coins
    std::vector<int> answers;  // button index chosen per section
};

struct QuestionFigures {
    std::string uid;
    int question_id = 0;
    int answers = 0;
    int best = -1;                 // button of the best answer a player without videos can give (highest impact sum)
    bool premium_is_best = false;  // a video answer beats every other answer
    bool premium_alone_non_negative = false;
    bool dilemma = false;    // two answers worth choosing that trade one meter against another
    bool tempting = false;   // a bad answer with a short-term gain on one meter
    bool dominated = false;  // one free answer is at least as good as every other free one on all meters
    int all_harm = 0;        // answers that lower every meter
    int defensible = 0;      // answers a loving parent might pick: more good than harm in total
};

struct LevelFigures {
    int level = 0;
    int sections = 0;
    std::vector<QuestionFigures> questions;
    double random_failure = 0;              // share of uniformly random plays that fail
    std::vector<double> failure_at;         // per section: share of random plays failing there
    std::array<double, 3> failure_meter{};  // brain, heart, moral: share of random plays failing by it
    double random_expected_pay = 0;         // coins, a failed play earning none
    Outcome careful, careless, first_free;
    Outcome story;                               // careful, but taking every answer that hands over an item
    std::vector<PlaceableObjectID> story_items;  // the items the story player is given
    bool premium_best_somewhere = false;
    int dilemmas = 0;
    int tempting = 0;
    int dominated = 0;
    int all_harm = 0;
};

struct ItemFigures {
    PlaceableObjectID id = PlaceableObjectID::NONE;
    std::string name;
    int price = 0;
    int unlock_age = 0;
    int careful_pay_in_four_levels = 0;  // from the unlock age
};

struct EconomyFigures {
    int lifetime_careful_coins = 0;
    int shop_total = 0;  // every item bought with coins
    int shop_items = 0;
    double shop_share = 0;
    // The careful player who takes every story answer: its coins (the new player's included)
    // against the coin items the stories have not already given it.
    int story_player_coins = 0;
    int story_gifts_value = 0;  // coin prices of the items stories hand over
    int shop_left = 0;
    double shop_left_share = 0;
    ItemFigures dearest;
    std::vector<int> cumulative_careful_coins;  // after each level
    std::vector<int> ages_without_free_gift;
    std::vector<int> ages_without_video_gift;
};

struct Report {
    std::vector<LevelFigures> levels;
    EconomyFigures economy;
    std::array<int, 4> best_position{};  // how often the best answer is on each button
    int questions = 0;
    int premium_best_levels = 0;
    int dominated_questions = 0;
    double failure_age_correlation = 0;  // Spearman rank correlation of random failure with age
    std::vector<std::string> story_notes;
    std::vector<std::string> violations;  // broken rules, each naming where
};

struct Inputs {
    const LevelContent* content = nullptr;
    std::map<std::string, std::string> topics;  // question UID -> the writers' note of its table row
    const PlaceablesDataSet* decorations = nullptr;
    const PlaceablesDataSet* skins = nullptr;
    const GiftManager* gifts = nullptr;
};

Report Analyse(const Inputs& in);
// The writers' notes (column 4) of a question table, by UID; rows it cannot read are skipped.
std::map<std::string, std::string> ReadTopics(const std::string& table_path);
std::string FormatReport(const Report& report);
std::string ChartSvg(const Report& report);

// Spearman's rank correlation, ties given their average rank; 0 when either side is constant.
double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace sprout::balance
