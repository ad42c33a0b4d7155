#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

// The engine's log. Messages go to every installed sink; with none installed
// they go to stderr. Tests install a LogCapture to assert on what was said.
class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Returns an id for RemoveSink. Sinks are called in the order added.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Below this level nothing reaches stderr (sinks still see everything).
  static void SetStderrLevel(LogLevel level);
};

const char* ToString(LogLevel level);

// Collects every message written while it lives; also keeps them off stderr.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  // True when some message of that level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sinkId_;
};

}  // namespace engine
