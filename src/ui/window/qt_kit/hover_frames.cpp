/*
 * Turns hover reports into the colours and opacities that the QML hover layers show, frame by
 * frame. A report goes to the tracker, hooks any new window and advances at once: advance() opens
 * a frame in the store and emits frameChanged, on which the layers' bindings call layer() again.
 * While the store still wants frames, the hooked windows are asked to update, and their
 * afterAnimating signal runs the next step. The tracker is held by reference, so it must outlive
 * this object.
 */
#include "qt_kit/hover_frames.hpp"

#include <QGuiApplication>
#include <algorithm>

namespace qt_kit {
namespace {

colour::Hsla hsla_of(const QColor& c) {
    // QColor reports a hue of -1 for greys, which have none, so it becomes 0 here.
    float h = 0, s = 0, l = 0, a = 0;
    c.getHslF(&h, &s, &l, &a);
    return {h < 0 ? 0 : h, s, l, a};
}

QColor qcolour(colour::Hsla c) {
    return QColor::fromHslF(std::clamp(c.h, 0.0F, 1.0F), std::clamp(c.s, 0.0F, 1.0F), std::clamp(c.l, 0.0F, 1.0F),
                            std::clamp(c.a, 0.0F, 1.0F));
}

}  // namespace

HoverFrames::HoverFrames(launcher_view::HoverTracker& tracker, launcher_view::Clock clock, QObject* parent)
    : QObject(parent), tracker_(tracker), store_(std::move(clock)) {}

void HoverFrames::record(const QString& key, bool hovered) {
    if (key.isEmpty()) return;
    tracker_.record_hover(key.toStdString(), hovered);
    hook_windows();
    // The layers read the change at once (the fade starts at the report), and
    // the next frames carry it on.
    advance();
}

QVariantMap HoverFrames::layer(const QString& key, const QVariantMap& layer) {
    using launcher_view::HoverLayer;
    const QColor end = layer.value(QStringLiteral("colour")).value<QColor>();
    const auto context = launcher_view::hover_context(tracker_, store_);
    const std::string id = key.toStdString();
    // rgb() is 0xAARRGGBB and the mask drops the alpha: 0xff336699 is passed on as 0x336699.
    const colour::Colour rgb = static_cast<colour::Colour>(end.rgb() & 0xffffff);
    const float radius = layer.value(QStringLiteral("radius")).toFloat();
    const float factor = layer.value(QStringLiteral("factor")).toFloat();
    const QString fade = layer.value(QStringLiteral("fade")).toString();
    // A plate keeps its fill and fades by its opacity.
    const auto plate = [&](const HoverLayer& shown, QColor fill) -> QVariantMap {
        return {{"colour", fill}, {"opacity", shown.kind == HoverLayer::Kind::Empty ? 0.0F : shown.opacity}};
    };
    if (fade == QLatin1String("row")) {
        const auto depth = static_cast<std::uint8_t>(layer.value(QStringLiteral("plateDepth")).toUInt());
        const HoverLayer shown = launcher_view::hover_fade_row(context, id, depth, rgb, factor);
        // The row's fill has half alpha scaled by factor, so a factor of 0.5 hands 63.75 to
        // alpha_byte. A map without a factor reads as 0.
        const auto alpha = static_cast<int>(launcher_view::alpha_byte(255.0F * 0.5F * factor));
        return plate(shown, QColor(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                                   static_cast<int>(rgb & 0xff), alpha));
    }
    // A layer with a plateDepth but no known fade is a plate too. This test must come before the
    // box fades, whose last branch takes whatever is left.
    if (fade == QLatin1String("plate") || layer.contains(QStringLiteral("plateDepth")))
        return plate(launcher_view::hover_fade_plate(context, id, rgb), end);
    HoverLayer shown;
    if (fade == QLatin1String("ink"))
        shown = launcher_view::hover_fade_ink(context, id, radius);
    else if (fade == QLatin1String("icon"))
        shown = launcher_view::hover_fade_icon(context, id, radius, static_cast<float>(end.alphaF()), 0);
    else if (fade == QLatin1String("wash"))
        shown = launcher_view::hover_fade_wash(context, id, rgb);
    else if (fade == QLatin1String("washScaled"))
        shown = launcher_view::hover_fade_wash_scaled(context, id, rgb, factor);
    else
        shown = launcher_view::hover_fade_delta(context, id, hsla_of(end), radius);
    if (shown.kind == HoverLayer::Kind::Empty) return {{"colour", QColor(Qt::transparent)}, {"opacity", 0.0}};
    return {{"colour", qcolour(shown.background)}, {"opacity", 1.0}};
}

void HoverFrames::step() {
    // Idle frames touch nothing: a layer at rest reads the same every frame.
    if (moving_) advance();
}

void HoverFrames::advance() {
    store_.begin_frame();
    ++frame_;
    emit frameChanged();  // the layers' bindings read the tracker here
    // Asked only after the emit, because the bindings run inside it and their layer() calls use
    // this store.
    moving_ = store_.wants_frame();
    if (!moving_) return;
    for (const auto& w : windows_)
        if (w) w->requestUpdate();
}

void HoverFrames::hook_windows() {
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(w);
        if (!quick || std::find(windows_.begin(), windows_.end(), quick) != windows_.end()) continue;
        std::erase_if(windows_, [](const QPointer<QQuickWindow>& p) { return p.isNull(); });
        windows_.emplace_back(quick);
        // A direct connection runs the step inside the signal, before that frame is drawn. The
        // search above keeps a window from being connected twice, which would step twice a frame.
        connect(quick, &QQuickWindow::afterAnimating, this, &HoverFrames::step, Qt::DirectConnection);
    }
}

}  // namespace qt_kit
