#pragma once
// The desktop's notification service: channels and scheduled notifications kept in the
// progress file. A notification whose time has come counts as shown (the desktop has no
// notification area of its own); `tessarine --reminders` lists the ones still to come.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "game/services/notification_service.h"

namespace game {

struct ScheduledNotification {
    std::string channelId;
    Notification notification;
};

class DesktopNotificationService : public NotificationService {
public:
    void cancelAllScheduled() override;
    void cancelAllDisplayed() override;
    void deleteChannel(const std::string& channelId) override;
    void registerChannel(const NotificationChannel& channel) override;
    void send(const Notification& notification, const std::string& channelId) override;

    // Still to come at `now`, the soonest first.
    std::vector<ScheduledNotification> pending(std::time_t now) const;
    // Already due at `now`: what a phone would be showing.
    std::vector<ScheduledNotification> shown(std::time_t now) const;
    std::optional<NotificationChannel> channel(const std::string& channelId) const;
};

}  // namespace game
