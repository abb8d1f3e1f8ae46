// The memory row: the edited instance's limit by drag or by field, saved at once.
#include "new_instance/new_instance.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "blocks/blocks.hpp"
#include "build_import/build_import.hpp"
#include "i18n/i18n.hpp"
#include "instances/java_edits.hpp"
#include "launch_options/options.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "shell_messages/instance_calls.hpp"
#include "new_instance/dialog_parts.hpp"

namespace new_instance {

namespace {

// The Java Edition instance whose memory is edited, or null: the one an edit
// dialog has open, else the selected one (the home page's card).
const instances::ListedInstance* memory_target(Launcher& launcher) {
    const auto& dialog = state_of(launcher).dialog;
    const auto* entry = dialog && dialog->editing ? find_id(listed(launcher), dialog->editing)
                                                  : selected_of(listed(launcher), launcher.settings.instance);
    // The helpers here read entry->java without a check, so an entry without it must not get
    // through. The pointer leads into the page's list and must not be kept past a reload.
    return entry && entry->java ? entry : nullptr;
}

std::uint32_t total_mb(MemoryRow& memory) {
    // Asked for once and then kept in the row's state, since drags and redraws need it again and
    // again.
    if (!memory.total_mb) memory.total_mb = launch_options::total_memory_mb();
    return *memory.total_mb;
}

// The stored value, or what this run saved for it since.
std::uint32_t current_mb(const MemoryRow& memory, const instances::ListedInstance& entry) {
    // A drag comes first so that the shown value follows the pointer. After a save, stored bridges
    // the time until the list has been read again. An instance with no limit of its own counts as
    // 4096.
    if (memory.dragging) return *memory.dragging;
    if (memory.stored) return *memory.stored;
    return entry.java->memory_mb.value_or(4096);
}

void save_memory(Launcher& launcher, const instances::ListedInstance& entry, std::uint32_t mb) {
    auto& memory = state_of(launcher).memory;
    // Both messages go first, so that the outcome of this save is the only one left for
    // memory_view.
    memory.saved.reset();
    memory.error.reset();
    auto written = launcher.shell_hooks.call
                       ? shell_messages::call(launcher.shell_hooks.call,
                                              shell_messages::SetInstanceMemory{entry.id, static_cast<std::uint64_t>(mb)})
                       : base::Result<shell_messages::Done>(base::fail("this window cannot save settings"));
    // saved is for the status text and is cleared by the next press; stored is the value and
    // stays. A failure leaves stored alone, so the field goes back to the earlier limit at the
    // next sync.
    if (written) memory.saved = memory.stored = mb;
    else memory.error = written.error().message();
    launcher.shell.lists_stale = true;
    launcher.page().lists_loaded.reset();
}

}  // namespace

// Keeps the memory field on the edited instance's value while nobody types into it.
void sync_memory_field(Launcher& launcher) {
    auto& memory = state_of(launcher).memory;
    const auto* entry = memory_target(launcher);
    if (!entry) {
        // Forgetting the instance makes the next target count as a new one, even if it is the same
        // again.
        memory.field_instance.reset();
        memory.editing = false;
        return;
    }
    // Also true for the first target, since an empty optional equals no id. What was saved for the
    // former instance must go, above all stored, or current_mb would show its limit for this one.
    if (memory.field_instance != entry->id) {
        memory.saved.reset();
        memory.stored.reset();
        memory.error.reset();
        memory.editing = false;
        memory.field_instance = entry->id;
        // clear_error names no field, so it is called only when the error is on this one.
        if (launcher.text_fields.in_error(id_of(TextField::MemoryLimit))) launcher.text_fields.clear_error();
    }
    if (memory.editing || launcher.text_fields.in_error(id_of(TextField::MemoryLimit))) return;
    const std::string text = std::to_string(current_mb(memory, *entry));
    // set_field replaces the whole edit state, so it is skipped when the text is already right.
    if (field_text(launcher, TextField::MemoryLimit) != text) set_field(launcher, TextField::MemoryLimit, text);
}

// Turns a place on the bar into MB in steps of 64. With a total of 16384, t = 0.33 is 5406.72 MB
// or 84.48 steps, which rounds to 84 and gives 5376. The right end gives the exact total, even
// when that is no multiple of 64, and the left end gives 1 and not 0.
std::uint32_t memory_at(double t, std::uint32_t total) {
    t = std::clamp(t, 0.0, 1.0);
    if (t >= 1.0) return std::max<std::uint32_t>(total, 1);
    const double steps = std::round(static_cast<double>(total) * t / 64.0);
    // Rounding up near the top of the range can pass the largest 32-bit value, and converting such
    // a double would be undefined, so it is capped before the cast.
    const double mb = std::min(steps * 64.0, 4294967295.0);
    return std::max<std::uint32_t>(static_cast<std::uint32_t>(mb), 1);
}

void press_memory(Launcher& launcher, double t) {
    auto& memory = state_of(launcher).memory;
    if (!memory_target(launcher)) return;
    memory.saved.reset();
    memory.error.reset();
    // A press and the moves after it only change this value; nothing is saved until
    // release_memory.
    memory.dragging = memory_at(t, total_mb(memory));
}

void move_memory(Launcher& launcher, double t) {
    auto& memory = state_of(launcher).memory;
    // Moves without a press that began on a valid target are ignored.
    if (memory.dragging) memory.dragging = memory_at(t, total_mb(memory));
}

void release_memory(Launcher& launcher) {
    auto& memory = state_of(launcher).memory;
    // The drag must end before the sync below, because current_mb would go on returning the
    // dragged value. It ends even when there is no longer an instance to save to.
    const auto value = std::exchange(memory.dragging, std::nullopt);
    const auto* entry = memory_target(launcher);
    if (!value || !entry) return;
    save_memory(launcher, *entry, *value);
    sync_memory_field(launcher);
}

void cancel_memory_drag(Launcher& launcher) { state_of(launcher).memory.dragging.reset(); }

// No value means there is no instance to set, false means the text does not read and is now
// marked, and true means the field was taken, even if the save itself failed.
std::optional<bool> commit_memory_field(Launcher& launcher) {
    auto& memory = state_of(launcher).memory;
    const auto* entry = memory_target(launcher);
    if (!entry) return std::nullopt;
    const auto parsed = launch_options::parse_memory_mb(field_text(launcher, TextField::MemoryLimit));
    const auto field = id_of(TextField::MemoryLimit);
    if (std::holds_alternative<launch_options::InvalidMemory>(parsed)) {
        // An older "Saved" or error line would otherwise stand beside a text that does not read.
        memory.saved.reset();
        memory.error.reset();
        launcher.text_fields.set_error(field, {});
        return false;
    }
    if (launcher.text_fields.in_error(field)) launcher.text_fields.clear_error();
    // A result that is neither invalid nor a number stands for the default of 4096.
    const std::uint32_t mb = std::holds_alternative<std::uint32_t>(parsed) ? std::get<std::uint32_t>(parsed) : 4096;
    // An unchanged value is not sent, so passing through the field without an edit saves nothing.
    if (mb != current_mb(memory, *entry)) save_memory(launcher, *entry, mb);
    return true;
}

void memory_focus(Launcher& launcher, bool focused) {
    auto& memory = state_of(launcher).memory;
    if (!memory_target(launcher)) return;
    if (focused) {
        memory.editing = true;
        return;
    }
    // Only the first loss of focus after a gain commits. The flag has to be down before the sync
    // below, which returns early while it is set.
    if (!std::exchange(memory.editing, false)) return;
    // A text that does not read stays as typed, marked, until the next edit.
    if (commit_memory_field(launcher) == true) sync_memory_field(launcher);
}

std::optional<std::string> memory_instance(Launcher& launcher) {
    const auto* entry = memory_target(launcher);
    return entry ? std::optional<std::string>(entry->id) : std::nullopt;
}

void prepare_memory_card(Launcher& launcher) {
    // With a dialog open, prepare_instance_dialog does this sync itself.
    if (!state_of(launcher).dialog) sync_memory_field(launcher);
}

std::optional<MemoryView> memory_view(Launcher& launcher) {
    auto& memory = state_of(launcher).memory;
    const auto* entry = memory_target(launcher);
    if (!entry) return std::nullopt;
    MemoryView view;
    view.shown_mb = current_mb(memory, *entry);
    // While the field has focus the bar follows the typed text before it is committed. A text that
    // does not read leaves the present limit shown.
    if (launcher.text_fields.is_focused(id_of(TextField::MemoryLimit))) {
        const auto typed = launch_options::parse_memory_mb(field_text(launcher, TextField::MemoryLimit));
        if (std::holds_alternative<std::uint32_t>(typed)) view.shown_mb = std::get<std::uint32_t>(typed);
        if (std::holds_alternative<std::monostate>(typed)) view.shown_mb = 4096;
    }
    // At least 1, so the division holds when no total is known. A limit above the machine's memory
    // fills the bar and no more: 8192 of 4096 would be 2 and becomes 1.
    const std::uint32_t total = std::max<std::uint32_t>(total_mb(memory), 1);
    view.fraction = std::min(1.0, static_cast<double>(view.shown_mb) / total);
    if (memory.saved) {
        view.status = i18n::translate_with("Saved: the next Play uses at most {mb} MB.",
                                           {{"mb", std::to_string(*memory.saved)}});
    } else if (memory.error) {
        view.status = *memory.error;
        view.status_failed = true;
    }
    return view;
}

}  // namespace new_instance
