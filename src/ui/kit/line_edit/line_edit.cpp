#include "line_edit/line_edit.hpp"

#include <algorithm>

#include "base/unicode.hpp"
#include "base/utf8.hpp"

namespace line_edit {
namespace {

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    while (!text.empty()) out.push_back(base::take_code_point(text));
    return out;
}

bool has_control(std::string_view text) {
    return std::ranges::any_of(code_points(text), is_control);
}

}  // namespace

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    while (!text.empty()) {
        base::take_code_point(text);
        ++n;
    }
    return n;
}

std::size_t byte_offset(std::string_view text, std::size_t chars) {
    std::string_view rest = text;
    for (std::size_t i = 0; i < chars && !rest.empty(); ++i) base::take_code_point(rest);
    return text.size() - rest.size();
}

LineEdit::LineEdit(std::string initial, std::size_t max_chars_, std::size_t visible_)
    : text(std::move(initial)), max_chars(max_chars_), visible(visible_) {
    cursor = anchor = char_count(text);
    scroll = cursor > visible ? cursor - visible : 0;
}

void LineEdit::remove_chars(std::size_t from, std::size_t to) {
    const auto a = byte_offset(text, from);
    const auto b = byte_offset(text, to);
    text.erase(a, b - a);
}

bool LineEdit::delete_selection() {
    if (cursor == anchor) return false;
    const auto count = char_count(text);
    const auto lo = std::min({cursor, anchor, count});
    const auto hi = std::min(std::max(cursor, anchor), count);
    remove_chars(lo, hi);
    cursor = anchor = lo;
    return true;
}

void LineEdit::insert(std::string_view typed) {
    delete_selection();
    const auto count = char_count(text);
    std::size_t room = count >= max_chars ? 0 : max_chars - count;
    std::string kept;
    std::size_t added = 0;
    std::string_view rest = typed;
    while (!rest.empty() && added < room) {
        const char32_t c = base::take_code_point(rest);
        if (is_control(c)) continue;
        base::append_utf8(kept, c);
        ++added;
    }
    cursor = std::min(cursor, count);
    text.insert(byte_offset(text, cursor), kept);
    cursor += added;
    anchor = cursor;
}

std::string LineEdit::selected_text() const {
    const auto lo = byte_offset(text, std::min(cursor, anchor));
    const auto hi = byte_offset(text, std::max(cursor, anchor));
    return text.substr(lo, hi - lo);
}

std::string LineEdit::shown_text() const {
    const auto from = byte_offset(text, scroll);
    const auto to = byte_offset(text, scroll + visible);
    return text.substr(from, to - from);
}

void LineEdit::cut_selection() {
    UndoEntry snapshot{text, cursor};
    delete_selection();
    if (text == snapshot.text) return;
    if (undo_list.size() >= UNDO_LIMIT) undo_list.erase(undo_list.begin());
    undo_list.push_back(std::move(snapshot));
    redo_list.clear();
    last_edit = EditKind::Replacing;
}

void LineEdit::undo() {
    if (undo_list.empty()) return;
    UndoEntry entry = std::move(undo_list.back());
    undo_list.pop_back();
    redo_list.push_back({text, cursor});
    text = std::move(entry.text);
    cursor = anchor = entry.cursor;
    last_edit = EditKind::None;
}

void LineEdit::redo() {
    if (redo_list.empty()) return;
    UndoEntry entry = std::move(redo_list.back());
    redo_list.pop_back();
    undo_list.push_back({text, cursor});
    text = std::move(entry.text);
    cursor = anchor = entry.cursor;
    last_edit = EditKind::None;
}

std::size_t LineEdit::word_boundary(std::string_view text, std::size_t index, bool forward) {
    const auto chars = code_points(text);
    const auto n = chars.size();
    using base::unicode::is_whitespace;
    if (forward) {
        if (index >= n) return index;
        std::size_t i = index;
        while (i < n && is_whitespace(chars[i])) ++i;
        while (i < n && !is_whitespace(chars[i])) ++i;
        return i;
    }
    std::size_t i = std::min(index, n);
    while (i > 0 && is_whitespace(chars[i - 1])) --i;
    while (i > 0 && !is_whitespace(chars[i - 1])) --i;
    return i;
}

std::optional<std::size_t> LineEdit::index_for_point(double x, double /*y*/, const TextMeasurer& measurer) const {
    if (!layout || !layout->has_value()) return std::nullopt;
    const LineLayout& recorded = **layout;
    std::string shown = shown_text();
    const auto n = char_count(shown);
    if (recorded.masked) {
        shown.clear();
        for (std::size_t i = 0; i < n; ++i) shown += MASK_CHAR;
    }
    const LineMetrics metrics = measurer.measure(shown, recorded);
    const double local = x - recorded.bounds.x;
    const auto& edges = metrics.left_edges;
    const std::size_t measured = std::min(n, edges.size());
    std::size_t found = measured;
    bool hit = false;
    for (std::size_t i = 0; i < measured; ++i) {
        if (edges[i] < local) continue;
        hit = true;
        const double previous = i == 0 ? 0.0 : edges[i - 1];
        // The earlier edge wins a tie.
        found = (i > 0 && edges[i] - local < local - previous) ? i : (i == 0 ? 0 : i - 1);
        break;
    }
    if (!hit && measured == 1) found = local > metrics.width / 2 ? 1 : 0;
    return scroll + std::min(found, n);
}

template <class Edit>
void LineEdit::grouped(EditKind kind, bool continues, Edit edit) {
    UndoEntry snapshot{text, cursor};
    const EditKind before = last_edit;
    edit();
    if (text == snapshot.text) {
        last_edit = before;
        return;
    }
    if (!continues) {
        if (undo_list.size() >= UNDO_LIMIT) undo_list.erase(undo_list.begin());
        undo_list.push_back(std::move(snapshot));
    }
    redo_list.clear();
    last_edit = kind;
}

void LineEdit::type_text(std::string_view typed) {
    if (cursor != anchor) {
        grouped(EditKind::Replacing, false, [&] { insert(typed); });
        return;
    }
    bool new_word = false;
    if (!typed.empty() && cursor > 0) {
        std::string_view rest = typed;
        const char32_t first = base::take_code_point(rest);
        const auto chars = code_points(text);
        const char32_t before = chars[std::min(cursor, chars.size()) - 1];
        new_word = !base::unicode::is_whitespace(first) && base::unicode::is_whitespace(before);
    }
    grouped(EditKind::Typing, last_edit == EditKind::Typing && !new_word, [&] { insert(typed); });
}

void LineEdit::erase(bool backward, bool word) {
    if (cursor != anchor) {
        grouped(EditKind::Replacing, false, [&] { delete_selection(); });
        return;
    }
    grouped(EditKind::Deleting, last_edit == EditKind::Deleting, [&] {
        const auto count = char_count(text);
        const auto at = std::min(cursor, count);
        std::size_t from = at, to = at;
        if (backward) from = word ? word_boundary(text, at, false) : (at > 0 ? at - 1 : 0);
        else to = word ? word_boundary(text, at, true) : std::min(at + 1, count);
        remove_chars(from, to);
        cursor = anchor = from;
    });
}

void LineEdit::paste(std::string_view clip) {
    grouped(EditKind::Replacing, false, [&] { insert(clip); });
}

void LineEdit::move_to(std::size_t position, bool extend) {
    cursor = std::min(position, char_count(text));
    if (!extend) anchor = cursor;
    last_edit = EditKind::None;
}

KeyOutcome LineEdit::handle_key(std::string_view key, std::optional<std::string_view> key_text, Modifiers mods,
                                Clipboard& clipboard) {
    const auto outcome = [&]() -> KeyOutcome {
        if (key == "enter") return KeyOutcome::Submit;
        if (key == "escape") return KeyOutcome::Cancel;
        const auto count = char_count(text);
        if (key == "left" || key == "right") {
            const bool left = key == "left";
            if (mods.command) {
                move_to(word_boundary(text, cursor, !left), mods.shift);
            } else if (cursor != anchor && !mods.shift) {
                move_to(left ? std::min(cursor, anchor) : std::max(cursor, anchor), false);
            } else {
                move_to(left ? (cursor > 0 ? cursor - 1 : 0) : cursor + 1, mods.shift);
            }
            return KeyOutcome::Moved;
        }
        if (key == "home" || key == "end") {
            move_to(key == "home" ? 0 : count, mods.shift);
            return KeyOutcome::Moved;
        }
        if (key == "backspace" || key == "delete") {
            erase(key == "backspace", mods.command);
            return KeyOutcome::Edited;
        }
        if (mods.command) {
            if (key == "a") {
                anchor = 0;
                cursor = count;
                last_edit = EditKind::None;
                return KeyOutcome::Moved;
            }
            if (key == "c") {
                // A masked field holds a secret: nothing of it reaches the clipboard.
                if (!masked) clipboard.put_text(selected_text());
                return KeyOutcome::Moved;
            }
            if (key == "x") {
                if (masked) return KeyOutcome::Edited;
                auto taken = selected_text();
                cut_selection();
                clipboard.put_text(taken);
                return KeyOutcome::Edited;
            }
            if (key == "v") {
                const auto held = clipboard.text();
                if (!held) return KeyOutcome::Edited;
                std::string_view line = *held;
                if (auto lf = line.find('\n'); lf != std::string_view::npos) {
                    line = line.substr(0, lf);
                    if (line.ends_with('\r')) line.remove_suffix(1);
                }
                paste(line);
                return KeyOutcome::Edited;
            }
            if (key == "z") {
                mods.shift ? redo() : undo();
                return KeyOutcome::Edited;
            }
            if (key == "y") {
                redo();
                return KeyOutcome::Edited;
            }
            return KeyOutcome::Ignored;
        }
        if (key == "space") {
            type_text(" ");
            return KeyOutcome::Edited;
        }
        if (!key_text || key_text->empty() || has_control(*key_text)) return KeyOutcome::Ignored;
        type_text(*key_text);
        return KeyOutcome::Edited;
    }();
    keep_cursor_shown();
    return outcome;
}

KeyOutcome LineEdit::commit_text(std::string_view committed) {
    if (committed.empty() || has_control(committed)) return KeyOutcome::Ignored;
    type_text(committed);
    keep_cursor_shown();
    return KeyOutcome::Edited;
}

void LineEdit::keep_caret_measured(double content_width, const TextMeasurer& measurer) {
    if (!layout || !layout->has_value() || cursor <= scroll) return;
    const LineLayout& recorded = **layout;
    const auto n = char_count(text);
    const LineMetrics metrics = measurer.measure(recorded.masked || masked ? std::string() : text, recorded);
    std::vector<double> edges = metrics.left_edges;
    double width = metrics.width;
    if (recorded.masked || masked) {
        // Bullets all have one advance: measure one and count.
        const LineMetrics one = measurer.measure(MASK_CHAR, recorded);
        edges.clear();
        for (std::size_t i = 0; i < n; ++i) edges.push_back(static_cast<double>(i) * one.width);
        width = static_cast<double>(n) * one.width;
    }
    if (edges.size() < n) return;
    const auto edge = [&](std::size_t i) { return i < n ? edges[i] : width; };
    const std::size_t caret = std::min(cursor, n);
    while (scroll < caret && edge(caret) - edge(scroll) > content_width) ++scroll;
    // The characters shown from there on: at least up to the caret.
    std::size_t shown = caret - scroll;
    while (scroll + shown < n && edge(scroll + shown + 1) - edge(scroll) <= content_width) ++shown;
    // Past the text's end nothing overruns: the count stays, so the next typed
    // character does not scroll before it is measured.
    if (scroll + shown >= n) shown = std::max(shown, visible);
    visible = std::max(std::min(visible, shown), caret - scroll);
}

void LineEdit::keep_cursor_shown() {
    if (cursor < scroll) scroll = cursor;
    else if (cursor > scroll + visible) scroll = cursor - visible;
}

void LineEdit::set_width(double pixels) { set_visible(pixels < 24 ? 0 : static_cast<std::size_t>((pixels - 24) / 7.5)); }

void LineEdit::set_visible(std::size_t count) {
    visible = count;
    // A field that grew (from a layout's passing zero width, say) shows the
    // text hidden at its start rather than blank room after the text's end.
    const auto n = char_count(text);
    if (scroll > 0 && n - std::min(scroll, n) < visible) scroll = n > visible ? n - visible : 0;
    keep_cursor_shown();
}

void LineEdit::press(std::size_t position, int click_count, bool shift) {
    const auto count = char_count(text);
    position = std::min(position, count);
    if (click_count >= 3) {
        anchor = 0;
        cursor = count;
    } else if (click_count == 2) {
        anchor = word_boundary(text, position, false);
        cursor = std::max(anchor, word_boundary(text, position, true));
    } else {
        cursor = position;
        if (!shift) anchor = cursor;
    }
    selecting = true;
    last_edit = EditKind::None;
}

void LineEdit::drag_to(std::size_t position) {
    if (!selecting) return;
    cursor = std::min(position, char_count(text));
    last_edit = EditKind::None;
}

void record_line_layout(const LayoutCell& cell, LineLayout layout) { *cell = std::move(layout); }

}  // namespace line_edit
