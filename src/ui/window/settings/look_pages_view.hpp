// The language row and the themes page's look controls handed to QML: each
// control's data as maps built from the Launcher every time QML asks (after
// `changed`), and the clicks, presses and drags routed back to the pages'
// handlers. Also the window-level press filter that closes the glass language
// menu, the tracks' bounds recorded after each layout, and the background
// picture's file dialog and worker import.
#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>

#include "launcher_view/shell/launcher.hpp"
#include "themes_page/themes_page.hpp"

class QQuickWindow;

namespace window {

class LookPagesView : public QObject {
    Q_OBJECT
    // Raised on every change; QML bindings read it to rebuild their data.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit LookPagesView(QObject* parent = nullptr);
    ~LookPagesView() override;

    // The window's Launcher and its data folder (the pictures); `window` gets
    // the press filter and the tracks' recording.
    void attach(std::weak_ptr<launcher_view::Launcher> launcher, std::filesystem::path launcher_root, QQuickWindow& window);
    // The program's copy of a chosen background picture into its folder; called on the import's worker.
    void set_picture_import(themes_page::ImportPicture import) { import_picture_ = std::move(import); }
    // Every binding reads the data anew (a recomputed palette, another language).
    void refresh();
    int revision() const { return revision_; }

    Q_INVOKABLE QVariantMap language() const;
    // A click on the picker; `fromPointer` false for a key.
    Q_INVOKABLE void clickPicker(bool fromPointer);
    // An entry's id: "language-pick-system" or "language-pick-{code}".
    Q_INVOKABLE void chooseLanguage(const QString& id);

    Q_INVOKABLE QVariantMap theme() const;
    Q_INVOKABLE void chooseTheme(int position);

    // 0 glass, 1 blur; x in window px.
    Q_INVOKABLE QVariantMap slider(int which) const;
    Q_INVOKABLE void sliderPress(int which, qreal x);
    Q_INVOKABLE void sliderMove(qreal x);
    Q_INVOKABLE void sliderRelease();

    Q_INVOKABLE QVariantMap hue() const;
    Q_INVOKABLE void huePress(qreal x);
    Q_INVOKABLE void hueMove(qreal x);
    Q_INVOKABLE void hueRelease();

    // The Settings page draws its own forms (`settings`): the flat look's seven
    // filled swatches, or the glass look's chips with the custom colour swatch.
    Q_INVOKABLE QVariantList swatches(bool settings = false) const;
    Q_INVOKABLE void chooseAccent(const QString& id);
    // The hex field's text after a key, while it has the focus.
    Q_INVOKABLE void typeAccent(const QString& text);

    Q_INVOKABLE QVariantMap background() const;
    Q_INVOKABLE void chooseBackground();
    Q_INVOKABLE void resetBackground();
    // The dialog's answer: the picked files, none when cancelled.
    Q_INVOKABLE void answerFileDialog(const QList<QUrl>& files);
    // A picture chosen and not yet imported and applied.
    bool importing() const { return import_.has_value(); }

    // The track (0 glass, 1 blur, 2 hue) whose window bounds are recorded after each layout.
    Q_INVOKABLE void track(int which, QQuickItem* item);

signals:
    void changed();
    // QML opens the system's file dialog and answers through answerFileDialog.
    void fileDialogRequested(const QString& prompt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class QmlFileDialog;
    std::optional<themes_page::LookContext> context() const;
    void record_tracks();
    void poll_import();
    void touched();

    std::weak_ptr<launcher_view::Launcher> launcher_;
    std::filesystem::path launcher_root_;
    themes_page::ImportPicture import_picture_;
    QPointer<QQuickWindow> window_;
    std::array<QPointer<QQuickItem>, 3> tracks_;
    // Where the last press ended, for the picker's click.
    QPointF release_at_;
    int revision_ = 0;
    std::optional<std::future<themes_page::PictureImport>> import_;
    QTimer import_poll_;
    // Destroyed before the import, so a dialog still open ends its wait.
    std::unique_ptr<QmlFileDialog> dialog_;
};

}  // namespace window
