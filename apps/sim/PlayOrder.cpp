/*
 * Builds the list of levels a run can play, from the assets folder or from a single level file,
 * and picks entries out of such a list by the text of --levels. Both readers register the
 * templates and load the assets before they look at a level, then store the hash of the file's
 * bytes with its entry. Problems come back as messages for the caller to show. PickLevels works on
 * indexes into the play order, while users write ids or one-based positions.
 */
#include "PlayOrder.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <set>

#include "app/Scenes.h"
#include "level/assets/AssetLoader.h"
#include "level/assets/LevelCheck.h"
#include "util/MessageText.h"

namespace pourfall::sim {

std::filesystem::path LevelFile(const std::filesystem::path& assetsDir, const std::string& id) {
  return assetsDir / "levels" / (id + ".json");
}

std::optional<std::string> FileSha256(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr)) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half of the byte first, so 0x3a becomes "3a".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

PlayOrderResult ReadPlayOrder(const std::filesystem::path& assetsDir) {
  PlayOrderResult r;
  std::error_code ec;
  if (!std::filesystem::is_directory(assetsDir, ec)) {
    r.errors.push_back(assetsDir.string() + ": assets folder not found");
    return r;
  }
  RegisterTemplates();
  LoadResult loaded = LoadAssets(assetsDir);
  if (!loaded.ok()) {
    r.errors = loaded.errors;
    return r;
  }
  int position = 0;
  for (const auto* list : {&loaded.assets.levels.initialLevels, &loaded.assets.levels.mainRotation}) {
    for (const LevelData* level : *list) {
      // Counted before the file is read, so a level that cannot be read still takes its place and
      // the later ones keep their true positions. The loop goes on to collect every unreadable
      // file.
      ++position;
      std::optional<std::string> hash = FileSha256(LevelFile(assetsDir, level->id));
      if (!hash) {
        r.errors.push_back(LevelFile(assetsDir, level->id).string() + ": cannot be read");
        continue;
      }
      r.levels.push_back({level->id, position, *hash, ""});
    }
  }
  // Added only when nothing else went wrong, as unreadable files also leave the list empty and
  // have their own messages.
  if (r.levels.empty() && r.errors.empty())
    r.errors.push_back((assetsDir / "levels.json").string() + ": lists no level");
  return r;
}

std::optional<LevelEntry> ReadLevelFileEntry(const std::filesystem::path& assetsDir, const std::filesystem::path& file,
                                             int position, std::vector<std::string>& errors) {
  RegisterTemplates();
  LoadResult loaded = LoadAssets(assetsDir);
  if (!loaded.ok()) {
    errors = loaded.errors;
    return std::nullopt;
  }
  LevelFileResult level = LoadLevelFile(file, loaded.assets);
  if (!level.ok()) {
    errors = level.errors;
    return std::nullopt;
  }
  std::optional<std::string> hash = FileSha256(file);
  if (!hash) {
    errors.push_back(file.string() + ": cannot be read");
    return std::nullopt;
  }
  std::error_code ec;
  // Made absolute so the entry does not depend on the working directory; if that fails, the path
  // stays as it was given.
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  return LevelEntry{level.level->id, position, *hash, (ec ? file : absolute).string()};
}

namespace {

// One end of an entry: a level id, else a position; an index into the play order.
std::optional<size_t> Find(const std::vector<LevelEntry>& order, std::string_view text) {
  // All ids are tried before the text is read as a number, so "007" means the level with that id
  // even if it stands at position 5. With no such id it reads as position 7, index 6.
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i].id == text) return i;
  }
  int position = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), position);
  if (ec != std::errc() || end != text.data() + text.size() || position < 1 ||
      position > static_cast<int>(order.size())) {
    return std::nullopt;
  }
  return static_cast<size_t>(position - 1);
}

}  // namespace

std::optional<std::vector<LevelEntry>> PickLevels(const std::vector<LevelEntry>& playOrder, const std::string& list,
                                                  std::string& error) {
  // The set removes repeats and sorts: "5,3-4,3" read as positions gives indexes 2, 3 and 4.
  std::set<size_t> picked;
  size_t start = 0;
  // With <= an empty list, or the end after a trailing comma, still gives one empty entry, which
  // is then refused instead of passed over. Setting start to size + 1 ends the loop.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string entry = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? list.size() + 1 : comma + 1;
    auto refuse = [&] {
      error = "--levels: " + Quote(entry) + " is neither a level id of levels.json, nor a play-order position (1 to " +
              std::to_string(playOrder.size()) + "), nor a range of them, nor all";
      return std::nullopt;
    };
    if (entry == "all") {
      for (size_t i = 0; i < playOrder.size(); ++i) picked.insert(i);
      continue;
    }
    // The whole entry is tried before it is cut at a dash, so an id that contains a dash can be
    // picked by itself.
    std::optional<size_t> single = Find(playOrder, entry);
    if (single) {
      picked.insert(*single);
      continue;
    }
    size_t dash = entry.find('-');
    if (dash == std::string::npos) return refuse();
    std::optional<size_t> from = Find(playOrder, std::string_view(entry).substr(0, dash));
    std::optional<size_t> to = Find(playOrder, std::string_view(entry).substr(dash + 1));
    // An open range such as "3-" fails because its empty end matches nothing, and a backward one
    // such as "7-3" is refused, not swapped.
    if (!from || !to || *from > *to) return refuse();
    for (size_t i = *from; i <= *to; ++i) picked.insert(i);
  }
  std::vector<LevelEntry> levels;
  for (size_t i : picked) levels.push_back(playOrder[i]);
  return levels;
}

}  // namespace pourfall::sim
