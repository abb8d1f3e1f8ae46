// The flat look's Mods and Servers pages as QML reads them (`flatPages`):
// each page's plain data as maps and lists, and the pages' clicks, which go
// to the shell's starters.
#pragma once

#include <memory>

#include <QObject>
#include <QVariantMap>

#include "launcher_view/flat_mods.hpp"
#include "launcher_view/launcher.hpp"

namespace window {

class FlatPagesView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap mods READ mods NOTIFY changed)

public:
    explicit FlatPagesView(QObject* parent = nullptr) : QObject(parent) {}

    QVariantMap mods() const;

    Q_INVOKABLE void modsKind(int kind);
    Q_INVOKABLE void modsSource(int source);
    Q_INVOKABLE void modsSort(int order);
    Q_INVOKABLE void modsEverything();
    // The search field's text, searched from the first result.
    Q_INVOKABLE void modsSearch(const QString& query);
    Q_INVOKABLE void modsMore();
    Q_INVOKABLE void modsInstall(const QString& project);

    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        emit changed();
    }
    // After the pump or a click: the first visit of a page starts its reads.
    void refresh();

signals:
    void changed();

private:
    launcher_view::ModsTarget mods_target() const;
    void search_again(bool more);

    std::weak_ptr<launcher_view::Launcher> launcher_;
};

}  // namespace window
