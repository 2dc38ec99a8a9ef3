/*
 * Simulates each level's questions as plays that start from fresh meters, and judges the results
 * against the balance rules. Analyse reduces a level to Sections, walks every random path with
 * Enumerate, runs four fixed players through PlayWith and judges each question with FiguresOf. It
 * stores the level in the Report before the rules that span a whole life, CheckEconomy and
 * CheckStories among them, because those read the finished levels. A broken rule becomes a line of
 * text in the report's violations and stops nothing. FormatReport and ChartSvg only read a Report,
 * and ReadTopics loads the question topics that Analyse takes as input.
 */
#include "Balance.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "foundation/SaveData.h"
#include "level/GameManager.h"
#include "level/LevelCompleteManager.h"
#include "level/content/LevelDefinition.h"

namespace sprout::balance {
namespace {

// The rules a shipped game keeps; the report lists every level or item that breaks one.
constexpr double kMaxBestPositionShare = 0.40;
constexpr int kMinDilemmasPerLevel = 2;
constexpr int kMinTemptingPerLevel = 2;
// Counts levels, not questions: a level where the video answer wins three questions still counts
// once.
constexpr int kMaxPremiumBestLevels = 6;
// Compared with a rank correlation, which runs from -1 to 1, so 0.7 allows a few levels out of
// order but not a flat or falling curve.
constexpr double kMinFailureAgeCorrelation = 0.7;
// If the first level fails 10% of random plays, the last must fail at least 20%.
constexpr double kLastToFirstFailureRatio = 2.0;
// A careful player who takes every story answer can buy this share of what the stories leave in
// the shop by the end of a life: enough to want most of it, never all of it without replays.
constexpr double kMinShopShare = 0.60, kMaxShopShare = 0.80;
// Most questions make the player weigh one meter against another: a free answer that is at least
// as good as every other on all three meters leaves nothing to weigh.
constexpr double kMaxDominatedShare = 0.25;
// Checked apart from the share above: 40 questions allow 10 dominated ones over a life, yet two in
// the same level still break this rule.
constexpr int kMaxDominatedPerLevel = 1;
constexpr int kMaxAllHarmPerLevel = 1;  // the caricature answer that hurts on every meter
// Video answers count towards this number as well as free ones.
constexpr int kMinDefensibleAnswers = 2;
constexpr int kMaxQuestionsPerTopic = 2;
// The window opens at the item's unlock age, so an item unlocked at age 5 is measured against the
// pay of levels 5 to 8.
constexpr int kLevelsToAffordDearest = 4;
// A dilemma: two answers both clearly worth choosing, close in total, each better on a meter.
constexpr float kDilemmaMinSum = 5.f, kDilemmaMaxGap = 10.f, kDilemmaMeterEdge = 5.f;

// Every play of every level begins here, so no level inherits meters from the one before; only pay
// is added up across levels.
CharacterSaveData Start() {
    CharacterSaveData c;
    c.brain_health = c.heart_health = c.moral_health = LevelCompleteManager::kStartingGuageValue;
    return c;
}

// The order brain, heart, moral is positional, and the report's three failure figures follow the
// same order.
Meters Of(const CharacterSaveData& c) { return {c.brain_health, c.heart_health, c.moral_health}; }

// Boils an answer down to what a play needs. The result keeps a pointer to the answer, so the
// level content must outlive it.
AnswerEffect EffectOf(const ChoiceData& a) {
    AnswerEffect e;
    e.choice = &a;
    e.premium = a.choice_type == ChoiceDataType::rewarded_video;
    // The event list is not read for such an answer, so coins, items or a failing call listed
    // there have no part in the simulation.
    if (a.invoke_mothers_reaction) return e;
    // From here the impacts count only if a call in the list applies them; an answer with an empty
    // list leaves the meters as they were.
    e.applies_impacts = false;
    for (const EntryPointCall& call : a.m_MyEvent) {
        switch (call.entry_point) {
            case EntryPoint::TriggerAffectStatus:
            case EntryPoint::AffectStatus:
            case EntryPoint::InvokeMothersReaction:
                // This is a flag and not a count: two such calls in one list still apply the
                // impacts once.
                e.applies_impacts = true;
                break;
            case EntryPoint::TriggerGoToNextLevelSection:
                e.calls_next_section = true;
                break;
            case EntryPoint::ForceFail:
            case EntryPoint::LoadJailScene:
                e.ends_in_failure = true;
                break;
            case EntryPoint::IncrementCoinCount:
                // Amounts add up, so calls of 10 and 5 give 15 coins.
                e.coins += call.amount;
                break;
            case EntryPoint::MarkReadyToSave:
                // Only the widget's name is kept here; it is looked up later in the section that
                // owns the answer.
                if (call.flag) e.widgets.push_back(call.object);
                break;
            default:
                break;
        }
    }
    return e;
}

// The index into `answers` is the button number, videos included, and `normal` holds such indexes
// rather than answers. With a video on button 1 of four, `normal` is 0, 2, 3.
struct Section {
    const LevelSectionDefinition* def = nullptr;
    std::vector<AnswerEffect> answers;
    std::vector<int> normal;  // buttons a player without videos can use
};

// The sections point into `level`, so it must stay alive and unchanged while they are in use.
// Video answers stay in `answers`, which keeps the button numbers right, and are only left out of
// `normal`.
std::vector<Section> SectionsOf(const LevelDefinition& level) {
    std::vector<Section> out;
    for (const LevelSectionDefinition& s : level.sections) {
        Section sec;
        sec.def = &s;
        for (size_t i = 0; i < s.choices_data.data.size(); ++i) {
            sec.answers.push_back(EffectOf(s.choices_data.data[i]));
            if (!sec.answers.back().premium) sec.normal.push_back(static_cast<int>(i));
        }
        out.push_back(std::move(sec));
    }
    return out;
}

// One step of a play: the answer's effect on the record. All three meters at 100 end the level
// early only through an answer's own call for the next section: after the mother's reaction the
// level goes on to its next section whatever the meters say.
enum class Step { go_on, failed, complete };
// Changes the caller's record and coins in place, so a caller that tries several answers must pass
// a copy for each.
Step Apply(CharacterSaveData& c, int& coins, const AnswerEffect& e) {
    if (e.applies_impacts) GameManager::ApplyImpacts(c, *e.choice);
    coins += e.coins;
    // Failure is tested after the impacts and before completion, so an answer that both ends in
    // failure and calls the next section counts as failed.
    if (e.ends_in_failure || GameManager::AnyStatusAtZero(c)) return Step::failed;
    if (e.calls_next_section && GameManager::AllStatusAtOneHundred(c)) return Step::complete;
    return Step::go_on;
}

// Adds the fixed reward, the bonus for the final meters measured against the starting value, and
// the coins collected from answers. It is meant for a passed level only; no caller pays for a
// failed one.
int PayFor(const CharacterSaveData& c, int coins) {
    return LevelCompleteManager::kNormalRewardAmount +
           LevelCompleteManager::BonusFor(c, LevelCompleteManager::kStartingGuageValue) + coins;
}

using Policy = std::function<int(const Section&, const CharacterSaveData&)>;

// Plays one path, with `pick` choosing at each section. `pick` must return an index into the
// section's `answers`, not a position in `normal`.
Outcome PlayWith(const std::vector<Section>& sections, const Policy& pick) {
    Outcome out;
    CharacterSaveData c = Start();
    int coins = 0;
    for (const Section& s : sections) {
        if (s.normal.empty()) break;
        const int button = pick(s, c);
        // Recorded before the answer is applied, so a failing answer is in the list too. Entry i
        // always belongs to section i, which Analyse relies on to find the items the story player
        // took.
        out.answers.push_back(button);
        const Step step = Apply(c, coins, s.answers[button]);
        if (step == Step::failed) {
            // A failed play returns here with no pay worked out, so callers test `passed` before
            // they use `pay`.
            out.failed_at_question = s.def->choices_data.question_id;
            out.end = Of(c);
            return out;
        }
        // An early completion is a pass: the remaining sections are skipped and the list of
        // answers is shorter than the list of sections.
        if (step == Step::complete) break;
    }
    out.passed = true;
    out.end = Of(c);
    out.pay = PayFor(c, coins);
    return out;
}

// The normal answer whose result ranks highest by `better(after_a, after_b)`.
int Greedy(const Section& s, const CharacterSaveData& c,
           const std::function<bool(const CharacterSaveData&, const CharacterSaveData&)>& better) {
    // `normal` must not be empty here; PlayWith stops before it asks a policy about such a
    // section. Because `better` is a strict comparison, a tie keeps the lower button.
    int best = s.normal.front();
    CharacterSaveData best_after = c;
    GameManager::ApplyImpacts(best_after, *s.answers[best].choice);
    for (int i : s.normal) {
        CharacterSaveData after = c;
        GameManager::ApplyImpacts(after, *s.answers[i].choice);
        if (better(after, best_after)) best = i, best_after = after;
    }
    return best;
}

// A careful player takes the answer that leaves the meters highest in total, the lowest meter
// highest on a tie; a careless one the answer that leaves the lowest meter lowest.
int Careful(const Section& s, const CharacterSaveData& c) {
    // With results 60/45/50 and 55/50/50 the totals are equal, so the lowest meter decides and the
    // second wins, 50 against 45.
    return Greedy(s, c, [](const CharacterSaveData& a, const CharacterSaveData& b) {
        const Meters ma = Of(a), mb = Of(b);
        if (ma.Gain() != mb.Gain()) return ma.Gain() > mb.Gain();
        return ma.Lowest() > mb.Lowest();
    });
}
int Careless(const Section& s, const CharacterSaveData& c) {
    // The order of the tests is the reverse of the careful player's. Of results 20/60/60 and
    // 20/40/50 the lowest meters tie, so the smaller total, the second, is taken.
    return Greedy(s, c, [](const CharacterSaveData& a, const CharacterSaveData& b) {
        const Meters ma = Of(a), mb = Of(b);
        if (ma.Lowest() != mb.Lowest()) return ma.Lowest() < mb.Lowest();
        return ma.Gain() < mb.Gain();
    });
}
// SectionsOf fills `normal` in button order, so the front is the lowest free button. The record is
// unused but needed to match Policy.
int FirstFreeButton(const Section& s, const CharacterSaveData&) { return s.normal.front(); }
// The careful player who takes every answer that hands over an item (the first one, when a
// question has several), and the careful answer elsewhere.
int StoryTaker(const Section& s, const CharacterSaveData& c) {
    // The item answer is taken whatever it does to the meters, so this player can fail a level
    // that the careful one passes; Analyse reports that case separately.
    for (int i : s.normal)
        if (!s.answers[i].widgets.empty()) return i;
    return Careful(s, c);
}

// Every path of uniformly random answers (videos excluded), weighted by its probability.
void Enumerate(const std::vector<Section>& sections, size_t index, CharacterSaveData c, int coins, double p,
               LevelFigures& fig) {
    // `p` is the chance of getting this far, and the record and coins are passed by value so that
    // branches can't disturb each other. The number of paths is the product of the free answers
    // per section: ten questions of four answers make 1,048,576, so extra questions cost time
    // quickly.
    if (index == sections.size()) {
        fig.random_expected_pay += p * PayFor(c, coins);
        return;
    }
    const Section& s = sections[index];
    // A section with only video answers is passed over with the record and probability unchanged,
    // which also avoids a division by zero below.
    if (s.normal.empty()) return Enumerate(sections, index + 1, c, coins, p, fig);
    // The share is split evenly: a path reached with probability 0.5 that meets four free answers
    // gives each 0.125.
    const double each = p / static_cast<double>(s.normal.size());
    for (int i : s.normal) {
        CharacterSaveData next = c;
        int next_coins = coins;
        const Step step = Apply(next, next_coins, s.answers[i]);
        if (step == Step::failed) {
            // A failing path ends here and adds its weight once to each of three tallies. The
            // failures by section and by meter therefore both sum to the level's total failure
            // share.
            fig.random_failure += each;
            fig.failure_at[index] += each;
            // The failure is charged to the lowest meter, and a tie goes to brain first, then
            // heart. An answer that ends the level by its own call is charged the same way, even
            // if no meter is at zero.
            const float low = Of(next).Lowest();
            if (next.brain_health <= low)
                fig.failure_meter[0] += each;
            else if (next.heart_health <= low)
                fig.failure_meter[1] += each;
            else
                fig.failure_meter[2] += each;
        } else if (step == Step::complete) {
            // Failed paths add no pay, so the expected pay is an average over all random plays and
            // not only over those that pass.
            fig.random_expected_pay += each * PayFor(next, next_coins);
        } else {
            Enumerate(sections, index + 1, next, next_coins, each, fig);
        }
    }
}

// Judges a question from the impacts written on its answers, without any play, so the result
// doesn't depend on the meters a player brings to it.
QuestionFigures FiguresOf(const Section& s) {
    QuestionFigures q;
    q.uid = s.def->choices_data.UID;
    q.question_id = s.def->choices_data.question_id;
    q.answers = static_cast<int>(s.answers.size());
    auto lowest_impact = [](const ChoiceData& a) { return std::min({a.brain_impact, a.heart_impact, a.moral_impact}); };
    // The starting sums lie far below any real one, so the first answer of each kind replaces
    // them.
    float best_sum = -1e9f, premium_sum = -1e9f;
    bool has_premium = false, normal_non_negative = false;
    for (size_t i = 0; i < s.answers.size(); ++i) {
        const AnswerEffect& a = s.answers[i];
        const float sum = a.Sum();
        if (a.premium) {
            has_premium = true;
            premium_sum = std::max(premium_sum, sum);
            continue;
        }
        normal_non_negative = normal_non_negative || sum >= 0;
        // The test for no best answer yet must come first, because the tie test indexes `answers`
        // with `q.best`. On equal sums the milder worst impact wins: of 10/5/-5 and 4/3/3, both 10
        // in total, the second is best.
        const bool better = q.best < 0 || sum > best_sum ||
                            (sum == best_sum && lowest_impact(*a.choice) > lowest_impact(*s.answers[q.best].choice));
        if (better) q.best = static_cast<int>(i), best_sum = sum;
        const ChoiceData& c = *a.choice;
        // Tempting means a net loss with a gain on some meter, such as 15/-10/-10, which sums to
        // -5. Video answers never reach this line.
        if (sum < 0 && std::max({c.brain_impact, c.heart_impact, c.moral_impact}) > 0) q.tempting = true;
    }
    // Answers a loving parent might pick (a video one too: it is a choice the player is offered),
    // and caricatures that harm on every meter.
    for (const AnswerEffect& a : s.answers) {
        const ChoiceData& c = *a.choice;
        q.defensible += a.Sum() > 0;
        q.all_harm += c.brain_impact < 0 && c.heart_impact < 0 && c.moral_impact < 0;
    }
    auto at_least_as_good = [](const ChoiceData& a, const ChoiceData& b) {
        return a.brain_impact >= b.brain_impact && a.heart_impact >= b.heart_impact && a.moral_impact >= b.moral_impact;
    };
    for (int i : s.normal) {
        // A lone free answer would beat an empty set of rivals and count as dominating, so such a
        // question is left out.
        if (s.normal.size() < 2) break;
        // One rival that is ahead on any meter clears this. 10/5/0 dominates 5/5/-5 but not
        // 0/10/0. Two identical answers are each as good as the other, so they mark the question
        // as dominated.
        bool over_all = true;
        for (int j : s.normal)
            if (j != i && !at_least_as_good(*s.answers[i].choice, *s.answers[j].choice)) over_all = false;
        q.dominated = q.dominated || over_all;
    }
    // The comparison is strict: a video answer that only equals the best free one doesn't count.
    q.premium_is_best = has_premium && premium_sum > best_sum;
    q.premium_alone_non_negative = has_premium && !normal_non_negative;
    // The largest lead of `a` over `b` on a single meter; it is negative when `b` is ahead on all
    // three. Calling it both ways round shows whether each answer has something the other lacks.
    auto edge = [](const ChoiceData& a, const ChoiceData& b) {
        return std::max(
            {a.brain_impact - b.brain_impact, a.heart_impact - b.heart_impact, a.moral_impact - b.moral_impact});
    };
    for (size_t i = 0; i < s.normal.size(); ++i)
        for (size_t j = i + 1; j < s.normal.size(); ++j) {
            const AnswerEffect& a = s.answers[s.normal[i]];
            const AnswerEffect& b = s.answers[s.normal[j]];
            // Take 20/0/0 and 0/15/0: the sums 20 and 15 pass the minimum, the gap is 5, and the
            // edges are 20 and 15, so this is a dilemma. With 10/5/5 and 8/4/3 the sums are close
            // as well, but the second answer's best edge is -1, so there is nothing to weigh.
            if (a.Sum() < kDilemmaMinSum || b.Sum() < kDilemmaMinSum) continue;
            if (std::fabs(a.Sum() - b.Sum()) > kDilemmaMaxGap) continue;
            if (edge(*a.choice, *b.choice) >= kDilemmaMeterEdge && edge(*b.choice, *a.choice) >= kDilemmaMeterEdge)
                q.dilemma = true;
        }
    return q;
}

// Gives each value its place from 1 upwards, with equal values sharing the mean of their places.
// For 10, 20, 20, 30 the ranks are 1, 2.5, 2.5, 4.
std::vector<double> Ranks(const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort may leave equal values in any order, which does no harm because they all get the
    // same rank below.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> rank(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        // i and j are the first and last zero-based positions of a run of equal values, hence the
        // added 1. In the example the run covers positions 1 and 2: 3 / 2 + 1 = 2.5.
        for (size_t k = i; k <= j; ++k) rank[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
        i = j + 1;
    }
    return rank;
}

// Takes a fraction, not a percentage: 0.256 prints as 25.6%.
std::string Percent(double share) { return fmt::format("{:.1f}%", share * 100.0); }

std::string OutcomeText(const Outcome& o) {
    if (o.passed) return fmt::format("passes, pays {}", o.pay);
    return fmt::format("fails at question {}", o.failed_at_question);
}

// The items a level can hand over, with the level that gives them.
struct Given {
    // One entry per item-giving answer, video answers included, whereas a level's `story_items`
    // holds only what the story player really took. The widget is borrowed from the level content.
    int level;
    std::string uid;
    const AffectSaveDataWidgetDefinition* widget;
};

// Checks that each item handed over by a story can be shown in the room and isn't already there or
// on sale by then.
void CheckStories(const Inputs& in, const std::vector<Given>& given, Report& r) {
    for (const Given& g : given) {
        const AffectSaveDataWidgetDefinition& w = *g.widget;
        const std::string where = fmt::format("level {} ({})", g.level, g.uid);
        if (w.type == AffectSaveDataWidgetDefinition::Type::WallPaper) {
            if (w.wallpaper_action == AffectSaveDataAction::SAVE_AS_CURRENT)
                r.violations.push_back(where +
                                       ": a wallpaper widget changes no item, so the room never shows it; give the "
                                       "WALLPAPER_ item with a PlaceableObjectAffectSaveDataWidget");
            // A wallpaper widget is done with here in either case, since it has no object to look
            // up on a shelf.
            continue;
        }
        if (w.placeable_action != AffectSaveDataPlaceableAction::SAVE_AS_CURRENT) continue;
        // Decorations are searched first, then skins. The definition and the shelf are replaced
        // together, so both come from the same set.
        std::shared_ptr<PlaceableDefinition> def = in.decorations->FindDefinition(w.object_id);
        const PlaceableDefinitionListScriptableObject* shelf = in.decorations->FindShelf(CategoryOf(w.object_id));
        if (!def) {
            def = in.skins->FindDefinition(w.object_id);
            shelf = in.skins->FindShelf(CategoryOf(w.object_id));
        }
        const std::string item = ToString(w.object_id);
        // Noted before the checks, so the report lists the gift even when it breaks a rule.
        r.story_notes.push_back(fmt::format("{} gives {}", where, item));
        if (!def || !shelf) {
            r.violations.push_back(
                fmt::format("{}: gives {}, which is on no catalogue shelf, so the room has no place "
                            "for it",
                            where, item));
            // The checks below read both the definition and the shelf, so they can't run without
            // them.
            continue;
        }
        if (shelf->default_placeable && shelf->default_placeable->object_id == w.object_id)
            r.violations.push_back(fmt::format("{}: gives {}, the default every room already has", where, item));
        // A coin item with price 0 doesn't count as sold. For a gift at level 5, a shop unlock at
        // age 5 breaks the rule and one at age 6 keeps it.
        const bool sold = def->purchase_method == PurchaseMethod::video || def->price > 0;
        if (sold && def->unlockable_after_level <= g.level)
            r.violations.push_back(
                fmt::format("{}: gives {}, which the shop sells from age {}; unlock it at age {} "
                            "or later",
                            where, item, def->unlockable_after_level, g.level + 1));
    }
}

// Needs at least one level in the report, because it reads the last one; Analyse returns early
// when there are none. It fills the economy figures and adds its violations in the same pass.
void CheckEconomy(const Inputs& in, Report& r) {
    EconomyFigures& e = r.economy;
    int total = 0;
    for (const LevelFigures& l : r.levels) {
        // A failed level pays nothing but still gets an entry, so the running totals stay in step
        // with the list of levels.
        total += l.careful.passed ? l.careful.pay : 0;
        e.cumulative_careful_coins.push_back(total);
    }
    e.lifetime_careful_coins = total;
    for (const PlaceablesDataSet* set : {in.decorations, in.skins})
        for (const auto& shelf : set->placeables_list)
            for (const auto& def : shelf.placeables) {
                // Only items with a coin price above zero make up the shop; video items and empty
                // entries are left out of its total.
                if (!def || def->purchase_method != PurchaseMethod::coin || def->price <= 0) continue;
                e.shop_total += def->price;
                ++e.shop_items;
                // The strict comparison keeps the first of several equally dear items, and with it
                // that item's unlock age.
                if (def->price <= e.dearest.price) continue;
                e.dearest.id = def->object_id;
                e.dearest.name = ToString(def->object_id);
                e.dearest.price = def->price;
                e.dearest.unlock_age = def->unlockable_after_level;
            }
    e.shop_share = e.shop_total > 0 ? static_cast<double>(total) / e.shop_total : 0;
    // The player who takes every story answer: what it earns, and what the stories gave it free.
    std::set<PlaceableObjectID> given;
    // This player starts with the coins of a new save, while the careful total above starts from
    // zero, so the two sums aren't directly comparable.
    e.story_player_coins = SaveData().coin_count;
    for (const LevelFigures& l : r.levels) {
        e.story_player_coins += l.story.passed ? l.story.pay : 0;
        // A set, so an item that several levels give is subtracted from the shop only once.
        given.insert(l.story_items.begin(), l.story_items.end());
    }
    for (const PlaceablesDataSet* set : {in.decorations, in.skins})
        for (const auto& shelf : set->placeables_list)
            for (const auto& def : shelf.placeables)
                if (def && def->purchase_method == PurchaseMethod::coin && given.contains(def->object_id))
                    e.story_gifts_value += def->price;
    // With a shop of 1000 coins and gifts worth 200, 800 are left; a player with 560 coins can buy
    // 70% of that, inside the allowed range.
    e.shop_left = e.shop_total - e.story_gifts_value;
    // When the stories leave nothing to buy, the huge share lands above the maximum and the rule
    // is reported as broken, with no division by zero.
    e.shop_left_share = e.shop_left > 0 ? static_cast<double>(e.story_player_coins) / e.shop_left : 1e9;
    if (e.shop_left_share < kMinShopShare || e.shop_left_share > kMaxShopShare)
        r.violations.push_back(fmt::format(
            "economy: a careful player who takes every story answer has {} coins by 18 and can buy {} of the "
            "{} coins of shop the stories leave (the stories give {} coins of items); keep it within {} to {}",
            e.story_player_coins, Percent(e.shop_left_share), e.shop_left, e.story_gifts_value, Percent(kMinShopShare),
            Percent(kMaxShopShare)));
    // Sums careful pay from the unlock age onwards. An item unlocked near the end of the life has
    // fewer levels to count, which makes the rule harder to meet.
    int four = 0;
    for (const LevelFigures& l : r.levels)
        if (l.level >= e.dearest.unlock_age && l.level < e.dearest.unlock_age + kLevelsToAffordDearest)
            four += l.careful.passed ? l.careful.pay : 0;
    e.dearest.careful_pay_in_four_levels = four;
    if (e.dearest.price > four)
        r.violations.push_back(
            fmt::format("economy: the dearest item {} costs {}, more than the {} coins of {} "
                        "careful levels from its unlock age {}",
                        e.dearest.name, e.dearest.price, four, kLevelsToAffordDearest, e.dearest.unlock_age));
    // Every birthday but the last (after which the life starts over) has a free gift and a video one.
    for (const LevelFigures& l : r.levels) {
        if (l.level == r.levels.back().level) continue;
        const std::optional<GiftGroup> group = in.gifts->GetGiftGroup(Gender::boy, l.level);
        // A birthday with no gift group at all lacks both kinds and enters both lists.
        if (!group || group->normal == GiftID::NONE) e.ages_without_free_gift.push_back(l.level);
        if (!group || group->special == GiftID::NONE) e.ages_without_video_gift.push_back(l.level);
    }
    for (int age : e.ages_without_free_gift)
        r.violations.push_back(fmt::format("gifts: the birthday at age {} offers no free gift", age));
    for (int age : e.ages_without_video_gift)
        r.violations.push_back(fmt::format("gifts: the birthday at age {} offers no video gift", age));
}

}  // namespace

float Meters::Lowest() const { return std::min({brain, heart, moral}); }
float Meters::Gain() const {
    // Measured from the starting value, so an untouched record gains 0. With a start of 50, meters
    // of 60/45/50 would give 5.
    const float s = LevelCompleteManager::kStartingGuageValue;
    return (brain - s) + (heart - s) + (moral - s);
}
float AnswerEffect::Sum() const { return choice ? choice->ImpactSum() : 0.f; }

// Works on ranks, so only the order of the values matters and not how far apart they are. Lists of
// different lengths or with fewer than two values give 0.
double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return 0;
    const std::vector<double> rx = Ranks(x), ry = Ranks(y);
    const double n = static_cast<double>(x.size());
    const double mx = std::accumulate(rx.begin(), rx.end(), 0.0) / n;
    const double my = std::accumulate(ry.begin(), ry.end(), 0.0) / n;
    // For ages 1, 2, 3 and failures 0.1, 0.3, 0.2 the ranks are 1, 2, 3 and 1, 3, 2. The sums come
    // to sxy 1, sxx 2 and syy 2, so the result is 0.5.
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    // If all values on one side are equal there is no spread to divide by. The 0 returned is below
    // the required minimum, so a flat difficulty curve is reported.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// Dereferences the content, decorations, skins and gifts of `in` without testing them, so the
// caller must set all four.
Report Analyse(const Inputs& in) {
    Report r;
    std::vector<Given> given;
    // Levels enter the report in this iteration order, and later rules take the front as the first
    // age and the back as the last, so the container must yield them by rising age.
    for (const auto& [index, level] : in.content->levels) {
        const std::vector<Section> sections = SectionsOf(level);
        LevelFigures fig;
        fig.level = index;
        fig.sections = static_cast<int>(sections.size());
        // Must be sized before Enumerate runs, which adds to it by section index.
        fig.failure_at.assign(sections.size(), 0.0);
        Enumerate(sections, 0, Start(), 0, 1.0, fig);
        fig.careful = PlayWith(sections, Careful);
        fig.careless = PlayWith(sections, Careless);
        fig.first_free = PlayWith(sections, FirstFreeButton);
        fig.story = PlayWith(sections, StoryTaker);
        // Walks the answers given, not the sections, because a play that failed or completed early
        // has fewer answers. Only placeable objects are kept, as wallpaper widgets name no item.
        for (size_t i = 0; i < fig.story.answers.size(); ++i)
            for (const std::string& name : sections[i].answers[fig.story.answers[i]].widgets)
                if (const AffectSaveDataWidgetDefinition* w = sections[i].def->FindWidget(name))
                    if (w->type == AffectSaveDataWidgetDefinition::Type::PlaceableObject)
                        fig.story_items.push_back(w->object_id);
        for (const Section& s : sections) {
            QuestionFigures q = FiguresOf(s);
            // A question without a free answer has no best button and is left out of the position
            // counts, though it still counts as a question.
            if (q.best >= 0 && q.best < 4) ++r.best_position[q.best];
            ++r.questions;
            fig.premium_best_somewhere = fig.premium_best_somewhere || q.premium_is_best;
            fig.dilemmas += q.dilemma;
            fig.tempting += q.tempting;
            fig.dominated += q.dominated;
            fig.all_harm += q.all_harm;
            r.dominated_questions += q.dominated;
            if (q.defensible < kMinDefensibleAnswers)
                r.violations.push_back(fmt::format(
                    "level {} ({}): {} answer(s) do more good than harm; a question needs {} a parent might pick",
                    index, q.uid, q.defensible, kMinDefensibleAnswers));
            if (q.premium_alone_non_negative)
                r.violations.push_back(
                    fmt::format("level {} ({}): the video answer is the only one that does no harm", index, q.uid));
            // `q` is moved from here, so everything that reads it has to stay above; the loop
            // below takes the id from the section instead.
            fig.questions.push_back(std::move(q));
            // All answers are searched, not just those a fixed player picked, so CheckStories sees
            // every item a level can give.
            for (const AnswerEffect& a : s.answers)
                for (const std::string& name : a.widgets)
                    if (const AffectSaveDataWidgetDefinition* w = s.def->FindWidget(name))
                        given.push_back({index, s.def->choices_data.UID, w});
        }
        r.premium_best_levels += fig.premium_best_somewhere;
        if (!fig.careful.passed)
            r.violations.push_back(
                fmt::format("level {}: a careful player fails at question {}", index, fig.careful.failed_at_question));
        // The rule is turned round for this player: a level is too easy if choosing badly still
        // passes it.
        if (fig.careless.passed) r.violations.push_back(fmt::format("level {}: a careless player passes", index));
        if (!fig.story.passed)
            r.violations.push_back(
                fmt::format("level {}: a careful player taking the story answers fails at question {}", index,
                            fig.story.failed_at_question));
        if (fig.dominated > kMaxDominatedPerLevel) {
            std::string list;
            for (const QuestionFigures& q : fig.questions)
                if (q.dominated) list += (list.empty() ? "" : ", ") + q.uid;
            r.violations.push_back(fmt::format(
                "level {}: {} questions have a free answer at least as good as the others on every meter ({}); at "
                "most {}",
                index, fig.dominated, list, kMaxDominatedPerLevel));
        }
        if (fig.all_harm > kMaxAllHarmPerLevel) {
            std::string list;
            for (const QuestionFigures& q : fig.questions)
                if (q.all_harm > 0) list += (list.empty() ? "" : ", ") + q.uid;
            r.violations.push_back(fmt::format("level {}: {} answers harm every meter ({}); at most {}", index,
                                               fig.all_harm, list, kMaxAllHarmPerLevel));
        }
        if (fig.dilemmas < kMinDilemmasPerLevel)
            r.violations.push_back(
                fmt::format("level {}: {} real dilemma(s); it needs {}", index, fig.dilemmas, kMinDilemmasPerLevel));
        if (fig.tempting < kMinTemptingPerLevel)
            r.violations.push_back(fmt::format("level {}: {} question(s) with a tempting bad answer; it needs {}",
                                               index, fig.tempting, kMinTemptingPerLevel));
        // The level's own checks must all come before this move.
        r.levels.push_back(std::move(fig));
    }
    // Everything below needs a first and a last level, so an empty content ends with this one
    // violation.
    if (r.levels.empty()) {
        r.violations.push_back("content: no levels");
        return r;
    }

    // With 50 questions the limit is 20, so a button that holds the best answer 21 times breaks
    // the rule.
    for (size_t p = 0; p < r.best_position.size(); ++p)
        if (r.questions > 0 && r.best_position[p] > kMaxBestPositionShare * r.questions)
            r.violations.push_back(fmt::format(
                "answers: the best answer is on button {} in {} of {} questions; at "
                "most {}",
                static_cast<char>('A' + p), r.best_position[p], r.questions, Percent(kMaxBestPositionShare)));
    if (r.premium_best_levels > kMaxPremiumBestLevels) {
        std::string list;
        for (const LevelFigures& l : r.levels)
            if (l.premium_best_somewhere) list += (list.empty() ? "" : ", ") + std::to_string(l.level);
        r.violations.push_back(fmt::format("answers: the video answer is the best one in {} levels ({}); at most {}",
                                           r.premium_best_levels, list, kMaxPremiumBestLevels));
    }
    std::vector<double> ages, failures;
    // Both lists are filled in the same pass so that entry i of each is the same level.
    for (const LevelFigures& l : r.levels) ages.push_back(l.level), failures.push_back(l.random_failure);
    r.failure_age_correlation = RankCorrelation(ages, failures);
    if (r.failure_age_correlation < kMinFailureAgeCorrelation)
        r.violations.push_back(
            fmt::format("difficulty: random failure rises with age at a rank correlation of "
                        "{:.2f}; it needs {:.2f}",
                        r.failure_age_correlation, kMinFailureAgeCorrelation));
    const LevelFigures& first = r.levels.front();
    const LevelFigures& last = r.levels.back();
    if (last.random_failure < kLastToFirstFailureRatio * first.random_failure)
        r.violations.push_back(
            fmt::format("difficulty: level {} fails {} of random plays, less than {:.0f} times "
                        "level {}'s {}",
                        last.level, Percent(last.random_failure), kLastToFirstFailureRatio, first.level,
                        Percent(first.random_failure)));
    // One level that this player fails is enough to keep the rule.
    if (std::all_of(r.levels.begin(), r.levels.end(), [](const LevelFigures& l) { return l.first_free.passed; }))
        r.violations.push_back("answers: tapping the first free button every time finishes every level");
    if (r.questions > 0 && r.dominated_questions > kMaxDominatedShare * r.questions) {
        std::string list;
        for (const LevelFigures& l : r.levels)
            for (const QuestionFigures& q : l.questions)
                if (q.dominated) list += (list.empty() ? "" : ", ") + q.uid;
        r.violations.push_back(fmt::format(
            "answers: {} of {} questions have a free answer at least as good as the others on every meter ({}); at "
            "most {} ({})",
            r.dominated_questions, r.questions, Percent(static_cast<double>(r.dominated_questions) / r.questions),
            Percent(kMaxDominatedShare), list));
    }
    // A topic (the writers' note of a table row) comes back at most twice in a life.
    std::map<std::string, std::vector<std::string>> by_topic;
    for (const LevelFigures& l : r.levels)
        for (const QuestionFigures& q : l.questions)
            if (auto t = in.topics.find(q.uid); t != in.topics.end() && !t->second.empty())
                by_topic[t->second].push_back(q.uid);
    // The map groups question ids over the whole life, so repeats in different levels are caught.
    // Questions missing from the table or with an empty topic never get into it.
    for (const auto& [topic, uids] : by_topic)
        if (static_cast<int>(uids.size()) > kMaxQuestionsPerTopic) {
            std::string list;
            for (const std::string& u : uids) list += (list.empty() ? "" : ", ") + u;
            r.violations.push_back(fmt::format("topics: \"{}\" is asked {} times ({}); at most {}", topic, uids.size(),
                                               list, kMaxQuestionsPerTopic));
        }

    // Both read data gathered above: the first needs every level's pay and story items, the second
    // the complete list of gifts.
    CheckEconomy(in, r);
    CheckStories(in, given, r);
    return r;
}

// Turns a report into plain text and works out no rule itself; the list of violations at the end
// is printed as Analyse left it.
std::string FormatReport(const Report& r) {
    std::ostringstream o;
    o << "Balance of the levels: every path of uniformly random answers (video answers excluded), and three\n"
         "players: careful (the answer that leaves the meters highest), careless (the one that leaves the\n"
         "lowest meter lowest) and first free (always the first answer that needs no video).\n\n";
    // The header and the rows below use the same column widths, so a change to one needs the same
    // change in the other.
    o << fmt::format("{:>3} {:>4} {:>8} {:>22} {:>20} {:>20} {:>8} {:>8} {:>5} {:>5} {:>4} {:>4} {:>4}  {}\n", "age",
                     "sec", "random", "careful", "careless", "first free", "E[pay]", "best", "dilem", "tempt", "dom",
                     "harm", "vid", "fail by b/h/m");
    for (const LevelFigures& l : r.levels) {
        std::string best;
        // One letter per question in order, with a dash where no answer is free: BAC- stands for
        // four questions.
        for (const QuestionFigures& q : l.questions) best += static_cast<char>(q.best >= 0 ? 'A' + q.best : '-');
        o << fmt::format(
            "{:>3} {:>4} {:>8} {:>22} {:>20} {:>20} {:>8.1f} {:>8} {:>5} {:>5} {:>4} {:>4} {:>4}  {}/{}/{}\n", l.level,
            l.sections, Percent(l.random_failure), OutcomeText(l.careful), OutcomeText(l.careless),
            OutcomeText(l.first_free), l.random_expected_pay, best, l.dilemmas, l.tempting, l.dominated, l.all_harm,
            l.premium_best_somewhere ? "best" : "-", Percent(l.failure_meter[0]), Percent(l.failure_meter[1]),
            Percent(l.failure_meter[2]));
    }
    o << "\nWhere random plays fail (share of all plays, by section):\n";
    for (const LevelFigures& l : r.levels) {
        o << fmt::format("{:>3}:", l.level);
        for (size_t i = 0; i < l.failure_at.size(); ++i) o << fmt::format(" {:>6}", Percent(l.failure_at[i]));
        o << "\n";
    }
    o << fmt::format("\nBest answer by button over {} questions: A {}  B {}  C {}  D {}\n", r.questions,
                     r.best_position[0], r.best_position[1], r.best_position[2], r.best_position[3]);
    o << fmt::format("Levels where the video answer is the best: {}\n", r.premium_best_levels);
    o << fmt::format("Questions with a dominating free answer: {} of {} ({})\n", r.dominated_questions, r.questions,
                     Percent(r.questions ? static_cast<double>(r.dominated_questions) / r.questions : 0));
    for (const LevelFigures& l : r.levels) {
        std::string list;
        for (const QuestionFigures& q : l.questions)
            if (q.dominated) list += " " + q.uid;
        if (!list.empty()) o << fmt::format("  {:>2}:{}\n", l.level, list);
    }
    o << fmt::format("Rank correlation of random failure with age: {:.2f}\n", r.failure_age_correlation);

    const EconomyFigures& e = r.economy;
    o << "\nEconomy over a life (careful player, no videos):\n";
    // Entry i of the running total belongs to level i; the second bound keeps the loop inside the
    // shorter list.
    for (size_t i = 0; i < r.levels.size() && i < e.cumulative_careful_coins.size(); ++i)
        o << fmt::format("  after age {:>2}: {:>5} coins\n", r.levels[i].level, e.cumulative_careful_coins[i]);
    o << fmt::format("  lifetime {} coins; the shop's {} coin items cost {}: {} of the shop\n",
                     e.lifetime_careful_coins, e.shop_items, e.shop_total, Percent(e.shop_share));
    o << fmt::format(
        "  taking every story answer: {} coins by 18 (the new player's included); the stories give {} coins of "
        "items, leaving {}: {} of it\n",
        e.story_player_coins, e.story_gifts_value, e.shop_left, Percent(e.shop_left_share));
    o << fmt::format("  dearest item {} at {} coins from age {}; {} careful levels from then pay {}\n", e.dearest.name,
                     e.dearest.price, e.dearest.unlock_age, kLevelsToAffordDearest,
                     e.dearest.careful_pay_in_four_levels);
    o << "\nStories that give items:\n";
    for (const std::string& s : r.story_notes) o << "  " << s << "\n";
    o << "\n";
    if (r.violations.empty()) {
        o << "Every balance rule holds.\n";
    } else {
        o << r.violations.size() << " balance rule(s) broken:\n";
        for (const std::string& v : r.violations) o << "  BROKEN " << v << "\n";
    }
    return o.str();
}

// Draws bars for careful pay and a line for random failure over one plot area, each with its own
// vertical scale: failure on the left, pay on the right.
std::string ChartSvg(const Report& r) {
    constexpr double W = 760, H = 420, left = 60, right = 60, top = 40, bottom = 50;
    const double pw = W - left - right, ph = H - top - bottom;
    // At least 1, so that an empty report still gives a valid chart without dividing by zero.
    const size_t n = std::max<size_t>(r.levels.size(), 1);
    // These floors of 10% and 100 coins keep both scales above zero when nothing fails or pays.
    double max_fail = 0.1;
    int max_pay = 100;
    for (const LevelFigures& l : r.levels) {
        max_fail = std::max(max_fail, l.random_failure);
        max_pay = std::max(max_pay, l.careful.pay);
    }
    // Rounds up to the next 10%, so a highest share of 0.34 gives a scale that ends at 0.4.
    max_fail = std::ceil(max_fail * 10.0) / 10.0;
    // Integer arithmetic rounds up to a multiple of 50: 120 becomes 169 / 50 = 3, times 50 = 150.
    // This also makes the five scale steps whole numbers, here 30 coins each.
    max_pay = (max_pay + 49) / 50 * 50;
    // Centres each level in its slot. The plot is 640 wide, so eight levels get 80 each and the
    // first sits at 60 + 40 = 100.
    auto x = [&](size_t i) { return left + pw * (static_cast<double>(i) + 0.5) / static_cast<double>(n); };
    // SVG's y grows downwards, so the share is flipped: 0 lands on the base line at 370 and the
    // maximum at the top, 40.
    auto y_fail = [&](double f) { return top + ph * (1.0 - f / max_fail); };
    auto y_pay = [&](double p) { return top + ph * (1.0 - p / max_pay); };
    std::ostringstream o;
    o << fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n",
        W, H, W, H);
    o << fmt::format("<rect width=\"{}\" height=\"{}\" fill=\"#fffaf2\"/>\n", W, H);
    o << fmt::format(
        "<text x=\"{}\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">Random failure share and careful "
        "pay by age</text>\n",
        W / 2);
    // Both scales are cut into the same five steps, so each grid line serves the failure label on
    // the left and the pay label on the right.
    for (int t = 0; t <= 5; ++t) {
        const double f = max_fail * t / 5.0;
        o << fmt::format("<line x1=\"{}\" x2=\"{}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#e6dccb\"/>\n", left,
                         left + pw, y_fail(f), y_fail(f));
        o << fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#c0392b\">{:.0f}%</text>\n", left - 6,
                         y_fail(f) + 4, f * 100);
        o << fmt::format("<text x=\"{}\" y=\"{:.1f}\" fill=\"#2e7d4f\">{}</text>\n", left + pw + 6,
                         y_pay(max_pay * t / 5.0) + 4, max_pay * t / 5);
    }
    const double bar = pw / static_cast<double>(n) * 0.6;
    for (size_t i = 0; i < r.levels.size(); ++i) {
        const LevelFigures& l = r.levels[i];
        // A rectangle is placed by its top edge, so its height is the distance from there down to
        // the base line.
        const double yp = y_pay(l.careful.pay);
        o << fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#8fd1a5\"/>\n",
                         x(i) - bar / 2, yp, bar, top + ph - yp);
        o << fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x(i), top + ph + 16,
                         l.level);
    }
    // Drawn after the bars because later SVG elements cover earlier ones. The first point moves
    // the pen and the others draw lines to it.
    o << "<path id=\"failure\" fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2.5\" d=\"";
    for (size_t i = 0; i < r.levels.size(); ++i)
        o << fmt::format("{}{:.1f} {:.1f} ", i == 0 ? "M" : "L", x(i), y_fail(r.levels[i].random_failure));
    o << "\"/>\n";
    // The dots mark each level on the line, and with a single level they are all that shows, since
    // a path with one point draws nothing.
    for (size_t i = 0; i < r.levels.size(); ++i)
        o << fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3.5\" fill=\"#c0392b\"/>\n", x(i),
                         y_fail(r.levels[i].random_failure));
    o << fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">age</text>\n", left + pw / 2, H - 12);
    o << fmt::format("<text x=\"{}\" y=\"{}\" fill=\"#c0392b\">random plays failing</text>\n", left, top - 6);
    o << fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"end\" fill=\"#2e7d4f\">careful pay (coins)</text>\n",
                     left + pw, top - 6);
    o << "</svg>\n";
    return o.str();
}

}  // namespace sprout::balance

namespace sprout::balance {

// Maps the first cell of each tab-separated row to its fourth. A file that can't be opened gives
// an empty map, and then no question has a topic to check.
std::map<std::string, std::string> ReadTopics(const std::string& table_path) {
    std::map<std::string, std::string> topics;
    std::ifstream in(table_path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // The file is read as binary, so a Windows line end leaves a carriage return here. Left in
        // place it would become part of a topic in the last cell, and equal topics would no longer
        // match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream row(line);
        // An empty cell at the very end of a row isn't produced by getline, so a row whose fourth
        // and last cell is blank has three cells and is skipped.
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        // If an id appears in several rows, the last one wins.
        if (cells.size() >= 4) topics[cells[0]] = cells[3];
    }
    return topics;
}

}  // namespace sprout::balance
