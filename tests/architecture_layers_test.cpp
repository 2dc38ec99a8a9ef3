// The shape of the source tree: folders are layers and every include, and every forward
// declaration, points down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSrc = fs::path(SPROUT_SOURCE_DIR) / "src";

// Folder (relative to src/, e.g. "level/content") -> folders its files include.
std::map<std::string, std::set<std::string>> FolderIncludes() {
    // A folder gets a key only when one of its files includes another folder. One that includes
    // none can still appear inside the sets, so a lookup by folder has to allow for a missing key.
    std::map<std::string, std::set<std::string>> graph;
    // The capture runs to the last slash, so "level/content/X.h" yields "level/content".
    // Angle-bracket includes and quoted names without a slash do not match and add no edge.
    const std::regex include_line(R"re(^\s*#\s*include\s+"([^"]+)/[^/"]+")re");
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        if (!entry.is_regular_file()) continue;
        // Forward slashes on every platform, so the name compares equal to the text captured from
        // an include.
        const std::string folder = fs::relative(entry.path().parent_path(), kSrc).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include_line) && m[1].str() != folder) graph[folder].insert(m[1].str());
    }
    return graph;
}

// Without a slash, find gives npos and substr keeps the whole name: "level/content" becomes
// "level", "app" stays "app".
std::string TopFolder(const std::string& folder) { return folder.substr(0, folder.find('/')); }

// Bottom to top; a folder may include its own layer's folders and any layer below it.
int Rank(const std::string& top) {
    // level and home share rank 4 and the comparison in the test is strict, so neither may include
    // the other, while both may include services at 3.
    static const std::map<std::string, int> ranks = {{"platform", 0}, {"foundation", 1}, {"presentation", 2},
                                                     {"services", 3}, {"level", 4},      {"home", 4},
                                                     {"app", 5}};
    auto it = ranks.find(top);
    return it == ranks.end() ? -1 : it->second;
}

TEST(ArchitectureLayers, EveryIncludePointsDownTheLayers) {
    for (const auto& [folder, includes] : FolderIncludes()) {
        const std::string from = TopFolder(folder);
        ASSERT_NE(Rank(from), -1) << "src/" << folder << " is in no layer; add it to the list above";
        for (const std::string& target : includes) {
            const std::string to = TopFolder(target);
            if (to == from) continue;
            EXPECT_LT(Rank(to), Rank(from)) << "src/" << folder << " includes " << target;
        }
    }
}

// Every file of src/ with its folder relative to src/.
template <typename Fn>
void ForEachSourceLine(Fn&& fn) {
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        if (!entry.is_regular_file()) continue;
        const std::string folder = fs::relative(entry.path().parent_path(), kSrc).generic_string();
        const std::string file = fs::relative(entry.path(), kSrc).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) fn(folder, file, line);
    }
}

// A forward declaration hides an arrow from the include check: `class GameManager;` in a
// presentation header points up just as an include would.
TEST(ArchitectureLayers, EveryForwardDeclarationPointsDownTheLayers) {
    const std::regex definition(R"re(^\s*(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\b(?:\s+final)?\s*[:{])re");
    const std::regex declaration(R"re(^\s*(?:class|struct)\s+(\w+)\s*;)re");
    // Class name -> the lowest layer that defines one of that name (names are unique in
    // practice; the lowest keeps a clash from reading as an upward arrow).
    std::map<std::string, std::string> defined_in;
    ForEachSourceLine([&](const std::string& folder, const std::string&, const std::string& line) {
        std::smatch m;
        if (!std::regex_search(line, m, definition)) return;
        const std::string top = TopFolder(folder);
        auto [it, fresh] = defined_in.emplace(m[1].str(), top);
        if (!fresh && Rank(top) < Rank(it->second)) it->second = top;
    });
    ASSERT_TRUE(defined_in.count("GameManager")) << "the definition pattern finds no classes";
    ForEachSourceLine([&](const std::string& folder, const std::string& file, const std::string& line) {
        std::smatch m;
        if (!std::regex_search(line, m, declaration)) return;
        auto it = defined_in.find(m[1].str());
        if (it == defined_in.end()) return;
        const std::string from = TopFolder(folder);
        if (it->second == from) return;
        EXPECT_LT(Rank(it->second), Rank(from))
            << "src/" << file << " declares " << m[1].str() << ", a class of src/" << it->second;
    });
}

TEST(ArchitectureLayers, NoIncludeCycleBetweenFolders) {
    const auto graph = FolderIncludes();
    // Tarjan's strongly connected components over the folder graph.
    std::map<std::string, int> index, low;
    // Holds the same folders as the stack, for a quick membership test; the two must be pushed and
    // popped together.
    std::set<std::string> on_stack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> cycles;
    int counter = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        on_stack.insert(v);
        if (auto it = graph.find(v); it != graph.end())
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (on_stack.count(w)) {
                    // Only a folder still on the stack can lead back to v. One already popped
                    // belongs to a finished component and must not lower v.
                    low[v] = std::min(low[v], index[w]);
                }
            }
        // v is the root of its component only if nothing below it reached an earlier folder. With
        // a and b including each other, a gets index 0 and b 1; b's low drops to 0, so b returns
        // here and a later pops both.
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            on_stack.erase(w);
            component.push_back(w);
        } while (w != v);
        // A lone folder is no cycle, as includes within the same folder never enter the graph.
        if (component.size() > 1) cycles.push_back(component);
    };
    for (const auto& [folder, _] : graph)
        if (!index.count(folder)) visit(folder);
    for (const auto& cycle : cycles) {
        std::string names;
        for (const auto& f : cycle) names += " src/" + f;
        ADD_FAILURE() << "these folders include each other:" << names;
    }
}

}  // namespace
