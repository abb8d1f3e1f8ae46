// Who owns the parts of a parsed tree: whatever leaves the tree, or changes
// inside it, must not point into the storage freed with the tree. Run under
// ASan and leak checks, a wrong owner shows as a use after free or a leak.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace {

// Texts past a small string, so each one needs storage of its own.
constexpr std::string_view document =
    R"({"name":"a name longer than any small string","list":[1,"second element, also a long text",)"
    R"({"inner":"an inner text that is long enough","n":-2}],"flag":true,"empty":[],"none":{}})";

// A failed parse is noted with EXPECT and the caller goes on with a null value, because ASSERT
// cannot be used in a function that returns something. The error text after << is evaluated only
// on failure, so error() is not called on a good result.
json::Value parsed(std::string_view text = document) {
    auto value = json::parse(text);
    EXPECT_TRUE(value) << value.error().text();
    return value ? std::move(*value) : json::Value();
}

// The targets are declared outside the inner block, so the tree is destroyed first and the checks
// after it read only what the parts hold themselves.
TEST(Ownership, PartsTakenOutOutliveTheTree) {
    json::Value copied, moved, element, whole;
    json::String text;
    json::Member member;
    {
        json::Value tree = parsed();
        const json::Value& view = tree;
        copied = *view.find("name");
        // Moving a part out of a living tree leaves the source as it was. The list moved on the
        // next line still prints its third element, and the copy of the whole tree made last still
        // equals the document. Only a move of the top empties it, as a later test shows.
        element = std::move(tree.find("list")->as_array()->at(2));
        moved = std::move(*tree.find("list"));
        text = *view.find("name")->as_string();
        member = view.as_object()->front();
        whole = view;
    }
    EXPECT_EQ(copied, json::Value("a name longer than any small string"));
    EXPECT_EQ(json::to_string(moved),
              R"([1,"second element, also a long text",{"inner":"an inner text that is long enough","n":-2}])");
    EXPECT_EQ(json::to_string(element), R"({"inner":"an inner text that is long enough","n":-2})");
    EXPECT_EQ(text, "a name longer than any small string");
    EXPECT_EQ(member.first, "name");
    EXPECT_EQ(json::to_string(whole), document);
}

// The steps mix parsed parts with values that own their text, so one container holds both kinds
// when it grows, shrinks and is freed.
TEST(Ownership, ChangesToAParsedTree) {
    json::Value tree = parsed();
    auto* list = tree.find("list")->as_array();
    // The list starts as [1, text, object]. After the push, the erase and the insert it is [7,
    // text, object, pushed], so index 1 below is the parsed text and index 2 the parsed object.
    list->push_back(json::Value("a pushed text that is long enough to own"));
    list->erase(list->begin());
    list->insert(list->begin(), json::Value(7));
    (*list)[1] = json::Value("replaced text in place, long enough to own");
    *(*list)[2].find("inner")->as_string() = "changed inner text, long enough to own";
    (*list)[2].set("added", json::Value("a new member with a long text value"));
    // Setting a key that is present replaces its value in place, so "flag" keeps its position
    // between "list" and "empty". A new key, like "added" above, goes to the end.
    tree.set("flag", json::Value(false));
    tree.find("empty")->as_array()->push_back(json::Value(1));
    // Drops the last member, "none", which is why the expected text ends with "empty".
    tree.as_object()->pop_back();
    EXPECT_EQ(json::to_string(tree),
              R"({"name":"a name longer than any small string","list":[7,"replaced text in place, long enough to own",)"
              R"({"inner":"changed inner text, long enough to own","n":-2,"added":"a new member with a long text value"},)"
              R"("a pushed text that is long enough to own"],"flag":false,"empty":[1]})");
    // Clearing destroys parsed, replaced and pushed elements together, while the tree they belong
    // to lives on.
    tree.find("list")->as_array()->clear();
    EXPECT_EQ(json::to_string(*tree.find("list")), "[]");
}

TEST(Ownership, MovingTheTopMovesItsStorage) {
    std::vector<json::Value> kept;
    std::optional<json::Value> held;
    {
        json::Value tree = parsed();
        json::Value second = std::move(tree);
        // The moved-from top is a plain null and no longer refers to the storage, so destroying
        // both values must not free it twice.
        EXPECT_TRUE(tree.is_null());
        // Nothing is reserved, so the vector has to grow on the way to 21 trees and relocate the
        // ones it holds; each must keep its own storage through that.
        for (int i = 0; i < 20; ++i) kept.push_back(parsed(R"(["a text in each tree, long enough to own"])"));
        kept.push_back(std::move(second));
        // The document moves from the last slot into the optional, and pop_back then destroys the
        // emptied slot. The document must survive this, and 20 small trees remain.
        held = std::move(kept.back());
        kept.pop_back();
    }
    ASSERT_TRUE(held);
    EXPECT_EQ(json::to_string(*held), document);
    for (const auto& tree : kept) EXPECT_EQ(json::to_string(tree), R"(["a text in each tree, long enough to own"])");
    // Assigning over a held tree drops the whole document and takes on the storage of the new one.
    held = parsed("[1]");
    EXPECT_EQ(json::to_string(*held), "[1]");
}

// Each source here lies inside the target or is the target itself, so an assignment that frees the
// old content before it reads the new one would read freed memory.
TEST(Ownership, PartsTakeThemselvesAndTheirOwnElements) {
    json::Value tree = parsed();
    auto& member = tree.as_object()->front();
    member.second = member.second;
    member = member;
    auto* list = tree.find("list")->as_array();
    (*list)[1] = (*list)[1];
    (*list)[1] = std::move((*list)[1]);
    // The argument refers into the list that is growing. If the elements are relocated, the new
    // one must be built before the old storage goes. The list becomes [1, text, object, object],
    // and the next line adds the 1 from the front, which also stays in place.
    list->push_back(list->back());
    list->push_back(std::move(list->front()));
    tree.set("name", *tree.find("name"));
    // The key is new, so the member list grows while the argument still refers to a value in it.
    tree.set("copy", *tree.find("name"));
    json::Value& self = tree;
    tree = self;
    EXPECT_EQ(json::to_string(tree),
              R"({"name":"a name longer than any small string","list":[1,"second element, also a long text",)"
              R"({"inner":"an inner text that is long enough","n":-2},{"inner":"an inner text that is long enough","n":-2},1],)"
              R"("flag":true,"empty":[],"none":{},"copy":"a name longer than any small string"})");
    // The tree is replaced by one of its own parts. The list has to be taken out before the old
    // top is released, or its second element would be lost with it.
    tree = std::move(*tree.find("list"));
    EXPECT_EQ(json::to_string(tree.as_array()->at(1)), R"("second element, also a long text")");
}

TEST(Ownership, AFailedParseLeavesNothing) {
    // Each text breaks off after some content has been read: the first at the end of an array, the
    // second where a member's value should start, the third at a number too large for a double.
    // What was built by then has to be freed, which the leak check sees.
    for (std::string_view text : {R"([{"a":"a long text that fills the store",)", R"({"a":[1,2,{"b":"a long text here"}],"a":)",
                                  R"(["a long text that fills the store", 1.5e99999])"}) {
        auto value = json::parse(text);
        EXPECT_FALSE(value) << text;
    }
}

TEST(Strings, TextsReadLikeStandardOnes) {
    json::Value tree = parsed(R"(["a text read from the document", "", "short"])");
    // as_const selects the const access, so the texts are read without asking for a changeable
    // tree.
    const auto& list = *std::as_const(tree).as_array();
    const json::String& text = *list[0].as_string();
    std::string copy = text;
    std::string_view view = text;
    EXPECT_EQ(copy, "a text read from the document");
    EXPECT_EQ(view.size(), text.size());
    // Building from c_str() reads up to the first zero byte, so equality shows that a terminator
    // follows the text directly, although in the document a quote stands there.
    EXPECT_EQ(std::string(text.c_str()), copy);
    EXPECT_EQ(fmt::format("<{}>", text), "<a text read from the document>");
    EXPECT_EQ(*list[1].as_string(), "");
    // An empty text must still give a pointer to a terminator, not null.
    EXPECT_EQ(list[1].as_string()->c_str()[0], '\0');
    EXPECT_LT(*list[0].as_string(), *list[2].as_string());
    EXPECT_EQ(json::String("short"), *list[2].as_string());
    EXPECT_EQ("x" + *list[2].as_string(), "xshort");
}

}  // namespace
