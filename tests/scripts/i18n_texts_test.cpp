// scripts/i18n_texts.py and i18n_check.py on a small tree of their own: the
// texts the lookup is handed, however they reach it, and nothing else; then
// the catalogue check's verdicts on what a translator gets wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// Opening the stream truncates a file that is already there, so a later call replaces a catalogue
// or list instead of adding to it. The stream is a temporary that closes at the end of its
// statement, so a script started afterwards reads the whole text.
void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Each way a text reaches the lookup, beside literals that never do: a
// compared value, a placeholder's name, an id and a key kept in a table.
constexpr std::string_view cpp_source = R"(#include "i18n/i18n.hpp"
namespace page {
namespace {
std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }
struct Row {
    std::string_view id, label;
};
constexpr Row rows[] = {{"row-id", "Row label"}, {"other-id", "Other label"}};
constexpr std::array<std::string_view, 2> months = {"Jan {day}", "Feb {day}"};
}  // namespace

std::string view(bool on, int m, std::string_view mode) {
    std::string out = tr("Helper text");
    out += i18n::translate_with(on ? "On for {name}" : "Off for {name}", {{"name", "value-not-a-text"}});
    out += i18n::translate_with(months[m], {{"day", "1"}});
    for (const auto& row : rows) out += tr(row.label);
    for (const auto& [key, label] : {std::pair("dark", "Dark"), std::pair("light", "Light")}) out += tr(label);
    if (mode == "compared-not-a-text") out += fmt::format("id-{}", "formatted-not-a-text");
    return out + std::string(i18n::translate("Play"));
}
}  // namespace page
)";

// "Chip label" reaches the lookup only through modelData.label, so the model's label has to be
// followed to where it is used. The id beside it goes to objectName and must stay out of the list.
constexpr std::string_view qml_source = R"(import QtQuick
Item {
    Text { text: shell.translated("Shown in QML") }
    Repeater {
        model: [{ id: "chip-id", label: "Chip label" }]
        Text { objectName: modelData.id; text: shell.translated(modelData.label) }
    }
}
)";

// A panel's elements keep their English text; the window translates them
// when drawn, unless an element was made with translate = false (a path).
constexpr std::string_view panel_header = R"(#pragma once
namespace panel {
struct Element {
    std::string text, detail;
    bool translate = true;
};
std::string_view step_label(int step);
}  // namespace panel
)";

// Nothing here calls the lookup. The literals travel through the parameters of text and switch_row
// into the fields of an Element, and "Copying files" first passes through the return value of
// step_label. The folder path goes the same way but with translate = false, which is what must
// keep it off the list.
constexpr std::string_view panel_source = R"(#include "panel/panel.hpp"
namespace panel {
namespace {
Element text(std::string value, bool translate = true) {
    Element e;
    e.text = std::move(value);
    e.translate = translate;
    return e;
}
Element switch_row(std::string title, std::string detail) {
    Element e;
    e.text = std::move(title);
    e.detail = std::move(detail);
    return e;
}
}  // namespace
std::string_view step_label(int step) {
    switch (step) {
    case 0: return "Copying files";
    }
    return "";
}
std::vector<Element> view(bool done, int step) {
    return {text(done ? "Installed." : "Install to"), text("/home/folder-not-a-text", false),
            switch_row("Desktop shortcut", "On the desktop too."), text(std::string(step_label(step)))};
}
}  // namespace panel
)";

// This is where the panel's texts meet the lookup: e.text and e.detail are translated here, in
// another file than the one holding their literals. The script has to trace the two fields back
// across files to find them.
constexpr std::string_view panel_window_source = R"(#include "i18n/i18n.hpp"
#include "panel/panel.hpp"
namespace window {
std::string shown(const panel::Element& e) {
    return e.translate ? std::string(i18n::translate(e.text)) + std::string(i18n::translate(e.detail)) : e.text;
}
}  // namespace window
)";

// A file's own struct that shares a name with the panel's: its literals are
// folder prefixes, never handed to the lookup.
constexpr std::string_view panel_paths_source = R"(#include "panel/panel.hpp"
namespace panel {
std::string_view folder_of(std::string_view file) {
    struct Element {
        std::string_view text, suffix;
    };
    for (auto place : {Element{"mods-folder-not-a-text/", ".jar"}}) {
        if (file.starts_with(place.text)) return place.text;
    }
    return {};
}
}  // namespace panel
)";

// The texts are in byte order, so "Install to" precedes "Installed." because a space sorts before
// a letter. Both branches of a conditional are listed, as with "On for {name}" and "Off for
// {name}", and placeholders stay as written.
constexpr std::string_view expected_texts =
    R"({"texts": ["Chip label", "Copying files", "Dark", "Desktop shortcut", "Feb {day}", "Helper text", "Install to",)"
    R"( "Installed.", "Jan {day}", "Light", "Off for {name}", "On for {name}", "On the desktop too.", "Other label",)"
    R"( "Play", "Row label", "Shown in QML"]})";

// A throwaway source tree holding the samples above. Each test makes its own, so catalogues
// written by one are not seen by another.
struct Tree {
    support::TempDir dir;
    Tree() {
        put(dir / "src" / "page" / "page.cpp", cpp_source);
        put(dir / "src" / "window" / "qml" / "Page.qml", qml_source);
        put(dir / "src" / "panel" / "panel.hpp", panel_header);
        put(dir / "src" / "panel" / "panel.cpp", panel_source);
        put(dir / "src" / "window" / "panel_view.cpp", panel_window_source);
        put(dir / "src" / "panel" / "paths.cpp", panel_paths_source);
    }
    // Runs a script from the real checkout but points it at this tree with --root, so the result
    // depends on the samples and not on the launcher's own texts.
    support::Ran script(std::string_view name, std::vector<std::string> args) const {
        // The script path and --root go in front of the caller's arguments: {"--quiet"} becomes
        // the script, --root, the folder, --quiet. The list is taken by value, so the caller's
        // copy is untouched.
        args.insert(args.begin(), {(fs::path(TORVANE_SOURCE_ROOT) / "scripts" / name).string(), "--root", dir.path().string()});
        return support::run_program("/usr/bin/python3", args, {{"PATH", "/usr/bin:/bin"}});
    }
};

// One line of JSON, whitespace aside, for comparing documents.
std::string squeezed(std::string_view text) {
    std::string out;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A quote switches between inside and outside a string unless a backslash stands before
        // it. Thus {"a": "b c"} becomes {"a":"b c"}: the space after the colon goes, the one
        // inside the value stays.
        if (c == '"' && (i == 0 || text[i - 1] != '\\')) in_string = !in_string;
        if (!in_string && (c == ' ' || c == '\n')) continue;
        out += c;
    }
    return out;
}

TEST(I18nTexts, ListsEveryTextHandedToTheLookupAndNoOtherLiteral) {
    Tree tree;
    auto ran = tree.script("i18n_texts.py", {});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    // Squeezing both sides leaves the script free to indent its JSON as it likes, while the texts
    // and their order must still match exactly.
    EXPECT_EQ(squeezed(ran.out), squeezed(expected_texts));
}

TEST(I18nCheck, NamesEachFaultOfACatalogueAndPassesAMendedOne) {
    Tree tree;
    const fs::path catalogue = tree.dir / "assets" / "i18n" / "fr.json";
    const fs::path same = tree.dir / "assets" / "i18n" / "same" / "fr.json";
    // Translations for fifteen of the seventeen expected texts. "On for {name}" and "Off for
    // {name}" are left out, and so are the outer braces, so each step below can add its own
    // version of those two before closing the object.
    const std::string complete =
        R"("Chip label": "Puce", "Dark": "Sombre", "Feb {day}": "{day} févr.", "Helper text": "Aide",)"
        R"( "Jan {day}": "{day} janv.", "Light": "Clair", "Other label": "Autre", "Play": "Jouer",)"
        R"( "Row label": "Ligne", "Shown in QML": "Montré en QML", "Copying files": "Copie des fichiers",)"
        R"( "Desktop shortcut": "Raccourci sur le bureau", "Install to": "Installer dans", "Installed.": "Installé.",)"
        R"( "On the desktop too.": "Aussi sur le bureau.")";
    // One fault of each sort: a placeholder renamed from name to nom, a text left in English, and
    // a key given twice. "Gone" is also absent from the sources, which is reported as a warning.
    put(catalogue, "{" + complete + R"(, "On for {name}": "Activé pour {nom}", "Off for {name}": "Off for {name}",)"
                       R"( "Gone": "", "Gone": "Parti"})");
    auto ran = tree.script("i18n_check.py", {"--languages", "fr"});
    EXPECT_EQ(ran.exit_code, 1);
    for (const char* line : {
             R"(fr: "On for {name}": placeholders ['nom'] differ from the source's ['name'])",
             R"(fr: "Off for {name}": same as English but not marked as kept on purpose)",
             R"(fr.json: "Gone" appears twice)",
             R"(warning: fr: "Gone": no longer in the code)",
         })
        EXPECT_NE(ran.out.find(line), std::string::npos) << line << "\n" << ran.out;

    // With the two texts left out altogether, each must be named as untranslated.
    put(catalogue, "{" + complete + "}");
    ran = tree.script("i18n_check.py", {"--languages", "fr"});
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_NE(ran.out.find(R"(fr: "On for {name}": no translation)"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find(R"(fr: "Off for {name}": no translation)"), std::string::npos) << ran.out;

    // A translation may move its placeholders and use one twice; "same" marks what stays English.
    put(catalogue, "{" + complete + R"j(, "On for {name}": "{name} : activé ({name})", "Off for {name}": "Off for {name}"})j");
    // This mark stays in the tree for the rest of the test, so French remains complete and later
    // failures come from other languages.
    put(same, R"({"same": ["Off for {name}"]})");
    ran = tree.script("i18n_check.py", {"--languages", "fr"});
    EXPECT_EQ(ran.exit_code, 0) << ran.out << ran.err;

    // No de.json exists yet, so a language that was asked for fails when its file is absent, even
    // though French passes.
    ran = tree.script("i18n_check.py", {"--languages", "fr,de"});
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_NE(ran.out.find("de.json: missing"), std::string::npos) << ran.out;

    // Without a list of languages, every one but English is held to the texts,
    // unless unwritten.txt says its catalogue is not written yet and it is empty.
    put(tree.dir / "src" / "system" / "i18n" / "languages.txt", "en\nfr\nde\nja\n");
    // German is empty and Japanese holds one entry, the two states that the unwritten list below
    // has to tell apart.
    put(tree.dir / "assets" / "i18n" / "de.json", "{}");
    put(tree.dir / "assets" / "i18n" / "ja.json", R"({"Play": "プレイ"})");
    struct Case {
        const char* unwritten;
        std::vector<std::string> problems;  // none: it passes
    };
    // Each list leaves at least one problem. In the first, de is empty and rightly listed, but ja
    // has "Play" and may not be. Taking ja off means it is held to the texts, so "Dark" is
    // missing. Listing only ja exposes the empty de as well. A code absent from languages.txt,
    // such as xx, is a problem in itself.
    const Case cases[] = {
        {"# still English\nde\nja\n",
         {"ja: listed in assets/i18n/unwritten.txt but ja.json holds entries: take it off the list once every "
          "text is written"}},
        {"de\n", {R"(ja: "Dark": no translation)"}},
        {"ja\n", {R"(de: "Play": no translation)", "ja: listed in assets/i18n/unwritten.txt"}},
        {"de\nxx\n", {"xx: listed in assets/i18n/unwritten.txt but not an interface language"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unwritten);
        put(tree.dir / "assets" / "i18n" / "unwritten.txt", c.unwritten);
        ran = tree.script("i18n_check.py", {"--quiet"});
        EXPECT_EQ(ran.exit_code, 1);
        for (const auto& line : c.problems) EXPECT_NE(ran.out.find(line), std::string::npos) << line << "\n" << ran.out;
        // French is complete, so no problem may be put down to it whatever the list says.
        EXPECT_EQ(ran.out.find("fr:"), std::string::npos) << ran.out;
    }
    // Once ja is empty too, both listed languages really are unwritten, and the check passes
    // without any translation of theirs.
    put(tree.dir / "assets" / "i18n" / "ja.json", "{}");
    put(tree.dir / "assets" / "i18n" / "unwritten.txt", "de\nja\n");
    ran = tree.script("i18n_check.py", {"--quiet"});
    EXPECT_EQ(ran.exit_code, 0) << ran.out << ran.err;
}

}  // namespace
