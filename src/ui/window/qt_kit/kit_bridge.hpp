// QML's door to the blocks: the singleton `Kit` (module Torvane.Kit) builds each
// widget's plain data with the current palette and hands it over as maps, and
// routes clicks to the page state through the builders' own click actions.
#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "appearance/appearance.hpp"
#include "glass_toast/glass_toast.hpp"
#include "launcher_view/shared/widths.hpp"
#include "launcher_view/shell/launcher.hpp"

namespace qt_kit {

// The palette's colours by field name ("text", "divider", ...), one property
// each: a binding reads the one colour it draws with instead of a new object of
// the whole palette, and runs again only when the colours differ.
class KitColours : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor text_muted READ text_muted NOTIFY changed)
    Q_PROPERTY(QColor text_secondary READ text_secondary NOTIFY changed)
    Q_PROPERTY(QColor accent_text READ accent_text NOTIFY changed)
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor divider READ divider NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor field READ field NOTIFY changed)
    Q_PROPERTY(QColor hover READ hover NOTIFY changed)
    Q_PROPERTY(QColor scrollbar_track READ scrollbar_track NOTIFY changed)
    Q_PROPERTY(QColor scrollbar_thumb READ scrollbar_thumb NOTIFY changed)
    // A primary button's fill and the text on it.
    Q_PROPERTY(QColor accent_fill READ accent_fill NOTIFY changed)
    Q_PROPERTY(QColor on_accent READ on_accent NOTIFY changed)
    // The control surface: a secondary button's face, the boxes a control stands on.
    Q_PROPERTY(QColor control READ control NOTIFY changed)
    // The card surface with its own alpha: a picture tile's ground where no picture is.
    Q_PROPERTY(QColor card_surface READ card_surface NOTIFY changed)

public:
    static constexpr std::size_t count = 20;
    using Colours = std::array<QColor, count>;
    // The names, in the order of `of`'s colours.
    static const std::array<QString, count>& names();
    static Colours of(const appearance::Palette& palette);

    using QObject::QObject;
    // Tells the bindings only when a colour changed.
    void show(const Colours& colours);
    const Colours& colours() const { return colours_; }
    QColor background() const { return colours_[0]; }
    QColor text() const { return colours_[1]; }
    QColor text_muted() const { return colours_[2]; }
    QColor text_secondary() const { return colours_[3]; }
    QColor accent_text() const { return colours_[4]; }
    QColor danger() const { return colours_[5]; }
    QColor success() const { return colours_[6]; }
    QColor warning() const { return colours_[7]; }
    QColor divider() const { return colours_[8]; }
    QColor border() const { return colours_[9]; }
    QColor card() const { return colours_[10]; }
    QColor surface() const { return colours_[11]; }
    QColor field() const { return colours_[12]; }
    QColor hover() const { return colours_[13]; }
    QColor scrollbar_track() const { return colours_[14]; }
    QColor scrollbar_thumb() const { return colours_[15]; }
    QColor accent_fill() const { return colours_[16]; }
    QColor on_accent() const { return colours_[17]; }
    QColor control() const { return colours_[18]; }
    QColor card_surface() const { return colours_[19]; }

signals:
    void changed();

private:
    Colours colours_;
};

class Kit : public QObject {
    Q_OBJECT
    // Bumped with every change of the palette: bindings that build with the palette read it.
    Q_PROPERTY(int revision READ revision NOTIFY paletteChanged)
    Q_PROPERTY(bool glass READ glass NOTIFY paletteChanged)
    // The palette's colours by field name ("text", "divider", ...).
    Q_PROPERTY(QObject* colours READ colours CONSTANT)
    Q_PROPERTY(bool dark READ dark NOTIFY paletteChanged)
    Q_PROPERTY(int modsKind READ mods_kind NOTIFY stateChanged)
    Q_PROPERTY(int serverTab READ server_tab NOTIFY stateChanged)
    Q_PROPERTY(QString difficulty READ difficulty NOTIFY stateChanged)
    Q_PROPERTY(QVariantList consent READ consent NOTIFY stateChanged)
    Q_PROPERTY(QObject* toast READ toast CONSTANT)
    // The window width from which the layouts are the wide ones (logical px).
    Q_PROPERTY(int wideWidth READ wide_width CONSTANT)
    // A text link's hover style ({underline {thickness, wavy}}), as the
    // window's page styles build it; empty until the window hands it over.
    Q_PROPERTY(QVariantMap linkHover READ link_hover WRITE set_link_hover NOTIFY linkHoverChanged)

public:
    // Until the window hands over its Launcher, the kit's clicks change one of
    // its own that keeps everything in memory (the gallery runs on it).
    explicit Kit(QObject* parent = nullptr);
    ~Kit() override;

    // The window's one Launcher: the kit's clicks change it, its toast slot is
    // the one the pump reads.
    void use_launcher(std::shared_ptr<launcher_view::Launcher> launcher);
    launcher_view::Launcher& launcher() { return *launcher_; }
    // The Launcher redrew: bindings that read its state read it again.
    void launcher_redrawn();

    // The window's frame step hands over the Launcher's palette when it changes;
    // the look's thread state is the frame step's, not the kit's.
    void set_palette(const appearance::Palette& palette);
    const appearance::Palette& palette() const { return palette_; }
    int revision() const { return revision_; }
    bool glass() const { return palette_.glass; }
    bool dark() const { return palette_.dark; }
    int wide_width() const { return launcher_view::wide_window_width; }
    int mods_kind() const;
    int server_tab() const;
    QString difficulty() const;
    QVariantList consent() const;

    // "dark-glass", "light-glass", "nord-dark" or "nord-light".
    Q_INVOKABLE bool useLook(const QString& look);
    Q_INVOKABLE QColor colour(const QString& field) const;
    KitColours* colours() const { return colours_; }

    Q_INVOKABLE QVariantMap card() const;
    Q_INVOKABLE QVariantMap badge(const QString& name, qreal size, bool hasPicture) const;
    Q_INVOKABLE QVariantMap tag(const QString& label, const QColor& colour) const;
    Q_INVOKABLE QVariantMap sectionTitle(const QString& title, const QString& icon) const;
    Q_INVOKABLE QVariantList kindTabs(const QString& prefix);
    Q_INVOKABLE QVariantMap iconButton(const QString& id, const QString& icon, qreal size, bool active) const;
    Q_INVOKABLE QVariantList stars(qreal rating) const;
    Q_INVOKABLE QVariantMap progress(bool known, qreal from, qreal to) const;
    Q_INVOKABLE qreal progressWidthAt(qreal from, qreal to, qreal elapsedMs) const;
    Q_INVOKABLE qreal shuttleLeftAt(qreal elapsedMs) const;
    // The page being shown at its entrance's eased progress: {opacity, top} (px below its place).
    Q_INVOKABLE QVariantMap pageEnter(qreal progress) const;
    Q_INVOKABLE QVariantList preparationSteps(int phase) const;
    Q_INVOKABLE QVariantMap infoBox(const QString& message) const;
    Q_INVOKABLE QVariantMap rowSurface(const QString& id, bool selected, qreal rightPadding) const;
    Q_INVOKABLE QVariantMap navPill(const QString& id, const QString& label, bool selected) const;
    Q_INVOKABLE QVariantMap textLink(const QString& id, const QString& label) const;
    QVariantMap link_hover() const { return link_hover_; }
    void set_link_hover(const QVariantMap& style);
    Q_INVOKABLE QVariantList consentRows();
    Q_INVOKABLE QVariantList serverTabs();
    Q_INVOKABLE QVariantList difficulties();
    Q_INVOKABLE QVariantMap markdown(const QString& text) const;
    // A heading in capitals: full case mapping, scripts without case left as
    // they are and Georgian in its everyday letters.
    Q_INVOKABLE QString upper(const QString& text) const;
    // Runs the click action of the element built last under this id.
    Q_INVOKABLE void click(const QString& id);

    // The desktop actions that end in a toast.
    Q_INVOKABLE void copyText(const QString& text);
    Q_INVOKABLE void openPath(const QString& path);
    QObject* toast() const;
    glass_toast::ToastSlot& toasts();

signals:
    void paletteChanged();
    void stateChanged();
    void linkHoverChanged();

private:
    appearance::Palette palette_;
    QVariantMap link_hover_;
    int revision_ = 0;
    KitColours* colours_;
    std::shared_ptr<launcher_view::Launcher> launcher_;
    std::map<QString, std::function<void()>> clicks_;
    struct Desk;
    std::unique_ptr<Desk> desk_;
};

// Registers Torvane.Kit (Kit, Plate, ScrollBar, CulledList, RichText) when the
// application starts.
void register_kit_types();

}  // namespace qt_kit
