// The setup and uninstaller window as QML reads it (`SetupView`): the
// panel's blocks from the state model, translated, and every
// click by its element id. The job runs in the program; its messages come
// back through the start record's post and are taken every 80 ms.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "appearance/appearance.hpp"
#include "setup_page/setup_page.hpp"
#include "window/boundary/window.hpp"

namespace window {

// Where the job's posts land: decoded on the job's thread into the channel
// of the job the window started last.
struct SetupInbox {
    std::mutex mutex;
    std::shared_ptr<setup_page::Channel> channel;
};
bool post_to_setup_inbox(void* inbox, const char* channel, const char* json, std::size_t size);
// One message of the job as the program posts it; none when it does not read.
std::optional<setup_page::SetupMessage> read_setup_message(std::string_view json);

class SetupView : public QObject {
    Q_OBJECT
    // [{kind: "text", name, text, style, colour} | {kind: "folder", caption,
    // path, button: {id, label}} | {kind: "switch", id, title, detail, on} |
    // {kind: "buttons", buttons: [{id, label, accent}]} | {kind: "progress", fraction}]
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The folder picker's button.
    Q_PROPERTY(QString chooseLabel READ choose_label NOTIFY changed)
public:
    SetupView(const Start& start, setup_page::Setup state, QObject* parent = nullptr);
    ~SetupView() override;

    QVariantList blocks() const;
    QString title() const { return QStringLiteral("Torvane"); }
    QString choose_label() const;
    void set_palette(const appearance::Palette& palette);

    Q_INVOKABLE void click(const QString& id);
    // The picker's answer; an empty URL is a cancel.
    Q_INVOKABLE void folderPicked(const QUrl& folder);
    // The title bar's drag asks whether the button is still down.
    Q_INVOKABLE bool primaryButtonHeld() const;

signals:
    void changed();
    void pickFolder();

private:
    void start_job();
    void drain();

    const Start& start_;
    setup_page::Setup state_;
    SetupInbox inbox_;
    QTimer drain_timer_;
    appearance::Palette palette_;
};

// The window's whole run for the setup modes.
int run_setup_window(const Start& start, bool uninstall);

}  // namespace window
