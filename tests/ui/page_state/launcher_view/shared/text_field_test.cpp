// The shared fields as plain data: each field's frame by id and look, and what
// Enter in a field records, starts or refuses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glass_ui/glass_ui.hpp"
#include "launcher_view/servers/servers_state.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "recording_hooks.hpp"

using namespace launcher_view;
using line_edit::TextField;
using line_edit::id_of;

namespace {

// Leaving the theme unset is what selects glass; "nord" stands for the flat look.
appearance::Palette look(bool glass) {
    settings::Settings s;
    if (!glass) s.theme = "nord";
    return appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
}

// Records each setting written as "key=value", so a test can compare the whole list at once. The
// other services do nothing, and reading a setting back gives an empty text.
struct Settings final : ChoiceServices {
    std::vector<std::string> set;
    void reset_pack_list() override {}
    void refetch_releases() override {}
    void start_mod_search() override {}
    std::string server_setting_text(std::string_view, std::string_view) override { return {}; }
    void set_server_setting(std::string_view key, std::string_view value) override {
        set.push_back(std::string(key) + "=" + std::string(value));
    }
    base::Result<void> store_skin_model(bool) override { return {}; }
    void recompute_palette() override {}
};

// Keeps all calls in one list, so their order is checked along with their arguments.
struct Actions final : FieldActions {
    std::vector<std::string> calls;
    void create_hosted_server() override { calls.push_back("create"); }
    void let_player_in(const std::string& name) override { calls.push_back("let in " + name); }
    void save_tailscale_token(const std::string& token) override { calls.push_back("token " + token); }
    void confirm_instance_dialog() override { calls.push_back("confirm instance"); }
    void close_create_server_dialog() override { calls.push_back("close create"); }
};

// A launcher wired to recorders in place of real work. `started` is declared before `launcher`
// because the launcher's clock reads `started.at`, and that lambda captures `this`, so a Window
// must not be copied or moved. The recorders are shared pointers so that tests can still read them
// after the launcher has them.
struct Window {
    launcher_view_test::Started started;
    Launcher launcher{[this] { return started.at; }};
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<Actions> actions = std::make_shared<Actions>();
    Window() {
        launcher.services = settings;
        launcher.field_actions = actions;
        launcher.shell_hooks = started.hooks();
        launcher.palette = look(true);
    }
    // Inserts into whatever the field already holds and then presses Enter through the normal key
    // path. Where a refused text stays in the field, empty it before entering another, or the two
    // run together.
    void enter(TextField field, const std::string& text) {
        launcher.text_fields.field(id_of(field))->insert(text);
        press(field, "enter");
    }
    FieldKeyOutcome press(TextField field, std::string_view key) {
        // A clipboard that is always empty, as the key path needs one even for Enter.
        struct None final : line_edit::Clipboard {
            void put_text(const std::string&) override {}
            std::optional<std::string> text() override { return std::nullopt; }
        } clip;
        return launcher.field_key(id_of(field), key, std::nullopt, {}, clip);
    }
    std::string text(TextField field) { return launcher.text_fields.field(id_of(field))->text; }
};

}  // namespace

TEST(FieldFrame, GlassFramesFollowTheIdAndFlatOnesDoNot) {
    // An empty `height` means the frame sets none and leaves it to the page around it; an empty
    // `ring` means no focus ring is drawn.
    struct Case {
        TextField field;
        bool focused, error;
        std::optional<double> height;
        double font_size;
        std::optional<double> ring;
    };
    // A ring needs focus, no error and a field that draws its own frame. Name shows all the steps:
    // 48 high at rest, the same with a ring of 12 when focused, then 44 high with smaller text and
    // no ring in error. Port keeps its height of 36 in error and loses only the ring.
    const Case cases[] = {
        {TextField::Name, false, false, 48, 15, std::nullopt},
        {TextField::Name, true, false, 48, 15, 12},
        {TextField::Name, true, true, 44, 14, std::nullopt},  // the error look: no ring, base size
        {TextField::Email, true, false, 44, 14, 12},
        {TextField::Port, true, false, 36, 14, 10},
        {TextField::Port, true, true, 36, 14, std::nullopt},
        {TextField::AccentHex, true, false, 36, 13, 10},
        {TextField::Players, true, false, std::nullopt, 14, std::nullopt},
        {TextField::OfflineName, true, true, std::nullopt, 14, std::nullopt},
        {TextField::Command, true, false, std::nullopt, 13, std::nullopt},
        {TextField::FriendCode, true, false, std::nullopt, 14, std::nullopt},
    };
    const auto glass = look(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(line_edit::field_name(id_of(c.field))) + (c.focused ? " focused" : "") +
                     (c.error ? " error" : ""));
        const auto f = field_frame(id_of(c.field), glass, c.focused, c.error);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.font_size, c.font_size);
        EXPECT_EQ(f.ring_radius, c.ring);
    }
    // Fields inside their page's frame never take a tint, not even in error.
    for (auto id : {TextField::Players, TextField::Command, TextField::OfflineName, TextField::FriendCode})
        EXPECT_EQ(field_frame(id_of(id), glass, true, true).fill.a, 0);
    // The invite code's page supplies the spacing on glass, so the field adds none.
    EXPECT_EQ(field_frame(id_of(TextField::FriendCode), glass, true, false).padding, 0);
    EXPECT_EQ(field_frame(id_of(TextField::Name), glass, true, true).fill, glass_ui::text_input_fill(true, true));
    EXPECT_EQ(field_frame(id_of(TextField::Command), glass, false, false).font_family, "Geist Mono");

    const auto flat = look(false);
    // Goes through every field id up to the count, so a field added later is held to the flat
    // frame too unless it gets an exception here.
    for (std::uint8_t id = 0; id < line_edit::FIELD_COUNT; ++id) {
        const auto f = field_frame(id, flat, true, false);
        // An invite code: a lower field in the monospaced face.
        const bool code = id == id_of(TextField::FriendCode);
        EXPECT_EQ(f.height, code ? 34 : 36);
        EXPECT_EQ(f.font_family, code ? "Geist Mono" : "Geist");
        EXPECT_EQ(f.border_width, 1);
        EXPECT_FALSE(f.ring_radius);
        EXPECT_EQ(f.border, flat.accent_text);
    }
    // Error wins over focus: the field has both, and the border takes the danger colour instead of
    // the accent.
    EXPECT_EQ(field_frame(id_of(TextField::Port), flat, true, true).border, flat.danger);
    // The invite code's box: the field colour at 153/255, its resting border at twice the border's alpha.
    const auto code = field_frame(id_of(TextField::FriendCode), flat, false, false);
    EXPECT_FLOAT_EQ(code.fill.a, 153.0F / 255.0F);
    EXPECT_EQ(code.border, flat.border.faded(2));
    EXPECT_EQ(field_frame(id_of(TextField::Name), flat, false, false).border, flat.border);
    EXPECT_TRUE(field_frame(id_of(TextField::Token), flat, false, false).masked);
}

TEST(FieldFrame, TheFieldsWidthSetsTheShownCharacters) {
    Window w;
    auto state = w.launcher.text_fields.field(id_of(TextField::Seed));
    state->insert("0123456789");
    // The widths fit 24 units of fixed space and 7.5 for each character: (99 - 24) / 7.5 = 10, and
    // 376 / 7.5 = 50.1 gives 50. A width of 20 is less than the fixed space and must give 0, not a
    // negative count turned into a huge unsigned one.
    for (const auto& [width, shown] : {std::pair{24.0, 0U}, {20.0, 0U}, {99.0, 10U}, {400.0, 50U}}) {
        // Building the frame also writes the visible count into the field's state, which is why
        // the state is read after this call.
        const auto frame = w.launcher.text_field(id_of(TextField::Seed), "Seed", width);
        EXPECT_EQ(frame.width, width);
        EXPECT_EQ(state->visible, shown) << width;
        // The cursor stays in view at each width. With nothing visible the scroll has to reach the
        // cursor itself.
        EXPECT_LE(state->cursor - state->scroll, state->visible);
    }
    EXPECT_EQ(w.launcher.text_field(id_of(TextField::Seed), "Seed", 400).element_id, "field-Seed");
}

TEST(SubmitField, PortIsRecordedPlainOrRefusedWithItsMessage) {
    const std::string message = "Use a number from 1024 to 65535 (25565 is Minecraft's own).";
    struct Case {
        std::string typed;
        std::optional<std::string> recorded;
    };
    // Surrounding spaces, a leading plus and leading zeros are accepted but not recorded: "02000"
    // becomes "2000". Both limits are inclusive, so 1024 and 65535 pass while 1023 and 65536 fail.
    // "99999999999" is too big for 32 bits and has to be refused, not wrapped into range.
    const Case cases[] = {
        {"+2000", "2000"}, {"02000", "2000"}, {" 65535 ", "65535"}, {"\u00A02001\u00A0", "2001"}, {"1024", "1024"},
        {"1023", {}},      {"65536", {}},     {"-1", {}},           {"+", {}},
        {"", {}},          {"2e3", {}},       {"99999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new window for each case, because a refused text and its error would otherwise carry
        // over to the next.
        Window w;
        w.enter(TextField::Port, c.typed);
        if (c.recorded) {
            EXPECT_EQ(w.settings->set, std::vector<std::string>{"server.port=" + *c.recorded});
            EXPECT_FALSE(w.launcher.text_fields.field_error);
        } else {
            EXPECT_TRUE(w.settings->set.empty());
            EXPECT_TRUE(w.launcher.text_fields.in_error(id_of(TextField::Port)));
            EXPECT_EQ(w.launcher.text_fields.field_error_message, message);
            EXPECT_EQ(w.text(TextField::Port), c.typed);  // kept for the player to correct
        }
    }
    // Enter again keeps the error look; the next other key ends it.
    Window w;
    // 80 is a valid number but below the lowest port allowed, so it sets the error.
    w.enter(TextField::Port, "80");
    w.press(TextField::Port, "enter");
    EXPECT_TRUE(w.launcher.text_fields.in_error(id_of(TextField::Port)));
    w.press(TextField::Port, "backspace");
    EXPECT_FALSE(w.launcher.text_fields.field_error);
}

TEST(SubmitField, CommandIsSentTrimmedOfSlashesAndTheFieldEmpties) {
    struct Case {
        std::string typed;
        std::optional<std::string> sent;
    };
    // Spaces go from both ends, wide Unicode ones included, and slashes only from the front: "
    // //list " becomes "list", while the slash inside "say hi /there" stays. Text with nothing
    // left after that is not sent.
    const Case cases[] = {{"  //list ", "list"}, {"list\u2003", "list"}, {"say hi /there", "say hi /there"}, {"///", {}}, {"   ", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Window w;
        // A command goes to the open server, so one has to be open before Enter is pressed.
        open_server(w.launcher.shell, "alpha", "/srv/alpha");
        w.enter(TextField::Command, c.typed);
        // The field empties even when nothing was sent, unlike the port field, which keeps a
        // refused text.
        EXPECT_EQ(w.text(TextField::Command), "");
        ASSERT_EQ(w.started.count("server-command"), c.sent ? 1U : 0U);
        if (c.sent) {
            // Read only when something was sent, since there may be no last request otherwise.
            EXPECT_EQ(w.started.requests.back().find("command")->as_string()->view(), *c.sent);
        }
    }
}

// The window gives the Launcher no services of its own: Enter in the message
// and port fields still saves them on the open server, as their Save does.
TEST(SubmitField, MotdAndPortSaveOnTheOpenServerWithTheWindowsOwnServices) {
    launcher_view_test::Started started;
    Launcher launcher{[&] { return started.at; }};
    launcher.shell_hooks = started.hooks();
    launcher.palette = look(false);
    // Calls the submit step directly instead of going through the Enter key, so no clipboard is
    // needed.
    const auto enter = [&](TextField field, const std::string& text) {
        launcher.text_fields.field(id_of(field))->insert(text);
        launcher.submit_field(id_of(field));
    };
    enter(TextField::Port, "2000");
    EXPECT_EQ(started.count("server-save-settings"), 0u) << "no server open: nothing to save";
    open_server(launcher.shell, "one", "/srv/one");
    // Inserting adds to the field's text, so a leftover "2000" would turn the next entry into
    // "2000+2001", which is not a number.
    launcher.text_fields.empty(id_of(TextField::Port));
    enter(TextField::Port, "+2001");
    ASSERT_EQ(started.count("server-save-settings"), 1u);
    // Copied out of the returned list, because `pair` below points into this request and needs it
    // to stay alive.
    const auto request = started.requests_of("server-save-settings").front();
    EXPECT_EQ(request.find("folder")->as_string()->view(), "/srv/one");
    const auto* pair = &request.find("settings")->as_array()->front();
    EXPECT_EQ(pair->find("key")->as_string()->view(), "server.port");
    EXPECT_EQ(pair->find("value")->as_string()->view(), "2001");
    // While that save runs the next change waits for it, in order.
    enter(TextField::Motd, " Hello ");
    // The first save has not been answered, so the message must not start a second one; it goes
    // into the pending list instead, already trimmed.
    EXPECT_EQ(started.count("server-save-settings"), 1u);
    ASSERT_EQ(launcher.shell.servers.pending_settings.size(), 1u);
    EXPECT_EQ(launcher.shell.servers.pending_settings.front(), (std::pair<std::string, std::string>{"server.motd", "Hello"}));
}

TEST(SubmitField, TheOtherFieldsCheckBeforeTheirPagesWork) {
    Window w;
    // A Motd of spaces is the page's problem notice; nothing is recorded.
    w.enter(TextField::Motd, "   ");
    // A refused message is reported on the servers page, whereas a refused player name sets the
    // error on the field itself.
    EXPECT_EQ(w.launcher.shell.servers.page_error, "Type the line players see under the name.");
    EXPECT_TRUE(w.settings->set.empty());
    w.launcher.text_fields.empty(id_of(TextField::Motd));
    w.enter(TextField::Motd, " A fine server ");
    EXPECT_EQ(w.settings->set, std::vector<std::string>{"server.motd=A fine server"});

    // Two characters are one short of the minimum, so the name is refused and stays in the field
    // until it is emptied below.
    w.enter(TextField::AddPlayer, "ab");
    EXPECT_EQ(w.launcher.text_fields.field_error_message, "A Minecraft name has 3 to 16 letters, digits or underscores.");
    w.launcher.text_fields.empty(id_of(TextField::AddPlayer));
    w.enter(TextField::AddPlayer, " Steve_2 ");
    // An accepted name leaves the field empty and ready for the next one; the spaces around it are
    // gone by the time it reaches the recorded call.
    EXPECT_EQ(w.text(TextField::AddPlayer), "");

    w.enter(TextField::Token, "tskey");  // too short: ignored, kept
    EXPECT_EQ(w.text(TextField::Token), "tskey");
    w.launcher.text_fields.empty(id_of(TextField::Token));
    w.enter(TextField::Token, "tskey-api-k1");
    EXPECT_EQ(w.text(TextField::Token), "");

    // The glass create dialog adds one friend at a time, each once.
    w.launcher.pages.create_server.emplace();
    // The first "Alex" is added and clears the field. The second is a duplicate and stays, so "no
    // way" is typed after it and "Alexno way" is what gets checked; its ten characters are within
    // the length limit, but a space is not allowed.
    for (const char* name : {"Alex", "Alex", "no way"}) w.enter(TextField::Players, name);
    EXPECT_EQ(w.launcher.pages.create_server->players, std::vector<std::string>{"Alex"});
    EXPECT_EQ(w.text(TextField::Players), "Alexno way");  // the refused ones stay typed

    // Enter in the name field starts the creation, and Escape in the same field closes the dialog
    // without creating again.
    w.enter(TextField::Name, "My server");
    w.enter(TextField::InstanceName, "Mine");  // the instance dialog confirms itself
    w.press(TextField::Name, "escape");
    // The full list in order also shows that the refused player name and the short token caused no
    // call.
    EXPECT_EQ(w.actions->calls, (std::vector<std::string>{"let in Steve_2", "token tskey-api-k1", "create",
                                                          "confirm instance", "close create"}));

    // Enter here starts the search for the gift's recipient, which the shop state shows as a
    // lookup in progress.
    w.enter(TextField::ShopGift, "Alex");
    EXPECT_TRUE(w.launcher.shell.shop.find_recipient);
}
