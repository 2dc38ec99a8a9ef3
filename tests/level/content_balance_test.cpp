// The balance report over the shipped content, run as the content author runs it: a content
// change that breaks a rule of the game's balance fails here, with the report's line naming
// the level or item.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/Paths.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int exit_code = -1;
    std::string output;
};

// Runs the tool in `cwd` (the current directory when empty).
ToolRun Balance(const std::string& args, const std::string& cwd = "") {
    const std::string command = (cwd.empty() ? "" : "cd '" + cwd + "' && ") + std::string(SPROUT_BINARY_DIR) +
                                "/balance " + args + " 2>/dev/null";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string BrokenLines(const std::string& report) {
    std::istringstream in(report);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find("BROKEN") != std::string::npos) out += line + "\n";
    return out;
}

fs::path Scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("sprout_balance_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(ContentBalance, ShippedContentKeepsEveryRuleAndDrawsTheChart) {
    const fs::path dir = Scratch("shipped");
    const fs::path svg = dir / "balance.svg";
    const ToolRun run = Balance("--check --content " + Paths::ContentDir() + " --svg " + svg.string());
    EXPECT_EQ(run.exit_code, 0) << BrokenLines(run.output);
    EXPECT_NE(run.output.find("Every balance rule holds."), std::string::npos) << run.output;
    // One row per level, 0 to 18.
    for (int age = 0; age <= 18; ++age)
        EXPECT_TRUE(std::regex_search(run.output, std::regex("\\n\\s*" + std::to_string(age) + "\\s+\\d+\\s+[0-9.]+%")))
            << "no row for age " << age;
    std::ifstream chart(svg);
    std::stringstream text;
    text << chart.rdbuf();
    EXPECT_NE(text.str().find("<svg"), std::string::npos);
    EXPECT_NE(text.str().find("<path id=\"failure\""), std::string::npos);
    fs::remove_all(dir);
}

// A copy of the content in which every answer of the level of age 7 does good: the report
// must name that level, and the check must fail.
TEST(ContentBalance, ALevelWithoutBadAnswersIsNamed) {
    const fs::path dir = Scratch("broken");
    const fs::path content = dir / "content";
    fs::copy(Paths::ContentDir(), content, fs::copy_options::recursive);
    const fs::path table = content / "questions" / "questions.tsv";
    std::ifstream in(table);
    std::string line, edited;
    while (std::getline(in, line)) {
        if (line.rfind("L7_", 0) == 0) {
            std::string cells;
            std::istringstream row(line);
            std::string cell;
            int column = 0;
            while (std::getline(row, cell, '\t')) {
                // Impacts are the cells after each answer's text, from column 6 on.
                if (column >= 5 && (column - 4) % 4 != 0 && !cell.empty() && cell[0] == '-') cell.erase(0, 1);
                cells += (column ? "\t" : "") + cell;
                ++column;
            }
            line = cells;
        }
        edited += line + "\n";
    }
    in.close();
    std::ofstream(table, std::ios::binary) << edited;

    const ToolRun run = Balance("--check --content " + content.string() + " --svg " + (dir / "chart.svg").string());
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("BROKEN level 7: a careless player passes"), std::string::npos)
        << BrokenLines(run.output);
    fs::remove_all(dir);
}

// Rewrites the impacts of the table rows whose UID starts with `prefix`: `edit` gets the answer's
// index and its brain, moral and heart cells.
template <typename Edit>
void EditRows(const fs::path& table, const std::string& prefix, Edit edit) {
    std::ifstream in(table);
    std::string line, edited;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) {
            std::vector<std::string> cells;
            std::istringstream row(line);
            for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
            for (size_t a = 0; 7 + 4 * a < cells.size(); ++a)
                edit(a, cells[5 + 4 * a], cells[6 + 4 * a], cells[7 + 4 * a]);
            line.clear();
            for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
        }
        edited += line + "\n";
    }
    in.close();
    std::ofstream(table, std::ios::binary) << edited;
}

// In the copy, the first answer of two questions of age 9 is the best on every meter, so the
// player has nothing to weigh there: the report names both and the check fails, though every
// other rule (the careful player passing, the careless one failing) still holds.
TEST(ContentBalance, QuestionsWithADominatingAnswerAreNamed) {
    const fs::path dir = Scratch("dominated");
    const fs::path content = dir / "content";
    fs::copy(Paths::ContentDir(), content, fs::copy_options::recursive);
    for (const char* uid : {"L9_TEASED\t", "L9_COOKING\t"})
        EditRows(content / "questions" / "questions.tsv", uid,
                 [](size_t answer, std::string& brain, std::string& moral, std::string& heart) {
                     if (answer == 0) brain = moral = heart = "12";
                 });

    const ToolRun run = Balance("--check --content " + content.string(), dir.string());
    EXPECT_EQ(run.exit_code, 1) << run.output;
    const std::string broken = BrokenLines(run.output);
    EXPECT_NE(broken.find("level 9: 2 questions have a free answer at least as good as the others on every meter "
                          "(L9_TEASED, L9_COOKING)"),
              std::string::npos)
        << broken;
    EXPECT_EQ(broken.find("careless"), std::string::npos) << broken;
    EXPECT_FALSE(fs::exists(dir / "balance.svg")) << "a chart written without --svg";
    fs::remove_all(dir);
}

TEST(ContentBalance, ContentThatDoesNotLoadIsRefused) {
    const fs::path dir = Scratch("missing");
    const ToolRun run =
        Balance("--check --content " + (dir / "nothing").string() + " --svg " + (dir / "c.svg").string());
    EXPECT_EQ(run.exit_code, 2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sprout
