/*
 * Hands each message to the sinks in the order they were added, then to stderr when no LogCapture
 * is alive and the level reaches the threshold. A LogCapture is itself a sink that stores what it
 * hears for later lookup. The sink list, the capture count and the threshold are shared by the
 * whole process.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// Two std::function values cannot be compared, so RemoveSink finds its entry by id.
struct SinkEntry {
  int id;
  Log::Sink sink;
};

std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}

int g_nextSinkId = 1;
int g_capturing = 0;  // live LogCaptures keep stderr quiet
LogLevel g_stderrLevel = LogLevel::Info;

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  // The entry owns its text, which also gives fprintf the terminated string it needs; a
  // string_view may lack the final zero.
  LogEntry entry{level, std::string(message)};
  // Copy: a sink may add or remove sinks.
  auto sinks = Sinks();
  for (auto& s : sinks) s.sink(entry);
  if (g_capturing == 0 && level >= g_stderrLevel) {
    std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.message.c_str());
  }
}

int Log::AddSink(Sink sink) {
  int id = g_nextSinkId++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = Sinks();
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& s) { return s.id == id; }), sinks.end());
}

void Log::SetStderrLevel(LogLevel level) { g_stderrLevel = level; }

LogCapture::LogCapture() {
  sinkId_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
  ++g_capturing;
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  // With two captures alive, ending one leaves the count at 1 and stderr stays quiet.
  --g_capturing;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  // An empty text matches every message of that level.
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.message.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
