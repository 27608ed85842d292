// The reminders: eight at their offsets from the start, the channel and the reminder as
// the phone gets them, a second start replacing the first one's, and wall-clock days
// across a change to summer time.

#include <cstdlib>
#include <optional>

#include "engine/platform.h"
#include "game/services/desktop_notification_service.h"
#include "game/services/notifications_manager.h"
#include "support.h"

using game::NotificationsManager;

namespace {

class RemindersTest : public testsupport::GameTest {
protected:
    game::DesktopNotificationService& service() {
        return dynamic_cast<game::DesktopNotificationService&>(NotificationsManager::service());
    }
    std::vector<std::string> pendingTimes() {
        std::vector<std::string> out;
        for (auto& s : service().pending(engine::clockNow()))
            out.push_back(engine::formatLocalTime(s.notification.fireTime));
        return out;
    }
    static std::time_t at(const char* local) {
        std::time_t t = 0;
        EXPECT_TRUE(engine::parseLocalTime(local, t)) << local;
        return t;
    }
    // A start of the game at that local time, on the same progress file.
    void startAt(const char* local) {
        restart();
        engine::setClockFixedStart(at(local));
        open("SceneMenu");
        frames(1);
    }
};

TEST_F(RemindersTest, AStartSchedulesEightFromOneDayToEightWeeks) {
    startAt("2026-01-05 10:00");
    EXPECT_EQ(pendingTimes(), (std::vector<std::string>{"2026-01-06 10:00", "2026-01-07 10:00", "2026-01-08 10:00",
                                                        "2026-01-12 10:00", "2026-01-19 10:00", "2026-01-26 10:00",
                                                        "2026-02-02 10:00", "2026-03-02 10:00"}));
    for (auto& s : service().pending(engine::clockNow())) {
        EXPECT_EQ(s.channelId, "notify_1");
        EXPECT_EQ(s.notification.title, "Tessarine");
        EXPECT_EQ(s.notification.text, "Hey you, I NEED SOME HELP !");
        EXPECT_EQ(s.notification.smallIcon, "icon_0");
        EXPECT_EQ(s.notification.largeIcon, "icon_1");
        EXPECT_NEAR(s.notification.color.r, 0.94, 0.004);
        EXPECT_NEAR(s.notification.color.g, 0.54, 0.004);
        EXPECT_NEAR(s.notification.color.b, 0.02, 0.004);
        EXPECT_EQ(s.notification.color.a, 1.0f);
        EXPECT_EQ(s.notification.repeatIntervalSeconds, 0);
    }
    auto channel = service().channel("notify_1");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->name, "Default Channel");
    EXPECT_EQ(channel->description, "Generic notifications");
    EXPECT_EQ(channel->importance, game::NotificationImportance::High);
    EXPECT_FALSE(channel->canBypassDnd || channel->canShowBadge || channel->enableLights || channel->enableVibration);
    EXPECT_TRUE(channel->vibrationPattern.empty());
    EXPECT_EQ(channel->lockScreenVisibility, game::LockScreenVisibility::Public);
}

TEST_F(RemindersTest, ALaterStartReplacesThePendingAndClearsTheShown) {
    startAt("2026-01-05 10:00");
    // Back a day and an hour later: the first reminder has been shown, seven are to come.
    startAt("2026-01-06 11:00");
    EXPECT_TRUE(service().shown(engine::clockNow()).empty());
    const auto times = pendingTimes();
    ASSERT_EQ(times.size(), 8u);
    EXPECT_EQ(times.front(), "2026-01-07 11:00");
    EXPECT_EQ(times.back(), "2026-03-03 11:00");
    // Scene loads and a second manager change nothing.
    script("load SceneShop\nload SceneMenu");
    engine::world().instantiate("boot/notifications", nullptr);
    frames(2);
    EXPECT_EQ(pendingTimes(), times);
    EXPECT_EQ(objectsWith<NotificationsManager>(), 1);
}

// The process's time zone for one test, put back however the test ends.
struct TimeZone {
    explicit TimeZone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) saved = tz;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved;
};

TEST_F(RemindersTest, DaysAreWallClockDaysAcrossSummerTime) {
    TimeZone berlin("Europe/Berlin");
    // Summer time begins in the night of 28 to 29 March 2026.
    startAt("2026-03-28 10:00");
    const auto times = pendingTimes();
    ASSERT_EQ(times.size(), 8u);
    EXPECT_EQ(times[0], "2026-03-29 10:00");
    EXPECT_EQ(times[7], "2026-05-23 10:00");
}

}  // namespace
