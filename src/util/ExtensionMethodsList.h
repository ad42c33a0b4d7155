#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "util/TypeName.h"

namespace pourfall {
namespace detail {
template <class L>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

// In-place list operations that write a warning to the log instead of
// failing. A missing list is a null pointer. Indices are ints as callers
// compute them; a negative index counts as out of range (it is named in the
// warning) and nothing changes.
struct ExtensionMethodsList {
  ExtensionMethodsList() = delete;

  struct Range {
    int start = 0;
    int end = 0;  // inclusive
  };

  template <class T>
  static void Swap(std::vector<T>* list, int firstIndex, int secondIndex) {
    if (!list) {
      engine::Log::Warning("Can't swap indexes, the list is null");
      return;
    }
    const int count = static_cast<int>(list->size());
    if (firstIndex >= 0 && secondIndex >= 0 && firstIndex < count && secondIndex < count) {
      std::swap((*list)[static_cast<size_t>(firstIndex)], (*list)[static_cast<size_t>(secondIndex)]);
      return;
    }
    engine::Log::Warning("Can't swap indexes, the list is out of range : " +
                         std::to_string(Offending({firstIndex, secondIndex})) + " > " + std::to_string(count));
  }

  // Exchanges two inclusive index ranges of any lengths:
  // [0..7] with base (5, 6) and destination (1, 1) gives [0, 5, 6, 2, 3, 4, 1, 7].
  // Overlapping ranges have no exchange that keeps every element once, so
  // they are refused with a warning.
  template <class T>
  static void SwapRange(std::vector<T>* list, Range baseRange, Range destRange) {
    if (!list) {
      engine::Log::Warning("Can't swap index range, the list is null");
      return;
    }
    if (!CheckRanges(static_cast<int>(list->size()), baseRange, destRange)) return;
    const bool destFirst = destRange.start < baseRange.start;
    const Range first = destFirst ? destRange : baseRange;
    const Range second = destFirst ? baseRange : destRange;
    auto at = [list](int i) { return list->begin() + i; };
    std::vector<T> out;
    out.reserve(list->size());
    std::move(list->begin(), at(first.start), std::back_inserter(out));
    std::move(at(second.start), at(second.end + 1), std::back_inserter(out));
    std::move(at(first.end + 1), at(second.start), std::back_inserter(out));
    std::move(at(first.start), at(first.end + 1), std::back_inserter(out));
    std::move(at(second.end + 1), list->end(), std::back_inserter(out));
    *list = std::move(out);
  }

  // Any fixed-size indexable list (an array, a span): works on a copy that
  // is written back element by element.
  template <class List>
    requires(!detail::IsVector<List>::value)
  static void SwapRange(List* list, Range baseRange, Range destRange) {
    if (!list) {
      engine::Log::Warning("Can't swap index range, the list is null");
      return;
    }
    std::vector<std::remove_cvref_t<decltype((*list)[0])>> copy(std::begin(*list), std::end(*list));
    if (!CheckRanges(static_cast<int>(copy.size()), baseRange, destRange)) return;
    SwapRange(&copy, baseRange, destRange);
    for (size_t i = 0; i < copy.size(); ++i) (*list)[i] = std::move(copy[i]);
  }

  template <class T>
  static void Shuffle(std::vector<T>* list) {
    if (!list) {
      engine::Log::Warning("Can't shuffle, the list is null");
      return;
    }
    const int count = static_cast<int>(list->size());
    for (int i = 0; i < count; ++i) {
      std::swap((*list)[static_cast<size_t>(i)], (*list)[static_cast<size_t>(engine::Rng().Range(count))]);
    }
  }

  // A rotation: offset 1 moves the last element to the front, -1 the first
  // to the end. The offset is reduced modulo the count, so a whole turn is no
  // change; a list of fewer than two elements cannot rotate and warns.
  template <class T>
  static void Shift(std::vector<T>* list, int offset) {
    if (offset == 0) return;
    if (!list) {
      engine::Log::Warning("Can't shift, the list is null");
      return;
    }
    const long long count = static_cast<long long>(list->size());
    if (count < 2) {
      engine::Log::Warning("Can't shift, the list does not have enough elements");
      return;
    }
    const long long r = static_cast<long long>(offset) % count;
    if (r > 0) {
      std::rotate(list->begin(), list->end() - r, list->end());
    } else if (r < 0) {
      std::rotate(list->begin(), list->begin() - r, list->end());
    }
  }

  template <class List>
    requires(!detail::IsVector<List>::value)
  static void Shift(List* list, int offset) {
    if (offset == 0) return;
    if (!list) {
      engine::Log::Warning("Can't shift, the list is null");
      return;
    }
    std::vector<std::remove_cvref_t<decltype((*list)[0])>> copy(std::begin(*list), std::end(*list));
    Shift(&copy, offset);
    for (size_t i = 0; i < copy.size(); ++i) (*list)[i] = std::move(copy[i]);
  }

  // One random element; the type's default for a missing or empty list.
  template <class T>
  static T GetRandomValue(const std::vector<T>* list) {
    if (!list || list->empty()) return T{};
    return (*list)[static_cast<size_t>(engine::Rng().Range(static_cast<int>(list->size())))];
  }

  // `amount` different elements in the order drawn; none when the source is
  // missing or holds fewer (a negative amount is never satisfiable either).
  template <class T>
  static std::optional<std::vector<T>> GetDistinctRandomValues(const std::vector<T>* source, int amount) {
    if (!source || amount < 0 || source->size() < static_cast<size_t>(amount)) return std::nullopt;
    std::vector<T> pool = *source;
    std::vector<T> out;
    out.reserve(static_cast<size_t>(amount));
    for (int i = 0; i < amount; ++i) {
      size_t pick = static_cast<size_t>(engine::Rng().Range(static_cast<int>(pool.size())));
      out.push_back(pool[pick]);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return out;
  }

  // Every value occurs in the source; a repeated value needs to occur only once.
  template <class T>
  static bool ContainsAll(const std::vector<T>& source, const std::vector<T>& values) {
    return std::all_of(values.begin(), values.end(),
                       [&](const T& v) { return std::find(source.begin(), source.end(), v) != source.end(); });
  }

  // "[1,2,3]" with the content; otherwise the list's type and size.
  template <class T>
  static std::string ToString(const std::vector<T>& list, bool showListContent) {
    std::ostringstream out;
    if (!showListContent) {
      out << TypeName(typeid(list)) << " (" << list.size() << " elements)";
      return out.str();
    }
    out << '[';
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out << ',';
      out << list[i];
    }
    out << ']';
    return out.str();
  }

 private:
  // The index to name in an out-of-range warning: a negative one if there is
  // one, otherwise the largest.
  static int Offending(std::initializer_list<int> indices) {
    int lowest = std::min(indices);
    return lowest < 0 ? lowest : std::max(indices);
  }

  static bool CheckRanges(int count, Range base, Range dest) {
    int offending = Offending({base.start, base.end, dest.start, dest.end});
    if (offending < 0 || offending >= count) {
      engine::Log::Warning("Can't swap index range, the list is out of range : " + std::to_string(offending) +
                           " > " + std::to_string(count));
      return false;
    }
    if (base.end < base.start || dest.end < dest.start) {
      engine::Log::Warning(
          "Can't swap index range, baseRange.end < baseRange.start OR destRange.end < destRange.start");
      return false;
    }
    if (std::max(base.start, dest.start) <= std::min(base.end, dest.end)) {
      engine::Log::Warning("Can't swap index range, the ranges overlap");
      return false;
    }
    return true;
  }
};

}  // namespace pourfall
