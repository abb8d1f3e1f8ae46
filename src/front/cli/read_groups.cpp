// The group records: account, instance, mods, data, worlds, packs, java,
// screenshots, multiplayer, modpack, rust and servers.

#include "cli/read.hpp"

namespace cli {
namespace {

using reading::Entry;
using reading::Reader;
using reading::wrap;

// Takes the finished variant out of the reader and moves it into the group's record. A read
// failure skips the wrapping and is returned as the error.
template <class Record, class V>
base::Result<Record> as(Reader& r, V v) {
    return wrap<Record>(r.done(std::move(v)));
}

// Each field is read by its name, in declaration order: a field left out,
// misnamed or out of order does not compile, or fails the reading.
#define READ(Record, Variant, ...)                       \
    [](const Matches& m) -> base::Result<Record> {       \
        [[maybe_unused]] Reader r(m);                     \
        using V = Record::Variant;                        \
        return as<Record>(r, V{__VA_ARGS__});             \
    }
// The text of the field is also the argument's id, so ids are spelled with underscores:
// `F(new_name)` looks up `new_name`, not `new-name`.
#define F TORVANE_FIELD

using A = AccountCommand;
// A row without fields, such as `list`, still goes through `done`: should its command gain an
// argument of its own, the reading fails until the record has a field for it. Global arguments are
// exempt from that check.
const std::array<Entry<A>, 9> account = {{
    {"list", READ(A, List)},
    {"sign-in", READ(A, SignIn, F(target))},
    {"refresh", READ(A, Refresh, F(who))},
    {"session", READ(A, Session, F(who))},
    {"sign-out", READ(A, SignOut, F(who))},
    {"select", READ(A, Select, F(who))},
    {"offline", READ(A, Offline, F(name))},
    {"forget-offline", READ(A, ForgetOffline, F(name))},
    {"skin", READ(A, Skin, F(name), F(file), F(model), F(cape), F(no_skin),
                  F(no_cape))},
}};

using I = InstanceCommand;
// `auto` is a C++ keyword and cannot name a field, so the `java` row reads that argument into
// `automatic`. The id given there must stay `auto`, because `done` compares ids, not field names.
// In the other rows the field and the id are the same word, so renaming one means renaming both.
const std::array<Entry<I>, 17> instance = {{
    {"list", READ(I, List)},
    {"create", READ(I, Create, F(name), F(copy), F(minecraft), F(loader), F(loader_version))},
    {"versions", READ(I, Versions, F(snapshots), F(old))},
    {"java", READ(I, Java, F(instance), F(home), TORVANE_FIELD_AS(automatic, "auto"), F(memory), F(args),
                  F(window))},
    {"loader", READ(I, Loader, F(instance), F(loader), F(version), F(list))},
    {"rename", READ(I, Rename, F(instance), F(name))},
    {"delete", READ(I, Delete, F(instance))},
    {"icon", READ(I, Icon, F(instance), F(icon))},
    {"group", READ(I, Group, F(instance), F(group))},
    {"select", READ(I, Select, F(instance))},
    {"version", READ(I, Version, F(instance), F(version))},
    {"export", READ(I, Export, F(instance), F(format),
                    F(world), F(out), F(force))},
    {"launch", READ(I, Launch, F(instance), F(pre_launch), F(wrapper), F(post_exit),
                    F(env), F(gamemode), F(mangohud), F(dedicated_gpu))},
    {"shortcut", READ(I, Shortcut, F(instance), F(remove))},
    {"import", READ(I, Import, F(file), F(instance), F(java), F(trust_unsigned))},
    {"others", READ(I, Others, F(folder))},
    {"copy-from", READ(I, CopyFrom, F(name), F(folder), F(new_name), F(minecraft))},
}};

using M = ModsCommand;
// Rows may share an id such as `project` and still treat it differently: each variant declares its
// own field type, and that type decides whether a missing value is an error or an empty optional.
const std::array<Entry<M>, 10> mods = {{
    {"list", READ(M, List, F(instance))},
    {"search", READ(M, Search, F(text), F(kind),
                    F(everything), F(source), F(instance))},
    {"check", READ(M, Check, F(project), F(everything), F(source))},
    {"install", READ(M, Install, F(project), F(world), F(instance), F(everything),
                     F(source))},
    {"update", READ(M, Update, F(project), F(check), F(instance))},
    {"add-github", READ(M, AddGithub, F(url), F(mod_id), F(all), F(instance),
                        F(trust_native_code))},
    {"update-github", READ(M, UpdateGithub, F(id), F(check), F(instance), F(trust_native_code))},
    {"remove", READ(M, Remove, F(project), F(instance))},
    {"enable", READ(M, Enable, F(project), F(instance))},
    {"disable", READ(M, Disable, F(project), F(instance))},
}};

using D = DataCommand;
// `allow` and `deny` read the same id into separate variants, so a handler tells them apart by the
// variant's type, not by a value inside it.
const std::array<Entry<D>, 8> data = {{
    {"status", READ(D, Status)},
    {"allow", READ(D, Allow, F(kinds))},
    {"deny", READ(D, Deny, F(kinds))},
    {"show", READ(D, Show)},
    {"delete", READ(D, Delete)},
    {"send", READ(D, Send)},
    {"bug", READ(D, Bug, F(text), F(log), F(yes))},
    {"benchmark", READ(D, Benchmark, F(file), F(yes))},
}};

using W = WorldsCommand;
// The datapack commands are plain names in this table, not a nested group: an entry's reader
// yields the finished record, with no further table behind it.
const std::array<Entry<W>, 7> worlds = {{
    {"list", READ(W, List, F(instance))},
    {"backup", READ(W, Backup, F(world), F(instance))},
    {"copy", READ(W, Copy, F(world), F(instance))},
    {"delete", READ(W, Delete, F(world), F(instance))},
    {"datapack-list", READ(W, DatapackList, F(world), F(instance))},
    {"datapack-add", READ(W, DatapackAdd, F(world), F(file), F(instance))},
    {"datapack-remove", READ(W, DatapackRemove, F(world), F(pack), F(instance))},
}};

using P = PacksCommand;
// `add` reads a file and no kind, while the other rows do read a kind.
const std::array<Entry<P>, 5> packs = {{
    {"list", READ(P, List, F(kind), F(instance))},
    {"add", READ(P, Add, F(file), F(instance))},
    {"on", READ(P, On, F(pack), F(kind), F(instance))},
    {"off", READ(P, Off, F(pack), F(kind), F(instance))},
    {"remove", READ(P, Remove, F(pack), F(kind), F(instance))},
}};

using J = JavaCommand;
// Names need to be unique only within one table, so this `java` group and the `java` row of the
// instance table do not collide. The outer two pairs of braces belong to std::array and its inner
// array, the third to the entry.
const std::array<Entry<J>, 2> java = {{{"list", READ(J, List)}, {"install", READ(J, Install, F(java))}}};

using S = ScreenshotsCommand;
// Both rows read an instance, and `delete` reads the screenshot as well.
const std::array<Entry<S>, 2> screenshots = {{
    {"list", READ(S, List, F(instance))},
    {"delete", READ(S, Delete, F(screenshot), F(instance))},
}};

using MP = MultiplayerCommand;
// Each row here reads an instance, unlike the `servers` table below, whose rows read none.
const std::array<Entry<MP>, 3> multiplayer = {{
    {"list", READ(MP, List, F(instance))},
    {"add", READ(MP, Add, F(address), F(name), F(instance))},
    {"remove", READ(MP, Remove, F(server), F(instance))},
}};

using MK = ModpackCommand;
// Rows are matched by exact name and the first match wins, so the order of the rows has no effect
// while the names differ.
const std::array<Entry<MK>, 5> modpack = {{
    {"list", READ(MK, List)},
    {"import", READ(MK, Import, F(path))},
    {"port", READ(MK, Port, F(pack), F(from), F(version))},
    {"play", READ(MK, Play, F(pack), F(version))},
    {"remove", READ(MK, Remove, F(pack))},
}};

using R = RustCommand;
// A bare `rust` does not reach this table, because `optional_group` returns an empty record first.
// `rust status` does, and gives an explicit Status variant.
const std::array<Entry<R>, 3> rust = {{{"status", READ(R, Status)}, {"install", READ(R, Install)}, {"remove", READ(R, Remove)}}};

using SV = ServersCommand;
// In `create`, the fields must follow the declaration order of the variant, since designated
// initialisers out of order do not compile. A new option therefore goes at the matching place in
// both.
const std::array<Entry<SV>, 5> servers = {{
    {"list", READ(SV, List)},
    {"create", READ(SV, Create, F(name), F(seed), F(copy_world), F(mode),
                    F(difficulty), F(max_players), F(open),
                    F(offline), F(check_accounts), F(players), F(version),
                    F(accept_eula))},
    {"set-up", READ(SV, SetUp, F(version))},
    {"run", READ(SV, Run, F(server), F(args))},
    {"forget", READ(SV, Forget, F(server))},
}};

#undef F
#undef READ

}  // namespace

// Defines the two members `optional_group` relies on: it asks `is_subcommand` first and calls
// `from_parsed` only for a known name. Both search the same table, so a name the first accepts is
// found by the second.
#define GROUP(Record, table)                                                                                   \
    bool Record::is_subcommand(std::string_view name) { return reading::names_hold(table, name); }            \
    base::Result<Record> Record::from_parsed(const Matches& group) { return reading::read_group(table, group); }

// These stand outside the unnamed namespace because a member function must be defined in a
// namespace that encloses its class. They stay in this source because the tables are local to it.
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
