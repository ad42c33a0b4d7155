#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace pourfall {

// A set that remembers insertion order and is indexed in that order; the
// palette relies on "colour i" meaning the i-th colour added. Meant for a
// handful of elements: lookups are linear.
template <class T>
class OrderedSet {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;

  // False, and no change, when the value is already present.
  bool Add(const T& value) {
    if (Contains(value)) return false;
    items_.push_back(value);
    return true;
  }
  bool Contains(const T& value) const { return std::find(items_.begin(), items_.end(), value) != items_.end(); }
  void Clear() { items_.clear(); }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](size_t i) const { return items_[i]; }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  std::vector<T> items_;
};

}  // namespace pourfall
