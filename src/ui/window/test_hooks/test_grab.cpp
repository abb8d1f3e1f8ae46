#include "window/test_hooks/test_grab.hpp"
#include "window/test_hooks/test_env.hpp"

#include <QClipboard>
#include <QColor>
#include <QCryptographicHash>
#include <QCursor>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QQuickItem>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace window {
namespace {

QJsonArray item_ids(const QQuickItem& root) {
    QJsonArray ids;
    for (const QQuickItem* child : root.childItems()) {
        if (!child->objectName().isEmpty()) ids.append(child->objectName());
        for (const auto& id : item_ids(*child)) ids.append(id);
    }
    return ids;
}

// Which file family each of the window's families resolves to.
QJsonObject font_families() {
    QJsonObject resolved;
    for (const char* family :
         {"Geist", "Geist Mono", "Bricolage Grotesque", "Bricolage Grotesque Display", "Bricolage Grotesque Heading"}) {
        const QString name = QString::fromLatin1(family);
        resolved.insert(name, QFontInfo(QFont(name)).family());
    }
    return resolved;
}

QString hex_colour(QRgb pixel) { return QStringLiteral("#%1").arg(pixel & 0xffffffu, 6, 16, QLatin1Char('0')); }

void collect_elements(const QQuickItem& item, const QImage& shot, QJsonArray& out) {
    for (const QQuickItem* child : item.childItems()) {
        if (!child->objectName().isEmpty()) {
            const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
            QJsonObject element{
                {QStringLiteral("id"), child->objectName()},
                {QStringLiteral("x"), box.x()},
                {QStringLiteral("y"), box.y()},
                {QStringLiteral("width"), box.width()},
                {QStringLiteral("height"), box.height()},
                {QStringLiteral("visible"), child->isVisible()},
            };
            // A dimmed element is inert; say how far.
            if (child->opacity() < 1) element.insert(QStringLiteral("opacity"), child->opacity());
            // Tab reaches it.
            if (child->activeFocusOnTab()) element.insert(QStringLiteral("tabStop"), true);
            // The keys go to it now.
            if (child->hasActiveFocus()) element.insert(QStringLiteral("activeFocus"), true);
            const QPoint centre = box.center().toPoint();
            if (shot.rect().contains(centre)) element.insert(QStringLiteral("colour"), hex_colour(shot.pixel(centre)));
            // A list that draws only its rows in view says how many it holds.
            if (child->inherits("QQuickItemView")) element.insert(QStringLiteral("count"), child->property("count").toInt());
            // A box's own fill and border as its bindings set them, apart from what is drawn over it.
            if (child->inherits("QQuickRectangle")) {
                const QColor fill = child->property("color").value<QColor>();
                element.insert(QStringLiteral("fill"), hex_colour(fill.rgb()));
                element.insert(QStringLiteral("fillAlpha"), fill.alphaF());
                if (const QObject* border = child->property("border").value<QObject*>()) {
                    const QColor line = border->property("color").value<QColor>();
                    element.insert(QStringLiteral("borderColour"), hex_colour(line.rgb()));
                    element.insert(QStringLiteral("borderAlpha"), line.alphaF());
                }
            }
            // An icon's tint and the file it draws, apart from the pixels it covers.
            if (child->inherits("window::IconItem")) {
                const QColor tint = child->property("color").value<QColor>();
                element.insert(QStringLiteral("iconColour"), hex_colour(tint.rgb()));
                element.insert(QStringLiteral("iconAlpha"), tint.alphaF());
                element.insert(QStringLiteral("iconSource"), child->property("source").toString());
            }
            // A picture of the window's picture cache: the size it asks the cache for.
            if (child->inherits("qt_kit::FilePictureItem"))
                element.insert(QStringLiteral("side"), child->property("side").toInt());
            if (child->inherits("QQuickText")) {
                element.insert(QStringLiteral("text"), child->property("text").toString());
                element.insert(QStringLiteral("textColour"), hex_colour(child->property("color").value<QColor>().rgb()));
                // Inks differ by their share of the text colour alone.
                element.insert(QStringLiteral("textAlpha"), child->property("color").value<QColor>().alphaF());
                // Padding inside its box, side by side.
                for (const char* side : {"leftPadding", "rightPadding", "topPadding", "bottomPadding"})
                    if (const qreal padding = child->property(side).toReal(); padding != 0)
                        element.insert(QString::fromLatin1(side), padding);
                // The family the page asks for, before any substitution.
                const QFont font = child->property("font").value<QFont>();
                element.insert(QStringLiteral("fontFamily"), font.family());
                // A size set in points (a fractional pixel size) in the pixels the screen's DPI makes of it.
                const QScreen* screen = QGuiApplication::primaryScreen();
                element.insert(QStringLiteral("fontSize"),
                               font.pixelSize() > 0 || !screen ? qreal(font.pixelSize())
                                                               : font.pointSizeF() * screen->logicalDotsPerInchY() / 72);
                element.insert(QStringLiteral("fontWeight"), static_cast<int>(font.weight()));
                if (child->property("font").value<QFont>().underline()) element.insert(QStringLiteral("underline"), true);
            }
            out.append(element);
        }
        collect_elements(*child, shot, out);
    }
}

// What a Text item shows, without its markup.
QString plain_text(const QQuickItem& text) {
    const QString shown = text.property("text").toString();
    // QQuickText's formats: PlainText 0, RichText 1, AutoText 2, MarkdownText 3, StyledText 4.
    const int format = text.property("textFormat").toInt();
    if (format == 0 || (format == 2 && !Qt::mightBeRichText(shown))) return shown;
    QTextDocument document;
    if (format == 3)
        document.setMarkdown(shown);
    else
        document.setHtml(shown);
    return document.toPlainText();
}

// How many of the text's characters no font has a glyph for, after Qt's
// fallback through the system's fonts: each is drawn as a box.
int missing_glyphs(const QString& text, const QFont& font) {
    int missing = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}\\x{2029}]")))) {
        if (line.trimmed().isEmpty()) continue;
        QTextLayout layout(line, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const quint32 glyph : run.glyphIndexes()) missing += glyph == 0 ? 1 : 0;
    }
    return missing;
}

// Whether the text's painted line runs past the left or right edge of what
// its clipping parents (or the window) let show: a label cut sideways.
bool cut_sideways(const QQuickItem& text, const QRectF& seen) {
    const qreal painted = text.property("paintedWidth").toReal();
    const qreal left_padding = text.property("leftPadding").toReal();
    const qreal right_padding = text.property("rightPadding").toReal();
    qreal from = left_padding;
    switch (text.property("effectiveHorizontalAlignment").toInt()) {
    case Qt::AlignRight: from = text.width() - right_padding - painted; break;
    case Qt::AlignHCenter: from = (text.width() - painted) / 2; break;
    default: break;
    }
    const QRectF line = text.mapRectToScene(QRectF(from, 0, painted, text.height()));
    return line.left() < seen.left() - 1 || line.right() > seen.right() + 1;
}

// Every text a player can see, named or not: what it says, its box, and
// how wide it is laid out against its box (a text cut short says so).
void collect_texts(const QQuickItem& item, qreal opacity, const QRectF& scene, QJsonArray& out) {
    for (const QQuickItem* child : item.childItems()) {
        const qreal shown = opacity * child->opacity();
        if (!child->isVisible() || shown < 0.01) continue;
        const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
        // What a clipping parent (a scrolled list) hides is not seen.
        const QRectF seen = child->clip() ? scene.intersected(box) : scene;
        if (child->inherits("QQuickText")) {
            const QString text = child->property("text").toString();
            if (!text.trimmed().isEmpty() && box.intersects(scene))
                out.append(QJsonObject{
                    {QStringLiteral("missingGlyphs"), missing_glyphs(plain_text(*child), child->property("font").value<QFont>())},
                    {QStringLiteral("cutSideways"), cut_sideways(*child, scene)},
                    {QStringLiteral("id"), child->objectName()},
                    {QStringLiteral("text"), text},
                    {QStringLiteral("x"), box.x()},
                    {QStringLiteral("y"), box.y()},
                    {QStringLiteral("width"), child->width()},
                    {QStringLiteral("height"), child->height()},
                    {QStringLiteral("implicitWidth"), child->implicitWidth()},
                    {QStringLiteral("paintedWidth"), child->property("paintedWidth").toReal()},
                    {QStringLiteral("truncated"), child->property("truncated").toBool()},
                    {QStringLiteral("wraps"), child->property("wrapMode").toInt() != 0},
                    // The family its glyphs come from: a name no file gave falls back.
                    {QStringLiteral("family"), QFontInfo(child->property("font").value<QFont>()).family()},
                });
        }
        collect_texts(*child, shown, seen, out);
    }
}

}  // namespace

QJsonArray named_elements(const QQuickItem& root, const QImage& shot) {
    QJsonArray elements;
    collect_elements(root, shot, elements);
    return elements;
}

namespace {

// Whether an OpenGL driver of Mesa's is loaded in this process.
bool gl_driver_loaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    const QByteArray all = maps.readAll();
    return all.contains("_dri.so") || all.contains("libGLX_mesa") || all.contains("libEGL_mesa");
}

QString renderer_name(QQuickWindow& shown) {
    switch (shown.rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return QStringLiteral("software");
    case QSGRendererInterface::OpenGL: return QStringLiteral("opengl");
    default: return QStringLiteral("other");
    }
}

// The pointer's shape where the last move left it: a control that takes no
// click shows the arrow.
QString cursor_name(const QQuickWindow& shown) {
    switch (shown.cursor().shape()) {
    case Qt::ArrowCursor: return QStringLiteral("arrow");
    case Qt::PointingHandCursor: return QStringLiteral("pointing-hand");
    case Qt::IBeamCursor: return QStringLiteral("text");
    default: return QString::number(static_cast<int>(shown.cursor().shape()));
    }
}

// What the clipboard holds by format: its size, SHA-256 and first 8 bytes in
// hexadecimal. Only what this process put there (offscreen, every clipboard
// is the process's own): asking another owner could wait on it.
QJsonObject clipboard_facts() {
    QJsonObject held;
    QClipboard* board = QGuiApplication::clipboard();
    if (!board) return held;
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && !board->ownsClipboard()) return held;
    const QMimeData* data = board->mimeData();
    if (!data) return held;
    for (const QString& format : data->formats()) {
        const QByteArray bytes = data->data(format);
        held.insert(format, QJsonObject{
                                {QStringLiteral("bytes"), bytes.size()},
                                {QStringLiteral("sha256"),
                                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
                                {QStringLiteral("head"), QString::fromLatin1(bytes.left(8).toHex())},
                            });
    }
    return held;
}

}  // namespace

void save_test_grab(QQuickWindow& shown, const QString& folder) {
    QDir().mkpath(folder);
    const QImage shot = shown.grabWindow().convertToFormat(QImage::Format_RGB32);
    shot.save(folder + QStringLiteral("/window.png"));
    QJsonObject facts{
        {QStringLiteral("title"), shown.title()},
        {QStringLiteral("app_id"), QGuiApplication::desktopFileName()},
        {QStringLiteral("width"), shown.width()},
        {QStringLiteral("height"), shown.height()},
        {QStringLiteral("ids"), item_ids(*shown.contentItem())},
        {QStringLiteral("elements"), named_elements(*shown.contentItem(), shot)},
        {QStringLiteral("fonts"), font_families()},
        {QStringLiteral("renderer"), renderer_name(shown)},
        {QStringLiteral("gl_driver"), gl_driver_loaded()},
        {QStringLiteral("cursor"), cursor_name(shown)},
        {QStringLiteral("clipboard"), clipboard_facts()},
    };
    QJsonArray texts;
    collect_texts(*shown.contentItem(), 1, QRectF(0, 0, shown.width(), shown.height()), texts);
    facts.insert(QStringLiteral("texts"), texts);
    QFile file(folder + QStringLiteral("/window.json"));
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(facts).toJson());
}

void arm_test_grab(QQuickWindow& shown) {
    const QString folder = test_env::text("TORVANE_TEST_WINDOW_GRAB");
    if (folder.isEmpty()) return;
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&shown, &QQuickWindow::frameSwapped, &shown, [&shown, folder, once] {
        // Once, after the first frame is on screen (or the backdrop's last step).
        if (!backdrop_steps_done()) return;
        QObject::disconnect(*once);
        const bool stepped = test_env::is_set("TORVANE_TEST_BACKDROP_STEPS");
        QTimer::singleShot(0, &shown, [&shown, folder, stepped] {
            // What is shown first: the window's grab draws everything again.
            if (stepped && shown.screen()) {
                QDir().mkpath(folder);
                shown.screen()->grabWindow(shown.winId()).toImage().convertToFormat(QImage::Format_RGB32).save(
                    folder + QStringLiteral("/screen.png"));
            }
            save_test_grab(shown, folder);
            QGuiApplication::quit();
        });
    });
}

void arm_close_facts(QQuickWindow& shown) {
    const QString file = test_env::text("TORVANE_TEST_CLOSE_FACTS");
    if (file.isEmpty()) return;
    // FILE.ready once the first frame is on screen: input sent from then on is answered.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&shown, &QQuickWindow::frameSwapped, &shown, [file, once] {
        QObject::disconnect(*once);
        QFile ready(file + QStringLiteral(".ready"));
        if (ready.open(QIODevice::WriteOnly)) ready.close();
    });
    // Written once, before the window hides: on its close, or as the application quits (SIGTERM).
    auto written = std::make_shared<bool>(false);
    const auto write = [&shown, file, written] {
        if (std::exchange(*written, true)) return;
        const QJsonObject facts{
            {QStringLiteral("visibility"), static_cast<int>(shown.visibility())},
            {QStringLiteral("elements"), named_elements(*shown.contentItem(), QImage())},
        };
        QFile out(file);
        if (out.open(QIODevice::WriteOnly)) out.write(QJsonDocument(facts).toJson());
    };
    // The close event reaches the window before it hides.
    struct OnClose : QObject {
        std::function<void()> then;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Close) then();
            return false;
        }
    };
    auto* on_close = new OnClose;
    on_close->setParent(&shown);
    on_close->then = write;
    shown.installEventFilter(on_close);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &shown, write);
}

void arm_frame_timing(QQuickWindow& shown) {
    const QString frames = test_env::text("TORVANE_TEST_WINDOW_FRAMES");
    const auto comma = frames.indexOf(QLatin1Char(','));
    if (comma <= 0) return;
    const int wanted = frames.left(comma).toInt();
    const QString file = frames.mid(comma + 1);
    if (wanted <= 0 || file.isEmpty()) return;
    struct Timing {
        std::chrono::steady_clock::time_point began;
        double total_ms = 0;
        int frames = 0;
    };
    auto timing = std::make_shared<Timing>();
    QObject::connect(
        &shown, &QQuickWindow::beforeSynchronizing, &shown,
        [timing] { timing->began = std::chrono::steady_clock::now(); }, Qt::DirectConnection);
    QObject::connect(
        &shown, &QQuickWindow::frameSwapped, &shown,
        [timing, wanted, file, &shown] {
            timing->total_ms +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - timing->began).count();
            if (++timing->frames != wanted) return;
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(QJsonDocument(QJsonObject{{QStringLiteral("frames"), timing->frames},
                                                    {QStringLiteral("mean_ms"), timing->total_ms / timing->frames}})
                              .toJson());
            QTimer::singleShot(0, &shown, [] { QGuiApplication::quit(); });
        },
        Qt::DirectConnection);
}

bool& backdrop_steps_done() {
    static bool done = true;
    return done;
}

bool static_backdrop_requested() { return test_env::text("TORVANE_TEST_BACKDROP_STATIC") == QLatin1String("1"); }

}  // namespace window
