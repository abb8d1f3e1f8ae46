#include "window/overlays/build_log_view.hpp"

#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include "desktop_seams/desktop_seams.hpp"
#include "glass_toast/glass_toast.hpp"
#include "i18n/i18n.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

base::Result<void> reveal_in_file_manager(const std::filesystem::path& file) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(QString::fromStdString(file.string())).toString(QUrl::FullyEncoded)}
             << QString();
        // A file manager that answers at all answers at once; none answers within the timeout.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage) return {};
    }
    return desktop_seams::open_folder(file.parent_path());
}

void BuildLogView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    refresh();
}

void BuildLogView::refresh() {
    auto live = launcher_.lock();
    const bool wanted = live && live->shell.overlays.build_log_open;
    // A read asked for by the top bar's button or by a build that started or
    // ended is done while the view shows; a closed view reads when it opens.
    const bool reread = live && std::exchange(live->shell.native.log_reload, false);
    if (wanted && (!open_ || reread)) {
        open_ = true;
        reload();
        return;
    }
    if (!wanted && open_) {
        open_ = false;
        state_ = {};
        lines_.clear();
        emit linesChanged();
    }
    rebuild();
}

void BuildLogView::rebuild() {
    auto live = launcher_.lock();
    const bool folder_error = live && live->shell.overlays.native_folder_error.has_value();
    view_ = native_log_page::log_view(state_, folder_error);
    emit changed();
}

// Loading shows first; the read follows once that frame is out.
void BuildLogView::reload() {
    // A new read puts away what the last one's buttons said ("Copied build log.").
    if (auto live = launcher_.lock()) live->shell.overlays.build_log_notice.reset();
    state_ = {};
    lines_.clear();
    emit linesChanged();
    rebuild();
    if (reading_) {
        read_again_ = true;
        return;
    }
    if (read_queued_) return;
    read_queued_ = true;
    QTimer::singleShot(0, this, [this] {
        read_queued_ = false;
        read_now();
    });
}

// The file may be large: it is read and parsed on the pool, never on the
// window's thread, which only stores the outcome.
void BuildLogView::read_now() {
    if (!open_ || reading_) return;
    reading_ = true;
    read_again_ = false;
    auto live = launcher_.lock();
    auto reason = live ? live->shell.native.log_reason : std::nullopt;
    reader_.start([read = call, parse = parse, reason = std::move(reason), self = QPointer<BuildLogView>(this)] {
        // A build that could not start left no log to read: the view says why.
        auto reply = reason ? base::Result<shell_messages::BuildLogReply>(base::fail(*reason))
                     : read ? shell_messages::call(read, shell_messages::BuildLog{})
                            : base::Result<shell_messages::BuildLogReply>(
                                  base::fail("this launcher cannot read the build log from the window"));
        auto answer = [&]() -> base::Result<Read> {
            if (!reply) return base::fail(reply.error());
            Read out;
            out.path = std::move(reply->path);
            out.missing = reply->missing.value_or(false);
            if (out.missing) return out;
            out.log = parse(std::move(reply->text).value_or(""));
            out.lines.reserve(static_cast<qsizetype>(out.log.shown.size()));
            for (const auto& line : out.log.shown) out.lines.append(q(line));
            return out;
        }();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, answer = std::move(answer)]() mutable {
                if (self) self->store(std::move(answer));
            },
            Qt::QueuedConnection);
    });
}

void BuildLogView::store(base::Result<Read> answer) {
    reading_ = false;
    if (read_again_) {
        read_again_ = false;
        read_now();
        return;
    }
    using Phase = native_log_page::LogState::Phase;
    lines_.clear();
    if (!answer) {
        state_.phase = Phase::Failed;
        state_.error = answer.error().message();
    } else {
        file_ = std::move(answer->path);
        state_.phase = answer->missing ? Phase::Missing : Phase::Loaded;
        state_.log = std::move(answer->log);
        lines_ = std::move(answer->lines);
    }
    // A view closed meanwhile keeps nothing: it reads again when it opens.
    if (!open_) {
        state_ = {};
        lines_.clear();
    }
    emit linesChanged();
    rebuild();
}

QString BuildLogView::title() const { return q(view_.title); }
QString BuildLogView::close_label() const { return q(view_.close_label); }

QString BuildLogView::path() const {
    if (file_.empty()) return {};
    const auto live = launcher_.lock();
    return q(glass_toast::shorten_home(file_, live ? live->start.home : std::nullopt));
}

QVariantList BuildLogView::buttons() const {
    QVariantList out;
    for (const auto& button : view_.buttons)
        out.append(QVariantMap{{"id", q(button.id)}, {"label", q(button.label)}, {"enabled", button.enabled}});
    return out;
}

QString BuildLogView::status() const {
    auto live = launcher_.lock();
    const auto& notice = live ? live->shell.overlays.build_log_notice : std::nullopt;
    return notice ? q(*notice) : QString();
}

QString BuildLogView::progress() const {
    auto live = launcher_.lock();
    const auto& text = live ? live->shell.progress_text : std::nullopt;
    return text ? q(*text) : QString();
}

QString BuildLogView::body_text() const { return view_.body_text ? q(*view_.body_text) : QString(); }
QString BuildLogView::note() const { return view_.note ? q(*view_.note) : QString(); }

void BuildLogView::close() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.overlays.build_log_notice.reset();
    live->shell.overlays.build_log_open = false;
    refresh();
    live->redraw();
}

void BuildLogView::click(const QString& id) {
    auto live = launcher_.lock();
    if (!live || !open_) return;
    const std::string key = id.toStdString();
    const auto button = std::ranges::find(view_.buttons, key, &native_log_page::LogButton::id);
    if (button == view_.buttons.end() || !button->enabled) return;
    if (key == "native-log-copy") {
        // The whole file, with the copy's toast; the status says it too.
        emit copyRequested(q(state_.log.text));
        live->shell.overlays.build_log_notice = std::string(i18n::translate("Copied build log."));
    } else if (key == "native-log-file") {
        if (open_file && !file_.empty()) open_file(file_);
    } else if (key == "native-log-reveal") {
        if (reveal && !file_.empty()) reveal(file_);
    } else if (key == "native-log-refresh") {
        reload();
    }
    rebuild();
    live->redraw();
}

}  // namespace window
