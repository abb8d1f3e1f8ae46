#include "window/shell_view.hpp"

namespace window {

ShellView::ShellView(std::weak_ptr<launcher_view::Launcher> launcher, QObject* parent)
    : QObject(parent), launcher_(std::move(launcher)) {}

QString ShellView::page() const {
    auto live = launcher_.lock();
    const auto name = launcher_view::page_name(live ? live->shell.page : launcher_view::Page::Home);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

int ShellView::page_generation() const {
    auto live = launcher_.lock();
    return live ? static_cast<int>(live->shell.page_generation) : 0;
}

QStringList ShellView::nav_pages() const {
    auto live = launcher_.lock();
    QStringList names;
    for (auto page : launcher_view::shown_nav_pages(live && live->shell.cosmetics)) {
        const auto name = launcher_view::page_name(page);
        names.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    return names;
}

void ShellView::switchPage(const QString& name) {
    auto live = launcher_.lock();
    if (!live) return;
    for (auto page : launcher_view::nav_pages)
        if (QString::fromUtf8(launcher_view::page_name(page).data()) == name) {
            live->switch_page(page);
            emit changed();
            return;
        }
}

}  // namespace window
