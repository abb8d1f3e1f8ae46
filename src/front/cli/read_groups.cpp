// The group records: account, instance, mods, data, worlds, packs, java,
// screenshots, multiplayer, modpack, rust and servers.

#include "cli/read.hpp"

namespace cli {
namespace {

using reading::Entry;
using reading::Reader;
using reading::wrap;

template <class Record, class V>
base::Result<Record> as(Reader& r, V v) {
    return wrap<Record>(r.done(std::move(v)));
}

// Each variant reads its fields in declaration order.
#define READ(Record, Variant, ...)                                                         \
    [](const Matches& m) -> base::Result<Record> {                                   \
        [[maybe_unused]] Reader r(m);                                                     \
        return as<Record>(r, Record::Variant{__VA_ARGS__});                               \
    }

using A = AccountCommand;
const std::array<Entry<A>, 9> account = {{
    {"list", READ(A, List)},
    {"sign-in", READ(A, SignIn, r.opt("target"))},
    {"refresh", READ(A, Refresh, r.text("who"))},
    {"session", READ(A, Session, r.text("who"))},
    {"sign-out", READ(A, SignOut, r.text("who"))},
    {"select", READ(A, Select, r.text("who"))},
    {"offline", READ(A, Offline, r.opt("name"))},
    {"forget-offline", READ(A, ForgetOffline, r.text("name"))},
    {"skin", READ(A, Skin, r.text("name"), r.opt_path("file"), r.opt("model"), r.opt_path("cape"), r.flag("no_skin"),
                  r.flag("no_cape"))},
}};

using I = InstanceCommand;
const std::array<Entry<I>, 17> instance = {{
    {"list", READ(I, List)},
    {"create", READ(I, Create, r.text("name"), r.opt("copy"), r.opt("minecraft"), r.opt("loader"), r.opt("loader_version"))},
    {"versions", READ(I, Versions, r.flag("snapshots"), r.flag("old"))},
    {"java", READ(I, Java, r.text("instance"), r.opt_path("home"), r.flag("auto"), r.opt_u32("memory"), r.opt("args"),
                  r.opt("window"))},
    {"loader", READ(I, Loader, r.text("instance"), r.text("loader"), r.opt("version"), r.flag("list"))},
    {"rename", READ(I, Rename, r.text("instance"), r.text("name"))},
    {"delete", READ(I, Delete, r.text("instance"))},
    {"icon", READ(I, Icon, r.text("instance"), r.text("icon"))},
    {"group", READ(I, Group, r.text("instance"), r.opt("group"))},
    {"select", READ(I, Select, r.text("instance"))},
    {"version", READ(I, Version, r.text("instance"), r.text("version"))},
    {"export", READ(I, Export, r.opt("instance"), r.choice<ExportFormatArg>("format", values::export_formats),
                    r.list("world"), r.opt_path("out"), r.flag("force"))},
    {"launch", READ(I, Launch, r.text("instance"), r.opt("pre_launch"), r.opt("wrapper"), r.opt("post_exit"),
                    r.opt("env"), r.opt("gamemode"), r.opt("mangohud"), r.opt("dedicated_gpu"))},
    {"shortcut", READ(I, Shortcut, r.opt("instance"), r.flag("remove"))},
    {"import", READ(I, Import, r.path("file"), r.opt("instance"), r.flag("java"), r.flag("trust_unsigned"))},
    {"others", READ(I, Others, r.opt_path("folder"))},
    {"copy-from", READ(I, CopyFrom, r.text("name"), r.opt_path("folder"), r.opt("new_name"), r.opt("minecraft"))},
}};

using M = ModsCommand;
const std::array<Entry<M>, 10> mods = {{
    {"list", READ(M, List, r.opt("instance"))},
    {"search", READ(M, Search, r.list("text"), r.choice<ContentKindArg>("kind", values::content_kinds),
                    r.flag("everything"), r.choice<SourceArg>("source", values::sources), r.opt("instance"))},
    {"check", READ(M, Check, r.text("project"), r.flag("everything"), r.choice<SourceArg>("source", values::sources))},
    {"install", READ(M, Install, r.text("project"), r.opt("world"), r.opt("instance"), r.flag("everything"),
                     r.choice<SourceArg>("source", values::sources))},
    {"update", READ(M, Update, r.opt("project"), r.flag("check"), r.opt("instance"))},
    {"add-github", READ(M, AddGithub, r.text("url"), r.opt("mod_id"), r.flag("all"), r.opt("instance"),
                        r.flag("trust_native_code"))},
    {"update-github", READ(M, UpdateGithub, r.opt("id"), r.flag("check"), r.opt("instance"), r.flag("trust_native_code"))},
    {"remove", READ(M, Remove, r.text("project"), r.opt("instance"))},
    {"enable", READ(M, Enable, r.text("project"), r.opt("instance"))},
    {"disable", READ(M, Disable, r.text("project"), r.opt("instance"))},
}};

using D = DataCommand;
const std::array<Entry<D>, 8> data = {{
    {"status", READ(D, Status)},
    {"allow", READ(D, Allow, r.list("kinds"))},
    {"deny", READ(D, Deny, r.list("kinds"))},
    {"show", READ(D, Show)},
    {"delete", READ(D, Delete)},
    {"send", READ(D, Send)},
    {"bug", READ(D, Bug, r.text("text"), r.flag("log"), r.flag("yes"))},
    {"benchmark", READ(D, Benchmark, r.path("file"), r.flag("yes"))},
}};

using W = WorldsCommand;
const std::array<Entry<W>, 7> worlds = {{
    {"list", READ(W, List, r.opt("instance"))},
    {"backup", READ(W, Backup, r.text("world"), r.opt("instance"))},
    {"copy", READ(W, Copy, r.text("world"), r.opt("instance"))},
    {"delete", READ(W, Delete, r.text("world"), r.opt("instance"))},
    {"datapack-list", READ(W, DatapackList, r.text("world"), r.opt("instance"))},
    {"datapack-add", READ(W, DatapackAdd, r.text("world"), r.path("file"), r.opt("instance"))},
    {"datapack-remove", READ(W, DatapackRemove, r.text("world"), r.text("pack"), r.opt("instance"))},
}};

using P = PacksCommand;
const std::array<Entry<P>, 5> packs = {{
    {"list", READ(P, List, r.opt_choice<PackKindArg>("kind", values::pack_kinds), r.opt("instance"))},
    {"add", READ(P, Add, r.path("file"), r.opt("instance"))},
    {"on", READ(P, On, r.text("pack"), r.choice<PackKindArg>("kind", values::pack_kinds), r.opt("instance"))},
    {"off", READ(P, Off, r.text("pack"), r.choice<PackKindArg>("kind", values::pack_kinds), r.opt("instance"))},
    {"remove", READ(P, Remove, r.text("pack"), r.choice<PackKindArg>("kind", values::pack_kinds), r.opt("instance"))},
}};

using J = JavaCommand;
const std::array<Entry<J>, 2> java = {{{"list", READ(J, List)}, {"install", READ(J, Install, r.text("java"))}}};

using S = ScreenshotsCommand;
const std::array<Entry<S>, 2> screenshots = {{
    {"list", READ(S, List, r.opt("instance"))},
    {"delete", READ(S, Delete, r.text("screenshot"), r.opt("instance"))},
}};

using MP = MultiplayerCommand;
const std::array<Entry<MP>, 3> multiplayer = {{
    {"list", READ(MP, List, r.opt("instance"))},
    {"add", READ(MP, Add, r.text("address"), r.opt("name"), r.opt("instance"))},
    {"remove", READ(MP, Remove, r.text("server"), r.opt("instance"))},
}};

using MK = ModpackCommand;
const std::array<Entry<MK>, 5> modpack = {{
    {"list", READ(MK, List)},
    {"import", READ(MK, Import, r.path("path"))},
    {"port", READ(MK, Port, r.text("pack"), r.opt_path("from"), r.opt("version"))},
    {"play", READ(MK, Play, r.text("pack"), r.opt("version"))},
    {"remove", READ(MK, Remove, r.text("pack"))},
}};

using R = RustCommand;
const std::array<Entry<R>, 3> rust = {{{"status", READ(R, Status)}, {"install", READ(R, Install)}, {"remove", READ(R, Remove)}}};

using SV = ServersCommand;
const std::array<Entry<SV>, 5> servers = {{
    {"list", READ(SV, List)},
    {"create", READ(SV, Create, r.text("name"), r.opt("seed"), r.opt_path("copy_world"), r.text("mode"),
                    r.text("difficulty"), static_cast<std::uint32_t>(r.number("max_players")), r.flag("open"),
                    r.flag("offline"), r.flag("check_accounts"), r.list("players"), r.opt("version"),
                    r.flag("accept_eula"))},
    {"set-up", READ(SV, SetUp, r.opt("version"))},
    {"run", READ(SV, Run, r.text("server"), r.list("args"))},
    {"forget", READ(SV, Forget, r.text("server"))},
}};

#undef READ

}  // namespace

#define GROUP(Record, table)                                                                                   \
    bool Record::is_subcommand(std::string_view name) { return reading::names_hold(table, name); }            \
    base::Result<Record> Record::from_parsed(const Matches& group) { return reading::read_group(table, group); }

GROUP(AccountCommand, account)
GROUP(InstanceCommand, instance)
GROUP(ModsCommand, mods)
GROUP(DataCommand, data)
GROUP(WorldsCommand, worlds)
GROUP(PacksCommand, packs)
GROUP(JavaCommand, java)
GROUP(ScreenshotsCommand, screenshots)
GROUP(MultiplayerCommand, multiplayer)
GROUP(ModpackCommand, modpack)
GROUP(RustCommand, rust)
GROUP(ServersCommand, servers)

#undef GROUP

}  // namespace cli
