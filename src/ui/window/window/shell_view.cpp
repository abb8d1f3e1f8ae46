#include "window/shell_view.hpp"

#include "i18n/i18n.hpp"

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

QString ShellView::notice() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto& shown = live->shell.relocation_error ? live->shell.relocation_error : live->shell.relocation_backup;
    return shown ? QString::fromStdString(*shown) : QString();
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

QString ShellView::translated(const QString& source) const {
    const QByteArray utf8 = source.toUtf8();
    const auto text = i18n::translate(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
