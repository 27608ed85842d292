#pragma once
// Translations of the texts a player reads, keyed by the source (English) text, read from
// gettext PO files (locale/<code>.po, the form translators' tools read and write). A text
// without a translation shows as written. A text with numbers in it ("Lv: 7") is found
// under its pattern too ("Lv: %d"), the numbers going back in where the translation puts
// its %d, so a text made by code from a number needs no call of its own.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct PoFile {
    std::unordered_map<std::string, std::string> entries;  // msgid -> msgstr, translated ones only
    std::vector<std::string> faults;                       // "line N: ..." for what cannot be read
};
// Reads PO text: msgctxt, msgid_plural (the first form is kept), multi-line strings and C
// escapes; an entry marked fuzzy, an empty msgstr and the header (msgid "") are left out.
PoFile parsePo(std::string_view text);

// "Lv: 7" -> "Lv: %d" with {7}: each run of digits becomes %d.
std::string numberPattern(const std::string& text, std::vector<std::string>* numbers = nullptr);

class Catalogue {
public:
    // The source language: no file, every text as written.
    static constexpr const char* kSource = "en";
    // Reads locale/<code>.po; a language with no file (or an unreadable one) falls back to the
    // source language, with a line in the log, and answers false.
    bool setLanguage(const std::string& code);
    const std::string& language() const { return language_; }
    // For tests: a catalogue of the given entries under a language's name.
    void setEntries(const std::string& code, std::unordered_map<std::string, std::string> entries);

    std::string translate(const std::string& source) const;
    // Whether the text (or its number pattern) has a translation in the current language.
    bool has(const std::string& source) const;
    // Grows at every change of language: what shows a translated text draws it again.
    unsigned generation() const { return generation_; }

private:
    std::string language_ = kSource;
    std::unordered_map<std::string, std::string> entries_;
    unsigned generation_ = 0;
};
Catalogue& catalogue();

// The best of the offered languages for the preferred ones, in order ("pt-BR", "de_AT",
// "fr"): an exact match of language and region first, then the language alone, then any
// region of the language; "" when none is offered.
std::string pickLanguage(const std::vector<std::string>& preferred, const std::vector<std::string>& offered);
// The system's preferred languages (SDL's preferred locales: the desktop's, the phone's, the
// browser's), as "ll" or "ll_RR".
std::vector<std::string> systemLanguages();

}  // namespace engine

namespace engine {
// The languages the game offers (the setting `languages`: [code, name] pairs, the name as its
// speakers write it); the source language alone when none are listed.
struct Language {
    std::string code, name;
};
std::vector<Language> offeredLanguages();
// The language a start begins in: the one asked for (--lang), else the player's choice (the
// setting `language`), else the system's preferred languages when `followSystem`, else the
// source language. An asked-for language that is not offered is an error message; "" is fine.
std::string startLanguage(const std::string& asked, bool followSystem);
// The player's choice: shown at once and kept in the settings for the next start.
void chooseLanguage(const std::string& code);
}  // namespace engine
