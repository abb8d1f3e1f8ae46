// The home page as QML reads it: the selected instance, the Play button's
// look and clicks, and the last start's failure.
#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "home/play_button.hpp"
#include "launcher_view/launcher.hpp"

namespace instances {
struct ListedInstance;
}

namespace window {

class HomeView : public QObject {
    Q_OBJECT
    // The instance's name as shown; empty when there is none.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // {label, state, busy, fill, width, icon, clickable}.
    Q_PROPERTY(QVariantMap play READ play NOTIFY changed)
    Q_PROPERTY(QString playError READ play_error NOTIFY changed)
    // The page of a game instance without a build: {shown, title, subtitle, line, button}.
    Q_PROPERTY(QVariantMap noVersion READ no_version NOTIFY changed)
    // The Play button's menu: whether it is open, its entries {id, title, description, disabled}.
    Q_PROPERTY(bool menuOpen READ menu_open NOTIFY changed)
    Q_PROPERTY(QVariantList menuEntries READ menu_entries NOTIFY changed)
    // The preparation panel while a preparation runs: {shown, line, fraction
    // (-1: none), timeLeft, phase, steps [{label, state: 0 done, 1 current,
    // 2 waiting}], playChip}; and the last preparation's failure.
    Q_PROPERTY(QVariantMap preparation READ preparation NOTIFY changed)
    Q_PROPERTY(QString prepareError READ prepare_error NOTIFY changed)
    // The hero's sentence about the time played, and the edition chips
    // [{id, label, selected}].
    Q_PROPERTY(QString playTime READ play_time NOTIFY changed)
    Q_PROPERTY(QVariantList editions READ editions NOTIFY changed)
    // The content width the layout switches on, set by the page.
    Q_PROPERTY(qreal viewportWidth READ viewport_width WRITE set_viewport_width NOTIFY changed)

public:
    explicit HomeView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        emit changed();
    }
    // After anything the pump or a click changed, and each second of a game.
    Q_INVOKABLE void refresh() { emit changed(); }

    QString title() const;
    QVariantMap play() const;
    QString play_error() const;
    QVariantMap no_version() const;
    bool menu_open() const;
    QVariantList menu_entries() const;
    QVariantMap preparation() const;
    QString play_time() const;
    QVariantList editions() const;
    // An edition chip: its edition's regular instance played last is selected.
    Q_INVOKABLE void switchEdition(const QString& label);
    QString prepare_error() const;
    qreal viewport_width() const { return viewport_width_; }
    void set_viewport_width(qreal width);

    // The Play button's press: Play, Stop or Update as it shows now.
    Q_INVOKABLE void playClicked();
    Q_INVOKABLE void toggleMenu();
    // A menu entry by its id; a disabled one does nothing. The menu closes.
    Q_INVOKABLE void menuEntry(const QString& id);
    // "go-versions": the Versions page.
    Q_INVOKABLE void chooseVersion();

signals:
    void changed();
    // The text a menu entry copies, for the kit's clipboard and its toast.
    void copyRequested(const QString& text);

private:
    const instances::ListedInstance* selected(launcher_view::Launcher& live) const;
    home::PlayFacts facts(launcher_view::Launcher& live) const;
    // The build's preparation as the program tells it, asked again once a
    // second, for another build, or after a preparation ended.
    struct Readiness {
        std::string tag;
        bool prepared = true;
        bool sounds = true;
        std::string pin;
        std::uint64_t ended = 0;
        launcher_view::Instant asked;
    };
    const Readiness& readiness(launcher_view::Launcher& live, const std::string& tag) const;
    void prepare(launcher_view::Launcher& live, const std::optional<launcher_view::PlayAsk>& play_after) const;
    mutable std::optional<Readiness> readiness_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
    qreal viewport_width_ = 0;
};

}  // namespace window
