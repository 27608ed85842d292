/*
 * Formats printf-style messages into SDL's application log category, while logOnce keeps a
 * mutex-guarded set of texts for the rest of the run and drops repeats.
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

void logOnce(const std::string& message) {
    static std::mutex mutex;
    static std::unordered_set<std::string> seen;
    std::lock_guard<std::mutex> lock(mutex);
    // Passing the text through "%s" prints a percent sign in it literally.
    if (seen.insert(message).second) SDL_Log("%s", message.c_str());
}

}  // namespace engine
