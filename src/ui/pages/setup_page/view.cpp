/*
 * Lists what the setup panel shows for the current phase, as elements in drawing order. Small
 * builders fill in the elements, and Setup::view picks one branch by phase and, where it matters,
 * by install or uninstall. It changes nothing, so the window can call it for each redraw. The ids
 * given here are the ones Setup::click matches, so the two have to change together.
 */
#include "setup_page/setup_page.hpp"

namespace setup_page {
namespace {

// Pass false for translate when the value is data, such as a path or an error message, so that it
// is not looked up as source text.
Element text(std::string value, Style style, Colour colour, bool translate = true) {
    Element e;
    e.text = std::move(value);
    e.style = style;
    e.colour = colour;
    e.translate = translate;
    return e;
}

// The label keeps the default translate flag, so it must be fixed source text and not a message or
// a path.
Element button(std::string id, std::string label, bool accent) {
    Element e;
    e.kind = accent ? ElementKind::AccentButton : ElementKind::Button;
    e.id = std::move(id);
    e.text = std::move(label);
    return e;
}

Element switch_row(std::string id, std::string title, std::string detail, bool on) {
    Element e;
    e.kind = ElementKind::Switch;
    e.id = std::move(id);
    e.text = std::move(title);
    e.detail = std::move(detail);
    e.on = on;
    return e;
}

}  // namespace

// The view is built anew from the phase and options, so after a switch is flipped the next call
// shows its new state without any update step.
PanelView Setup::view() const {
    PanelView view{"Torvane", {}};
    auto& out = view.content;
    if (std::holds_alternative<phase::Ready>(phase_) && !uninstall_) {
        out.push_back(text("Installs Lumeric Launcher for this account. No administrator needed.", Style::NightUi,
                           Colour::Secondary));
        out.push_back(text("Install to", Style::NightCaption, Colour::Faint));
        out.push_back(text(base::display(options_.install_folder), Style::Micro, Colour::Secondary, false));
        out.push_back(button("change", "Change…", false));
        out.push_back(switch_row("desktop", "Desktop shortcut", "", options_.desktop_shortcut));
        // The label tells an update from a first installation, but the id is "go" in both cases,
        // and click() handles them alike.
        out.push_back(button("go", existing_install_ ? "Update" : "Install", true));
    } else if (std::holds_alternative<phase::Ready>(phase_)) {
        out.push_back(text("Removes Lumeric Launcher from this computer. Your worlds and the game's folder stay.",
                           Style::NightUi, Colour::Secondary));
        out.push_back(switch_row("data", "Also delete the launcher's data",
                                 "Game builds, servers made in the launcher, settings, skins.", options_.remove_data));
        out.push_back(button("cancel", "Cancel", false));
        // The same id as the install button. Setup tells the two apart by its uninstall flag, not
        // by the id.
        out.push_back(button("go", "Uninstall", true));
    } else if (auto* working = std::get_if<phase::Working>(&phase_)) {
        out.push_back(text(std::string(step_label(working->step)), Style::NightUi, Colour::Text));
        // The bar gets no id, since it can't be clicked. Its fraction is passed on as the job
        // reported it, starting at the 0.02 that start() sets.
        Element bar;
        bar.kind = ElementKind::Progress;
        bar.fraction = working->fraction;
        out.push_back(bar);
    } else if (auto* done = std::get_if<phase::Done>(&phase_)) {
        out.push_back(text(uninstall_ ? "Lumeric Launcher was removed." : "Lumeric Launcher is installed.",
                           Style::NightTitle, Colour::Text));
        // run_setup_job reports an installation with an empty list, so these lines appear after an
        // uninstallation that left something behind. The items are shown untranslated because they
        // are data.
        if (!done->not_removed.empty()) {
            out.push_back(text("These could not be removed:", Style::NightCaption, Colour::Warning));
            for (const auto& item : done->not_removed) out.push_back(text(item, Style::Micro, Colour::Faint, false));
        }
        // After an uninstallation there is no program left to launch, so that panel ends without a
        // button.
        if (!uninstall_) out.push_back(button("launch", "Launch Torvane", true));
    } else if (auto* failed = std::get_if<phase::Failed>(&phase_)) {
        out.push_back(text("Something went wrong.", Style::NightTitle, Colour::Text));
        // A job that could not start at all has no sentence of its own: the page's is translated like its others.
        if (failed->message.empty())
            out.push_back(text("the launcher could not start the setup", Style::NightCaption, Colour::Danger));
        else
            out.push_back(text(failed->message, Style::NightCaption, Colour::Danger, false));
        // Offered after a failed installation and a failed uninstallation alike; click() answers
        // it with Quit in both.
        out.push_back(button("close", "Close", false));
    }
    return view;
}

}  // namespace setup_page
