// The instance dialog's icon: the tiles of both looks, a chosen picture or mark.
#include "new_instance/new_instance.hpp"

#include <utility>

#include "base/unicode.hpp"
#include "blocks/blocks.hpp"
#include "build_import/build_import.hpp"
#include "i18n/i18n.hpp"
#include "platform/base64.hpp"
#include "instance_icons/instance_icons.hpp"
#include "instances/icon_picture.hpp"
#include "instances/java_edits.hpp"
#include "launch_options/options.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "new_instance/dialog_parts.hpp"

namespace new_instance {

// ---- The icon section ----

namespace {

// The edited instance's own icon.png, when its folder holds one.
std::optional<std::filesystem::path> own_icon_file(Launcher& launcher, const InstanceDialog& dialog) {
    // A dialog that edits nothing has no id, find_id then returns null, and so a new instance or a
    // copy never has an own file.
    const auto* entry = find_id(listed(launcher), dialog.editing);
    if (!entry) return std::nullopt;
    auto file = entry->folder / "icon.png";
    // With the error_code overload a folder that cannot be read does not throw; the failure simply
    // counts as no file.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(file, failed)) return std::nullopt;
    return file;
}

// A tile that stands for a stored icon alone (or the automatic mark): the
// picture goes on save, a chosen one or a mark with it.
void pick_icon_alone(InstanceDialog& dialog, std::optional<instances::InstanceIcon> icon) {
    // These fields change together. An empty icon here means the automatic mark. The png and the
    // preview count only while picture is Set, so they are emptied along with it, and a mark left
    // behind would keep its own tile selected beside the new one.
    dialog.icon = std::move(icon);
    dialog.picture = PictureChange::Remove;
    dialog.png.clear();
    dialog.preview.reset();
    dialog.mark.reset();
}

// False when the dialog has no icon. The kind is compared as well as the text, because textures
// and colours both keep their value in text.
bool icon_is(const InstanceDialog& dialog, instances::InstanceIcon::Kind kind, std::string_view text) {
    return dialog.icon && dialog.icon->kind == kind && dialog.icon->text == text;
}

// Both looks show the picture for a chosen one (a mark chosen in the other
// look too) or a kept own file; then no texture or colour tile is selected.
struct ShownPicture {
    IconPicture picture;
    bool shown = false;
};
// With own_picture_drawn false the own file is not looked up, so a kept file neither gets a tile
// nor takes the selection from the stored icon. A chosen picture counts either way.
ShownPicture shown_picture(Launcher& launcher, const InstanceDialog& dialog, bool own_picture_drawn = true) {
    ShownPicture shown;
    if (own_picture_drawn) shown.picture.own_file = own_icon_file(launcher, dialog);
    shown.picture.chosen_shown = dialog.picture == PictureChange::Set;
    // The own file counts only under Keep. After a texture click the choice is Remove: the file is
    // still found and stays in own_file, but shown is false and the texture tile can be selected.
    shown.shown = shown.picture.chosen_shown || (dialog.picture == PictureChange::Keep && shown.picture.own_file);
    return shown;
}

}  // namespace

std::optional<IconSectionView> icon_section_view(Launcher& launcher, bool own_picture_drawn) {
    auto& state = state_of(launcher);
    if (!state.dialog) return std::nullopt;
    const auto& dialog = *state.dialog;
    IconSectionView view;
    const auto [picture, has_picture] = shown_picture(launcher, dialog, own_picture_drawn);
    view.picture = picture;
    // A chosen mark has its own tile here.
    const bool chosen = dialog.picture == PictureChange::Set && !dialog.mark;
    // Finding the file is not enough to select its tile. After Remove the tile is still offered,
    // as the way back, but unselected.
    const bool keeps_own = dialog.picture == PictureChange::Keep && picture.own_file;
    using Art = IconTile::Art;
    if (chosen || picture.own_file)
        view.tiles.push_back({"icon-picture", Art::Picture, {}, !dialog.icon && (chosen || keeps_own)});
    view.tiles.push_back({"icon-auto", Art::Auto, {}, !dialog.icon && !has_picture});
    // An empty mark equals no name, so none of these tiles is selected until set_icon_mark has
    // stored one.
    for (const auto mark : icon_marks)
        view.tiles.push_back({"icon-logo-" + std::string(mark), Art::Mark, std::string(mark), dialog.mark == mark});
    for (const auto texture : icon_textures)
        view.tiles.push_back({"icon-" + std::string(texture), Art::Texture, std::string(texture),
                              !has_picture && icon_is(dialog, instances::InstanceIcon::Kind::Texture, texture)});
    for (const auto colour : icon_colours)
        view.colours.push_back({"icon-" + std::string(colour), Art::Colour, std::string(colour),
                                !has_picture && icon_is(dialog, instances::InstanceIcon::Kind::Colour, colour)});
    // Read from the field at each call, so the initial follows the name while it is typed.
    const auto source = trimmed_field(launcher, TextField::InstanceName);
    view.initial = blocks::badge_initial(source.empty() ? "N" : source);
    return view;
}

std::optional<IconPreview> icon_preview(Launcher& launcher) {
    auto& state = state_of(launcher);
    if (!state.dialog) return std::nullopt;
    const auto& dialog = *state.dialog;
    IconPreview preview;
    preview.icon = dialog.icon;
    // A chosen picture wins over the own file, and the own file counts only while it is kept and
    // really on disk. In the other cases picture keeps its default, and the icon, the colour and
    // the initial are what is left to show.
    if (dialog.picture == PictureChange::Set) preview.picture = IconPreview::From::Chosen;
    else if (dialog.picture == PictureChange::Keep && own_icon_file(launcher, dialog))
        preview.picture = IconPreview::From::OwnFile;
    // Set for a mark only; a picture from a file clears the mark in store_icon_picture and so is
    // not rounded.
    preview.rounded = dialog.mark.has_value();
    const auto typed = trimmed_field(launcher, TextField::InstanceName);
    preview.initial = blocks::badge_initial(typed.empty() ? i18n::translate("New instance") : typed);
    if (dialog.icon && dialog.icon->kind == instances::InstanceIcon::Kind::Colour)
        preview.colour = aside_colour(dialog.icon->text);
    return preview;
}

// Drops all leading '#' signs before reading the digits, so "#a1b2c3" and "a1b2c3" give the same
// colour.
std::uint32_t aside_colour(std::string_view text) {
    while (text.starts_with('#')) text.remove_prefix(1);
    return instance_icons::hex_colour_digits(text);
}

const std::string& chosen_picture(Launcher& launcher) {
    // The result is a reference, so the empty case needs a string that outlives the call.
    // Otherwise it points into the open dialog and holds only until that dialog closes or its
    // picture changes; do not keep it.
    static const std::string none;
    const auto& dialog = state_of(launcher).dialog;
    return dialog && dialog->picture == PictureChange::Set ? dialog->png : none;
}

const std::optional<art::RenderImage>& chosen_preview(Launcher& launcher) {
    static const std::optional<art::RenderImage> none;
    // Goes by picture, not by whether a preview is present, and the reference has the same short
    // life as the one from chosen_picture.
    const auto& dialog = state_of(launcher).dialog;
    return dialog && dialog->picture == PictureChange::Set ? dialog->preview : none;
}

bool icon_picture_selected(Launcher& launcher) {
    // Asks the finished view, so the rule for a selected picture stays in one place. The view has
    // at most one Picture tile, and the first one found decides.
    const auto view = icon_section_view(launcher);
    if (!view) return false;
    for (const auto& tile : view->tiles)
        if (tile.art == IconTile::Art::Picture) return tile.selected;
    return false;
}

void click_icon_tile(Launcher& launcher, std::string_view id) {
    auto& dialog = state_of(launcher).dialog;
    if (!dialog) return;
    if (id == "icon-picture") {
        // Back from a chosen icon to the picture: the own file drops a chosen one.
        const bool own = own_icon_file(launcher, *dialog).has_value();
        dialog->icon.reset();
        dialog->mark.reset();
        // Without an own file a chosen picture stays as it is, with its PNG and preview; only the
        // icon and the mark are dropped.
        if (own) {
            dialog->picture = PictureChange::Keep;
            dialog->png.clear();
            dialog->preview.reset();
        }
        dialog->error.reset();
        return;
    }
    if (id == "icon-auto") return pick_icon_alone(*dialog, std::nullopt);
    if (!id.starts_with("icon-")) return;
    // The five characters are "icon-". A mark's id leaves "logo-" and its name here, and a name
    // found in neither list changes nothing. Marks come in through set_icon_mark instead, since
    // they need the picture itself.
    const auto name = id.substr(5);
    for (const auto texture : icon_textures)
        if (name == texture) return pick_icon_alone(*dialog, instances::InstanceIcon::texture(std::string(texture)));
    for (const auto colour : icon_colours)
        if (name == colour) return pick_icon_alone(*dialog, instances::InstanceIcon::colour(std::string(colour)));
}

std::optional<FlatIconGrid> flat_icon_grid(Launcher& launcher, bool own_picture_drawn) {
    auto& state = state_of(launcher);
    if (!state.dialog) return std::nullopt;
    const auto& dialog = *state.dialog;
    FlatIconGrid grid;
    const auto shown = shown_picture(launcher, dialog, own_picture_drawn);
    grid.picture = shown.picture;
    const bool picture = shown.shown;
    using Art = IconTile::Art;
    // This grid offers the picture tile only while it is the selected one, hence the plain true;
    // icon_section_view keeps offering an own file after another pick. There are no mark tiles
    // here, so a chosen mark shows as the picture.
    if (picture) grid.tiles.push_back({"instance-icon-picture", Art::Picture, {}, true});
    grid.tiles.push_back({"instance-icon-none", Art::Auto, {}, !picture && !dialog.icon});
    for (const auto texture : icon_textures)
        grid.tiles.push_back({"instance-icon-" + std::string(texture), Art::Texture, std::string(texture),
                              !picture && icon_is(dialog, instances::InstanceIcon::Kind::Texture, texture)});
    // This look has its own colour list. click_flat_icon_tile walks the same one, and has to, or a
    // tile drawn here would do nothing when clicked.
    for (const auto colour : flat_icon_colours)
        grid.tiles.push_back({"instance-icon-" + std::string(colour), Art::Colour, std::string(colour),
                              !picture && icon_is(dialog, instances::InstanceIcon::Kind::Colour, colour)});
    return grid;
}

void click_flat_icon_tile(Launcher& launcher, std::string_view id) {
    auto& dialog = state_of(launcher).dialog;
    constexpr std::string_view prefix = "instance-icon-";
    // The prefix must be checked before substr, which throws when the start lies past the end of
    // the id.
    if (!dialog || !id.starts_with(prefix)) return;
    const auto name = id.substr(prefix.size());
    if (name == "none") return pick_icon_alone(*dialog, std::nullopt);
    for (const auto texture : icon_textures)
        if (name == texture) return pick_icon_alone(*dialog, instances::InstanceIcon::texture(std::string(texture)));
    for (const auto colour : flat_icon_colours)
        if (name == colour) return pick_icon_alone(*dialog, instances::InstanceIcon::colour(std::string(colour)));
}

void set_icon_mark(Launcher& launcher, std::string mark, std::string_view picture) {
    auto& dialog = state_of(launcher).dialog;
    if (!dialog) return;
    // Both as a file's would be, on the window's thread: a mark is small.
    auto png = instances::icon_from_picture(picture);
    if (!png) return;
    auto preview = instance_icons::rasterize_picture(*png, 28, launcher.scale_factor);
    if (!preview) return;
    // The dialog is changed only from here on, after both conversions worked. A mark that cannot
    // be turned into a PNG or a preview leaves the earlier picture, icon and error as they were.
    dialog->picture = PictureChange::Set;
    dialog->png = std::move(*png);
    dialog->preview = std::move(*preview);
    dialog->icon.reset();
    dialog->mark = std::move(mark);
    dialog->error.reset();
}

void load_icon_picture(Launcher& launcher, const std::filesystem::path& path) {
    auto& dialog = state_of(launcher).dialog;
    // This only hands the path to a background job. The dialog keeps its present picture until the
    // answer reaches store_icon_picture.
    if (!dialog || !launcher.shell_hooks.start_job) return;
    (void)launcher_view::start_job(launcher.shell_hooks, shell_messages::LoadIconPicture{
                                                             dialog->generation, path.string(), launcher.scale_factor});
}

void store_icon_picture(Launcher& launcher, shell_messages::IconPictureLoaded loaded) {
    // Applied to whichever dialog is open: a picture chosen for one dialog
    // is still that player's picture in the next.
    auto& dialog = state_of(launcher).dialog;
    if (!dialog) return;
    // A failed load shows its message and leaves the picture chosen before in place.
    if (loaded.error) {
        dialog->error = std::move(*loaded.error);
        return;
    }
    // The chosen picture is its PNG and its preview together.
    auto png = platform::decode_base64(loaded.png);
    // An answer with no usable PNG or no preview is dropped before anything is changed, so the
    // dialog never holds one without the other.
    if (!png || png->empty() || !loaded.preview) return;
    const auto& shown = *loaded.preview;
    auto pixels = platform::decode_base64(shown.bgra);
    // Four bytes for each pixel: a preview of 28 by 28 must decode to 3136 bytes. The size_t comes
    // first so that the whole product is computed in that type. The test for empty is needed too,
    // since a preview of 0 by 0 would pass the size test with no pixels.
    if (!pixels || pixels->size() != std::size_t{shown.width} * shown.height * 4 || pixels->empty()) return;
    art::RenderImage preview;
    preview.id = art::next_image_id();
    preview.width = shown.width;
    preview.height = shown.height;
    preview.bgra.assign(pixels->begin(), pixels->end());
    dialog->picture = PictureChange::Set;
    dialog->png = std::move(*png);
    dialog->preview = std::move(preview);
    // The picture now comes from a file. A mark left over would select its own tile and make
    // icon_preview ask for rounding.
    dialog->mark.reset();
    dialog->error.reset();
}

}  // namespace new_instance
