#include "window/test_hooks/test_pointer.hpp"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QKeySequence>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "window/start/app_actions.hpp"
#include "window/test_hooks/test_grab.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {

#if defined(TORVANE_TEST_HOOKS)
namespace {

QQuickItem* find_item(QQuickItem& root, const QString& id, bool hidden_too = false) {
    for (QQuickItem* child : root.childItems()) {
        if (child->objectName() == id && (hidden_too || child->isVisible())) return child;
        if (QQuickItem* found = find_item(*child, id, hidden_too)) return found;
    }
    return nullptr;
}

// The frame's pages (their switch's state), or none before the frame is made.
QQuickItem* page_block(QQuickItem& root) { return find_item(root, QStringLiteral("page-content"), true); }

// How many page switches the frame has shown.
int switches_shown(const QQuickItem* pages) { return pages ? pages->property("switchesShown").toInt() : 0; }

// Lists that draw only their rows in view offer `reveal(name)`: true once
// they moved to the row holding the element.
bool ask_lists_to_reveal(QQuickItem& root, const QString& id) {
    for (QQuickItem* child : root.childItems()) {
        if (!child->isVisible()) continue;
        if (child->metaObject()->indexOfMethod("reveal(QVariant)") >= 0) {
            QVariant revealed;
            QMetaObject::invokeMethod(child, "reveal", Q_RETURN_ARG(QVariant, revealed), Q_ARG(QVariant, id));
            if (revealed.toBool()) return true;
        }
        if (ask_lists_to_reveal(*child, id)) return true;
    }
    return false;
}

void send_mouse(QQuickWindow& window, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // A move changes no button: one naming a button would be taken for another press.
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, at, window.mapToGlobal(at), changed, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

// A step's words at its spaces, where a word in double quotes stays one
// (element ids such as "edition-Java Edition" hold a space).
QStringList step_words(const QString& step) {
    QStringList words;
    QString word;
    bool quoted = false, started = false;
    for (const QChar ch : step) {
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if (ch == QLatin1Char(' ') && !quoted) {
            if (started) words.append(word);
            word.clear();
            started = false;
        } else {
            word.append(ch);
            started = true;
        }
    }
    if (started) words.append(word);
    return words;
}

// A step's point: an item's fraction of its width at mid height, or window px.
std::optional<QPointF> step_point(QQuickWindow& window, const QStringList& words) {
    if (words.size() >= 3 && words[0] == QLatin1String("click-at")) return QPointF(words[1].toDouble(), words[2].toDouble());
    if (words.size() < 2) return std::nullopt;
    QQuickItem* item = find_item(*window.contentItem(), words[1]);
    if (!item) return std::nullopt;
    const double fraction = words.size() >= 3 ? words[2].toDouble() : 0.5;
    return item->mapToScene(QPointF(item->width() * fraction, item->height() / 2));
}

// "key K": through the window's own delivery, as a keyboard's press and release.
int play_key(QQuickWindow& window, const QStringList& words) {
    const QKeyCombination combination = QKeySequence::fromString(words[1])[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(&window, &press);
    QCoreApplication::sendEvent(&window, &release);
    return 40;
}

// "type TEXT": the rest of the step, spaces and all, one character's key at a
// time to the focused item.
int play_type(QQuickWindow& window, const QString& step, const QStringList& words) {
    const QString text = step.trimmed().mid(words[0].size()).trimmed();
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(&window, &press);
        QCoreApplication::sendEvent(&window, &release);
    }
    return 40;
}

// "focus ID": keyboard focus on the item, as Tab would leave it there.
int play_focus(QQuickWindow& window, const QString& step, const QStringList& words) {
    QQuickItem* item = find_item(*window.contentItem(), words[1]);
    if (!item) {
        qWarning("test pointer: no item for step '%s'", qPrintable(step));
        return 40;
    }
    item->forceActiveFocus(Qt::TabFocusReason);
    return 40;
}

// "reveal ID": scrolls every list holding the item until its top shows. A
// list that makes delegates only for the rows in view is first asked to bring
// the row holding it in.
int play_reveal(QQuickWindow& window, const QString& step, const QStringList& words) {
    QQuickItem* item = find_item(*window.contentItem(), words[1]);
    if (!item && ask_lists_to_reveal(*window.contentItem(), words[1])) item = find_item(*window.contentItem(), words[1]);
    if (!item) {
        qWarning("test pointer: no item for step '%s'", qPrintable(step));
        return 40;
    }
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        auto* content = up->property("contentItem").value<QQuickItem*>();
        if (!content || !up->property("contentY").isValid()) continue;
        // A list kept over the part of its rows the page's view shows moves with that view.
        if (up->property("followsOuterView").toBool()) continue;
        const QPointF top = item->mapToItem(content, QPointF(0, 0));
        // A list's header lies above its first row, at a negative origin.
        const double origin = up->property("originY").isValid() ? up->property("originY").toDouble() : 0.0;
        double wanted = std::max(origin, top.y() - 24);
        // An area that asks for it goes no further than a player could
        // scroll it (a page whose end is its own, never out of bounds).
        if (up->property("revealInBounds").toBool()) {
            const double end = origin + up->property("contentHeight").toDouble() - up->height();
            wanted = std::min(wanted, std::max(origin, end));
        }
        up->setProperty("contentY", wanted);
    }
    return 80;
}

// "drop FILE...", "drop-on ID FILE...", "drag-over ID FILE...": files dragged
// in from a file manager: enter, move and drop at the window's middle (or the
// named item's), as the window system delivers them.
int play_drop(QQuickWindow& window, const QString& step, const QStringList& words) {
    const bool on_item = words[0] != QLatin1String("drop");
    QPoint middle(window.width() / 2, window.height() / 2);
    if (on_item) {
        const auto at = step_point(window, {words[0], words[1]});
        if (!at) {
            qWarning("test pointer: no item for step '%s'", qPrintable(step));
            return 40;
        }
        middle = at->toPoint();
    }
    // A drag held over the item keeps its data until the next drag step
    // or the end of the run: the drop targets under it still read it.
    static std::unique_ptr<QMimeData> held;
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    // A "file:" word is the address as a file manager gives it, its bytes percent-encoded.
    for (qsizetype at = on_item ? 2 : 1; at < words.size(); ++at)
        urls.append(words[at].startsWith(QLatin1String("file:")) ? QUrl(words[at]) : QUrl::fromLocalFile(words[at]));
    data->setUrls(urls);
    QDragEnterEvent enter(middle, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(middle, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    if (words[0] == QLatin1String("drag-over")) {
        held = std::move(data);
        return 40;
    }
    QDropEvent drop(QPointF(middle), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return 40;
}

// "wheel ID DELTA [FRACTION]".
int play_wheel(QQuickWindow& window, const QString& step, const QStringList& words) {
    const auto middle = step_point(window, words.size() >= 4 ? QStringList{words[0], words[1], words[3]}
                                                             : QStringList{words[0], words[1]});
    if (!middle) {
        qWarning("test pointer: no item for step '%s'", qPrintable(step));
        return 40;
    }
    // As a touchpad sends it, in pixels, so a list moves at once rather than
    // flicking; then time for the list to settle (a press on a list still
    // moving would only stop it).
    const QPoint delta(0, words[2].toInt());
    QWheelEvent wheel(*middle, window.mapToGlobal(*middle), delta, delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // A time of its own, as a real wheel carries one: a list takes no
    // second wheel whose time has not moved on from the first.
    static const auto started = std::chrono::steady_clock::now();
    wheel.setTimestamp(1 + static_cast<quint64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - started)
                               .count()));
    QCoreApplication::sendEvent(&window, &wheel);
    return 1500;
}

// "click", "click-at X Y", "right-click", "press", "move", "hover" and
// "release", at an item's point or the window's.
int play_pointer(QQuickWindow& window, const QString& step, const QStringList& words) {
    const auto at = step_point(window, words);
    if (!at) {
        qWarning("test pointer: no item for step '%s'", qPrintable(step));
        return 40;
    }
    const QString& kind = words[0];
    if (kind == QLatin1String("click") || kind == QLatin1String("click-at")) {
        send_mouse(window, QEvent::MouseButtonPress, *at);
        send_mouse(window, QEvent::MouseButtonRelease, *at);
    } else if (kind == QLatin1String("right-click")) {
        send_mouse(window, QEvent::MouseButtonPress, *at, Qt::RightButton);
        send_mouse(window, QEvent::MouseButtonRelease, *at, Qt::RightButton);
    } else if (kind == QLatin1String("press")) {
        send_mouse(window, QEvent::MouseButtonPress, *at);
    } else if (kind == QLatin1String("move")) {
        send_mouse(window, QEvent::MouseMove, *at);
    } else if (kind == QLatin1String("hover")) {
        // A move with no button held, as a pointer passing over.
        QMouseEvent event(QEvent::MouseMove, *at, window.mapToGlobal(*at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    } else if (kind == QLatin1String("release")) {
        send_mouse(window, QEvent::MouseButtonRelease, *at);
    }
    return 40;
}

// Returns how long to wait before the next step.
int play(QQuickWindow& window, const QString& step) {
    const QStringList words = step_words(step);
    if (words.isEmpty()) return 0;
    const QString& kind = words[0];
    if (kind == QLatin1String("wait")) return words.size() > 1 ? words[1].toInt() : 0;
    if (kind == QLatin1String("key") && words.size() >= 2) return play_key(window, words);
    if (kind == QLatin1String("type") && words.size() >= 2) return play_type(window, step, words);
    if (kind == QLatin1String("action") && words.size() == 2) {
        // The application's action, as its menu item runs it.
        if (!trigger_app_action(words[1].toStdString())) qWarning("test pointer: no action for step '%s'", qPrintable(step));
        return 40;
    }
    if (kind == QLatin1String("focus") && words.size() == 2) return play_focus(window, step, words);
    if (kind == QLatin1String("reveal") && words.size() == 2) return play_reveal(window, step, words);
    if ((kind == QLatin1String("drop") && words.size() >= 2) || (kind == QLatin1String("drop-on") && words.size() >= 3) ||
        (kind == QLatin1String("drag-over") && words.size() >= 3))
        return play_drop(window, step, words);
    if (kind == QLatin1String("resize") && words.size() >= 3) {
        window.resize(words[1].toInt(), words[2].toInt());
        return 100;
    }
    if (kind == QLatin1String("wheel") && words.size() >= 3) return play_wheel(window, step, words);
    return play_pointer(window, step, words);
}

struct Player {
    QQuickWindow* window;
    QStringList steps;
    QString folder;
    std::function<bool()> busy;
    int next = 0;
    // The page switches shown by the last frame drawn.
    int switches_drawn = 0;
    QPointer<QQuickItem> pages = nullptr;
};

// Whether a page switched to is not on screen yet: still being made while the
// page before shows (an item of the same name there is not the one the step
// means), or made but not drawn yet. It is laid out in the frame that first
// draws it: before that its rows and tabs stand unplaced, and a click meant
// for one lands on another.
bool page_switching(Player& player) {
    if (!player.pages) player.pages = page_block(*player.window->contentItem());
    return player.pages &&
           (player.pages->property("switching").toBool() || switches_shown(player.pages) != player.switches_drawn);
}

// Polls until the work is back, then plays on; a wait that never ends says so
// and goes on, so the test fails on what it then reads rather than hanging.
void settle(std::shared_ptr<Player> player, int polls, void (*then)(std::shared_ptr<Player>)) {
    constexpr int poll_ms = 20, most_polls = 120'000 / poll_ms;
    if (!player->busy || !player->busy()) {
        QTimer::singleShot(40, player->window, [player, then] { then(player); });
        return;
    }
    if (polls >= most_polls) {
        qWarning("test pointer: the window's work did not finish");
        QTimer::singleShot(0, player->window, [player, then] { then(player); });
        return;
    }
    QTimer::singleShot(poll_ms, player->window, [player, polls, then] { settle(player, polls + 1, then); });
}

void play_next(std::shared_ptr<Player> player);
void play_step(std::shared_ptr<Player> player, const QString& step);
QString named_item(const QStringList& words);
void play_when_there(std::shared_ptr<Player> player, QString id, bool reveal, int polls);

// Polls until the named item shows (or, `gone`, no longer shows), for a minute at most.
void wait_for_item(std::shared_ptr<Player> player, QString id, bool gone, int polls, QString text = {}) {
    constexpr int poll_ms = 20, most_polls = 60'000 / poll_ms;
    QQuickItem* item = find_item(*player->window->contentItem(), id);
    // An item of the page before, shown while the one switched to is made, is not yet awaited.
    const bool there = item && (text.isEmpty() || item->property("text").toString().contains(text)) &&
                       (gone || !page_switching(*player));
    if (there != gone || polls >= most_polls) {
        if (polls >= most_polls) {
            if (text.isEmpty()) qWarning("test pointer: waited in vain for '%s'", qPrintable(id));
            else qWarning("test pointer: waited in vain for '%s' showing '%s'", qPrintable(id), qPrintable(text));
        }
        QTimer::singleShot(40, player->window, [player] { play_next(player); });
        return;
    }
    QTimer::singleShot(poll_ms, player->window,
                       [player, id, gone, polls, text] { wait_for_item(player, id, gone, polls + 1, text); });
}

// Polls until the file exists (the test's go-ahead), for a minute at most.
void wait_for_file(std::shared_ptr<Player> player, QString path, int polls) {
    constexpr int poll_ms = 20, most_polls = 60'000 / poll_ms;
    if (QFileInfo::exists(path) || polls >= most_polls) {
        if (polls >= most_polls) qWarning("test pointer: waited in vain for '%s'", qPrintable(path));
        QTimer::singleShot(40, player->window, [player] { play_next(player); });
        return;
    }
    QTimer::singleShot(poll_ms, player->window, [player, path, polls] { wait_for_file(player, path, polls + 1); });
}

// The steady clock's microseconds as a line added to `path`: the machine's
// monotonic clock, which every process reads alike.
void add_clock_line(const QString& path,
                    std::chrono::steady_clock::time_point read = std::chrono::steady_clock::now()) {
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(read.time_since_epoch());
    QFile file(path);
    if (file.open(QIODevice::Append)) file.write(QByteArray::number(static_cast<qint64>(now.count())) + '\n');
}

// A line of the microseconds since `began` added to the file.
void add_time_line(const QString& path, std::chrono::steady_clock::time_point began) {
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    QFile file(path);
    if (file.open(QIODevice::Append)) file.write(QByteArray::number(static_cast<qint64>(took.count())) + '\n');
}

// "timed FILE STEP drawn ID TEXT" after its step: the microseconds from
// `began` to the swap of the first frame made once the item shows the text.
// Each frame looks before its sync, at the item held (hidden ones too, so a
// toast's text is held before it shows); the poll, slow so as not to slow the
// work it times, finds the item and asks for a frame when none comes.
void time_to_drawn_frame(std::shared_ptr<Player> player, std::chrono::steady_clock::time_point began, QString id,
                         QString text, QString path) {
    struct Watch {
        QPointer<QQuickItem> item;
        QMetaObject::Connection frame, swap;
        bool armed = false;
        int polls = 0;
        std::function<void()> poll;
    };
    auto watch = std::make_shared<Watch>();
    QQuickWindow* window = player->window;
    const auto shows = [watch, text] {
        return watch->item && watch->item->isVisible() && watch->item->property("text").toString().contains(text);
    };
    const auto finish = [player, watch, began, path](bool shown) {
        QObject::disconnect(watch->frame);
        QObject::disconnect(watch->swap);
        if (shown) add_time_line(path, began);
        QTimer::singleShot(40, player->window, [player, watch] {
            watch->poll = nullptr;  // lets go of itself
            play_next(player);
        });
    };
    watch->frame = QObject::connect(
        window, &QQuickWindow::afterAnimating, window,
        [window, watch, shows, finish] {
            if (watch->armed || !shows()) return;
            watch->armed = true;
            watch->swap = QObject::connect(window, &QQuickWindow::frameSwapped, window, [finish] { finish(true); });
        },
        Qt::DirectConnection);
    watch->poll = [window, watch, shows, finish, id] {
        if (watch->armed) return;
        if (++watch->polls > 3'750) return finish(false);
        // The first of the name is held; every eighth poll a shown twin is looked for.
        if (!watch->item) watch->item = find_item(*window->contentItem(), id, true);
        if (!shows() && watch->polls % 8 == 0)
            if (auto* shown = find_item(*window->contentItem(), id)) watch->item = shown;
        if (shows()) window->update();
        QTimer::singleShot(16, window, [watch] {
            if (watch->poll) watch->poll();
        });
    };
    watch->poll();
}

// Runs `then` once a page switched to is made and shown (a minute at most):
// a grab is of the page the steps switched to, never of the one before it.
void once_switched(std::shared_ptr<Player> player, std::function<void()> then, int polls = 0) {
    constexpr int poll_ms = 20, most_polls = 60'000 / poll_ms;
    if (!page_switching(*player) || polls >= most_polls) {
        if (polls >= most_polls) qWarning("test pointer: waited in vain for the page switched to");
        return then();
    }
    // A page made but not drawn yet waits for a frame: one is asked for.
    if (!player->pages->property("switching").toBool()) player->window->update();
    QTimer::singleShot(poll_ms, player->window,
                       [player, then = std::move(then), polls] { once_switched(player, then, polls + 1); });
}

// After the last step: one more frame, so its change is on screen, then the
// grab the run asked for and the end.
void finish_run(std::shared_ptr<Player> player, bool switched = false) {
    if (!switched) return once_switched(player, [player] { finish_run(player, true); });
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(player->window, &QQuickWindow::frameSwapped, player->window, [player, once] {
        QObject::disconnect(*once);
        QTimer::singleShot(0, player->window, [player] {
            if (!player->folder.isEmpty()) save_test_grab(*player->window, player->folder);
            QGuiApplication::quit();
        });
    });
    player->window->update();
}

// "stamp-click FILE ID": a benchmark whose reading starts at the click: the
// walk of the scene for the item comes before the clock is read, the file's
// write after the click.
void stamp_click(std::shared_ptr<Player> player, const QString& step, const QStringList& words) {
    if (const auto at = step_point(*player->window, {words[0], words[2]})) {
        const auto pressed = std::chrono::steady_clock::now();
        send_mouse(*player->window, QEvent::MouseButtonPress, *at);
        send_mouse(*player->window, QEvent::MouseButtonRelease, *at);
        add_clock_line(words[1], pressed);
    } else {
        qWarning("test pointer: no item for step '%s'", qPrintable(step));
    }
    play_next(player);
}

// Runs `then` once the next frame is swapped, so the last step's change is drawn.
void after_next_frame(std::shared_ptr<Player> player, std::function<void()> then, bool switched = false) {
    if (!switched)
        return once_switched(player, [player, then = std::move(then)] { after_next_frame(player, then, true); });
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(player->window, &QQuickWindow::frameSwapped, player->window,
                             [player, once, then = std::move(then)] {
                                 QObject::disconnect(*once);
                                 QTimer::singleShot(0, player->window, then);
                             });
    player->window->update();
}

// "grab-facts FOLDER": window.png and window.json as the run's end writes
// them, mid-run, so one run can keep several pages.
void grab_facts(std::shared_ptr<Player> player, const QString& folder) {
    after_next_frame(player, [player, folder] {
        save_test_grab(*player->window, folder);
        play_next(player);
    });
}

// "grab FILE": the next frame, so the last step's change is drawn.
void grab_picture(std::shared_ptr<Player> player, const QString& path) {
    after_next_frame(player, [player, path] {
        QDir().mkpath(QFileInfo(path).absolutePath());
        player->window->grabWindow().convertToFormat(QImage::Format_RGB32).save(path);
        play_next(player);
    });
}

// The microseconds from `began` until the item shows the text, a line added to `path`.
void time_until_text(std::shared_ptr<Player> player, std::chrono::steady_clock::time_point began, QString id,
                     QString text, QString path) {
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [player, poll, began, id, text, path](int polls) {
        QQuickItem* item = find_item(*player->window->contentItem(), id);
        if (!(item && item->property("text").toString().contains(text)) && polls < 30'000) {
            QTimer::singleShot(2, player->window, [poll, polls] { (*poll)(polls + 1); });
            return;
        }
        if (polls < 30'000) add_time_line(path, began);
        QTimer::singleShot(40, player->window, [player, poll] {
            *poll = nullptr;  // lets go of itself
            play_next(player);
        });
    };
    (*poll)(0);
}

// "timed FILE STEP": the step, then the next frame; the microseconds between
// them are a line added to FILE (the benchmarks' keystroke).
// "timed FILE STEP until ID TEXT": until the item shows that text instead
// (work the step started, such as a save, to its answer).
// "timed FILE STEP drawn ID TEXT": until the frame swapped after the item
// shows it, so the time holds the drawing of that frame too.
void play_timed(std::shared_ptr<Player> player, const QString& step, const QStringList& words) {
    QString rest = step.trimmed().mid(words[0].size()).trimmed().mid(words[1].size()).trimmed();
    auto until = rest.indexOf(QLatin1String(" until "));
    const bool drawn = until < 0 && (until = rest.indexOf(QLatin1String(" drawn "))) > 0;
    if (until > 0) {
        const QString awaited = rest.mid(until + 7).trimmed();
        rest = rest.left(until);
        const auto space = awaited.indexOf(QLatin1Char(' '));
        const QString id = space < 0 ? awaited : awaited.left(space);
        const QString text = space < 0 ? QString() : awaited.mid(space + 1);
        const auto began = std::chrono::steady_clock::now();
        play(*player->window, rest);
        if (drawn) return time_to_drawn_frame(player, began, id, text, words[1]);
        return time_until_text(player, began, id, text, words[1]);
    }
    const auto began = std::chrono::steady_clock::now();
    const int wait = play(*player->window, rest);
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(player->window, &QQuickWindow::frameSwapped, player->window,
                             [player, once, began, wait, path = words[1]] {
                                 QObject::disconnect(*once);
                                 add_time_line(path, began);
                                 QTimer::singleShot(wait, player->window, [player] { play_next(player); });
                             });
    player->window->update();
}

// "stamp FILE ID TEXT": the clock, a line added to FILE, at the first frame
// swapped once the item shows the text.
void stamp_when_shown(std::shared_ptr<Player> player, const QString& step, const QStringList& words) {
    const QString text = step.trimmed().mid(words[0].size()).trimmed().mid(words[1].size()).trimmed()
                             .mid(words[2].size()).trimmed();
    // The item is looked for again only when gone: a walk of the whole
    // scene every millisecond would slow the work it times.
    auto poll = std::make_shared<std::function<void(int)>>();
    auto item = std::make_shared<QPointer<QQuickItem>>();
    *poll = [player, poll, item, id = words[2], text, path = words[1]](int polls) {
        if (!*item) *item = find_item(*player->window->contentItem(), id);
        if (!(*item && (*item)->property("text").toString().contains(text)) && polls < 60'000) {
            QTimer::singleShot(1, player->window, [poll, polls] { (*poll)(polls + 1); });
            return;
        }
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(player->window, &QQuickWindow::frameSwapped, player->window,
                                 [player, once, poll, path, shown = polls < 60'000] {
                                     QObject::disconnect(*once);
                                     if (shown) add_clock_line(path);
                                     QTimer::singleShot(40, player->window, [player, poll] {
                                         *poll = nullptr;  // lets go of itself
                                         play_next(player);
                                     });
                                 });
        player->window->update();
    };
    (*poll)(0);
}

// "wait-for ID [TEXT]": the text is the rest of the step, spaces and all.
void wait_for_text(std::shared_ptr<Player> player, const QString& step, const QStringList& words) {
    const QString rest = step.trimmed().mid(words[0].size()).trimmed();
    const bool quoted = rest.startsWith(QLatin1Char('"'));
    const auto space = rest.indexOf(QLatin1Char(' '), quoted ? std::max<qsizetype>(rest.indexOf(QLatin1Char('"'), 1), 0) : 0);
    wait_for_item(player, words[1], false, 0, space < 0 ? QString() : rest.mid(space + 1).trimmed());
}

void play_next(std::shared_ptr<Player> player) {
    if (player->next >= player->steps.size()) return finish_run(player);
    const QString& step = player->steps[player->next++];
    const QStringList words = step_words(step);
    if (const QString id = named_item(words); !id.isEmpty()) {
        const bool reveal = words[0] == QLatin1String("reveal");
        return play_when_there(player, id, reveal, 0);
    }
    play_step(player, step);
}

void play_step(std::shared_ptr<Player> player, const QString& step) {
    if (step.trimmed() == QLatin1String("settle")) return settle(player, 0, &play_next);
    const QStringList words = step_words(step);
    const QString kind = words.isEmpty() ? QString() : words[0];
    if (words.size() == 2 && kind == QLatin1String("touch")) {
        QFile(words[1]).open(QIODevice::WriteOnly);
        QTimer::singleShot(0, player->window, [player] { play_next(player); });
        return;
    }
    if (words.size() == 2 && kind == QLatin1String("stamp")) {
        // The next step at once, with no frame between: a benchmark ends its
        // reading in another process (a game's first line) on the same clock.
        add_clock_line(words[1]);
        return play_next(player);
    }
    if (words.size() == 3 && kind == QLatin1String("stamp-click")) return stamp_click(player, step, words);
    if (words.size() == 2 && kind == QLatin1String("grab-facts")) return grab_facts(player, words[1]);
    if (words.size() == 2 && kind == QLatin1String("grab")) return grab_picture(player, words[1]);
    if (words.size() >= 3 && kind == QLatin1String("timed")) return play_timed(player, step, words);
    if (words.size() >= 4 && kind == QLatin1String("stamp")) return stamp_when_shown(player, step, words);
    if (words.size() == 2 && kind == QLatin1String("wait-file")) return wait_for_file(player, words[1], 0);
    if (words.size() == 2 && kind == QLatin1String("wait-gone")) return wait_for_item(player, words[1], true, 0);
    if (words.size() >= 2 && kind == QLatin1String("wait-for")) return wait_for_text(player, step, words);
    const int wait = play(*player->window, step);
    QTimer::singleShot(wait, player->window, [player] { play_next(player); });
}

// The item a step acts on by name, or nothing for a step that names none.
QString named_item(const QStringList& words) {
    if (words.isEmpty()) return {};
    const QString& kind = words[0];
    const auto is = [&kind](const char* name) { return kind == QLatin1String(name); };
    if ((is("click") || is("right-click") || is("press") || is("move") || is("release") || is("hover")) &&
        words.size() >= 2)
        return words[1];
    if ((is("wheel") || is("drop-on") || is("drag-over")) && words.size() >= 3) return words[1];
    if ((is("focus") || is("reveal")) && words.size() == 2) return words[1];
    if (is("stamp-click") && words.size() == 3) return words[2];
    // "timed FILE STEP ...": the item of its step.
    if (is("timed") && words.size() >= 3) return named_item(words.mid(2));
    return {};
}

// Before a step that acts on a named item, nothing until that item is made, as
// "wait-for" waits (a minute at most): a page switched to is made over the
// next frames, so its items come a few frames after the click that asked for
// it. A step whose item shows already is played at once, and so is one whose
// item is made but hidden while no page is being made (as before: a script
// may act on a hidden item on purpose, and it is not coming). A list that
// makes rows only in view is asked to bring a revealed row in on each poll.
void play_when_there(std::shared_ptr<Player> player, QString id, bool reveal, int polls) {
    constexpr int poll_ms = 20, most_polls = 60'000 / poll_ms;
    QQuickItem& root = *player->window->contentItem();
    // The page switched to is laid out in the frame that first shows it: the
    // step waits for that frame, as a player sees the page before a click.
    if (page_switching(*player))
        return after_next_frame(player, [player, id, reveal, polls] { play_when_there(player, id, reveal, polls); });
    const bool there =
        find_item(root, id) || (reveal && ask_lists_to_reveal(root, id)) || find_item(root, id, true);
    if (!there && polls < most_polls) {
        QTimer::singleShot(poll_ms, player->window,
                           [player, id, reveal, polls] { play_when_there(player, id, reveal, polls + 1); });
        return;
    }
    if (!there) qWarning("test pointer: waited in vain for '%s'", qPrintable(id));
    play_step(player, player->steps[player->next - 1]);
}

}  // namespace

bool arm_test_pointer(QQuickWindow& shown, std::function<bool()> busy) {
    const QString steps = test_env::text("TORVANE_TEST_POINTER");
    if (steps.isEmpty()) return false;
    auto player = std::make_shared<Player>(Player{&shown, steps.split(QLatin1Char(';'), Qt::SkipEmptyParts),
                                                  test_env::text("TORVANE_TEST_WINDOW_GRAB"), std::move(busy)});
    // Each frame drawn records the page switches it showed, before a step's
    // own wait for that frame hears of it (the window draws on this thread).
    QObject::connect(&shown, &QQuickWindow::frameSwapped, &shown, [weak = std::weak_ptr<Player>(player)] {
        if (const auto live = weak.lock()) {
            if (!live->pages) live->pages = page_block(*live->window->contentItem());
            live->switches_drawn = switches_shown(live->pages);
        }
    });
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&shown, &QQuickWindow::frameSwapped, &shown, [player, once] {
        QObject::disconnect(*once);
        QTimer::singleShot(0, player->window, [player] { play_next(player); });
    });
    return true;
}
#else
bool arm_test_pointer(QQuickWindow&, std::function<bool()>) { return false; }
#endif

}  // namespace window
