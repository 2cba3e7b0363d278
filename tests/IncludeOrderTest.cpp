// The folder order of the sources: every #include of src/ and tools/ names a folder that the
// including file's folder may use, as the tables of docs/architecture.md set it out, or is
// an exception the note names with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

using Row = std::vector<std::string>;
using Rules = std::map<std::string, std::set<std::string>>;  // folder -> the folders it may include

// One #include of a source file: the file relative to the source root and the header as written.
struct Include {
    std::string file;
    std::string header;
    auto operator<=>(const Include&) const = default;
};

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Trimmed(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c != '`') kept += c;
    const size_t first = kept.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return kept.substr(first, kept.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(Trimmed(part));
    return parts;
}

// The rows of the table in the note's section `heading`, header row first, the rule under
// it left out; no rows when the section is missing.
std::vector<Row> TableUnder(const std::string& note, const std::string& heading) {
    std::vector<Row> rows;
    std::stringstream lines(note);
    bool inSection = false;
    for (std::string line; std::getline(lines, line);) {
        line = Trimmed(line);
        if (line.starts_with("#")) {
            inSection = line == heading;
        } else if (inSection && line.starts_with("|") && !line.starts_with("|---")) {
            Row cells = Split(line.substr(1), '|');
            if (!line.ends_with("|") || cells.empty()) continue;
            rows.push_back(cells);
        }
    }
    return rows;
}

// The cells of the named columns, in that order, of each row below the header row.
std::vector<Row> Columns(const std::vector<Row>& table, const std::vector<std::string>& columns) {
    std::vector<Row> picked;
    if (table.empty()) return picked;
    std::vector<size_t> at;
    for (const std::string& name : columns) {
        size_t k = 0;
        while (k < table[0].size() && table[0][k] != name) ++k;
        at.push_back(k);
    }
    for (size_t r = 1; r < table.size(); ++r) {
        Row row;
        for (size_t k : at) row.push_back(k < table[r].size() ? table[r][k] : "");
        picked.push_back(row);
    }
    return picked;
}

Rules ReadRules(const std::string& note) {
    Rules rules;
    for (const Row& row : Columns(TableUnder(note, "## Folders, bottom up"), {"folder", "may include"})) {
        std::set<std::string>& below = rules[row[0]];
        for (const std::string& folder : Split(row[1], ','))
            if (!folder.empty()) below.insert(folder);
    }
    return rules;
}

// The named includes of a section, each with its reason.
std::map<Include, std::string> ReadNamedIncludes(const std::string& note, const std::string& heading) {
    std::map<Include, std::string> named;
    for (const Row& row : Columns(TableUnder(note, heading), {"file", "includes", "why"}))
        named[{row[0], row[1]}] = row[2];
    return named;
}

// The folder whose rules hold for a source file: src/<folder>/..., or tools for tools/.
std::string FolderOfFile(const std::string& file) {
    if (file.starts_with("tools/")) return "tools";
    const size_t end = file.find('/', 4);
    return end == std::string::npos ? "" : file.substr(4, end - 4);
}

// Every quoted #include of the .h and .cpp files under src/ and tools/ of `root`.
std::vector<Include> ReadIncludes(const fs::path& root) {
    static const std::regex directive(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    for (const char* top : {"src", "tools"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            std::stringstream lines(ReadText(entry.path()));
            std::smatch match;
            for (std::string line; std::getline(lines, line);)
                if (std::regex_search(line, match, directive)) includes.push_back({file, match[1]});
        }
    }
    std::sort(includes.begin(), includes.end());
    return includes;
}

// Whether an include names a folder of the table that the file's folder may not use. A
// header without a folder is the including file's own neighbour (or not of src/ at all).
bool PointsUp(const Include& include, const Rules& rules) {
    const size_t slash = include.header.find('/');
    if (slash == std::string::npos) return false;
    const std::string target = include.header.substr(0, slash);
    const std::string folder = FolderOfFile(include.file);
    if (!rules.contains(target) || target == folder) return false;
    const auto rule = rules.find(folder);
    return rule == rules.end() || !rule->second.contains(target);
}

std::vector<Include> UpwardIncludes(const std::vector<Include>& includes, const Rules& rules) {
    std::vector<Include> upward;
    for (const Include& include : includes)
        if (PointsUp(include, rules)) upward.push_back(include);
    return upward;
}

std::string Listed(const std::vector<Include>& includes) {
    std::string text;
    for (const Include& include : includes) text += "\n  " + include.file + " includes " + include.header;
    return text;
}

class IncludeOrder : public ::testing::Test {
protected:
    const fs::path root = VMQ_SOURCE_DIR;
    const std::string note = ReadText(root / "docs" / "architecture.md");
    const Rules rules = ReadRules(note);
    const std::map<Include, std::string> exceptions = ReadNamedIncludes(note, "## Exceptions");
    const std::map<Include, std::string> underWay = ReadNamedIncludes(note, "## Moves under way");
    const std::vector<Include> includes = ReadIncludes(root);
};

TEST_F(IncludeOrder, TheNoteGivesEverySourceFolderItsRow) {
    std::set<std::string> folders = {"tools"};
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "src"))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    ASSERT_GE(folders.size(), 8u) << "the source folder was not found at " << root;
    for (const std::string& folder : folders) EXPECT_TRUE(rules.contains(folder)) << folder << " has no row";
    for (const auto& [folder, below] : rules) {
        EXPECT_TRUE(folders.contains(folder)) << "the note's folder " << folder << " does not exist";
        for (const std::string& other : below)
            EXPECT_TRUE(rules.contains(other)) << folder << " may include " << other << ", which has no row";
    }
}

TEST_F(IncludeOrder, NoIncludePointsUpUnlessTheNoteNamesIt) {
    ASSERT_GT(includes.size(), 500u) << "the sources were not read from " << root;
    std::vector<Include> unnamed;
    for (const Include& include : UpwardIncludes(includes, rules))
        if (!exceptions.contains(include) && !underWay.contains(include)) unnamed.push_back(include);
    EXPECT_TRUE(unnamed.empty()) << "includes above their folder's place in docs/architecture.md:" << Listed(unnamed);
}

// A named exception that no longer occurs, or that the order allows after all, would make
// the note say what is not so; a move under way may have landed already.
TEST_F(IncludeOrder, EveryNamedIncludePointsUpAndGivesItsReason) {
    const std::vector<Include> upward = UpwardIncludes(includes, rules);
    for (const auto& [include, why] : exceptions) {
        EXPECT_TRUE(std::binary_search(upward.begin(), upward.end(), include))
            << "the exception is not an upward include of the sources:" << Listed({include});
        EXPECT_FALSE(why.empty()) << "no reason for" << Listed({include});
    }
    for (const auto& [include, why] : underWay) {
        EXPECT_FALSE(std::binary_search(includes.begin(), includes.end(), include) && !PointsUp(include, rules))
            << "the order allows this include:" << Listed({include});
        EXPECT_FALSE(why.empty()) << "no reason for" << Listed({include});
    }
}

// The reading of a note and of a small tree, with the upward includes the order finds in it.
TEST(IncludeOrderReading, FindsTheUpwardIncludesOfAPlantedTree) {
    TempFolder tree;
    ASSERT_FALSE(tree.path.empty());
    for (const char* folder : {"src/game", "src/render", "tools/pictures", "tests"})
        fs::create_directories(fs::path(tree.path) / folder);
    const std::string note =
        "# Note\n## Folders, bottom up\n\n| folder | may include | holds |\n|---|---|---|\n"
        "| `game` | | the game |\n| render | game | the `pictures` |\n| app | game, render | the shell |\n"
        "| tools | game, render | the generator |\n"
        "## Exceptions\n| file | includes | why |\n|---|---|---|\n| src/game/Step.cpp | render/Dust.h | a reason |\n";
    tree.Write("src/game/Step.cpp",
               "#include \"game/Step.h\"\n#include <vector>\n  #  include \"render/Dust.h\"\n"
               "// #include \"render/Commented.h\"\n#include \"Neighbour.h\"\n#include \"platform/NotInTheNote.h\"\n");
    tree.Write("src/render/Dust.h", "#pragma once\n#include \"game/Step.h\"\n#include \"render/Near.h\"\n");
    tree.Write("src/render/Dust.txt", "#include \"tools/NotASource.h\"\n");
    tree.Write("tools/pictures/Picture.cpp", "#include \"render/Dust.h\"\n#include \"app/Shell.h\"\n");
    tree.Write("tools/Tool.h", "#include \"Content.h\"\n");
    tree.Write("tests/Upward.cpp", "#include \"render/Dust.h\"\n");
    const Rules rules = ReadRules(note);

    const Rules expectedRules = {
        {"game", {}}, {"render", {"game"}}, {"app", {"game", "render"}}, {"tools", {"game", "render"}}};
    EXPECT_EQ(rules, expectedRules);
    const std::map<Include, std::string> expectedExceptions = {{{"src/game/Step.cpp", "render/Dust.h"}, "a reason"}};
    EXPECT_EQ(ReadNamedIncludes(note, "## Exceptions"), expectedExceptions);
    EXPECT_TRUE(ReadNamedIncludes(note, "## Moves under way").empty());
    const std::vector<Include> expectedUpward = {{"src/game/Step.cpp", "render/Dust.h"},
                                                 {"tools/pictures/Picture.cpp", "app/Shell.h"}};
    EXPECT_EQ(UpwardIncludes(ReadIncludes(tree.path), rules), expectedUpward);

    // A folder without a row may include nothing of the table.
    EXPECT_TRUE(PointsUp({"src/newfolder/File.cpp", "game/Step.h"}, rules));
    EXPECT_FALSE(PointsUp({"src/newfolder/File.cpp", "newfolder/File.h"}, rules));
}

}  // namespace
