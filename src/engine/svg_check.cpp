#include "engine/svg_check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char, which a byte of UTF-8 text can
    // be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_' || c == '-' || c == '.';
}

bool isHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Element names are compared without their namespace prefix and without case, so that an
// exported "svg:clipPath" or a hand-typed "clippath" is caught as well.
std::string localName(std::string_view name) {
    size_t colon = name.find(':');
    if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return lower(name);
}

// A url(#id) met during the scan, kept with its line until the gradient ids are known.
struct GradientRef {
    std::string id;
    std::string where;  // "fill", "stroke in style", ...
    int line;
};

class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    // The attributes of the root <svg> element (names in lower case), read as run() reads
    // them; false when there is none.
    bool rootAttributes(std::vector<std::pair<std::string, std::string>>& attrs) {
        // Makes element() return before it judges attributes. Dropped elements ahead of the root
        // may still be reported, but those problems are not handed out here.
        stopAtRoot_ = true;
        size_t pos = 0;
        while (!sawRoot_ && (pos = text_.find('<', pos)) != std::string::npos) pos = markup(pos);
        attrs = std::move(rootAttrs_);
        return sawRoot_;
    }

    std::vector<std::string> run() {
        size_t pos = 0;
        while ((pos = text_.find('<', pos)) != std::string::npos) pos = markup(pos);
        if (!sawRoot_) report("no <svg> element", 1);
        // A file cut short draws nothing at all: the rasteriser wants the root closed.
        if (sawRoot_ && !rootClosed_) report("cut short: the <svg> element is never closed", lineAt(text_.size()));
        if (const double dashes = dashCount(); dashes > maxDashes)
            report("stroke-dasharray: some " + std::to_string(static_cast<long long>(std::min(dashes, 1e18))) +
                       " dashes to draw, more than " + std::to_string(static_cast<long long>(maxDashes)),
                   dashLine_);
        for (const GradientRef& ref : refs_) {
            if (!gradientIds_.count(ref.id))
                report(ref.where + " refers to '#" + ref.id + "', which is not a gradient", ref.line);
        }
        return std::move(problems_);
    }

    double dashCount() const {
        if (shortestDashes_ == HUGE_VAL) return 0;
        return shapesLength_ * stretch_ / shortestDashes_;
    }

private:
    const std::string& text_;
    std::vector<std::string> problems_;
    std::set<std::string> gradientIds_;
    std::vector<GradientRef> refs_;
    bool sawRoot_ = false;
    bool stopAtRoot_ = false;
    std::vector<std::pair<std::string, std::string>> rootAttrs_;
    bool rootClosed_ = false;
    size_t lineScanned_ = 0;
    int line_ = 1;
    // The rasteriser's work on dashes: it walks every dash of every dashed shape, so a dash of
    // one unit along a shape 1e7 long is 1e7 steps (minutes). Bounded from above: the length of
    // every shape of the file, stretched as a transform may, over the shortest dash pattern.
    double shapesLength_ = 0;
    double stretch_ = 1;
    double shortestDashes_ = HUGE_VAL;
    int dashLine_ = 0;

    // Line numbers are counted lazily, as the scan only moves forward.
    int lineAt(size_t pos) {
        pos = std::min(pos, text_.size());
        for (; lineScanned_ < pos; ++lineScanned_)
            if (text_[lineScanned_] == '\n') ++line_;
        return line_;
    }

    void report(const std::string& problem, int line) {
        problems_.push_back(problem + " (line " + std::to_string(line) + ")");
    }

    // Without a closing mark the result is the end of the text, which ends the scan.
    size_t skipPast(size_t from, std::string_view end) {
        size_t at = text_.find(end, from);
        return at == std::string::npos ? text_.size() : at + end.size();
    }

    // One piece of markup starting at '<'; returns where scanning goes on.
    size_t markup(size_t pos) {
        std::string_view rest = std::string_view(text_).substr(pos);
        if (rest.starts_with("<!--")) return skipPast(pos + 4, "-->");
        if (rest.starts_with("<![CDATA[")) return skipPast(pos + 9, "]]>");
        if (rest.starts_with("<?")) return skipPast(pos + 2, "?>");
        if (rest.starts_with("</")) {
            size_t end = pos + 2;
            while (end < text_.size() && isNameChar(text_[end])) ++end;
            // The last closing tag of the file is the root's when it is whole.
            rootClosed_ = localName(std::string_view(text_).substr(pos + 2, end - pos - 2)) == "svg" &&
                          text_.find('>', end) != std::string::npos;
            return skipPast(pos + 2, ">");
        }
        if (rest.starts_with("<!")) return skipPast(pos + 2, ">");

        int line = lineAt(pos);
        size_t i = pos + 1;
        size_t nameStart = i;
        while (i < text_.size() && isNameChar(text_[i])) ++i;
        if (i == nameStart) return pos + 1;  // a stray '<' in text: nothing to judge
        std::string name = text_.substr(nameStart, i - nameStart);
        std::string local = localName(name);

        std::vector<std::pair<std::string, std::string>> attrs;
        i = readAttributes(i, attrs);
        element(name, local, attrs, line);
        return i;
    }

    size_t readAttributes(size_t i, std::vector<std::pair<std::string, std::string>>& attrs) {
        const size_t n = text_.size();
        while (i < n) {
            while (i < n && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
            if (i >= n) break;
            if (text_[i] == '>') return i + 1;
            if (text_[i] == '/') {
                ++i;
                continue;
            }
            size_t nameStart = i;
            while (i < n && !std::isspace(static_cast<unsigned char>(text_[i])) && text_[i] != '=' && text_[i] != '>' &&
                   text_[i] != '/')
                ++i;
            std::string attrName = text_.substr(nameStart, i - nameStart);
            if (attrName.empty()) {
                ++i;  // an unexpected character; step over it rather than stall
                continue;
            }
            while (i < n && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
            std::string value;
            if (i < n && text_[i] == '=') {
                ++i;
                while (i < n && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
                if (i < n && (text_[i] == '"' || text_[i] == '\'')) {
                    char quote = text_[i++];
                    size_t end = text_.find(quote, i);
                    if (end == std::string::npos) end = n;
                    value = text_.substr(i, end - i);
                    i = std::min(end + 1, n);
                } else {
                    size_t valueStart = i;
                    while (i < n && !std::isspace(static_cast<unsigned char>(text_[i])) && text_[i] != '>') ++i;
                    value = text_.substr(valueStart, i - valueStart);
                }
            }
            attrs.emplace_back(lower(attrName), value);
        }
        return n;
    }

    void element(const std::string& name, const std::string& local,
                 const std::vector<std::pair<std::string, std::string>>& attrs, int line) {
        static const std::set<std::string> dropped = {
            "text",   "tspan", "textpath", "use",     "image",         "style",
            "filter", "mask",  "clippath", "pattern", "foreignobject", "marker",
        };
        if (dropped.count(local)) report("<" + name + "> element", line);

        if (!sawRoot_ && local == "svg" && stopAtRoot_) {
            sawRoot_ = true;
            rootAttrs_ = attrs;
            return;
        }
        if (stopAtRoot_) return;
        if (!sawRoot_ && local == "svg") {
            sawRoot_ = true;
            bool hasViewBox =
                std::any_of(attrs.begin(), attrs.end(), [](const auto& a) { return a.first == "viewbox"; });
            if (!hasViewBox) report("missing viewBox", line);
            for (const auto& [attr, value] : attrs) {
                float box[4];
                std::string fault;
                if (attr == "viewbox" && (!readViewBox(value, box, fault) || !fault.empty())) report(fault, line);
            }
        }

        rootClosed_ = false;  // an element after the root's close: the close was not the end
        shapesLength_ += shapeLength(local, attrs);
        bool gradient = local == "lineargradient" || local == "radialgradient";
        if (gradient) gradientGeometry(attrs, line);
        for (const auto& [attr, value] : attrs) {
            if (attr == "id" && gradient) gradientIds_.insert(std::string(trim(value)));
            if (attr == "style")
                styleAttribute(value, line);
            else
                property(attr, value, "", line);
        }
    }

    // In a gradient measured against the shape's box (the default), the rasteriser takes a
    // plain number as user units, not as a fraction of the box: x2="1" spans one unit and
    // the shape is painted in the last stop's colour. Only percentages land where meant.
    void gradientGeometry(const std::vector<std::pair<std::string, std::string>>& attrs, int line) {
        std::string id;
        bool userSpace = false;
        for (const auto& [attr, value] : attrs) {
            if (attr == "id") id = trim(value);
            if (attr == "gradientunits") userSpace = trim(value) == "userSpaceOnUse";
        }
        if (userSpace) return;
        static const std::set<std::string> geometry = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
        for (const auto& [attr, value] : attrs) {
            if (!geometry.count(attr) || trim(value).ends_with("%")) continue;
            report("gradient '" + id + "' " + attr + "=\"" + value + "\" in box units: write it in percent", line);
        }
    }

    // Splits the style at semicolons and sends each declaration down the same path as an
    // attribute. "fill:red; stroke:none" gives property("fill", "red") and then property("stroke",
    // "none").
    void styleAttribute(const std::string& style, int line) {
        std::string_view rest(style);
        while (!rest.empty()) {
            size_t semi = rest.find(';');
            std::string_view decl = rest.substr(0, semi);
            rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            size_t colon = decl.find(':');
            // Skips pieces without a colon, such as the empty one in ";;".
            if (colon == std::string_view::npos) continue;
            std::string prop = lower(trim(decl.substr(0, colon)));
            std::string_view value = trim(decl.substr(colon + 1));
            // "!important" is 10 characters long: "#fff !important" has 15, so the first 5 are
            // kept and trimmed to "#fff". Left on, it would make a good colour look bad.
            if (value.ends_with("!important")) value = trim(value.substr(0, value.size() - 10));
            property(prop, std::string(value), " in style", line);
        }
    }

    void property(const std::string& prop, const std::string& value, const std::string& suffix, int line) {
        if (prop == "clip-path" || prop == "mask" || prop == "filter" || prop.starts_with("marker")) {
            // "none" is harmless: it asks for nothing the rasteriser lacks.
            if (lower(trim(value)) != "none") report(prop + suffix, line);
            return;
        }
        if (prop == "fill" || prop == "stroke" || prop == "stop-color" || prop == "color")
            colour(value, prop + suffix, line);
        if (prop == "stroke-dasharray") dashes(value, line);
        if (prop == "transform") transform(value);
    }

    // Every number in a value, whatever separates them ("M0,0 L1e7-5", "1 2, 3").
    static std::vector<double> numbersIn(std::string_view v) {
        std::vector<double> out;
        const std::string copy(v);
        const char* p = copy.c_str();
        while (*p) {
            if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == '+') {
                char* end = nullptr;
                const double n = std::strtod(p, &end);
                if (end != p) {
                    if (std::isfinite(n)) out.push_back(n);
                    p = end;
                    continue;
                }
            }
            ++p;
        }
        return out;
    }

    static double number(const std::vector<std::pair<std::string, std::string>>& attrs, const char* name) {
        for (const auto& [attr, value] : attrs)
            if (attr == name) {
                const std::vector<double> n = numbersIn(value);
                return n.empty() ? 0 : std::fabs(n.front());
            }
        return 0;
    }

    // At least the length of the shape's outline (a path's: the sum of its numbers, which no
    // outline through those points exceeds by much).
    static double shapeLength(const std::string& local, const std::vector<std::pair<std::string, std::string>>& attrs) {
        auto n = [&](const char* name) { return number(attrs, name); };
        if (local == "rect") return 2 * (n("width") + n("height"));
        if (local == "circle") return 2 * kPi * n("r");
        if (local == "ellipse") return 2 * kPi * std::max(n("rx"), n("ry"));
        if (local == "line") return std::fabs(n("x2") - n("x1")) + std::fabs(n("y2") - n("y1"));
        double sum = 0;
        for (const auto& [attr, value] : attrs)
            if ((attr == "d" && local == "path") || (attr == "points" && (local == "polyline" || local == "polygon")))
                for (double v : numbersIn(value)) sum += std::fabs(v);
        return 2 * sum;
    }

    void dashes(const std::string& value, int line) {
        const std::vector<double> n = numbersIn(value);
        double period = 0;
        for (double v : n) period += std::fabs(v);
        if (n.size() % 2 == 1) period *= 2;  // an odd list is repeated to make it even
        if (period <= 0) return;
        if (dashLine_ == 0) dashLine_ = line;
        shortestDashes_ = std::min(shortestDashes_, period);
    }

    // How much a transform may lengthen a shape against its dashes: the rasteriser scales the
    // dashes by the mean of the transform's two stretches, so the shape grows against them by
    // at most twice, however lopsided the transform (or the transforms it is nested in).
    void transform(const std::string& value) {
        if (value.find('(') != std::string::npos) stretch_ = 2;
    }

    void colour(const std::string& raw, const std::string& where, int line) {
        std::string_view v = trim(raw);
        std::string l = lower(v);
        if (l == "none") return;
        if (l.starts_with("#")) {
            std::string_view digits = std::string_view(l).substr(1);
            if ((digits.size() == 3 || digits.size() == 6) && isHex(digits)) return;
            report("bad hex colour '" + std::string(v) + "' in " + where, line);
            return;
        }
        if (l.starts_with("url(")) {
            size_t close = l.find(')');
            std::string_view inner =
                trim(std::string_view(v).substr(4, close == std::string::npos ? std::string::npos : close - 4));
            if (!inner.empty() && (inner.front() == '\'' || inner.front() == '"'))
                inner = trim(inner.substr(1, inner.size() >= 2 ? inner.size() - 2 : 0));
            if (!inner.starts_with("#")) {
                report("reference '" + std::string(inner) + "' in " + where + " is not a local gradient", line);
                return;
            }
            refs_.push_back({std::string(inner.substr(1)), where, line});
            return;
        }
        static const std::pair<const char*, const char*> functions[] = {
            {"rgba(", "rgba()"}, {"rgb(", "rgb()"}, {"hsla(", "hsla()"}, {"hsl(", "hsl()"}};
        for (const auto& [prefix, label] : functions) {
            if (l.starts_with(prefix)) {
                report(std::string(label) + " colour in " + where, line);
                return;
            }
        }
        if (l == "currentcolor") {
            report("currentColor in " + where, line);
            return;
        }
        bool word = !l.empty() &&
                    std::all_of(l.begin(), l.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        if (word)
            report("named colour '" + std::string(v) + "' in " + where, line);
        else
            report("unreadable colour '" + std::string(v) + "' in " + where, line);
    }
};

}  // namespace

bool readSvgNumber(std::string_view text, float& out, bool allowUnit) {
    text = trim(text);
    if (allowUnit && text.ends_with("px")) text.remove_suffix(2);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return false;
    // A decimal number only, as from_chars reads one (whose float form not every standard
    // library has): digits, a point, an exponent; a minus the only sign in front.
    if (!std::isdigit(static_cast<unsigned char>(text.front())) && text.front() != '-' && text.front() != '.')
        return false;
    if (text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool readViewBox(const std::string& value, float box[4], std::string& fault) {
    static const char* names[] = {"min-x", "min-y", "width", "height"};
    std::vector<std::string_view> parts;
    std::string_view rest(value);
    while (true) {
        size_t start = rest.find_first_not_of(" \t\r\n,");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        size_t end = std::min(rest.find_first_of(" \t\r\n,"), rest.size());
        parts.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    if (parts.size() != 4) {
        fault = "viewBox '" + value + "' does not have four numbers";
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!readSvgNumber(parts[i], box[i])) {
            fault = "viewBox " + std::string(names[i]) + " '" + std::string(parts[i]) + "' is not a number in range";
            return false;
        }
    }
    if (box[2] <= 0 || box[3] <= 0) {
        fault = "viewBox '" + value + "' has no area";
        return false;
    }
    if (box[2] > maxPictureSide || box[3] > maxPictureSide) {
        fault =
            "viewBox '" + value + "' is larger than " + std::to_string(static_cast<int>(maxPictureSide)) + " on a side";
        return true;  // readable: drawn clamped
    }
    fault.clear();
    return true;
}

std::vector<std::string> checkSvgSubset(const std::string& svgText) {
    return Scanner(svgText).run();
}

double svgDashCount(const std::string& svgText) {
    Scanner scan(svgText);
    scan.run();
    return scan.dashCount();
}

// A viewBox decides alone: if it is unreadable the result is false, without trying width and
// height. Both outputs stay unchanged on failure.
bool readSvgSize(const std::string& svgText, float& width, float& height) {
    std::vector<std::pair<std::string, std::string>> attrs;
    if (!Scanner(svgText).rootAttributes(attrs)) return false;
    for (const auto& [name, value] : attrs) {
        if (name != "viewbox") continue;
        float box[4];
        std::string fault;
        if (!readViewBox(value, box, fault)) return false;
        width = box[2];
        height = box[3];
        return true;
    }
    float w = 0, h = 0;
    bool hasW = false, hasH = false;
    for (const auto& [name, value] : attrs) {
        // The first readable value wins. width="24px" with height="12" gives 24 by 12, while
        // width="100%" leaves hasW false.
        if (name == "width" && !hasW) hasW = readSvgNumber(value, w, true);
        if (name == "height" && !hasH) hasH = readSvgNumber(value, h, true);
    }
    if (!hasW || !hasH || w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace engine
