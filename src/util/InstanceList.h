#pragma once

#include <vector>

namespace pourfall {

// Every live object of a class, in creation order, for a check that runs every
// frame and would otherwise search every component: the class adds itself in
// its constructor and takes itself out in its destructor. Never destroyed: an
// object may outlive the statics when the program ends.
template <class T>
std::vector<T*>& LiveInstances() {
  static auto* live = new std::vector<T*>;
  return *live;
}

}  // namespace pourfall
