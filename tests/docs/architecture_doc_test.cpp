// docs/architecture.md tells a newcomer where things are: each class its table of "classes whose
// file has another name" lists is declared in the file it names, and every path the document
// names in backticks is there, so the document cannot drift from the code unnoticed.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(KESTREL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The spans between backticks, in order.
std::vector<std::string> quoted(const std::string& text) {
    std::vector<std::string> spans;
    for (size_t open = text.find('`'); open != std::string::npos;) {
        const size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        spans.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('`', close + 1);
    }
    return spans;
}

bool isWord(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// "class NAME" or "struct NAME" with its body (a '{' before any ';'), not a forward declaration.
bool declares(const std::string& header, const std::string& name) {
    for (const char* keyword : {"class ", "struct "}) {
        const std::string start = keyword + name;
        for (size_t at = header.find(start); at != std::string::npos;
             at = header.find(start, at + 1)) {
            const size_t after = at + start.size();
            if (after < header.size() &&
                (std::isalnum(static_cast<unsigned char>(header[after])) || header[after] == '_'))
                continue;
            if (header.find('{', after) < header.find(';', after)) return true;
        }
    }
    return false;
}

TEST(ArchitectureDoc, EachClassOfTheTableIsDeclaredInTheFileItNames) {
    const std::string doc = readSource("docs/architecture.md");
    const size_t table = doc.find("| class | file |");
    ASSERT_NE(table, std::string::npos);
    std::istringstream lines(doc.substr(table));
    std::string line;
    std::getline(lines, line);  // the header
    std::getline(lines, line);  // |---|---|
    int rows = 0;
    while (std::getline(lines, line) && line.rfind("| ", 0) == 0) {
        const size_t split = line.rfind(" | ", line.size() - 3);
        ASSERT_NE(split, std::string::npos) << line;
        const std::vector<std::string> file = quoted(line.substr(split));
        ASSERT_EQ(file.size(), 1u) << line;
        const std::string header = readSource(file[0]);
        EXPECT_FALSE(header.empty()) << file[0] << " is not there";
        for (const std::string& name : quoted(line.substr(0, split))) {
            if (isWord(name)) {
                EXPECT_TRUE(declares(header, name)) << name << " in " << file[0];
            }
        }
        ++rows;
    }
    EXPECT_GT(rows, 0) << "the table was not found in its expected shape";
}

TEST(ArchitectureDoc, EveryPathItNamesIsThere) {
    for (const std::string& span : quoted(readSource("docs/architecture.md"))) {
        const size_t slash = span.find('/');
        const std::string top = span.substr(0, slash);
        const bool path = slash != std::string::npos &&
                          (top == "src" || top == "tools" || top == "tests" || top == "content" ||
                           top == "scripts" || top == "docs") &&
                          span.find_first_of(" *<>") == std::string::npos;
        if (path) {
            EXPECT_TRUE(std::filesystem::exists(std::string(KESTREL_SOURCE_DIR) + "/" + span))
                << span;
        }
    }
}

}  // namespace
