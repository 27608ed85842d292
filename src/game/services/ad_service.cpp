#include "game/services/ad_service.h"

#include <utility>

namespace game {

bool parseAdPosition(const std::string& name, AdPosition& out) {
    static const std::pair<const char*, AdPosition> names[] = {
        {"top", AdPosition::Top},
        {"bottom", AdPosition::Bottom},
        {"top-left", AdPosition::TopLeft},
        {"top-right", AdPosition::TopRight},
        {"bottom-left", AdPosition::BottomLeft},
        {"bottom-right", AdPosition::BottomRight},
        {"center", AdPosition::Center},
    };
    for (const auto& [n, p] : names)
        if (name == n) {
            out = p;
            return true;
        }
    return false;
}

void NotificationQueue::post(std::function<void()> notification) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(notification));
}

void NotificationQueue::deliver() {
    // Taken out under the lock and run outside it: a notification may post the next one
    // (a closed advert asks for a new one), which then waits for the next delivery.
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now.swap(pending_);
    }
    for (auto& n : now) n();
}

void NotificationQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

}  // namespace game
