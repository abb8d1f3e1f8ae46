// The first-start data-collection question as QML reads it (`ConsentView`): shown
// once the intro is over until the consent record answers it, its texts, the
// preview of what would be sent, and its buttons. The switches are the kit's
// consent rows.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "collection/collection.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class ConsentView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString lead READ lead NOTIFY changed)
    Q_PROPERTY(QString pingTitle READ ping_title NOTIFY changed)
    Q_PROPERTY(QString pingText READ ping_text NOTIFY changed)
    Q_PROPERTY(QString alwaysOn READ always_on NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QString viewLink READ view_link NOTIFY changed)
    Q_PROPERTY(QString sendNothing READ send_nothing NOTIFY changed)
    Q_PROPERTY(QString save READ save NOTIFY changed)
    Q_PROPERTY(bool previewOpen READ preview_open NOTIFY changed)
    Q_PROPERTY(QString previewHeader READ preview_header NOTIFY changed)
    Q_PROPERTY(QStringList previewLines READ preview_lines NOTIFY changed)

public:
    explicit ConsentView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher);
    // Follows the Launcher; called at every redraw.
    void refresh();
    void follow_launcher() override { refresh(); }

    bool shown() const { return shown_; }
    QString label() const;
    QString heading() const;
    QString lead() const;
    QString ping_title() const;
    QString ping_text() const;
    QString always_on() const;
    QString note() const;
    QString view_link() const;
    QString send_nothing() const;
    QString save() const;
    bool preview_open() const { return question_.preview_header.has_value(); }
    QString preview_header() const;
    QStringList preview_lines() const { return lines_; }

    // "ask-none", "ask-save" and "ask-view".
    Q_INVOKABLE void click(const QString& id);

signals:
    void changed();

private:
    std::weak_ptr<launcher_view::Launcher> launcher_;
    bool shown_ = false;
    collection::ConsentQuestion question_;
    QStringList lines_;
};

}  // namespace window
