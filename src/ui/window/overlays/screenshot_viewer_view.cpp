#include "window/overlays/screenshot_viewer_view.hpp"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include "desktop_seams/desktop_seams.hpp"
#include "i18n/i18n.hpp"
#include "platform/files.hpp"
#include "launcher_view/home/home_lists.hpp"
#include "shell_messages/job_message.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QVariantMap button_map(const screenshots_page::ViewerButton& button) {
    return {{"id", q(button.id)}, {"label", q(button.label)}, {"enabled", button.enabled}, {"secondary", button.secondary}};
}

// A picture file is read whole for a copy; a screenshot is far below this.
constexpr qint64 most_picture_bytes = qint64{256} * 1024 * 1024;

}  // namespace

void ScreenshotViewerView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    refresh();
}

void ScreenshotViewerView::setExtent(double extent, double scale) {
    if (extent == extent_ && scale == scale_) return;
    extent_ = extent;
    scale_ = scale;
    rebuild();
}

void ScreenshotViewerView::show(int index) {
    auto live = launcher_.lock();
    if (!live || index < 0) return;
    live->shell.overlays.screenshot = static_cast<std::size_t>(index);
    live->shell.overlays.screenshot_delete_asked = false;
    live->shell.overlays.screenshot_notice.reset();
    refresh();
    live->redraw();
}

// The overlay record is the window keys' too: Left, Right and Escape change it.
void ScreenshotViewerView::refresh() {
    auto live = launcher_.lock();
    if (live) take_trashed(*live);
    if (!live || !live->shell.overlays.screenshot) {
        state_.open.reset();
        rebuild();
        return;
    }
    auto& overlays = live->shell.overlays;
    const bool on_home = live->shell.page == launcher_view::Page::Home;
    take_list(*live);
    // A new place is read afresh, so a picture another window took away is not shown.
    if (state_.open != overlays.screenshot) {
        state_.open = overlays.screenshot;
        read_list();
    }
    state_.confirm_delete = overlays.screenshot_delete_asked;
    if (!overlays.screenshot_notice) state_.status_failed = false;
    state_.status = overlays.screenshot_notice;
    if (!on_home) {
        view_.reset();
        emit changed();
        return;
    }
    rebuild();
}

// Listed off the window's thread: the list shown stays until the answer.
void ScreenshotViewerView::read_list() {
    auto live = launcher_.lock();
    if (!live) return;
    auto& overlays = live->shell.overlays;
    // The instance the page shows, which a stale setting does not name.
    const auto* instance = selected_instance(*live);
    const auto shown = instance ? std::optional(instance->id) : live->settings.instance;
    if (overlays.screenshot_instance != shown) {
        overlays.screenshot_instance = shown;
        overlays.screenshot_notice.reset();
        overlays.screenshot_notice_failed = false;
        state_.status_failed = false;
        // Another instance's pictures never stand in for these.
        state_.pictures.clear();
    }
    if (launcher_view::list_viewer_screenshots(live->shell.home_lists, live->shell_hooks.start_job, shown)) return;
    shell_messages::ViewerScreenshotsListed refused{.instance = shown,
                                                   .error = "this launcher cannot list screenshots from the window"};
    apply_list(*live, std::move(refused));
}

void ScreenshotViewerView::take_list(launcher_view::Launcher& live) {
    auto& lists = live.shell.home_lists;
    if (!lists.viewer_listed) return;
    auto listed = std::move(*lists.viewer_listed);
    lists.viewer_listed.reset();
    // A listing of the instance left is not this viewer's.
    if (listed.instance != live.shell.overlays.screenshot_instance) return;
    apply_list(live, std::move(listed));
}

void ScreenshotViewerView::apply_list(launcher_view::Launcher& live, shell_messages::ViewerScreenshotsListed listed) {
    auto& overlays = live.shell.overlays;
    const bool after_trash = std::exchange(relisting_after_trash_, false);
    // A list that cannot be read leaves the shown one as it was and says why:
    // an empty list would close the viewer without a word. After a move to the
    // trash the move's own outcome stays the notice.
    if (!listed.error) {
        state_.pictures.clear();
        for (auto& picture : listed.pictures)
            state_.pictures.push_back({std::move(picture.path), std::move(picture.name), std::move(picture.taken)});
    } else if (!after_trash) {
        const auto notice = i18n::translate_with("Could not list the screenshots: {error}", {{"error", *listed.error}});
        if (state_.open && *state_.open < state_.pictures.size()) {
            overlays.screenshot_notice = notice;
            state_.status_failed = true;
            overlays.screenshot_notice_failed = state_.status_failed;
        } else {
            live.toasts->show(notice);
        }
    }
    overlays.screenshot_count = state_.pictures.size();
    // The kept place where the new list still has it, else its last picture.
    if (state_.open && *state_.open >= state_.pictures.size()) {
        if (state_.pictures.empty()) state_.open.reset();
        else state_.open = state_.pictures.size() - 1;
    }
    overlays.screenshot = state_.open;
}

// A move to the trash tells its outcome also once the viewer is closed: the
// Screenshots tab then shows a failure. An open viewer reads its folder again.
void ScreenshotViewerView::take_trashed(launcher_view::Launcher& live) {
    auto& lists = live.shell.home_lists;
    if (!lists.viewer_trashed) return;
    auto trashed = std::move(*lists.viewer_trashed);
    lists.viewer_trashed.reset();
    auto& overlays = live.shell.overlays;
    if (trashed.error) {
        overlays.screenshot_notice = std::move(*trashed.error);
        state_.status_failed = true;
    } else {
        overlays.screenshot_notice = i18n::translate_with("{name} moved to the trash.", {{"name", trashed.name}});
        state_.status_failed = false;
    }
    overlays.screenshot_notice_failed = state_.status_failed;
    if (!overlays.screenshot) return;
    // The place is kept where the new list still has it, else the new last
    // picture shows, and the viewer closes only once no picture is left.
    relisting_after_trash_ = true;
    read_list();
}

void ScreenshotViewerView::rebuild() {
    sizes_ = screenshots_page::viewer_picture_sizes(extent_, scale_);
    view_ = screenshots_page::viewer_view(state_);
    native_ = view_ ? QImageReader(q(view_->path)).size() : QSize();
    emit changed();
}

QSize ScreenshotViewerView::fitted(std::uint32_t box) const {
    if (!native_.isValid() || native_.isEmpty()) return QSize(static_cast<int>(box), static_cast<int>(box));
    const int side = static_cast<int>(box);
    if (native_.width() <= side && native_.height() <= side) return native_;
    return native_.scaled(side, side, Qt::KeepAspectRatio);
}

QString ScreenshotViewerView::source() const {
    return view_ ? QUrl::fromLocalFile(q(view_->path)).toString() : QString();
}
QString ScreenshotViewerView::title() const { return view_ ? q(view_->title) : QString(); }
QString ScreenshotViewerView::subtitle() const { return view_ ? q(view_->subtitle) : QString(); }
QString ScreenshotViewerView::status() const { return view_ && view_->status ? q(*view_->status) : QString(); }
QString ScreenshotViewerView::confirm_text() const {
    return view_ && view_->confirm_text ? q(*view_->confirm_text) : QString();
}

QVariantList ScreenshotViewerView::header() const {
    if (!view_) return {};
    return {button_map(view_->newer), button_map(view_->older), button_map(view_->close)};
}

QVariantList ScreenshotViewerView::actions() const {
    QVariantList out;
    if (view_)
        for (const auto& button : view_->actions) out.append(button_map(button));
    return out;
}

void ScreenshotViewerView::click(const QString& id) {
    auto live = launcher_.lock();
    if (!live || !view_) return;
    auto& overlays = live->shell.overlays;
    const std::string key = id.toStdString();
    const std::size_t at = *state_.open;
    if (key == "screenshot-newer" && view_->newer.enabled) {
        show(static_cast<int>(at - 1));
        return;
    }
    if (key == "screenshot-older" && view_->older.enabled) {
        show(static_cast<int>(at + 1));
        return;
    }
    if (key == "screenshot-close") {
        overlays.screenshot.reset();
        overlays.screenshot_delete_asked = false;
    } else if (key == "screenshot-copy") {
        copy_picture();
    } else if (key == "screenshot-open") {
        if (open_file) open_file(view_->path);
    } else if (key == "screenshot-show") {
        if (reveal) reveal(view_->path);
    } else if (key == "screenshot-delete") {
        overlays.screenshot_delete_asked = true;
    } else if (key == "screenshot-keep") {
        overlays.screenshot_delete_asked = false;
    } else if (key == "screenshot-trash") {
        overlays.screenshot_delete_asked = false;
        trash_picture();
    } else {
        return;
    }
    refresh();
    live->redraw();
}

// PNG and JPEG files go on the clipboard as their own bytes, anything else
// Qt decodes as PNG data: never as JPEG data that is not JPEG.
void ScreenshotViewerView::copy_picture() {
    auto live = launcher_.lock();
    if (!live) return;
    auto& overlays = live->shell.overlays;
    const auto& picture = state_.pictures[*state_.open];
    const auto failed = [&](const QString& error) {
        overlays.screenshot_notice = i18n::translate_with("Could not read {name}: {error}",
                                                          {{"name", picture.name}, {"error", error.toStdString()}});
        state_.status_failed = true;
        overlays.screenshot_notice_failed = state_.status_failed;
    };
    QFile file(q(picture.path));
    if (!file.open(QIODevice::ReadOnly)) return failed(file.errorString());
    if (file.size() > most_picture_bytes) return failed(QStringLiteral("the file is too large"));
    QByteArray bytes = file.readAll();
    const auto form = screenshots_page::clip_form(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    QString mime = form == screenshots_page::ClipForm::JpegBytes ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
    QImage image;
    if (form == screenshots_page::ClipForm::DecodedAsPng) {
        image = QImage::fromData(bytes);
        if (image.isNull()) return failed(QStringLiteral("the picture does not decode"));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        bytes = png.data();
    }
    // The toast comes first, as with every copy; a clipboard file gets the
    // item's text, which a picture has none of, so it is left empty, and one
    // that cannot be written is only a line on standard error.
    live->toasts->show(std::string(i18n::translate("Copied the picture")));
    if (!desktop_seams::copy_to_clipboard_override({})) {
        QClipboard* board = QGuiApplication::clipboard();
        if (!board) return failed(QStringLiteral("there is no clipboard"));
        auto* data = new QMimeData;
        data->setData(mime, bytes);
        data->setImageData(image.isNull() ? QImage::fromData(bytes) : image);
        board->setMimeData(data);
    }
    overlays.screenshot_notice = std::string(i18n::translate("Copied to the clipboard."));
    state_.status_failed = false;
    overlays.screenshot_notice_failed = state_.status_failed;
}

void ScreenshotViewerView::trash_picture() {
    auto live = launcher_.lock();
    if (!live) return;
    auto& overlays = live->shell.overlays;
    auto& lists = live->shell.home_lists;
    // One move at a time: its answer reads the list again.
    if (lists.viewer_trashing) return;
    const auto instance = overlays.screenshot_instance ? overlays.screenshot_instance : live->settings.instance;
    if (launcher_view::trash_viewer_screenshot(lists, live->shell_hooks.start_job, instance,
                                               state_.pictures[*state_.open].path))
        return;
    overlays.screenshot_notice = "this launcher cannot trash screenshots from the window";
    state_.status_failed = true;
    overlays.screenshot_notice_failed = state_.status_failed;
}

}  // namespace window
