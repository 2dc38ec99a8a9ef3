/*
 * Feeds a small in-memory level through ContentLoader and checks what comes out: the untouched
 * fixture must load with no errors, and a deliberate fault must produce a ContentError that names
 * the place and the reason. Most tests build a fresh Fixture, edit its JSON members and only then
 * call Load(), which turns them into text and passes them on as if read from files. An edit made
 * after Load() has no effect on the content already returned. The closing tests need no level:
 * they check how a level index is read from a file name, and that the entry point table, its
 * lookups and its signal form agree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level/content/ContentLoader.h"

namespace sprout {
namespace {

// A small, valid level: two sections, one question from the table and one authored inline.
struct Fixture {
    // Section 0 names this row by UID and gives no question or answer text of its own, so "Yes",
    // "No" and their impacts of 5 and -5 come from here. The row has two answers, which is why a
    // third one in the level file is an error.
    std::string tsv = "Q_ONE\t0\tFirst question?\t-\tYes\t5\t5\t5\tNo\t-5\t-5\t-5\n";
    Json levels = Json::parse(R"({"levels": []})");
    // The order of the arrays matters, since the broken variants edit entries by index. In section
    // 0 the second answer's own events are save (0), apply the impacts (1) and go on (2); erasing
    // 1 or 2 gives two different errors. Section 0 has two activation events and section 1 has
    // one, so an appended event lands at [2] or [1] in the expected paths.
    Json level = Json::parse(R"({
      "level_index": 0,
      "sections": [
        {"level_index": 0, "question_ids": [1],
         "cameras": [{"name": "wide"}, {"name": "mother"}],
         "default_virtual_camera": 0, "mother_virtual_camera": 1,
         "objects": [{"name": "crib"}],
         "affect_save_data_widgets": [{"name": "gift", "type": "PlaceableObjectAffectSaveDataWidget",
                                       "action": "SAVE_AS_CURRENT", "placeable_definition": {"object_id": "HAT_FEZ"}}],
         "choices_data": {"UID": "Q_ONE", "question_id": 1,
                          "data": [{"mothers_reaction": "small_clap"},
                                   {"invoke_mothers_reaction": false, "m_MyEvent": [
                                      {"time": 0, "call": "MarkReadyToSave", "widget": "gift"},
                                      {"time": 0.5, "call": "TriggerAffectStatus"},
                                      {"time": 2, "call": "TriggerGoToNextLevelSection"}]}]},
         "activate_level_events": [{"time": 0, "call": "ShowObject", "object": "crib"},
                                   {"time": 1.5, "call": "TriggerQuestionSystem"}]},
        {"level_index": 0, "question_ids": [2],
         "cameras": [{"name": "wide"}],
         "default_virtual_camera": 0, "mother_virtual_camera": 0,
         "choices_data": {"UID": "Q_TWO", "question_id": 2, "main_topic": "Second?",
                          "data": [{"choice_text": "A", "brain_impact": 1}, {"choice_text": "B"}]},
         "activate_level_events": [{"time": 1.5, "call": "AskThisQuestion"}]}
      ]})");
    // The number at the end of a key is the question_id, and the first letter tells the question
    // (Q) from its first (A) and second (B) answer. Dropping B_A04_2 therefore breaks section 1
    // alone.
    Json texts = Json::parse(R"({"Q_A04_1": "First question?", "A_A04_1": "Yes", "B_A04_1": "No",
                                 "Q_A04_2": "Second?", "A_A04_2": "A", "B_A04_2": "B"})");

    // Entry i must describe level i, so the list is filled in order. A question_count of 2 just
    // covers question ids 1 and 2; lowering it to 1 puts section 1's question out of range.
    Fixture() {
        for (int i = 0; i < 19; ++i) levels["levels"].push_back({{"level_index", i}, {"question_count", 2}});
    }
    // Both helpers return references into `level`, so assigning through them changes what Load()
    // will send. Assigning to a key that is absent adds it, which is how variants plant a misspelt
    // or optional field.
    Json& section(int i) { return level["sections"][i]; }
    Json& answers(int i) { return section(i)["choices_data"]["data"]; }

    std::string art_dir;  // set: art paths must name files there

    // Dumping to text sends the content through the loader's own parsing as well as its checks.
    // The name level_0.json has to agree with the level_index of 0 inside, and English is the one
    // language supplied, so a missing text is reported as an "en" one.
    LevelContent Load() const {
        ContentSources s;
        s.art_dir = art_dir;
        s.questions_text = tsv;
        s.level_list_text = levels.dump();
        s.level_files = {{"levels/level_0.json", level.dump()}};
        s.localization_files = {{"localization/en.levels.json", texts.dump()}};
        return ContentLoader::Load(s);
    }
};

// The baseline for the broken variants: an error found there can be blamed on the edit only while
// the unedited fixture gives none.
TEST(ContentValidation, FixtureLoadsClean) {
    Fixture f;
    LevelContent c = f.Load();
    EXPECT_TRUE(c.ok()) << FormatContentErrors(c.errors);
    const LevelDefinition* level = c.Level(0);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->sections.size(), 2u);
    const auto& q = level->sections[0].choices_data;
    // The size checks are ASSERTs because the lines after them index into the vectors.
    ASSERT_EQ(q.data.size(), 2u);
    // One answer is merged from two sources by its position: the text and the impacts come from
    // the table row, the reaction from the level file.
    EXPECT_EQ(q.data[0].choice_text, "Yes");
    EXPECT_EQ(q.data[0].mothers_reaction, MothersReaction::small_clap);
    EXPECT_FLOAT_EQ(q.data[1].heart_impact, -5);
    ASSERT_EQ(q.data[1].m_MyEvent.size(), 3u);
    EXPECT_EQ(q.data[1].m_MyEvent[0].entry_point, EntryPoint::MarkReadyToSave);
    // The file names the target under "widget", but the parsed call carries it in `object`. The
    // flag is true although the file does not give one.
    EXPECT_EQ(q.data[1].m_MyEvent[0].object, "gift");
    EXPECT_TRUE(q.data[1].m_MyEvent[0].flag);
    const auto& w = level->sections[0].affect_save_data_widgets.at(0);
    // The level file gives only the object_id HAT_FEZ; the category is filled in from the item.
    EXPECT_EQ(w.object_category, PlaceableObjectCategory::HAT);
    EXPECT_EQ(level->sections[1].choices_data.data[0].choice_text, "A");
}

// Each broken variant of the fixture must name the place and the problem.
TEST(ContentValidation, EveryProblemIsReportedWithFileKeyAndReason) {
    // One row per fault. `where` must match in full, while `message` need only be contained in the
    // error's text, so wording around it may change freely.
    struct Case {
        const char* name;
        std::function<void(Fixture&)> breakIt;
        const char* where;    // expected in ContentError::where
        const char* message;  // expected in ContentError::message
    } cases[] = {
        {"own question missing from question_ids", [](Fixture& f) { f.section(1)["question_ids"] = {1}; },
         "sections[1].question_ids", "miss the section's own question 2"},
        {"too many answers inline",
         [](Fixture& f) {
             // Two authored answers plus three make five, one more than a question may have.
             for (int i = 0; i < 3; ++i) f.answers(1).push_back({{"choice_text", "x"}});
         },
         "sections[1].choices_data.data", "5 answers; a question has 1 to 4"},
        {"no answers inline", [](Fixture& f) { f.answers(1) = Json::array(); }, "sections[1].choices_data.data",
         "0 answers"},
        {"more answers than the table row",
         [](Fixture& f) {
             // The level now has three answers for a row of two. The "2" in the expected message
             // is the table's count, not the level's.
             f.answers(0).push_back({{"mothers_reaction", "idle"}});
         },
         "sections[0].choices_data.data", "gives 2"},
        {"unknown entry point", [](Fixture& f) { f.section(0)["activate_level_events"][0]["call"] = "DoTheDance"; },
         "sections[0].activate_level_events[0].call", "unknown entry point \"DoTheDance\""},
        {"unknown object", [](Fixture& f) { f.section(0)["activate_level_events"][0]["object"] = "sofa"; },
         "sections[0].activate_level_events[0].object", "unknown object \"sofa\""},
        {"unknown widget", [](Fixture& f) { f.answers(0)[1]["m_MyEvent"][0]["widget"] = "crib"; },
         "sections[0].choices_data.data[1].m_MyEvent[0].widget", "unknown save-affecting widget \"crib\""},
        {"unknown enumeration value", [](Fixture& f) { f.answers(0)[0]["mothers_reaction"] = "wave"; },
         "sections[0].choices_data.data[0].mothers_reaction", "unknown MothersReaction value \"wave\""},
        {"duplicate UID between table and level", [](Fixture& f) { f.section(1)["choices_data"]["UID"] = "Q_ONE"; },
         "sections[1].choices_data.UID", "duplicate UID Q_ONE"},
        {"missing localisation text", [](Fixture& f) { f.texts.erase("B_A04_2"); }, "sections[1].choices_data",
         "no en text for key B_A04_2"},
        {"section level index differs", [](Fixture& f) { f.section(1)["level_index"] = 1; }, "sections[1].level_index",
         "differs from the level's 0"},
        {"questions out of order",
         [](Fixture& f) {
             // The two questions trade places consistently: each section's question_ids still
             // holds its own question, and the texts keep the same six keys. What remains wrong is
             // that question 1 follows question 2.
             f.section(0)["choices_data"]["question_id"] = 2;
             f.section(0)["question_ids"] = {2};
             f.section(1)["choices_data"]["question_id"] = 1;
             f.section(1)["question_ids"] = {1};
             f.texts = Json::parse(R"({"Q_A04_1": "a", "A_A04_1": "a", "B_A04_1": "b",
                                       "Q_A04_2": "c", "A_A04_2": "c", "B_A04_2": "d"})");
         },
         "sections[1].choices_data.question_id", "comes after 2"},
        {"camera index does not exist", [](Fixture& f) { f.section(1)["mother_virtual_camera"] = 3; },
         "sections[1].mother_virtual_camera", "camera index 3 does not exist"},
        {"camera call index does not exist",
         [](Fixture& f) {
             // Section 1 has a single camera, so index 1 is the first one out of range. The call
             // is appended after the section's one event, hence [1] in the path.
             f.section(1)["activate_level_events"].push_back({{"time", 0}, {"call", "ActivateCamera"}, {"camera", 1}});
         },
         "sections[1].activate_level_events[1].camera", "camera index 1 does not exist"},
        {"question never asked", [](Fixture& f) { f.section(1)["activate_level_events"] = Json::array(); },
         "sections[1].activate_level_events", "never asks its question"},
        {"own events never go on", [](Fixture& f) { f.answers(0)[1]["m_MyEvent"].erase(2); },
         "sections[0].choices_data.data[1].m_MyEvent", "never goes on"},
        {"ends in a scene the game does not have",
         [](Fixture& f) {
             // This call takes the place of TriggerGoToNextLevelSection, so the events do lead
             // somewhere, but to a scene that is not in the game. The error is placed on the event
             // list rather than on the entry.
             f.answers(0)[1]["m_MyEvent"][2] = {{"time", 2}, {"call", "LoadJailScene"}};
         },
         "sections[0].choices_data.data[1].m_MyEvent", "LoadJailScene loads the scene \"jail_scene\""},
        {"own events skip the impacts", [](Fixture& f) { f.answers(0)[1]["m_MyEvent"].erase(1); },
         "sections[0].choices_data.data[1].m_MyEvent", "impacts are never applied"},
        {"events that never run", [](Fixture& f) { f.answers(0)[0]["m_MyEvent"] = f.answers(0)[1]["m_MyEvent"]; },
         "sections[0].choices_data.data[0].m_MyEvent", "never runs"},
        {"typo in a field name", [](Fixture& f) { f.section(0)["activate_home_buton"] = false; },
         "sections[0].activate_home_buton", "unknown field"},
        {"wrong argument for an entry point",
         [](Fixture& f) { f.section(0)["activate_level_events"][1]["camera"] = 0; },
         "sections[0].activate_level_events[1].camera", "TriggerQuestionSystem takes no arguments"},
        {"a shout without the layers it shows",
         [](Fixture& f) {
             // The mask is left out altogether, and the error still points at the field that
             // should hold it.
             f.section(0)["activate_level_events"].push_back({{"time", 0}, {"call", "PoliceJailShout"}});
         },
         "sections[0].activate_level_events[2].show_important_layer_mask",
         "expected a non-empty list of render layer names"},
        {"expression is case-sensitive",
         [](Fixture& f) {
             f.section(0)["activate_level_events"].push_back(
                 {{"time", 0}, {"call", "mother_widget.SetExpression"}, {"expression", "Happy"}});
         },
         "sections[0].activate_level_events[2].expression", "unknown mother expression \"Happy\""},
        {"tears over a face that is not sad",
         [](Fixture& f) {
             // Neither event is wrong alone. The check has to know which expression is showing
             // when the tears start, here "surprized" set at 0 s and still there at 0.5 s, so the
             // error belongs to the list and quotes the time. `events` refers to the array itself
             // and stays valid while entries are appended.
             Json& events = f.section(0)["activate_level_events"];
             events.push_back({{"time", 0}, {"call", "main_character.SetExpression"}, {"expression", "surprized"}});
             events.push_back({{"time", 0.5}, {"call", "main_character.PlayTears"}, {"play", true}});
         },
         "sections[0].activate_level_events", "tears at 0.5 s over the \"surprized\" face"},
        {"a held thing of no height",
         [](Fixture& f) {
             // Zero is the boundary value: a height must be greater than it.
             f.section(0)["activate_level_events"].push_back(
                 {{"time", 0}, {"call", "main_character.Hold"}, {"art", "held/book.svg"}, {"height", 0}});
         },
         "sections[0].activate_level_events[2].height", "a held thing's height is more than 0"},
        {"a held thing without a picture",
         [](Fixture& f) {
             // The height is valid here so that only the picture is lacking. An absent required
             // field is reported at the entry that lacks it, with the field's name in the message.
             f.section(0)["activate_level_events"].push_back(
                 {{"time", 0}, {"call", "main_character.Hold"}, {"height", 0.2}});
         },
         "sections[0].activate_level_events[2]", "missing field \"art\""},
        {"item of the wrong category",
         [](Fixture& f) {
             // The object_id still says HAT_FEZ, so the authored category contradicts the item's
             // own.
             f.section(0)["affect_save_data_widgets"][0]["placeable_definition"]["object_category"] = "BED";
         },
         "sections[0].affect_save_data_widgets[0].placeable_definition.object_category", "is a HAT item, not BED"},
        {"question beyond the level table's count", [](Fixture& f) { f.levels["levels"][0]["question_count"] = 1; },
         "sections[1].choices_data.question_id", "beyond the level's question_count of 1"},
        {"art path leaving the art folder", [](Fixture& f) { f.section(0)["stage"] = "../../secret.svg"; },
         "sections[0].stage", "must be a relative path inside content/art"},
        {"unknown table UID", [](Fixture& f) { f.section(0)["choices_data"]["UID"] = "Q_NONE"; },
         "sections[0].choices_data.UID", "no question Q_NONE in questions/questions.tsv"},
        {"level table out of order", [](Fixture& f) { f.levels["levels"][3]["level_index"] = 4; },
         "levels[3].level_index", "entry 3 must describe level 3"},
    };
    for (const auto& c : cases) {
        // A new fixture per row keeps one edit from leaking into the next.
        Fixture f;
        c.breakIt(f);
        LevelContent content = f.Load();
        bool found = false;
        // A single edit may set off further errors, so any match in the list will do. On failure
        // the full list is printed along with the row's name.
        for (const auto& e : content.errors)
            found = found || (e.where == c.where && e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << c.name << "; got:\n" << FormatContentErrors(content.errors);
    }
}

// Three independent faults: an event in section 0, an answer in section 1 and a text in the
// localisation file. The exact count shows both that loading carries on after an error and that
// none of these is reported twice.
TEST(ContentValidation, ReportsAllProblemsNotJustTheFirst) {
    Fixture f;
    f.section(0)["activate_level_events"][0]["call"] = "Nope";
    f.answers(1)[0]["choice_type"] = "premium";
    f.texts.erase("Q_A04_1");
    LevelContent c = f.Load();
    EXPECT_EQ(c.errors.size(), 3u) << FormatContentErrors(c.errors);
}

TEST(ContentValidation, ArtMustExistWhenTheArtFolderIsKnown) {
    Fixture f;
    // This picture has to stay in content/art for the test to hold. The single error expected
    // below shows that it was accepted and that only the other path was refused.
    f.section(0)["stage"] = "backgrounds/nursery.svg";
    f.section(1)["stage"] = "backgrounds/no_such_room.svg";
    f.art_dir = std::string(SPROUT_SOURCE_DIR) + "/content/art";
    LevelContent c = f.Load();
    ASSERT_EQ(c.errors.size(), 1u) << FormatContentErrors(c.errors);
    EXPECT_EQ(c.errors[0].where, "sections[1].stage");
    EXPECT_NE(c.errors[0].message.find("does not exist"), std::string::npos);
}

TEST(ContentValidation, SyntaxErrorNamesLineAndColumn) {
    ContentSources s;
    Fixture f;
    s.questions_text = f.tsv;
    s.level_list_text = f.levels.dump();
    // Written by hand because a Json value cannot hold broken syntax. On the third line two
    // spaces, the quoted key, the colon, a space and the bracket fill columns 1 to 15, so the
    // stray comma is at column 16, counting from 1.
    s.level_files = {{"levels/level_0.json", "{\n  \"level_index\": 0,\n  \"sections\": [,]\n}"}};
    LevelContent c = ContentLoader::Load(s);
    ASSERT_FALSE(c.errors.empty());
    // Only the first error is examined, so others may follow from the level that could not be
    // read.
    EXPECT_EQ(c.errors[0].file, "levels/level_0.json");
    EXPECT_EQ(c.errors[0].where, "line 3, column 16");
    EXPECT_NE(c.errors[0].ToString().find("levels/level_0.json: line 3, column 16: not valid JSON"), std::string::npos);
}

TEST(ContentValidation, FileNameMustMatchLevelIndex) {
    // The folder is ignored, and -1 means the name is not a level file. A missing number, a
    // leading zero and trailing letters are refused, so level 1 cannot also be spelt
    // level_01.json.
    EXPECT_EQ(ContentLoader::LevelIndexOfFileName("levels/level_12.json"), 12);
    EXPECT_EQ(ContentLoader::LevelIndexOfFileName("level_.json"), -1);
    EXPECT_EQ(ContentLoader::LevelIndexOfFileName("level_01.json"), -1);
    EXPECT_EQ(ContentLoader::LevelIndexOfFileName("level_1a.json"), -1);
}

TEST(ContentValidation, EntryPointTableMatchesItsEnumeration) {
    for (const auto& e : EntryPoints::All()) {
        EXPECT_EQ(EntryPoints::Info(e.id).name, e.name);
        // Comparing addresses demands that both lookups return the very same table row, which two
        // rows sharing a name would break.
        EXPECT_EQ(EntryPoints::Find(e.name), &EntryPoints::Info(e.id));
    }
    EntryPointCall call;
    call.entry_point = EntryPoint::MotherDoAnimation;
    // The time is set to show that it stays out of the arguments: the exact JSON below would not
    // match if the signal carried anything beyond the reaction, which is written as its name.
    call.time = 2;
    call.mothers_reaction = MothersReaction::no_no;
    TimelineSignal s = call.ToSignal();
    EXPECT_EQ(s.name, "mother_widget.DoAnimation");
    EXPECT_EQ(s.args.dump(), R"({"reaction":"no_no"})");
}

}  // namespace
}  // namespace sprout
