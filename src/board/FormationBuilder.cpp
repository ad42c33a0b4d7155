/*
 * Turns a level's authored board into a template whose build function fills a new root object. The
 * formation component goes on first, then tiles, tutorial objects and the optional highlight mark
 * follow as children of that root. Placements whose template name is not registered are skipped,
 * so one bad entry does not stop the rest of the board.
 */
#include "board/FormationBuilder.h"

#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "board/TutorialHighlightPoint.h"
#include "board/TutorialTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "level/assets/LevelData.h"

namespace pourfall {

engine::Template MakeFormationTemplate(const LevelData& level) {
  // The build function keeps this pointer rather than a copy, so the level must outlive the
  // template and stay at the same address.
  const FormationSpec* spec = &level.FormationPrefab;
  std::string id = level.id;
  return {"Formation " + id, [spec, id](engine::Object& root) {
            root.AddComponent<TileFormation>();
            engine::Engine& e = root.engine();
            for (const TilePlacement& p : spec->tiles) {
              const engine::Template* t = engine::Templates::Find(p.templateName);
              if (!t) {
                // Loading checks template names; this only guards a run without them registered.
                engine::Log::Error("level " + id + ": no tile template \"" + p.templateName + "\"");
                continue;
              }
              engine::Object* tileObject = e.Instantiate(*t, {p.position.x, p.position.y, 0}, 0, &root);
              if (auto* tile = tileObject->GetComponent<PlayerTile>()) {
                // A placement can make a tile static but cannot undo a template that already is.
                tile->isStatic = tile->isStatic || p.isStatic;
                if (!p.params.empty()) tile->ApplyParams(p.params);
              }
              if (auto* bottle = tileObject->GetComponent<NormalTile>(); bottle && p.forcedColor) {
                // Only recorded here; the colour takes effect when FormationColorer::SetColorFor
                // reads it.
                bottle->ForcedColor = {false, p.forcedColor};
              }
            }
            for (const TutorialPlacement& p : spec->tutorials) {
              const engine::Template* t = engine::Templates::Find(p.templateName);
              if (!t) continue;  // loading checks the names
              engine::Object* tutorialObject = e.Instantiate(*t, &root);
              if (p.target) tutorialObject->AddComponent<TutorialTarget>()->cell = *p.target;
            }
            if (spec->highlightPoint) {
              engine::Object* mark = e.CreateObject("TutorialHighlightPoint", &root);
              mark->transform.SetLocalPosition({spec->highlightPoint->x, spec->highlightPoint->y, 0});
              mark->AddComponent<TutorialHighlightPoint>();
            }
          }};
}

}  // namespace pourfall
