// src/README.md traces a move through the game's notifications; this keeps its
// table from naming a notification the code no longer declares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "Class::OnEvent" for every notification declared in a header under src/.
std::set<std::string> DeclaredNotifications(const fs::path& root) {
  std::set<std::string> found;
  const std::regex classDecl(R"((?:class|struct)\s+(\w+)\b[^;{]*\{)");
  const std::regex notification(R"(Notification<[^;]*>\s+(On\w+)\s*;)");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".h") continue;
    std::string text = ReadAll(entry.path());
    // Each declaration belongs to the nearest class opened before it.
    for (std::sregex_iterator n(text.begin(), text.end(), notification), end; n != end; ++n) {
      std::string owner;
      std::string before = text.substr(0, static_cast<size_t>(n->position()));
      for (std::sregex_iterator c(before.begin(), before.end(), classDecl); c != end; ++c) owner = (*c)[1];
      found.insert(owner + "::" + (*n)[1].str());
    }
  }
  return found;
}

TEST(SourceReadme, EveryNotificationItNamesIsDeclared) {
  const fs::path src(POURFALL_SOURCE_DIR);
  std::string readme = ReadAll(src / "README.md");
  ASSERT_FALSE(readme.empty());
  std::set<std::string> declared = DeclaredNotifications(src);
  ASSERT_FALSE(declared.empty());

  // The first cell of each row of the notifications table.
  const std::regex row(R"(^\| `(\w+::On\w+)` \|)");
  int checked = 0;
  std::istringstream lines(readme);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    EXPECT_TRUE(declared.count(m[1])) << m[1] << " is named in src/README.md but declared nowhere under src/";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
