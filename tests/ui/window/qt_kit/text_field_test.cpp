// The text field item offscreen: real Qt key, input-method and mouse events
// reach the field's LineEdit, Tab leaves it, a secret never reaches the
// clipboard, and presses map back through the layout its row recorded.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scoped.hpp"
#include "line_edit/text_fields.hpp"
#include "qt_kit/field_ids.hpp"
#include "qt_kit/kit_bridge.hpp"
#include "qt_kit/text_field_item.hpp"

// Fontconfig keeps its process-long caches until exit; never ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libfreetype.so\n"; }

namespace qt_kit {
namespace {

// A window with two fields side by side; the first has the focus. 99 px show 10 characters.
struct Fields {
    QQuickWindow window;
    TextFieldItem* first = new TextFieldItem(window.contentItem());
    TextFieldItem* second = new TextFieldItem(window.contentItem());
    Fields() {
        window.resize(400, 100);
        first->setSize({99, 36});
        second->setPosition({200, 0});
        second->setSize({99, 36});
        window.show();
        first->forceActiveFocus();
    }
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(&window, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods, text);
        QCoreApplication::sendEvent(&window, &up);
    }
    // One key per character, with the text it produces.
    void type(const QString& text) {
        for (const QChar c : text) {
            const int code = c == ' ' ? Qt::Key_Space : (c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - 'a') : c.unicode());
            key(code, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        }
    }
    void command(int key_code, Qt::KeyboardModifiers more = Qt::NoModifier) {
        // Control+letter produces a control character, which the field must not type.
        const QString text = key_code >= Qt::Key_A && key_code <= Qt::Key_Z ? QString(QChar(key_code - Qt::Key_A + 1)) : QString();
        key(key_code, Qt::ControlModifier | more, text);
    }
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

TEST(TextFieldItem, QtKeysNameTheFieldsKeys) {
    struct Case {
        int key;
        QString text;
        std::string name;
    };
    const Case cases[] = {
        {Qt::Key_A, "a", "a"},           {Qt::Key_A, "A", "a"},           {Qt::Key_Z, "\x1a", "z"},
        {Qt::Key_Left, "", "left"},      {Qt::Key_Right, "", "right"},    {Qt::Key_Home, "", "home"},
        {Qt::Key_End, "", "end"},        {Qt::Key_Return, "\r", "enter"}, {Qt::Key_Enter, "\r", "enter"},
        {Qt::Key_Escape, "\x1b", "escape"}, {Qt::Key_Backspace, "\b", "backspace"},
        {Qt::Key_Delete, "\x7f", "delete"}, {Qt::Key_Space, " ", "space"}, {Qt::Key_Tab, "\t", "tab"},
        {Qt::Key_Backtab, "", "tab"},    {Qt::Key_5, "5", "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(field_key_name(c.key, c.text), c.name) << c.name;

    EXPECT_TRUE(field_modifiers(Qt::ControlModifier).command);
    EXPECT_TRUE(field_modifiers(Qt::MetaModifier).command);
    EXPECT_FALSE(field_modifiers(Qt::AltModifier).command);  // Alt is not looked at
    EXPECT_TRUE(field_modifiers(Qt::ShiftModifier | Qt::AltModifier).shift);
}

// Typing, moving, undoing and scrolling through real key events, as the field's own keys do.
TEST(TextFieldItem, KeyEventsEditTheFocusedField) {
    Fields f;
    ASSERT_TRUE(f.first->hasActiveFocus());
    EXPECT_EQ(f.first->visible_chars(), 10);

    // a, b, space, c, d: two undo steps.
    f.type("ab cd");
    EXPECT_EQ(f.first->text(), "ab cd");
    EXPECT_EQ(f.first->caret_at(), 1);
    f.command(Qt::Key_Z);
    EXPECT_EQ(f.first->text(), "ab ");
    f.command(Qt::Key_Z);
    EXPECT_EQ(f.first->text(), "");
    f.command(Qt::Key_Z, Qt::ShiftModifier);  // redo
    EXPECT_EQ(f.first->text(), "ab ");

    // Shift+Left twice from the end of "abc" selects "bc"; Left then puts the caret at 1.
    f.first->setText("abc");
    f.key(Qt::Key_Left, Qt::ShiftModifier);
    f.key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(f.first->selected(), "bc");
    EXPECT_EQ(f.first->before(), "a");
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.first->cursor(), 1);
    EXPECT_EQ(f.first->selected(), "");

    // Fifteen characters in a ten-character window scroll by five; Home shows the start again.
    f.first->setText("");
    f.type("abcdefghijklmno");
    EXPECT_EQ(f.first->scroll(), 5);
    EXPECT_EQ(f.first->before(), "fghijklmno");
    f.key(Qt::Key_Home);
    EXPECT_EQ(f.first->scroll(), 0);
    EXPECT_EQ(f.first->after(), "abcdefghij");

    // A Control key with no meaning travels on and types nothing.
    f.command(Qt::Key_Q);
    EXPECT_EQ(f.first->text(), "abcdefghijklmno");
}

TEST(TextFieldItem, TabLeavesTheFieldEnterSubmitsEscapeDropsTheFocus) {
    Fields f;
    f.type("ab");
    f.key(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_TRUE(f.second->hasActiveFocus());
    EXPECT_EQ(f.first->text(), "ab");  // no tab typed
    EXPECT_EQ(f.first->caret_at(), 0);  // the caret is drawn only in the focused field
    f.type("cd");
    EXPECT_EQ(f.second->text(), "cd");

    int submitted = 0, cancelled = 0;
    QObject::connect(f.second, &TextFieldItem::submitted, [&] { ++submitted; });
    QObject::connect(f.second, &TextFieldItem::cancelled, [&] { ++cancelled; });
    f.key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(submitted, 1);
    EXPECT_TRUE(f.second->hasActiveFocus());
    f.key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(f.second->hasActiveFocus());
    EXPECT_EQ(f.second->text(), "cd");
}

TEST(TextFieldItem, InputMethodCommitsTypeLikeKeys) {
    Fields f;
    f.type("ab");
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    QCoreApplication::sendEvent(f.first, &commit);
    EXPECT_EQ(f.first->text(), QString::fromUtf8("ab\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(f.first->cursor(), 5);  // characters, not bytes
    // It joined the typing step before it.
    f.command(Qt::Key_Z);
    EXPECT_EQ(f.first->text(), "");

    // A pending select-all turns into the selection the commit replaces.
    f.first->setText("old");
    f.first->setSelectAllPending(true);
    EXPECT_EQ(f.first->selected(), "old");  // drawn all selected while it waits
    QInputMethodEvent next;
    next.setCommitString("new");
    QCoreApplication::sendEvent(f.first, &next);
    EXPECT_EQ(f.first->text(), "new");
    EXPECT_FALSE(f.first->select_all_pending());
}

// Copy and cut of a masked field write nothing and cut removes nothing; a plain
// field's copy reaches the clipboard file, and paste takes the first line.
TEST(TextFieldItem, ClipboardKeysAndTheSecretField) {
    support::TempDir dir;
    const auto file = dir / "clipboard.txt";
    support::ScopedEnv env{{"TORVANE_LAUNCHER_CLIPBOARD", file.string()}};
    Fields f;
    f.first->setText("token-123");
    f.first->setMasked(true);
    EXPECT_EQ(f.first->before(), QString::fromUtf8("\u2022").repeated(9));
    f.command(Qt::Key_A);
    f.command(Qt::Key_C);
    f.command(Qt::Key_X);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(f.first->text(), "token-123");

    f.first->setMasked(false);
    f.command(Qt::Key_A);
    f.command(Qt::Key_C);
    EXPECT_EQ(read_file(file), "token-123");
    f.command(Qt::Key_X);
    EXPECT_EQ(f.first->text(), "");

    QGuiApplication::clipboard()->setText("x\r\ny");
    f.command(Qt::Key_V);
    EXPECT_EQ(f.first->text(), "x");
}

// Presses go through the row's recorded layout and the real text engine.
TEST(TextFieldItem, PressesAndDragsMapThroughTheRecordedRow) {
    Fields f;
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(14);
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('m'));
    f.first->setSize({24 + 7.5 * 20, 36});
    f.first->setText("hello world");
    LineLayoutRecorder row(f.first);
    row.setPosition({12, 8});
    row.setSize({150, 20});
    row.setField(f.first);
    row.setProperty("font", font);

    const auto press = [&](double chars, ulong at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPointF p(12 + advance * chars, 18);
        QMouseEvent down(QEvent::MouseButtonPress, p, p, p, Qt::LeftButton, Qt::LeftButton, mods);
        down.setTimestamp(at);
        QCoreApplication::sendEvent(&f.window, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, p, p, p, Qt::LeftButton, Qt::NoButton, mods);
        up.setTimestamp(at);
        QCoreApplication::sendEvent(&f.window, &up);
    };

    // Before the row was ever laid out a press maps to nothing.
    press(3.2, 1000);
    EXPECT_EQ(f.first->cursor(), 11);
    row.record_now();
    press(3.2, 5000);
    EXPECT_EQ(f.first->cursor(), 3);
    // A second click soon after selects the word, a third the whole text.
    press(3.2, 5100);
    EXPECT_EQ(f.first->selected(), "hello");
    press(3.2, 5200);
    EXPECT_EQ(f.first->selected(), "hello world");
    // Shift extends from the anchor.
    press(1.1, 9000);
    press(4.1, 12000, Qt::ShiftModifier);
    EXPECT_EQ(f.first->selected(), "ell");

    // A drag with the button held moves the caret while over the field, not outside it.
    const QPointF start(12 + advance * 0.2, 18);
    QMouseEvent down(QEvent::MouseButtonPress, start, start, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    down.setTimestamp(20000);
    QCoreApplication::sendEvent(&f.window, &down);
    const QPointF over(12 + advance * 5.1, 18);
    QMouseEvent move(QEvent::MouseMove, over, over, over, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.window, &move);
    EXPECT_EQ(f.first->selected(), "hello");
    const QPointF outside(12 + advance * 8.1, 80);
    QMouseEvent away(QEvent::MouseMove, outside, outside, outside, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.window, &away);
    EXPECT_EQ(f.first->selected(), "hello");
    QMouseEvent up(QEvent::MouseButtonRelease, outside, outside, outside, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.window, &up);

    // A masked row is measured on its bullets, one per character.
    f.first->setMasked(true);
    row.record_now();
    ASSERT_TRUE(f.first->edit().layout->has_value());
    EXPECT_TRUE((*f.first->edit().layout)->masked);
    QFont bullets = font;
    const double bullet = QFontMetricsF(bullets).horizontalAdvance(QString::fromUtf8("\u2022"));
    const QPointF at(12 + bullet * 2.2, 18);
    QMouseEvent masked(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    masked.setTimestamp(40000);
    QCoreApplication::sendEvent(&f.window, &masked);
    EXPECT_EQ(f.first->cursor(), 2);
}

// QML names each field as its element id does (FieldId.Port is "field-Port"),
// so a field written by name is the one the Launcher means.
TEST(TextFieldItem, QmlNamesEachFieldAsItsElementIdDoes) {
    const QMetaEnum names = QMetaEnum::fromType<FieldId::Value>();
    ASSERT_EQ(names.keyCount(), line_edit::FIELD_COUNT);
    for (int i = 0; i < names.keyCount(); ++i)
        EXPECT_EQ(line_edit::field_by_name(names.key(i)), std::optional(static_cast<std::uint8_t>(names.value(i))))
            << names.key(i);
    register_kit_types();
    QQmlEngine engine;
    QQmlComponent object(&engine);
    object.setData("import QtQml\nimport Torvane.Kit\n"
                   "QtObject { property int port: FieldId.Port; property int code: FieldId.FriendCode }",
                   QUrl());
    std::unique_ptr<QObject> made(object.create());
    ASSERT_TRUE(made) << object.errorString().toStdString();
    EXPECT_EQ(made->property("port").toInt(), line_edit::id_of(line_edit::TextField::Port));
    EXPECT_EQ(made->property("code").toInt(), line_edit::id_of(line_edit::TextField::FriendCode));
}

// Fields by id are the Launcher's: two items of one id edit one state, the access
// token's is masked, and the focus and a pending select-all are kept there.
TEST(TextFieldItem, FieldsByIdAreTheLaunchersState) {
    register_kit_types();
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(400, 100);
    QQmlComponent scene(&engine);
    scene.setData("import QtQuick\nimport Torvane.Kit\nItem { width: 400; height: 100\n"
                  " TextFieldItem { objectName: 'token'; fieldId: 7; width: 200; height: 36 }\n"
                  " TextFieldItem { objectName: 'again'; fieldId: 7; y: 50; width: 200; height: 36 } }",
                  QUrl());
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(scene.create()));
    ASSERT_TRUE(root) << scene.errorString().toStdString();
    root->setParentItem(window.contentItem());
    window.show();
    auto* token = root->findChild<TextFieldItem*>("token");
    auto* again = root->findChild<TextFieldItem*>("again");
    ASSERT_TRUE(token && again);
    auto* kit = engine.singletonInstance<Kit*>(qmlTypeId("Torvane.Kit", 1, 0, "Kit"));
    ASSERT_TRUE(kit);
    auto& fields = kit->launcher().text_fields;

    EXPECT_TRUE(token->masked());
    token->forceActiveFocus();
    EXPECT_EQ(fields.focused, 7);
    const auto key = [&](int code, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &down);
    };
    key(Qt::Key_A, "a");
    key(Qt::Key_B, "b");
    EXPECT_EQ(fields.field(7)->text, "ab");
    EXPECT_EQ(again->text(), "ab");

    // The Launcher asks for select-all: the next key replaces the whole text and uses it up.
    fields.select_all_pending = 7;
    kit->launcher_redrawn();
    EXPECT_EQ(token->selected(), QString::fromUtf8("\u2022\u2022"));  // shown all selected, as bullets
    key(Qt::Key_C, "c");
    EXPECT_EQ(fields.field(7)->text, "c");
    EXPECT_FALSE(fields.select_all_pending);

    token->setFocus(false);
    EXPECT_FALSE(fields.focused);
}

}  // namespace qt_kit
