/*
 * Keeps notification channels and scheduled notifications in two SQL tables and displays nothing
 * itself. Whether a notification is pending or shown is not stored: it follows from comparing its
 * fire time with a given moment, so rows move from one group to the other as time passes. A
 * channel has to be registered before send accepts notifications for it. Colours and vibration
 * patterns are stored as text, and the helpers here convert them both ways.
 */
#include "game/services/desktop_notification_service.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/log.h"
#include "engine/platform.h"
#include "game/services/local_records.h"

namespace game {

namespace {
// Both tables are made by one call, which execRecords can do because it runs several statements in
// a row. The channel id is the key that registerChannel replaces on, while the schedule's id is
// assigned by SQLite and orders notifications with equal fire times.
bool ensureTables() {
    return execRecords(
        "CREATE TABLE IF NOT EXISTS notify_channels("
        "id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL, importance INTEGER NOT NULL,"
        "bypass_dnd INTEGER NOT NULL, badge INTEGER NOT NULL, lights INTEGER NOT NULL, vibration INTEGER NOT NULL,"
        "vibration_pattern TEXT NOT NULL, lock_screen INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS notify_scheduled("
        "id INTEGER PRIMARY KEY, channel TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL,"
        "small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, color TEXT NOT NULL, fire_at INTEGER NOT NULL,"
        "repeat_seconds INTEGER NOT NULL)");
}

// "#rrggbbaa", as the platforms take a notification's accent.
std::string hexColor(engine::Color c) {
    // Clamping comes before scaling so that each part fits two hex digits: 0.5 becomes 127.5,
    // rounds to 128 and prints as 80, while 1.7 is cut to 1 and prints as ff.
    auto u = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
    // Room for the hash sign, eight digits and the closing null.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", u(c.r), u(c.g), u(c.b), u(c.a));
    return buf;
}

engine::Color parseHex(const std::string& s) {
    unsigned r = 0, g = 0, b = 0, a = 0;
    // All four parts must be read; otherwise the result is fully transparent black.
    if (std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) != 4) return {0, 0, 0, 0};
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// The values 0, 250 and 100 become "0,250,100"; an empty pattern becomes an empty text, which
// splitPattern turns back into an empty list.
std::string joinPattern(const std::vector<std::int64_t>& pattern) {
    std::ostringstream out;
    for (size_t i = 0; i < pattern.size(); ++i) out << (i ? "," : "") << pattern[i];
    return out.str();
}

std::vector<std::int64_t> splitPattern(const std::string& text) {
    std::vector<std::int64_t> out;
    std::istringstream in(text);
    std::string part;
    // Empty parts are skipped. The others must be whole numbers as joinPattern writes them, since
    // std::stoll throws on text that does not start with one.
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(std::stoll(part));
    return out;
}

// The SQL must select the eight columns in the order read below and take the time as its only
// parameter. If the tables cannot be made, the list is empty, just as when nothing matches.
std::vector<ScheduledNotification> query(const char* sql, std::time_t now) {
    std::vector<ScheduledNotification> out;
    if (!ensureTables()) return out;
    SqlStatement q(sql);
    q.bind(1, static_cast<std::int64_t>(now));
    while (q.next()) {
        ScheduledNotification s;
        s.channelId = q.text(0);
        s.notification.title = q.text(1);
        s.notification.text = q.text(2);
        s.notification.smallIcon = q.text(3);
        s.notification.largeIcon = q.text(4);
        s.notification.color = parseHex(q.text(5));
        s.notification.fireTime = static_cast<std::time_t>(q.integer(6));
        s.notification.repeatIntervalSeconds = q.integer(7);
        out.push_back(std::move(s));
    }
    return out;
}

std::time_t now() {
    return engine::clockNow();
}
}  // namespace

// Removes only what is still to come; a notification due exactly now counts as displayed and
// stays. cancelAllDisplayed covers the other side of the same boundary.
void DesktopNotificationService::cancelAllScheduled() {
    if (!ensureTables()) return;
    SqlStatement("DELETE FROM notify_scheduled WHERE fire_at > ?1").bind(1, static_cast<std::int64_t>(now())).run();
}

void DesktopNotificationService::cancelAllDisplayed() {
    if (!ensureTables()) return;
    SqlStatement("DELETE FROM notify_scheduled WHERE fire_at <= ?1").bind(1, static_cast<std::int64_t>(now())).run();
}

// Notifications already scheduled for the channel keep their rows and are still listed by
// pending() and shown().
void DesktopNotificationService::deleteChannel(const std::string& channelId) {
    if (!ensureTables()) return;
    SqlStatement("DELETE FROM notify_channels WHERE id = ?1").bind(1, channelId).run();
}

// Registering an id again replaces the whole row, so no setting of the earlier channel survives.
void DesktopNotificationService::registerChannel(const NotificationChannel& c) {
    if (!ensureTables()) return;
    SqlStatement(
        "INSERT OR REPLACE INTO notify_channels(id, name, description, importance, bypass_dnd, badge, lights,"
        " vibration, vibration_pattern, lock_screen) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
        .bind(1, c.id)
        .bind(2, c.name)
        .bind(3, c.description)
        .bind(4, static_cast<std::int64_t>(c.importance))
        .bind(5, std::int64_t{c.canBypassDnd})
        .bind(6, std::int64_t{c.canShowBadge})
        .bind(7, std::int64_t{c.enableLights})
        .bind(8, std::int64_t{c.enableVibration})
        .bind(9, joinPattern(c.vibrationPattern))
        .bind(10, static_cast<std::int64_t>(c.lockScreenVisibility))
        .run();
}

void DesktopNotificationService::send(const Notification& n, const std::string& channelId) {
    // As on the phones: a notification for a channel that does not exist never shows.
    if (!channel(channelId)) {
        engine::logWarn("notifications: no channel '%s'; the notification '%s' is dropped", channelId.c_str(),
                        n.title.c_str());
        return;
    }
    // The id is left out so that SQLite assigns one; sending the same notification twice therefore
    // stores two rows.
    SqlStatement(
        "INSERT INTO notify_scheduled(channel, title, body, small_icon, large_icon, color, fire_at,"
        " repeat_seconds) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, channelId)
        .bind(2, n.title)
        .bind(3, n.text)
        .bind(4, n.smallIcon)
        .bind(5, n.largeIcon)
        .bind(6, hexColor(n.color))
        .bind(7, static_cast<std::int64_t>(n.fireTime))
        .bind(8, n.repeatIntervalSeconds)
        .run();
}

// Together with shown(), this splits the schedule at the given time: for a fire time of 100, the
// row is pending at 99 and shown at 100.
std::vector<ScheduledNotification> DesktopNotificationService::pending(std::time_t at) const {
    return query(
        "SELECT channel, title, body, small_icon, large_icon, color, fire_at, repeat_seconds "
        "FROM notify_scheduled WHERE fire_at > ?1 ORDER BY fire_at, id",
        at);
}

std::vector<ScheduledNotification> DesktopNotificationService::shown(std::time_t at) const {
    return query(
        "SELECT channel, title, body, small_icon, large_icon, color, fire_at, repeat_seconds "
        "FROM notify_scheduled WHERE fire_at <= ?1 ORDER BY fire_at, id",
        at);
}

std::optional<NotificationChannel> DesktopNotificationService::channel(const std::string& channelId) const {
    if (!ensureTables()) return std::nullopt;
    SqlStatement q(
        "SELECT id, name, description, importance, bypass_dnd, badge, lights, vibration, lock_screen, "
        "vibration_pattern "
        "FROM notify_channels WHERE id = ?1");
    q.bind(1, channelId);
    if (!q.next()) return std::nullopt;
    NotificationChannel c;
    c.id = q.text(0);
    c.name = q.text(1);
    c.description = q.text(2);
    // The enums are stored as plain numbers, so changing their values would change the meaning of
    // channels already saved.
    c.importance = static_cast<NotificationImportance>(q.integer(3));
    c.canBypassDnd = q.integer(4) != 0;
    c.canShowBadge = q.integer(5) != 0;
    c.enableLights = q.integer(6) != 0;
    c.enableVibration = q.integer(7) != 0;
    // Column numbers follow the SELECT above, not the table, where the pattern comes before the
    // lock screen setting.
    c.lockScreenVisibility = static_cast<LockScreenVisibility>(q.integer(8));
    c.vibrationPattern = splitPattern(q.text(9));
    return c;
}

std::unique_ptr<NotificationService> makeNotificationService() {
    return std::make_unique<DesktopNotificationService>();
}

}  // namespace game
