#include "engine/platform/web/BrowserPage.h"

#include <emscripten.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

std::function<bool()>& Frame() {
  static std::function<bool()> frame;
  return frame;
}

// Each answer takes the page's text; those without a question ignore it.
std::vector<std::function<std::string(const std::string&)>>& Answers() {
  static std::vector<std::function<std::string(const std::string&)>> answers;
  return answers;
}

void RunFrame() {
  if (!Frame()()) emscripten_cancel_main_loop();
}

// JavaScript, not C++: the formatter would split its operators.
// clang-format off
EM_JS(void, pourfall_tell_page, (const char* name), {
  if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(name));
});

EM_JS(void, pourfall_add_answer, (const char* name, int id), {
  Module[UTF8ToString(name)] = function(text) {
    text = text === undefined ? "" : String(text);
    var size = lengthBytesUTF8(text) + 1;
    var question = _malloc(size);
    stringToUTF8(text, question, size);
    try {
      return UTF8ToString(_pourfall_page_answer(id, question));
    } finally {
      _free(question);
    }
  };
});
// clang-format on

}  // namespace

void RunInBrowser(std::function<bool()> frame) {
  Frame() = std::move(frame);
  // 0 frames a second: the browser's display refresh (requestAnimationFrame).
  emscripten_set_main_loop(RunFrame, 0, false);
}

void TellPage(const std::string& name) { pourfall_tell_page(name.c_str()); }

void AnswerPage(const std::string& name, std::function<std::string()> answer) {
  AnswerPage(name, [answer = std::move(answer)](const std::string&) { return answer(); });
}

void AnswerPage(const std::string& name, std::function<std::string(const std::string&)> answer) {
  Answers().push_back(std::move(answer));
  pourfall_add_answer(name.c_str(), static_cast<int>(Answers().size() - 1));
}

}  // namespace engine

// The page's way into AnswerPage's answers; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pourfall_page_answer(int id, const char* question) {
  static std::string text;
  text = engine::Answers().at(static_cast<size_t>(id))(question);
  return text.c_str();
}
