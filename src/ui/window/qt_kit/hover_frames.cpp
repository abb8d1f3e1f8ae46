#include "qt_kit/hover_frames.hpp"

#include <QGuiApplication>
#include <algorithm>

namespace qt_kit {
namespace {

colour::Hsla hsla_of(const QColor& c) {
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
    const QColor end = layer.value(QStringLiteral("colour")).value<QColor>();
    const auto context = launcher_view::hover_context(tracker_, store_);
    const std::string id = key.toStdString();
    if (layer.contains(QStringLiteral("plateDepth"))) {
        const colour::Colour rgb = static_cast<colour::Colour>(end.rgb() & 0xffffff);
        const launcher_view::HoverLayer shown = launcher_view::hover_fade_plate(context, id, rgb);
        return {{"colour", end}, {"opacity", shown.kind == launcher_view::HoverLayer::Kind::Empty ? 0.0F : shown.opacity}};
    }
    const float radius = layer.value(QStringLiteral("radius")).toFloat();
    const launcher_view::HoverLayer shown = launcher_view::hover_fade_delta(context, id, hsla_of(end), radius);
    if (shown.kind == launcher_view::HoverLayer::Kind::Empty) return {{"colour", QColor(Qt::transparent)}, {"opacity", 0.0}};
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
        connect(quick, &QQuickWindow::afterAnimating, this, &HoverFrames::step, Qt::DirectConnection);
    }
}

}  // namespace qt_kit
