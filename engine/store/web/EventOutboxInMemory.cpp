// The outbox in a browser, which has no SQLite file to keep events in: every
// event stays in memory for the session, as the native outbox keeps them when
// given no file.
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/EventOutbox.h"

namespace engine {

EventOutbox::EventOutbox(std::filesystem::path file, size_t limit)
    : path_(std::move(file)), limit_(limit == 0 ? 1 : limit) {
  if (!path_.empty()) Log::Warning("analytics: a page keeps no files; events are kept in memory for this session only");
}

EventOutbox::~EventOutbox() = default;

void EventOutbox::Trim(std::deque<OutboxEvent>& events) const {
  while (events.size() > limit_) events.pop_front();
}

void EventOutbox::Append(int64_t timeMs, std::string name, std::string properties) {
  pending_.push_back({nextMemorySeq_++, timeMs, 1, std::move(name), std::move(properties)});
  Trim(pending_);
}

std::vector<OutboxEvent> EventOutbox::Events() const { return {pending_.begin(), pending_.end()}; }

}  // namespace engine
