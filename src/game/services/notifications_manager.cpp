/*
 * Replaces the notifications left by an earlier run with a fresh set, and lets the command line
 * and the state output read back those still pending. The first manager to wake is kept, and its
 * start rebuilds the channel, then sends the reminders on it. Scheduling and listing both go
 * through service(), so they work on the same backend. The listing needs no manager object,
 * because service() is static.
 */
#include "game/services/notifications_manager.h"

#include <ctime>
#include <iostream>
#include <optional>

#include "engine/catalogue.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/world.h"
#include "game/app_extension.h"
#include "game/services/desktop_notification_service.h"

namespace game {

void NotificationsManager::reflect(engine::Reflect<NotificationsManager>&) {}
ENGINE_COMPONENT(NotificationsManager);

NotificationService& NotificationsManager::service() {
    // Built on the first call and kept until the process exits, so callers share one backend
    // whichever of them comes first.
    static std::unique_ptr<NotificationService> s = makeNotificationService();
    return *s;
}

void NotificationsManager::awake() {
    // A later manager destroys its own object and returns early, so `instance` stays on the first
    // one.
    if (instance) {
        engine::world().destroy(&object());
        return;
    }
    instance.reset(this);
    engine::world().dontDestroyOnLoad(&object());
}

// Once a process: the surviving manager is the only one that starts.
void NotificationsManager::start() {
    // The old reminders go and the new ones come in one save.
    engine::Store::Batch together(engine::store());
    // The order matters: this call cancels everything scheduled, so run second it would wipe the
    // new reminders.
    CreatNotifyChannel();
    ShowNotifications();
}

NotificationChannel NotificationsManager::channel() {
    NotificationChannel c;
    c.id = CHANNEL_ID;
    c.name = "Default Channel";
    c.description = "Generic notifications";
    c.importance = NotificationImportance::High;
    c.canBypassDnd = false;
    c.canShowBadge = false;
    c.enableLights = false;
    c.enableVibration = false;
    c.lockScreenVisibility = LockScreenVisibility::Public;
    return c;
}

Notification NotificationsManager::reminder(std::time_t fireTime) {
    Notification n;
    n.title = "Tessarine";
    n.text = engine::catalogue().translate("Hey you, I NEED SOME HELP !");
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.color = {0.94f, 0.54f, 0.02f, 1};
    n.fireTime = fireTime;
    return n;
}

std::time_t NotificationsManager::addLocalHours(std::time_t from, int hours) {
    // Main thread only, so the shared result of localtime is safe here.
    std::tm tm = *std::localtime(&from);
    // The hour may run far past 23; mktime carries the excess into days and months. From 10:00, 48
    // hours gives hour 58, which becomes 10:00 two days later.
    tm.tm_hour += hours;
    tm.tm_isdst = -1;  // let the date decide whether summer time applies then
    return std::mktime(&tm);
}

void NotificationsManager::CreatNotifyChannel() {
    engine::Store::Batch together(engine::store());
    NotificationService& s = service();
    s.cancelAllScheduled();
    s.cancelAllDisplayed();
    s.deleteChannel(CHANNEL_ID);
    s.registerChannel(channel());
}

void NotificationsManager::ShowNotifications() {
    engine::Store::Batch together(engine::store());
    NotificationService& s = service();
    // Each offset counts from now, not from the reminder before it.
    for (int hours : OFFSET_HOURS) s.send(reminder(addLocalHours(engine::clockNow(), hours)), CHANNEL_ID);
}

// ---- `tessarine --reminders`: the reminders still to come, one a line, in local time.

namespace {
bool listReminders = false;

void addReminderListing(engine::AppConfig& config) {
    config.options.push_back({"--reminders", "", "list the reminders still to come and quit",
                              [](const std::string&) {
                                  listReminders = true;
                                  return std::string();
                              },
                              true});
    // Another mode may have come first: it keeps its turn when this one is not asked for.
    auto previous = config.alternateRun;
    // `previous` is captured by value because this assignment replaces the function it was copied
    // from. An empty result means that no alternate mode was asked for.
    config.alternateRun = [previous]() -> std::optional<int> {
        if (!listReminders) return previous ? previous() : std::nullopt;
        // Casting the pointer gives null for another backend, where casting the reference would
        // throw.
        auto* desktop = dynamic_cast<DesktopNotificationService*>(&NotificationsManager::service());
        if (!desktop) {
            std::cerr << "tessarine: this platform keeps no reminder list\n";
            return 1;
        }
        const auto pending = desktop->pending(engine::clockNow());
        for (const ScheduledNotification& s : pending)
            std::cout << engine::formatLocalTime(s.notification.fireTime) << "  " << s.channelId << "  "
                      << s.notification.title << ": " << s.notification.text << "\n";
        // Goes to stderr, so stdout carries only reminder lines; an empty list still exits with 0.
        if (pending.empty()) std::cerr << "tessarine: no reminders are pending\n";
        return 0;
    };
    // With a backend other than the desktop's, "reminders" is still present, as an empty array.
    config.stateHooks.push_back([](nlohmann::json& state) {
        nlohmann::json list = nlohmann::json::array();
        if (auto* desktop = dynamic_cast<DesktopNotificationService*>(&NotificationsManager::service()))
            for (const ScheduledNotification& s : desktop->pending(engine::clockNow()))
                list.push_back(engine::formatLocalTime(s.notification.fireTime));
        state["reminders"] = list;
    });
}
GAME_APP_EXTENSION(addReminderListing);
}  // namespace

}  // namespace game
