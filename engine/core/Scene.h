#pragma once

#include <string>

namespace engine {

// A loaded scene. Objects made with no parent join the active scene; loading
// another scene destroys every object of the old one except those marked to
// survive scene loads.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  // Position in the registration order; -1 for the engine's own scenes.
  int buildIndex() const { return buildIndex_; }
  // False from the moment its unloading begins, so code run by the unload
  // (a destroyed bomb, a spawn-on-destroy) can tell it apart from play.
  bool isLoaded() const { return loaded_; }

 private:
  friend class Engine;
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
};

}  // namespace engine
