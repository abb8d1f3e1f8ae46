// The Home page's Packs tab as QML reads it (`PacksView`), in both looks:
// the selected instance's resource packs and shader packs (the flat look a
// card of each kind, the glass look one list of rows), with the switch, the
// two-click move to the trash, Add pack… and Open folder. The tab's state is
// `packs_page::PacksTab`; its listing, switching, trashing and adding are the
// program's calls ("home-packs", "change-pack", "add-pack").
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/error.hpp"
#include "json/value.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "packs_page/packs_page.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class PacksView : public QObject, public PageView {
    Q_OBJECT
    // {shown, header [{id, label, kind}], notice, noticeFailed, running,
    // sections [{id, title, emptyText, cards [{key, title, titleOn, subtitle,
    // image, icon, caption, switchOn, armed, controls [{id, label, kind,
    // dimmed}]}]}] (glass: one section of every pack titled with their count)}.
    Q_PROPERTY(QVariantMap tab READ tab NOTIFY changed)
    Q_PROPERTY(QString addTitle READ add_title NOTIFY changed)

public:
    explicit PacksView(QObject* parent = nullptr);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher);
    // A call into the program.
    std::function<base::Result<json::Value>(std::string_view name, const json::Value& request)> call;
    // Made when missing, then opened with its toast.
    std::function<void(const std::filesystem::path&)> open_folder;
    // Told after a pack was added or moved to the trash.
    std::function<void()> packs_changed;
    // Follows the shown page, tab and look; called at every redraw.
    void refresh();
    void follow_launcher() override { refresh(); }

    const QVariantMap& tab() const { return tab_; }
    QString add_title() const;

    Q_INVOKABLE void click(const QString& id);
    // The picker's answer (none when cancelled) and files dropped on the tab.
    Q_INVOKABLE void filesChosen(const QList<QUrl>& files);

signals:
    void changed();
    // The picker for pack files is wanted.
    void filesWanted();

private:
    packs_page::Operations calls();
    // The instance's id for its folder, as the program's calls name it.
    std::string instance_of(const std::filesystem::path& folder) const;
    bool game_running() const;
    void run_intents();
    void publish();


    std::weak_ptr<launcher_view::Launcher> launcher_;
    packs_page::PacksTab tab_state_;
    bool shown_ = false;
    packs_page::Layout layout_ = packs_page::Layout::Cards;
    std::string instance_name_;
    // The game ends and content installs' ends the lists were read after, and
    // the generations of the installed content and the dropped packs then.
    std::tuple<std::uint64_t, std::uint64_t> read_after_{};
    launcher_view::ListsSeen lists_seen_{launcher_view::Listing::Mods, launcher_view::Listing::Packs};
    QVariantMap tab_{{QStringLiteral("shown"), false}};
};

}  // namespace window
