#pragma once
// The debug log: SDL_Log to stderr. Nothing here is ever shown to the player.

#include <string>

namespace engine {

void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Logs a message only the first time this exact text is seen, so that a fault hit every
// frame (a missing picture, a dead reference) leaves one line, not thousands.
void logOnce(const std::string& message);
// What logOnce has seen is forgotten, as in a process that starts afresh (a test's start).
void forgetLoggedOnce();

}  // namespace engine
