/*
 * Turns level JSON, from memory or from a file, into a LevelData plus a list of the problems
 * found. LoadLevelFile fetches the text and hands it to ReadLevelText, which parses it and passes
 * the value to ReadLevel; CheckLevelText keeps just the problems. Callers must find the list empty
 * before they use the level.
 */
#include "level/assets/LevelCheck.h"

#include "level/assets/LevelReader.h"
#include "util/FileText.h"
#include "util/JsonText.h"

namespace pourfall {

LevelTextResult ReadLevelText(std::string_view text, std::string id, const Assets& assets, const LoadOptions& options) {
  LevelTextResult result;
  FileProblems problems(result.problems);
  std::optional<Json> json;
  if (text.size() > kMaxReadFileBytes) {
    // The same limit, and words, as for a file.
    problems.Add(JsonPointer(), "larger than " + std::to_string(kMaxReadFileBytes / (1024 * 1024)) + " MiB");
  } else {
    ParsedJson parsed = ParseJson(text);
    for (const JsonIssue& issue : parsed.issues) problems.Add(issue.at, issue.what);
    json = std::move(parsed.value);
  }
  // The assets are sound, so their tile set can take the level's random colours.
  result.level = json ? std::make_unique<LevelData>(
                            ReadLevel(*json, id, problems, assets, true, options.requireRegisteredTemplates))
                      : std::make_unique<LevelData>();
  // ReadLevel was given a copy, so id can be moved here; this also names the blank level made when
  // there is no JSON value.
  result.level->id = std::move(id);
  return result;
}

std::vector<LevelProblem> CheckLevelText(std::string_view text, const Assets& assets, const LoadOptions& options) {
  return ReadLevelText(text, "", assets, options).problems;
}

LevelFileResult LoadLevelFile(const std::filesystem::path& file, const Assets& assets, const LoadOptions& options) {
  LevelFileResult result;
  const std::string name = Printable(file.generic_string(), kMaxPointerBytes);
  std::string error;
  std::error_code ec;
  std::optional<std::string> text;
  // With ec passed, a failed query gives false instead of throwing, so it too is reported as
  // missing, as is a directory.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "missing file";
  } else {
    text = ReadFileText(file, error);
  }
  // Here level stays null, whereas text that fails to parse still yields a level object.
  if (!text) {
    result.errors.push_back(ProblemLine(name, {"", error}));
    return result;
  }
  LevelTextResult read = ReadLevelText(*text, file.stem().string(), assets, options);
  for (const LevelProblem& p : read.problems) result.errors.push_back(ProblemLine(name, p));
  result.level = std::move(read.level);
  return result;
}

}  // namespace pourfall
