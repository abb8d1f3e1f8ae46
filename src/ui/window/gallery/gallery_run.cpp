#include "window/gallery/gallery_run.hpp"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>

#include "glass/glass.hpp"
#include "glass_ui/glass_ui.hpp"
#include "window/start/start_messages.hpp"
#include "window/shared/page_style_view.hpp"
#include "window/shared/qml_views.hpp"
#include "window/test_hooks/test_grab.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

void save_gallery(QQuickWindow& shown, const GalleryRequest& request, const QString& folder) {
    QDir().mkpath(folder);
    const QImage shot = shown.grabWindow().convertToFormat(QImage::Format_RGB32);
    shot.save(folder + QStringLiteral("/gallery.png"));
    const QJsonArray elements = named_elements(*shown.contentItem(), shot);
    const QJsonObject facts{
        {QStringLiteral("section"), request.section},
        {QStringLiteral("look"), request.look},
        {QStringLiteral("width"), shot.width()},
        {QStringLiteral("height"), shot.height()},
        {QStringLiteral("elements"), elements},
    };
    QFile file(folder + QStringLiteral("/gallery.json"));
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(facts).toJson());
}

// The section's page, when one has loaded.
QObject* section_page(QQuickWindow& shown) {
    auto* section = shown.findChild<QObject*>(QStringLiteral("gallery-section"));
    return section ? section->property("item").value<QObject*>() : nullptr;
}

// A section whose pictures come later (drawn by workers) says when they are
// all shown with `grabReady`; the others are ready at their first frame.
bool section_ready(QQuickWindow& shown) {
    QObject* page = section_page(shown);
    const QVariant ready = page ? page->property("grabReady") : QVariant();
    return !ready.isValid() || ready.toBool();
}

// Its change asks for one more frame, which is then the one grabbed.
void redraw_when_ready_changes(QQuickWindow& shown) {
    QObject* page = section_page(shown);
    if (!page) return;
    const QMetaObject* meta = page->metaObject();
    const int index = meta->indexOfProperty("grabReady");
    if (index < 0 || !meta->property(index).hasNotifySignal()) return;
    const QMetaObject* window_meta = shown.metaObject();
    QObject::connect(page, meta->property(index).notifySignal(), &shown,
                     window_meta->method(window_meta->indexOfSlot("update()")));
}

// After the first frame that shows a ready section; the grab waits one more
// turn so a section's first-frame work is on screen.
void arm_gallery_grab(QQuickWindow& shown, const GalleryRequest& request) {
    const QString folder = test_env::text("TORVANE_TEST_WINDOW_GRAB");
    if (folder.isEmpty()) return;
    redraw_when_ready_changes(shown);
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&shown, &QQuickWindow::frameSwapped, &shown, [&shown, request, folder, once] {
        if (!section_ready(shown)) return;
        QObject::disconnect(*once);
        QTimer::singleShot(0, &shown, [&shown, request, folder] {
            save_gallery(shown, request, folder);
            QGuiApplication::quit();
        });
    });
}

// The gallery's still: a fixed dusk gradient, so pages of glass read the same
// on every run whatever the backdrop scene does.
glass::BackdropStill standin_still() {
    return {[](bool softer, double, double y) {
                const float t = static_cast<float>(std::clamp(y / 760.0, 0.0, 1.0));
                const float dim = softer ? 0.62f : 1.0f;
                return std::array<float, 3>{(0.04f + 0.30f * t) * dim, (0.035f + 0.12f * t) * dim,
                                            (0.10f + 0.28f * t) * dim};
            },
            1};
}

// The look duties of the main window's frame, for the gallery's own window.
void set_gallery_glass(const appearance::Palette& palette) {
    auto& state = glass::glass_state();
    state.set_light(!palette.dark);
    state.set_glass_look(palette.look);
    state.set_performance(test_env::text("TORVANE_TEST_GALLERY_PERFORMANCE") == QLatin1String("on"));
    if (test_env::text("TORVANE_TEST_GALLERY_STILL") != QLatin1String("none")) state.set_backdrop(standin_still());
}

}  // namespace

// Called while Qt's start-up messages are held (see start_messages.hpp).
int run_gallery(const GalleryRequest& request) {
    static const QRegularExpression section_name(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    if (!section_name.match(request.section).hasMatch()) {
        end_start_messages();
        print_error(("no such gallery section: " + request.section.toStdString()).c_str());
        return 1;
    }
    const auto chosen = gallery_settings(request.look);
    if (!chosen) {
        end_start_messages();
        print_error(("no such gallery look: " + request.look.toStdString()).c_str());
        return 1;
    }
    // The override is left out so the look is the named one whatever the environment says.
    const auto palette = appearance::compute_palette(*chosen, appearance::WindowAppearance::Dark, std::nullopt);
    glass_ui::set_frame_look(palette);
    set_gallery_glass(palette);

    // Made before the engine, so the page's bindings never see it gone.
    GalleryLook look(request, palette);
    QQmlApplicationEngine engine;
    qml_view("GalleryLook", &look);
    start_page_styles(engine);
    engine.load(QUrl(QStringLiteral("qrc:/window/gallery/Gallery.qml")));
    auto roots = engine.rootObjects();
    auto* shown = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    end_start_messages();
    if (!shown || shown->property("sectionFailed").toBool()) {
        print_error(("the gallery section " + request.section.toStdString() + " failed to load").c_str());
        return 1;
    }
    QObject::connect(shown, &QQuickWindow::beforeSynchronizing, shown, [] { glass::glass_state().begin_glass_frame(); },
                     Qt::DirectConnection);
    arm_gallery_grab(*shown, request);
    return QGuiApplication::exec();
}

}  // namespace window
