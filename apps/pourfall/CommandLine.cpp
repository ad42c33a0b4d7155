#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "level/GameData.h"

namespace pourfall {
namespace {

bool ParseLong(const std::string& text, long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  long lw = 0, lh = 0;
  if (!ParseLong(text.substr(0, x), lw) || !ParseLong(text.substr(x + 1), lh)) return false;
  if (lw < 16 || lh < 16 || lw > 8192 || lh > 8192) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

}  // namespace

const char* Usage() {
  return "usage: pourfall [--headless] [--frames N] [--dt SECONDS] [--seed N] [--data-dir DIR]\n"
         "                [--assets DIR] [--size WxH] [--screenshot FILE] [--help] [--version]\n"
         "                [--check-assets] [--level N] [--set KEY=VALUE]... [--demo]\n"
         "                [--autoplay random|greedy] [--attempts K] [--input FILE] [--record FILE]\n"
         "                [--dump FILE] [--record-audio FILE]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--frames") {
      long n = 0;
      if (!value(v)) return r;
      if (!ParseLong(v, n) || n < 0) return {o, "--frames wants a whole number of frames, not \"" + v + "\""};
      o.frames = n;
    } else if (a == "--dt") {
      double d = 0;
      if (!value(v)) return r;
      if (!ParseDouble(v, d) || !(d > 0 && d <= 1)) return {o, "--dt wants seconds in (0, 1], not \"" + v + "\""};
      o.dt = d;
    } else if (a == "--seed") {
      long n = 0;
      if (!value(v)) return r;
      if (!ParseLong(v, n) || n < 0) return {o, "--seed wants a non-negative whole number, not \"" + v + "\""};
      o.seed = static_cast<uint64_t>(n);
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
      if (o.dataDir.empty()) return {o, "--data-dir wants a folder"};
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return r;
      if (o.assetsDir.empty()) return {o, "--assets wants a folder"};
    } else if (a == "--size") {
      if (!value(v)) return r;
      if (!ParseSize(v, o.width, o.height)) return {o, "--size wants WIDTHxHEIGHT in pixels (16 to 8192), not \"" + v + "\""};
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
      if (o.screenshot.empty()) return {o, "--screenshot wants a file name"};
    } else if (a == "--check-assets") {
      o.checkAssets = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--level") {
      long n = 0;
      if (!value(v)) return r;
      if (!ParseLong(v, n) || n < 1 || n > 1000000) return {o, "--level wants a level number from 1, not \"" + v + "\""};
      o.level = static_cast<int>(n);
    } else if (a == "--set") {
      if (!value(v)) return r;
      auto eq = v.find('=');
      if (eq == std::string::npos) return {o, "--set wants KEY=VALUE, not \"" + v + "\""};
      std::string key = v.substr(0, eq);
      auto info = GameData::FindKey(key);
      if (!info) return {o, "--set: no player-data key \"" + key + "\""};
      auto stored = info->Parse(v.substr(eq + 1));
      if (!stored) return {o, "--set: \"" + v.substr(eq + 1) + "\" is not a value for " + key};
      o.sets.emplace_back(std::string(info->key), *stored);
    } else if (a == "--autoplay") {
      if (!value(v)) return r;
      o.autoplay = ParseAutoPlayStrategy(v);
      if (!o.autoplay) return {o, "--autoplay wants random or greedy, not \"" + v + "\""};
    } else if (a == "--attempts") {
      long n = 0;
      if (!value(v)) return r;
      if (!ParseLong(v, n) || n < 1 || n > 1000000) return {o, "--attempts wants a number of attempts from 1, not \"" + v + "\""};
      o.attempts = static_cast<int>(n);
    } else if (a == "--input" || a == "--record" || a == "--dump") {
      std::string& file = a == "--input" ? o.inputFile : (a == "--record" ? o.recordFile : o.dumpFile);
      if (!value(file)) return r;
      if (file.empty()) return {o, a + " wants a file name"};
    } else if (a == "--record-audio") {
      if (!value(o.recordAudioFile)) return r;
      if (o.recordAudioFile.empty()) return {o, a + " wants a file name"};
    } else {
      return {o, "unknown option \"" + a + "\""};
    }
  }
  // Combinations that cannot mean one run.
  bool scripted = !o.inputFile.empty();
  if (o.attempts && !o.autoplay) return {o, "--attempts needs --autoplay"};
  if (scripted && o.autoplay) return {o, "--input and --autoplay both want to play; choose one"};
  if (o.attempts.value_or(1) > 1 && (!o.recordFile.empty() || scripted)) {
    return {o, "--record and --input cover one attempt; drop --attempts"};
  }
  if (o.demo && (o.autoplay || scripted || !o.recordFile.empty() || !o.dumpFile.empty())) {
    return {o, "--demo has no level to play, record or dump"};
  }
  return r;
}

}  // namespace pourfall
