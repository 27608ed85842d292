// Every scene, panel and template builds what tests/data/template_dumps.txt says it builds:
// the same objects with the same rectangles, component values, resolved references and touch
// targets. Rewriting a file in a shorter form must not change what it makes; a change that is
// meant rewrites the dump (TESSARINE_WRITE_DUMPS=1 tessarine_tests --gtest_filter='TemplateDumps.*')
// and the diff of the dump shows what it changed. TESSARINE_WRITE_DUMPS=1 rewrites the files the
// dump holds; TESSARINE_WRITE_DUMPS=all adds every file the game has now.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/app.h"
#include "engine/graphic.h"
#include "engine/loader.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kDumpFile = fs::path(TESSARINE_SOURCE_DIR) / "tests/data/template_dumps.txt";

std::string vec(engine::Vec2 v) {
    return "[" + engine::describeNumber(v.x).dump() + "," + engine::describeNumber(v.y).dump() + "]";
}

// One line for each object (path, rectangle, what differs from an object's defaults, and
// "touch" when one of its graphics takes touches), then one line for each component with the
// fields whose values differ from a fresh component of its type.
void describe(const engine::Object& o, const engine::Object& root, std::ostream& out) {
    const engine::Object fresh;
    out << (&o == &root ? o.name : root.name + "/" + engine::describePath(&o, root))
        << " pos=" << vec(o.anchoredPosition) << " size=" << vec(o.size);
    if (!o.activeSelf()) out << " inactive";
    if (!o.tag.empty()) out << " tag=" << o.tag;
    if (!(o.anchor == fresh.anchor)) out << " anchor=" << vec(o.anchor);
    if (!(o.pivot == fresh.pivot)) out << " pivot=" << vec(o.pivot);
    if (!(o.scale == fresh.scale))
        out << " scale=" << vec(o.scale.xy()) << (o.scale.z != 1 ? "z" + engine::describeNumber(o.scale.z).dump() : "");
    if (o.rotation != 0) out << " rotation=" << engine::describeNumber(o.rotation).dump();
    if (o.clipChildren) out << " clip";
    if (o.sortingOrder != 0) out << " sortingOrder=" << o.sortingOrder;
    bool touch = false;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const engine::Graphic*>(c.get())) touch |= g->raycastTarget;
    if (touch) out << " touch";
    out << "\n";
    for (auto& c : o.components()) {
        const engine::TypeInfo* info = engine::Registry::instance().type(c->typeName());
        json fields = json::object();
        if (info) {
            const auto blank = info->make();
            for (const engine::FieldInfo& f : info->fields) {
                const json value = f.describe(*c, root);
                if (value != f.describe(*blank, root)) fields[f.name] = value;
            }
        }
        out << "  " << c->typeName() << " " << fields.dump() << "\n";
    }
    for (auto& child : o.children()) describe(*child, root, out);
}

// Every file the game loads as an object tree, by its path under assets/ ("p/GS2.json").
std::vector<std::string> treeFiles() {
    std::vector<std::string> out;
    const fs::path root = TESSARINE_SOURCE_ASSETS;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).generic_string();
        if (e.is_regular_file() && e.path().extension() == ".json" && rel != "settings.json") out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string dumpOf(const std::string& rel) {
    const json* doc = engine::resources().templateJson(rel.substr(0, rel.size() - 5));
    if (!doc) return "missing, or not valid JSON\n";
    std::vector<std::string> errors;
    auto tree = engine::Loader::build(*doc, rel, errors);
    if (!tree) return "faults: " + (errors.empty() ? std::string("?") : errors.front()) + "\n";
    std::ostringstream out;
    describe(*tree, *tree, out);
    return out.str();
}

// The committed dump, file by file ("== p/GS2.json" opens a file's part).
std::map<std::string, std::string> readDumps() {
    std::map<std::string, std::string> out;
    std::ifstream in(kDumpFile);
    std::string line, file;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0)
            file = line.substr(3);
        else if (!file.empty())
            out[file] += line + "\n";
    }
    return out;
}

// The first line where two dumps part, for a readable failure.
std::string firstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, la)), moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return "no difference";
        if (!moreA || !moreB || la != lb)
            return "line " + std::to_string(n) + "\n  was: " + (moreA ? la : "(end)") +
                   "\n  now: " + (moreB ? lb : "(end)");
    }
}

class TemplateDumps : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HeadlessSetup s;
        s.assets = TESSARINE_SOURCE_ASSETS;
        ASSERT_TRUE(engine::startHeadless(s));
    }
    void TearDown() override { engine::world().clear(); }
};

TEST_F(TemplateDumps, EveryFileBuildsWhatItBuiltBefore) {
    const auto dumps = readDumps();
    if (const char* write = std::getenv("TESSARINE_WRITE_DUMPS")) {
        std::vector<std::string> files;
        if (std::string(write) == "all")
            files = treeFiles();
        else
            for (const auto& [rel, _] : dumps) files.push_back(rel);
        std::ofstream out(kDumpFile);
        for (const std::string& rel : files) out << "== " << rel << "\n" << dumpOf(rel);
        GTEST_SKIP() << "wrote " << kDumpFile;
    }
    ASSERT_FALSE(dumps.empty()) << "no dumps in " << kDumpFile;
    // Files made after the dump was written have nothing to be compared with; a file that the
    // dump knows must still be there.
    for (const auto& [rel, want] : dumps) {
        SCOPED_TRACE(rel);
        const std::string got = dumpOf(rel);
        EXPECT_EQ(want, got) << rel << " builds something else: " << firstDifference(want, got);
    }
}

}  // namespace
