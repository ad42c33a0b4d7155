#pragma once

#include <optional>
#include <string>

namespace pourfall {

struct Assets;
struct Options;

// --preview: one PNG contact sheet of every level of the play order as it
// opens (its board settled, the top bar with moves and goals), each captioned
// with its file id, moves and goals. `path` is the PNG, or a folder to write
// previews.png into. Each level is drawn in a process of its own, as the game
// keeps one level per process. With `place` (1-based in the play order, as
// --level, --level-id or --level-file resolve it), that level's tile alone.
// The exit code.
int WritePreviews(const Options& o, const Assets& assets, std::optional<int> place);

// The file --preview writes for `path`.
std::string PreviewFile(const std::string& path);

}  // namespace pourfall
