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
#include "shell_messages/call_message.hpp"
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
    if (!live || !live->shell.overlays.screenshot) {
        state_.open.reset();
        rebuild();
        return;
    }
    auto& overlays = live->shell.overlays;
    const bool on_home = live->shell.page == launcher_view::Page::Home;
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

void ScreenshotViewerView::read_list() {
    auto live = launcher_.lock();
    if (!live) return;
    auto& overlays = live->shell.overlays;
    namespace sm = shell_messages;
    // The instance the page shows, which a stale setting does not name.
    const auto* instance = selected_instance(*live);
    const auto shown = instance ? std::optional(instance->id) : live->settings.instance;
    if (overlays.screenshot_instance != shown) {
        overlays.screenshot_instance = shown;
        overlays.screenshot_notice.reset();
        overlays.screenshot_notice_failed = false;
        state_.status_failed = false;
    }
    auto answer = call ? sm::call(call, sm::Screenshots{shown})
                       : base::Result<sm::ScreenshotsReply>(
                             base::fail("this launcher cannot list screenshots from the window"));
    // A list that cannot be read leaves the shown one as it was and says why:
    // an empty list would close the viewer without a word.
    if (!answer) {
        const auto notice = i18n::translate_with("Could not list the screenshots: {error}",
                                                 {{"error", answer.error().message()}});
        if (state_.open && *state_.open < state_.pictures.size()) {
            overlays.screenshot_notice = notice;
            state_.status_failed = true;
            overlays.screenshot_notice_failed = state_.status_failed;
        } else {
            live->toasts->show(notice);
        }
    } else {
        state_.pictures.clear();
        for (auto& picture : answer->pictures)
            state_.pictures.push_back({std::move(picture.path), std::move(picture.name), std::move(picture.taken)});
    }
    overlays.screenshot_count = state_.pictures.size();
    // The kept place where the new list still has it, else its last picture.
    if (state_.open && *state_.open >= state_.pictures.size()) {
        if (state_.pictures.empty()) state_.open.reset();
        else state_.open = state_.pictures.size() - 1;
    }
    overlays.screenshot = state_.open;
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
    namespace sm = shell_messages;
    auto answer = call ? sm::call(call, sm::TrashScreenshot{overlays.screenshot_instance ? overlays.screenshot_instance : live->settings.instance,
                                                             state_.pictures[*state_.open].path})
                       : base::Result<sm::TrashedScreenshot>(
                             base::fail("this launcher cannot trash screenshots from the window"));
    if (answer) {
        overlays.screenshot_notice = i18n::translate_with("{name} moved to the trash.", {{"name", answer->name}});
        state_.status_failed = false;
        overlays.screenshot_notice_failed = state_.status_failed;
    } else {
        overlays.screenshot_notice = answer.error().message();
        state_.status_failed = true;
        overlays.screenshot_notice_failed = state_.status_failed;
    }
    // The folder is read again; the place is kept where the new list still
    // has it, else the new last picture shows, and the viewer closes only
    // once no picture is left.
    const auto notice = overlays.screenshot_notice;
    const bool failed_now = state_.status_failed;
    read_list();
    overlays.screenshot_notice = notice;
    state_.status_failed = failed_now;
    overlays.screenshot_notice_failed = state_.status_failed;
}

}  // namespace window
