#pragma once
// The reminder scheduler: each start of the game clears the reminders it left before (those
// still to come and those already shown) and schedules eight new ones, from one day to
// eight weeks ahead, so that a reminder only fires for a player who has not come back.

#include <array>

#include "engine/registry.h"
#include "game/services/notification_service.h"

namespace game {

class NotificationsManager : public engine::Component {
public:
    static inline engine::Ref<NotificationsManager> instance;

    static constexpr const char* CHANNEL_ID = "notify_1";
    // Hours after the start: one, two and three days; one, two, three and four weeks; eight weeks.
    static constexpr std::array<int, 8> OFFSET_HOURS = {24, 48, 72, 168, 336, 504, 672, 1344};

    static void reflect(engine::Reflect<NotificationsManager>& r);
    void awake() override;
    void start() override;

    static void CreatNotifyChannel();
    static void ShowNotifications();

    static NotificationChannel channel();
    // The reminder, firing at `fireTime`.
    static Notification reminder(std::time_t fireTime);
    // The same wall-clock time `hours` later in local time (10:00 stays 10:00 across a
    // change to or from summer time).
    static std::time_t addLocalHours(std::time_t from, int hours);
    // The platform's service (the desktop's, for the listing and tests).
    static NotificationService& service();
};

}  // namespace game
