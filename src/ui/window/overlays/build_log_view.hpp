// The native build log view as QML reads it (`BuildLogView`): open while the
// shell's flag says so, the log read through the program when it opens and on
// Refresh, its buttons (copy, open, show in folder) and the lines shown.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "json/value.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "native_log_page/native_log_page.hpp"
#include "shell_messages/instance_calls.hpp"
#include "window/shared/page_view.hpp"

namespace window {

// The file shown selected by the desktop's file manager (FileManager1's
// ShowItems on the session bus), else its folder handed to xdg-open.
base::Result<void> reveal_in_file_manager(const std::filesystem::path& file);

class BuildLogView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString path READ path NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ close_label NOTIFY changed)
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString progress READ progress NOTIFY changed)
    Q_PROPERTY(QString bodyText READ body_text NOTIFY changed)
    Q_PROPERTY(bool bodyProblem READ body_problem NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QStringList lines READ lines NOTIFY linesChanged)

public:
    explicit BuildLogView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher);
    // A call into the program ("build-log").
    std::function<base::Result<json::Value>(std::string_view name, const json::Value& request)> call;
    // Opens the file with its toast.
    std::function<void(const std::filesystem::path&)> open_file;
    // Shows the file in the file manager.
    std::function<void(const std::filesystem::path&)> reveal;
    // Splits the text read into its lines; run where the read runs, off the
    // window's thread (the log may be hundreds of MB).
    std::function<native_log_page::ParsedLog(std::string)> parse = native_log_page::parse_build_log;
    // Follows the shell's open flag; called at every redraw.
    void refresh();
    void follow_launcher() override { refresh(); }

    bool open() const { return open_; }
    QString title() const;
    QString path() const;
    QString close_label() const;
    QVariantList buttons() const;
    QString status() const;
    QString progress() const;
    QString body_text() const;
    bool body_problem() const { return view_.body_problem; }
    QString note() const;
    QStringList lines() const { return lines_; }

    Q_INVOKABLE void close();
    Q_INVOKABLE void click(const QString& id);

signals:
    void changed();
    void linesChanged();
    // "Copy log": the whole text, for the kit's copy with its toast.
    void copyRequested(const QString& text);

private:
    // What a read leaves for the window's thread: the parsed log and its
    // lines shown, made where the file was read.
    struct Read {
        std::filesystem::path path;
        bool missing = false;
        native_log_page::ParsedLog log;
        QStringList lines;
    };
    void reload();
    void read_now();
    // A finished read, back on the window's thread.
    void store(base::Result<Read> answer);
    void rebuild();

    std::weak_ptr<launcher_view::Launcher> launcher_;
    bool open_ = false;
    bool read_queued_ = false;
    // One read at a time, off the window's thread; a request made while it
    // runs drops its outcome and reads once more.
    bool reading_ = false;
    bool read_again_ = false;
    // Its end waits for a read still running, so none outlives the view.
    QThreadPool reader_;
    std::filesystem::path file_;
    native_log_page::LogState state_;
    native_log_page::LogView view_;
    QStringList lines_;
};

}  // namespace window
