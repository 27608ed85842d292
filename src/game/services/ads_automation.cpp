// The desktop advert service as automation drives and reads it: `--ads fill|nofill`, the
// script's `ads` lines and the `ads` field of `state`.

#include "engine/platform.h"
#include "game/app_extension.h"
#include "game/services/ads_manager.h"
#include "game/services/desktop_ad_service.h"

namespace game {

namespace {

// The result is nullptr both when there is no controller and when its service is absent or another
// backend, since dynamic_cast gives null for each. Callers have one pointer to test.
DesktopAdService* desktopService() {
    AdsManager* m = AdsManager::Instance.get();
    return m ? dynamic_cast<DesktopAdService*>(m->service()) : nullptr;
}

// "fill" / "nofill" into `fill`; false for anything else.
bool readFill(const std::string& word, bool& fill) {
    // `fill` is written only once the word is accepted, so a rejected word leaves the caller's
    // value as it was.
    if (word != "fill" && word != "nofill") return false;
    fill = word == "fill";
    return true;
}

// An empty result means the command was carried out; other text says why it was not. Each form
// checks the word count before it reads a word, so an empty list falls through to the usage line.
std::string adsCommand(const std::vector<std::string>& a) {
    DesktopAdService* s = desktopService();
    if (!s) return "no desktop advert service is running";
    bool fill = true;
    if (a.size() == 2 && a[0] == "reward" && readFill(a[1], fill)) {
        s->setRewardFill(fill);
        return "";
    }
    if (a.size() == 1 && readFill(a[0], fill)) {
        s->setFill(fill);
        return "";
    }
    if (a.size() == 2 && a[0] == "watch" && (a[1] == "complete" || a[1] == "abort"))
        return s->endVideo(a[1] == "complete");
    if (a.size() == 1 && a[0] == "close") return s->closeOverlay();
    return "usage: ads reward fill|nofill, ads fill|nofill, ads watch complete|abort, ads close";
}

void addAdsState(nlohmann::json& st) {
    // The state can be read with no desktop service running: the counts are then 0, `showing` is
    // null and `banner` is false.
    const DesktopAdService* s = desktopService();
    const char* showing = s ? s->showing() : nullptr;
    st["ads"] = {{"interstitials", s ? s->interstitialsShown() : 0},
                 {"rewarded", s ? s->rewardedShown() : 0},
                 {"reward", AdsManager::isRewardsAds},
                 {"showing", showing ? nlohmann::json(showing) : nlohmann::json(nullptr)},
                 {"banner", s && s->bannerVisible()}};
}

void addAds(engine::AppConfig& c) {
    c.options.push_back(
        {"--ads", "fill|nofill", "whether advert loads fill (the desktop's own adverts)", [](const std::string& v) {
             bool fill = true;
             if (!readFill(v, fill)) return "expects fill or nofill, got '" + v + "'";
             // The service reads this setting in its constructor, so the option reaches services
             // made afterwards; a running one is switched by the `ads` command.
             engine::overrideSetting("adsFill", fill);
             return std::string();
         }});
    c.commands.push_back(
        {"ads", "ads reward fill|nofill | ads fill|nofill | ads watch complete|abort | ads close", adsCommand});
    c.stateHooks.push_back(addAdsState);
}
GAME_APP_EXTENSION(addAds);

}  // namespace

}  // namespace game
