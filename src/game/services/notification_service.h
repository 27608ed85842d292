#pragma once
// The operating system's local notifications as the reminder scheduler sees them: channels,
// and notifications scheduled on a channel for a time. Each platform gives one backend.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace game {

// The service's importance scale (3 is the default) and lock-screen visibility.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    engine::Color color{0, 0, 0, 0};
    std::time_t fireTime = 0;
    std::int64_t repeatIntervalSeconds = 0;  // 0: fires once
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void cancelAllScheduled() = 0;
    virtual void cancelAllDisplayed() = 0;
    virtual void deleteChannel(const std::string& channelId) = 0;
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    virtual void send(const Notification& notification, const std::string& channelId) = 0;
};

// The backend of this platform.
std::unique_ptr<NotificationService> makeNotificationService();

}  // namespace game
