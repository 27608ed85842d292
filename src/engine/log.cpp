/*
 * Formats printf-style messages and hands them to SDL's log, and keeps a process-wide set of texts
 * so that a repeated one can be held back.
 */
#include "engine/log.h"

#include <SDL.h>

#include <cstdarg>
#include <mutex>
#include <unordered_set>

namespace engine {

namespace {
void logV(SDL_LogPriority priority, const char* fmt, va_list args) {
    SDL_LogMessageV(SDL_LOG_CATEGORY_APPLICATION, priority, fmt, args);
}
}  // namespace

void logInfo(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logV(SDL_LOG_PRIORITY_INFO, fmt, args);
    va_end(args);
}

void logWarn(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logV(SDL_LOG_PRIORITY_WARN, fmt, args);
    va_end(args);
}

namespace {
std::mutex onceMutex;
std::unordered_set<std::string> loggedOnce;
}  // namespace

void logOnce(const std::string& message) {
    std::lock_guard<std::mutex> lock(onceMutex);
    // The insert reports whether the text was new; passing it through "%s" keeps a percent sign in
    // it from being read as a format.
    if (loggedOnce.insert(message).second) SDL_Log("%s", message.c_str());
}

void forgetLoggedOnce() {
    std::lock_guard<std::mutex> lock(onceMutex);
    loggedOnce.clear();
}

}  // namespace engine
