// docs/architecture.md tells a newcomer where things are: each class its table of "classes whose
// file has another name" lists is declared in the file it names, and every path the document
// names in backticks is there, so the document cannot drift from the code unnoticed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(KESTREL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ArchitectureDoc, EachClassOfTheTableIsDeclaredInTheFileItNames) {
    const std::string doc = readSource("docs/architecture.md");
    ASSERT_FALSE(doc.empty());
    const size_t table = doc.find("**Classes whose file has another name**");
    ASSERT_NE(table, std::string::npos);
    const size_t end = doc.find("\n\n", doc.find("| class | file |", table));
    const std::string rows = doc.substr(table, end - table);
    // | `Name` (a note), `Other` | `src/.../file.h` |
    const std::regex row(R"(\n\| (.*) \| `([^`]+)` \|)");
    int checked = 0;
    for (std::sregex_iterator it(rows.begin(), rows.end(), row), last; it != last; ++it) {
        const std::string file = (*it)[2];
        const std::string header = readSource(file);
        EXPECT_FALSE(header.empty()) << file << " is not there";
        const std::string names = (*it)[1];
        const std::regex name("`(\\w+)`");
        for (std::sregex_iterator n(names.begin(), names.end(), name); n != last; ++n) {
            const std::regex declared("(class|struct) " + (*n)[1].str() + R"(\b[^;]*\{)");
            EXPECT_TRUE(std::regex_search(header, declared)) << (*n)[1] << " is not in " << file;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "the table was not found in its expected shape";
}

TEST(ArchitectureDoc, EveryPathItNamesIsThere) {
    const std::string doc = readSource("docs/architecture.md");
    const std::regex path(R"(`((?:src|tools|tests|content|scripts|docs)/[\w./-]*\w)`)");
    for (std::sregex_iterator it(doc.begin(), doc.end(), path), last; it != last; ++it)
        EXPECT_TRUE(std::filesystem::exists(std::string(KESTREL_SOURCE_DIR) + "/" + (*it)[1].str()))
            << (*it)[1];
}

}  // namespace
