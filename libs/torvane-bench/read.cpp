// A report read back strictly: the keys and kinds this launcher writes and
// nothing else, so a file that only looks like JSON is not taken for one.
#include <limits>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "torvane-bench/torvane-bench.hpp"

namespace bench {
namespace {

// Stands in for a required key that is absent. It lives as long as the program, so the reference
// that required returns stays valid.
const json::Value null_value;

// Reads values, keeping the first reason the whole is not a report; after
// it every read gives a default, and only that first reason is told.
class Reader {
public:
    // Empty as long as nothing was refused; read_bench_report judges the whole report by this
    // alone.
    std::string failure;

    // Refusing does not stop the reading. Callers go on with defaults, so each read must give
    // something usable after a failure.
    void refuse(std::string why) {
        if (failure.empty()) failure = std::move(why);
    }

    // One object's members, each taken at most once; a key left untaken refuses the whole.
    class Members {
    public:
        // When the value is not an object, object_ stays null and names_ empty. Later lookups then
        // find nothing and the destructor has nothing to complain about, so the one reason given
        // here covers it.
        Members(Reader& reader, const json::Value& value, std::string where) : reader_(reader), where_(std::move(where)) {
            object_ = value.as_object();
            if (!object_) {
                reader_.refuse(fmt::format("{} is not an object", where_));
                return;
            }
            for (const auto& member : *object_)
                if (!names_.insert(std::string(member.first.view())).second)
                    reader_.refuse(fmt::format("{} holds {} twice", where_, member.first.view()));
        }
        // Marks the key as taken even when it is absent, which does no harm because the destructor
        // only walks the names that are there. A key present with null gives a pointer to that
        // null, not nullptr, so callers can tell the two apart.
        const json::Value* optional(std::string_view key) {
            taken_.insert(std::string(key));
            if (object_)
                for (const auto& member : *object_)
                    if (member.first.view() == key) return &member.second;
            return nullptr;
        }
        // Gives null_value when the key is absent, so the caller's read may refuse a second time;
        // refuse keeps the first reason, "has no ...".
        const json::Value& required(std::string_view key) {
            const auto* value = optional(key);
            if (value) return *value;
            if (object_) reader_.refuse(fmt::format("{} has no {}", where_, key));
            return null_value;
        }
        std::string at(std::string_view key) const { return fmt::format("{}.{}", where_, key); }
        // The check for unknown keys runs when the scope ends, so every key a report may have must
        // be asked for before that, also the optional ones. The Reader must outlive its Members,
        // since the reason is stored there.
        ~Members() {
            for (const auto& name : names_)
                if (!taken_.contains(name))
                    reader_.refuse(fmt::format("{} holds {}, which a report never has", where_, name));
        }
        // A copy would run the destructor's check a second time, with a list of taken keys that
        // stopped growing when the copy was made.
        Members(const Members&) = delete;
        Members& operator=(const Members&) = delete;

    private:
        Reader& reader_;
        const json::Object* object_ = nullptr;
        std::string where_;
        std::set<std::string> names_, taken_;
    };

    std::string text(const json::Value& value, const std::string& where) {
        const auto* s = value.as_string();
        if (!s) refuse(fmt::format("{} is not a text", where));
        return s ? std::string(s->view()) : std::string();
    }
    // The upper limit is what makes the callers' casts to narrower types lossless: with
    // UINT32_MAX, 4294967295 passes and 4294967296 is refused and read as 0.
    std::uint64_t whole(const json::Value& value, const std::string& where, std::uint64_t largest) {
        const auto* n = value.as_u64();
        if (n && *n <= largest) return *n;
        refuse(fmt::format("{} is not a whole number up to {}", where, largest));
        return 0;
    }
    // A number, or null where a number was not finite.
    double real(const json::Value& value, const std::string& where) {
        // The writer puts null for NaN and for both infinities, so an infinity comes back as NaN.
        if (value.is_null()) return std::numeric_limits<double>::quiet_NaN();
        if (const auto* f = value.as_f64()) return *f;
        // A number without a fraction may be held as an integer, so 60 is as good as 60.0 here.
        if (const auto* u = value.as_u64()) return static_cast<double>(*u);
        if (const auto* i = value.as_i64()) return static_cast<double>(*i);
        refuse(fmt::format("{} is not a number", where));
        return 0;
    }
    bool flag(const json::Value& value, const std::string& where) {
        const auto* b = value.as_bool();
        if (!b) refuse(fmt::format("{} is not true or false", where));
        return b && *b;
    }
    // Returns a reference, so the fallback is a static empty list that outlives the call; a loop
    // over it simply does nothing.
    const json::Array& array(const json::Value& value, const std::string& where) {
        static const json::Array none;
        const auto* a = value.as_array();
        if (!a) refuse(fmt::format("{} is not a list", where));
        return a ? *a : none;
    }

    template <class T>
    void maybe_text(Members& m, std::string_view key, std::optional<T>& out) {
        if (const auto* v = m.optional(key)) out = text(*v, m.at(key));
    }
    template <class T>
    void maybe_whole(Members& m, std::string_view key, std::optional<T>& out) {
        // The limit comes from the field's own type, so the cast back to T cannot cut the value.
        if (const auto* v = m.optional(key)) out = static_cast<T>(whole(*v, m.at(key), std::numeric_limits<T>::max()));
    }
    // A key present with null sets the field to NaN, while an absent key leaves it unset. That
    // matches add_if in the writer, which leaves out an unset field but writes a set one that is
    // not finite as null.
    void maybe_real(Members& m, std::string_view key, std::optional<double>& out) {
        if (const auto* v = m.optional(key)) out = real(*v, m.at(key));
    }
    // stdev and ci95 are written, as null when absent.
    std::optional<double> real_or_absent(Members& m, std::string_view key) {
        // The key itself must be there; only its value may be null. When it is missing, required
        // has refused already and null_value gives nullopt.
        const auto& v = m.required(key);
        if (v.is_null()) return std::nullopt;
        return real(v, m.at(key));
    }

    App app(const json::Value& value) {
        Members m(*this, value, "app");
        App app;
        app.name = text(m.required("name"), m.at("name"));
        app.version = text(m.required("version"), m.at("version"));
        maybe_text(m, "commit", app.commit);
        if (const auto* mods = m.optional("mods"))
            for (const auto& item : array(*mods, m.at("mods"))) {
                // One Members for each item, so unknown or doubled keys are checked at the end of
                // every pass. The braces below evaluate in order, so a bad name is told before a
                // bad version.
                Members mod(*this, item, "app.mods[]");
                app.mods.push_back(
                    {text(mod.required("name"), mod.at("name")), text(mod.required("version"), mod.at("version"))});
            }
        return app;
    }

    // Mirrors hardware_value in the writer. A key added there must be asked for here as well, or
    // the destructor of m refuses every report that has it.
    Hardware hardware(const json::Value& value) {
        Members m(*this, value, "hardware");
        Hardware h;
        h.os = text(m.required("os"), m.at("os"));
        maybe_text(m, "os_version", h.os_version);
        h.arch = text(m.required("arch"), m.at("arch"));
        maybe_text(m, "cpu", h.cpu);
        maybe_whole(m, "cpu_threads", h.cpu_threads);
        maybe_whole(m, "cpu_cores", h.cpu_cores);
        maybe_whole(m, "cpu_base_mhz", h.cpu_base_mhz);
        maybe_whole(m, "cpu_boost_mhz", h.cpu_boost_mhz);
        maybe_whole(m, "ram_mb", h.ram_mb);
        maybe_text(m, "storage", h.storage);
        maybe_text(m, "form", h.form);
        if (const auto* gpu = m.optional("gpu")) {
            Members g(*this, *gpu, "hardware.gpu");
            Gpu out;
            // The pairs point at the fields of `out`, so it may be moved into h.gpu only after
            // this loop.
            for (auto [key, field] : {std::pair{"name", &out.name}, std::pair{"vendor", &out.vendor},
                                      std::pair{"driver", &out.driver}, std::pair{"backend", &out.backend},
                                      std::pair{"kind", &out.kind}})
                *field = text(g.required(key), g.at(key));
            maybe_whole(g, "vram_mb", out.vram_mb);
            h.gpu = std::move(out);
        }
        if (const auto* display = m.optional("display")) {
            Members d(*this, *display, "hardware.display");
            Display out;
            out.width = static_cast<std::uint32_t>(whole(d.required("width"), d.at("width"), UINT32_MAX));
            out.height = static_cast<std::uint32_t>(whole(d.required("height"), d.at("height"), UINT32_MAX));
            out.scale = real(d.required("scale"), d.at("scale"));
            maybe_whole(d, "refresh_hz", out.refresh_hz);
            h.display = out;
        }
        return h;
    }

    Conditions conditions(const json::Value& value) {
        Members m(*this, value, "conditions");
        Conditions c;
        maybe_text(m, "scenario", c.scenario);
        maybe_text(m, "seed", c.seed);
        maybe_whole(m, "render_distance", c.render_distance);
        maybe_whole(m, "simulation_distance", c.simulation_distance);
        if (const auto* window = m.optional("window")) {
            // Something that is not a list is refused in array() and comes back empty; the size
            // test then keeps pair[0] and pair[1] from being touched. The second refusal changes
            // nothing.
            const auto& pair = array(*window, m.at("window"));
            if (pair.size() == 2)
                c.window = {static_cast<std::uint32_t>(whole(pair[0], m.at("window"), UINT32_MAX)),
                            static_cast<std::uint32_t>(whole(pair[1], m.at("window"), UINT32_MAX))};
            else
                refuse("conditions.window is not a width and a height");
        }
        if (const auto* v = m.optional("vsync")) c.vsync = flag(*v, m.at("vsync"));
        maybe_whole(m, "fps_cap", c.fps_cap);
        if (const auto* v = m.optional("offscreen")) c.offscreen = flag(*v, m.at("offscreen"));
        maybe_whole(m, "repeats", c.repeats);
        maybe_real(m, "warmup_s", c.warmup_s);
        maybe_text(m, "power", c.power);
        maybe_real(m, "load_avg_1m", c.load_avg_1m);
        maybe_text(m, "backend", c.backend);
        return c;
    }

    // The caller passes the place, so that a refusal names the metric: for one called load, a bad
    // mean reads "metrics.load.mean is not a number".
    Summary summary(const json::Value& value, const std::string& where) {
        Members m(*this, value, where);
        Summary s;
        s.n = whole(m.required("n"), m.at("n"), UINT64_MAX);
        s.mean = real(m.required("mean"), m.at("mean"));
        s.stdev = real_or_absent(m, "stdev");
        s.min = real(m.required("min"), m.at("min"));
        s.max = real(m.required("max"), m.at("max"));
        s.ci95 = real_or_absent(m, "ci95");
        return s;
    }

    Frames frames(const json::Value& value) {
        Members m(*this, value, "frames[]");
        Frames f;
        f.phase = text(m.required("phase"), m.at("phase"));
        f.repeat = static_cast<std::uint32_t>(whole(m.required("repeat"), m.at("repeat"), UINT32_MAX));
        f.frames = whole(m.required("frames"), m.at("frames"), UINT64_MAX);
        // Pointers to the fields of f pair each key with its target. Null is accepted for these
        // and gives NaN, but the keys must all be there.
        for (auto [key, field] : {std::pair{"seconds", &f.seconds}, std::pair{"avg_fps", &f.avg_fps},
                                  std::pair{"low_1pct_fps", &f.low_1pct_fps},
                                  std::pair{"low_01pct_fps", &f.low_01pct_fps}, std::pair{"p50_ms", &f.p50_ms},
                                  std::pair{"p95_ms", &f.p95_ms}, std::pair{"p99_ms", &f.p99_ms},
                                  std::pair{"p999_ms", &f.p999_ms}, std::pair{"max_ms", &f.max_ms}})
            *field = real(m.required(key), m.at(key));
        maybe_real(m, "cpu_p50_ms", f.cpu_p50_ms);
        maybe_real(m, "gpu_p50_ms", f.gpu_p50_ms);
        const auto& histogram = array(m.required("histogram"), m.at("histogram"));
        if (histogram.size() != f.histogram.size()) refuse("frames[].histogram does not hold 24 counts");
        // Reading goes on after a wrong length, so the loop is bounded by both sizes and stops at
        // the shorter one.
        for (std::size_t i = 0; i < histogram.size() && i < f.histogram.size(); ++i)
            f.histogram[i] = whole(histogram[i], m.at("histogram"), UINT64_MAX);
        return f;
    }

    // Only the first reason is kept, so the order of reads decides which fault is told: format,
    // version and kind come before the larger parts. Unknown top-level keys are found last, when m
    // is destroyed.
    Report report(const json::Value& value) {
        Members m(*this, value, "the report");
        Report report;
        // The expected format and version are the defaults of a fresh Report, the same fields that
        // bench_report_value writes out.
        if (text(m.required("format"), "format") != report.format) refuse("its format is not torvane-benchmark-report");
        if (whole(m.required("version"), "version", UINT32_MAX) != report.version) refuse("its version is not 1");
        const auto kind = text(m.required("kind"), "kind");
        if (kind != "game" && kind != "launcher") refuse("its kind is neither game nor launcher");
        // Any other kind becomes Launcher here, but it was refused just above, so that report is
        // never returned.
        report.kind = kind == "game" ? Kind::Game : Kind::Launcher;
        report.created = text(m.required("created"), "created");
        report.app = app(m.required("app"));
        report.hardware = hardware(m.required("hardware"));
        report.conditions = conditions(m.required("conditions"));
        const auto& metrics = m.required("metrics");
        {
            // Metric names are free, so none can be unknown; Members still serves to refuse a
            // value that is no object and a name given twice, which would otherwise overwrite the
            // first in report.metrics.
            Members names(*this, metrics, "metrics");
            if (const auto* members = metrics.as_object())
                for (const auto& member : *members) {
                    const std::string name(member.first.view());
                    // Called only to mark the name as taken; without it the destructor would
                    // refuse each metric.
                    names.optional(name);
                    report.metrics[name] = summary(member.second, "metrics." + name);
                }
        }
        for (const auto& item : array(m.required("frames"), "frames")) report.frames.push_back(frames(item));
        maybe_text(m, "label", report.label);
        if (const auto* local = m.optional("local"))
            for (const auto& item : array(*local, "local")) report.local.emplace_back(text(item, "local[]"));
        return report;
    }
};

}  // namespace

base::Result<Report> read_bench_report(const json::Value& value) {
    Reader reader;
    Report report = reader.report(value);
    // Must come after report() has returned, because unknown top-level keys are only recorded as
    // its Members is destroyed. A report filled partly with defaults is dropped here.
    if (!reader.failure.empty()) return base::fail(reader.failure);
    return report;
}

}  // namespace bench
