#pragma once

#include <functional>
#include <string>

namespace engine {

// The page a web build runs in. Built into the web build only.

// Hands the frame loop to the browser: `frame` runs once per display refresh
// until it returns false. Returns at once; the program's state must outlive
// main(), which the page keeps running after it returns.
void RunInBrowser(std::function<bool()> frame);

// Tells the page's script something happened: calls Module.onGameEvent(name)
// when the page defines it ("first-frame" once the first frame is on screen,
// "ended" when the run is over, "could-not-start" when it ended before).
void TellPage(const std::string& name);

// Lets the page's script ask the game: Module[name]() returns answer()'s text.
void AnswerPage(const std::string& name, std::function<std::string()> answer);
// The same for a question with a text: Module[name](text) returns answer(text).
void AnswerPage(const std::string& name, std::function<std::string(const std::string&)> answer);

}  // namespace engine
