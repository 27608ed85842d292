/*
 * Turns PO text into a map from source text to translation, answers lookups from one shared
 * catalogue and decides which language it holds. setLanguage() reads a file through parsePo() and
 * replaces the map; translate() tries the text itself, then its number pattern. startLanguage()
 * chooses among the offered languages at the start and chooseLanguage() changes the language
 * later, both through setLanguage(), which also raises the generation.
 */
#include "engine/catalogue.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace engine {

namespace {

// The quoted string that starts at `i` (after optional spaces), its escapes undone; false
// for a line that holds none.
bool quoted(std::string_view line, size_t i, std::string& out) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] != '"') return false;
    // Characters are appended to `out`, never replacing it, which is how parsePo() joins a string
    // spread over several lines.
    for (++i; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') return true;
        if (c == '\\' && i + 1 < line.size()) {
            c = line[++i];
            switch (c) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                default:
                    out += c;
                    break;  // \" \\ and the like
            }
        } else {
            out += c;
        }
    }
    return false;  // no closing quote
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

}  // namespace

PoFile parsePo(std::string_view text) {
    PoFile po;
    std::string ctxt, id, str;
    bool fuzzy = false, nextFuzzy = false, haveId = false;
    std::string* into = nullptr;  // the string a continuation line adds to
    // Stores the entry gathered so far if it is usable, then clears the state for the next one. A
    // context is joined to the id by byte 4, as gettext does in its compiled catalogues, so that
    // one id can have a translation for each context.
    auto finish = [&] {
        if (haveId && !id.empty() && !str.empty() && !fuzzy) po.entries[ctxt.empty() ? id : ctxt + '\x04' + id] = str;
        ctxt.clear(), id.clear(), str.clear();
        haveId = false, fuzzy = false, into = nullptr;
    };
    std::string ignored;
    size_t pos = 0;
    int lineNo = 0;
    // `<=` lets the loop end cleanly with or without a final newline: after the last line `pos`
    // becomes size + 1. The extra empty line this can give is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        if (line[0] == '#') {
            // The flag comes before the entry it marks, while the previous entry is still open, so
            // it waits in nextFuzzy until the next msgctxt or msgid.
            if (startsWith(line, "#,") && line.find("fuzzy") != std::string_view::npos) nextFuzzy = true;
            continue;  // comments, references, flags, obsolete entries (#~)
        }
        // The character after the keyword must be a space or a quote, otherwise "msgid" would also
        // match a "msgid_plural" line.
        auto keyword = [&](std::string_view k) {
            return startsWith(line, k) && line.size() > k.size() && (line[k.size()] == ' ' || line[k.size()] == '"');
        };
        std::string value;
        bool ok = true;
        if (keyword("msgctxt")) {
            finish();
            // Taken only after finish(), which resets `fuzzy` for the entry it closes.
            fuzzy = nextFuzzy, nextFuzzy = false;
            ok = quoted(line, 7, ctxt);
            into = &ctxt;
        } else if (keyword("msgid")) {
            // Straight after a msgctxt neither condition holds, so the context just read is kept
            // for this id; otherwise the msgid begins a new entry.
            if (haveId || !str.empty()) finish();
            if (ctxt.empty()) fuzzy = nextFuzzy;
            nextFuzzy = false;
            haveId = true;
            ok = quoted(line, 5, id);
            into = &id;
        } else if (keyword("msgid_plural")) {
            ignored.clear();
            ok = quoted(line, 12, ignored);
            // Plural texts are dropped, but their continuation lines still need somewhere to go,
            // or they would be added to the id.
            into = &ignored;
        } else if (keyword("msgstr")) {
            ok = quoted(line, 6, str);
            into = &str;
        } else if (startsWith(line, "msgstr[")) {
            const size_t close = line.find(']');
            const bool firstForm = startsWith(line, "msgstr[0]");
            ignored.clear();
            ok = close != std::string_view::npos && quoted(line, close + 1, firstForm ? str : ignored);
            into = firstForm ? &str : &ignored;
        } else if (line[0] == '"') {
            // A continuation line with no string open before it counts as a fault.
            ok = into && quoted(line, 0, *into);
        } else {
            ok = false;
        }
        if (!ok)
            po.faults.push_back("line " + std::to_string(lineNo) +
                                ": cannot be read: " + std::string(line.substr(0, 60)));
    }
    // No keyword follows the last entry to close it.
    finish();
    return po;
}

// "HP 12/030" gives "HP %d/%d" with {"12", "030"}: the digits stay text, so leading zeros survive.
// A sign or a decimal point remains in the pattern, "-1.5" becoming "-%d.%d".
std::string numberPattern(const std::string& text, std::vector<std::string>* numbers) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            if (numbers) numbers->push_back(text.substr(i, j - i));
            out += "%d";
            i = j;
        } else {
            out += text[i++];
        }
    }
    return out;
}

bool Catalogue::setLanguage(const std::string& code) {
    // Raised even when the same language is set again or its file is missing. The reset below
    // comes before the early returns, so each of them leaves the source language with no entries.
    ++generation_;
    entries_.clear();
    language_ = kSource;
    if (code.empty() || code == kSource) return true;
    const std::string file = "locale/" + code + ".po";
    auto text = readAssetText(file);
    if (!text) {
        logWarn("no catalogue %s: the texts stay in English", file.c_str());
        return false;
    }
    PoFile po = parsePo(*text);
    // Faulty lines are only logged; the entries that could be read are used.
    for (const std::string& f : po.faults) logWarn("%s: %s", file.c_str(), f.c_str());
    entries_ = std::move(po.entries);
    language_ = code;
    return true;
}

void Catalogue::setEntries(const std::string& code, std::unordered_map<std::string, std::string> entries) {
    ++generation_;
    language_ = code;
    entries_ = std::move(entries);
}

std::string Catalogue::translate(const std::string& source) const {
    if (entries_.empty() || source.empty()) return source;
    // The exact text goes first, so one particular number can have wording of its own beside the
    // general pattern.
    if (auto it = entries_.find(source); it != entries_.end()) return it->second;
    std::vector<std::string> numbers;
    const std::string pattern = numberPattern(source, &numbers);
    // Without digits the pattern equals the source, which has just been looked up.
    if (numbers.empty()) return source;
    auto it = entries_.find(pattern);
    if (it == entries_.end()) return source;
    // The numbers go back in order; a translation that drops one is still shown.
    std::string out;
    size_t n = 0;
    const std::string& t = it->second;
    for (size_t i = 0; i < t.size(); ++i) {
        // Numbers are filled in strictly by position, so a translation cannot swap them; a %d
        // beyond the last number stays as written.
        if (t[i] == '%' && i + 1 < t.size() && t[i + 1] == 'd' && n < numbers.size()) {
            out += numbers[n++];
            ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

bool Catalogue::has(const std::string& source) const {
    return entries_.count(source) || entries_.count(numberPattern(source));
}

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

// Each preferred language goes through all three passes before the next is tried: for {"pt-PT",
// "fr"} and offered {"fr", "pt_BR"} the answer is "pt_BR". The result keeps the offered spelling,
// which setLanguage() uses in the file name. Offered codes are only lowercased, so a region in
// them needs an underscore.
std::string pickLanguage(const std::vector<std::string>& preferred, const std::vector<std::string>& offered) {
    auto norm = [](std::string s) {
        for (char& c : s)
            if (c == '-') c = '_';
        // Cuts an encoding or a modifier: "de_DE.UTF-8" becomes "de_DE".
        const size_t dot = s.find_first_of(".@");
        if (dot != std::string::npos) s.resize(dot);
        return s;
    };
    // The language part of "pt_br"; the whole name when it has no country.
    auto lang = [](const std::string& s) {
        const size_t underscore = s.find('_');
        return underscore == std::string::npos ? s : s.substr(0, underscore);
    };
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const std::string& raw : preferred) {
        const std::string p = lower(norm(raw));
        if (p.empty()) continue;
        for (const std::string& o : offered)
            if (lower(o) == p) return o;
        for (const std::string& o : offered)
            if (lower(o) == lang(p)) return o;
        for (const std::string& o : offered)
            if (lang(lower(o)) == lang(p)) return o;
    }
    return "";
}

std::vector<std::string> systemLanguages() {
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null, and the caller frees the whole
        // array with one SDL_free.
        for (const SDL_Locale* l = locales; l->language; ++l)
            out.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : ""));
        SDL_free(locales);
    }
    return out;
}

}  // namespace engine

namespace engine {

std::vector<Language> offeredLanguages() {
    std::vector<Language> out;
    const nlohmann::json& all = settings();
    if (auto it = all.find("languages"); it != all.end() && it->is_array())
        for (const nlohmann::json& l : *it) {
            if (l.is_array() && l.size() == 2 && l[0].is_string() && l[1].is_string())
                out.push_back({l[0].get<std::string>(), l[1].get<std::string>()});
            else
                logOnce("setting 'languages': an entry is not [code, name]: " + l.dump());
        }
    // The list is therefore never empty, and startLanguage() has at least the source language to
    // offer.
    if (out.empty()) out.push_back({Catalogue::kSource, "English"});
    return out;
}

// An asked-for language that is not offered returns before the catalogue is touched. Nothing here
// writes the setting, so a language asked for at one start does not replace the player's choice.
std::string startLanguage(const std::string& asked, bool followSystem) {
    std::vector<std::string> codes;
    for (const Language& l : offeredLanguages()) codes.push_back(l.code);
    auto offered = [&](const std::string& c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
    if (!asked.empty()) {
        if (!offered(asked)) {
            std::string list;
            for (const std::string& c : codes) list += (list.empty() ? "" : ", ") + c;
            return "no language '" + asked + "' (the game speaks " + list + ")";
        }
        catalogue().setLanguage(asked);
        return "";
    }
    const std::string kept = settingString("language", "");
    if (!kept.empty() && offered(kept)) {
        catalogue().setLanguage(kept);
        return "";
    }
    // A kept language that is no longer offered falls through to the system's, as if none had been
    // kept.
    if (!kept.empty()) logWarn("setting 'language': '%s' is not a language the game speaks", kept.c_str());
    std::string code = followSystem ? pickLanguage(systemLanguages(), codes) : "";
    catalogue().setLanguage(code.empty() ? Catalogue::kSource : code);
    return "";
}

void chooseLanguage(const std::string& code) {
    catalogue().setLanguage(code);
    writeSetting("language", code);
}

}  // namespace engine
