#pragma once
// What a web page may ask the running game, for the page's own tests and a developer's
// console: where an object is on the page, which scene is open, what a setting holds. The
// answers are JSON texts; asking never changes the game. Web build only.

namespace bv {
class Runtime;
}

namespace bv::app {

// The run the questions are about; null when none is running.
void setProbedRuntime(Runtime* runtime);
// Counts a frame the page ran (for the frame rate the page can read).
void countPageFrame();

}  // namespace bv::app
