#include "cases.hpp"
#include "wardrobe/wardrobe.hpp"

using namespace wardrobe_tests;

namespace {

// `Me` with an empty claim window, as written.
constexpr std::string_view claim_out =
    R"("claim":{"state":"open","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false})";

std::string me_out(std::string_view visible, std::string_view purchases) {
    return std::string(R"({"uuid":"u","name":"n","owned":["cap"],"equipped":{},"visible":)") + std::string(visible) + "," +
           std::string(claim_out) + R"(,"purchases":)" + std::string(purchases) + "}";
}

TEST(Me, ReadsAndWritesByItsTable) {
    const std::string defaults = me_out("true", "[]");
    const std::string hidden = me_out("false", "[]");
    const std::string two = me_out(
        "true",
        R"([{"transaction_id":"t1","item":"cap","amount":-150,"currency":"USD","status":"paid","at":0},{"transaction_id":"t2","item":"founder_set","amount":0,"currency":"EUR","status":"refunded","at":5}])");
    const ReadCase cases[] = {
        {R"({"uuid":"u","name":"n","owned":["cap"],"equipped":{},"claim":{"state":"open","items":[]}})", defaults},
        {R"({"uuid":"u","name":"n","owned":["cap"],"equipped":{},"visible":false,"claim":{"state":"open","items":[]},"n":null,"m":[{"a":1}]})",
         hidden},
        // `visible` sits before `claim`, so the array form needs six elements.
        {R"(["u","n",["cap"],{},false,["open",[],null,null]])", hidden},
        {R"(["u","n",["cap"],{}])", "invalid length 5, expected struct Me with 7 elements"},
        {R"(["u","n",["cap"],{},true])", "invalid length 5, expected struct Me with 7 elements"},
        {R"(["u","n",[],{},true,["open",[],null,null],[],0])", "invalid length 8, expected fewer elements in array",
         ReadPath::Value},
        {R"(["u","n",[],{},true,["open",[],null,null],[],0])", "trailing characters", ReadPath::Text},
        {R"({"uuid":"u","name":"n","owned":[],"claim":["open",[],null,null]})", "missing field `equipped`"},
        {R"({"uuid":"u","name":"n"})", "missing field `owned`"},
        {R"({"uuid":"u","name":"n","owned":[],"equipped":{}})", "missing field `claim`"},
        {R"({"name":"n"})", "missing field `uuid`"},
        {R"({"uuid":"u","name":"n","owned":[],"equipped":{},"claim":null})", "invalid type: null, expected struct Claim"},
        {R"({"uuid":"u","name":"n","owned":[],"equipped":{},"claim":5})",
         "invalid type: integer `5`, expected struct Claim"},
        {R"({"purchases":null,"uuid":"u"})", "invalid type: null, expected a sequence"},
        {R"({"owned":null})", "invalid type: null, expected a sequence"},
        {R"({"equipped":null})", "invalid type: null, expected a map"},
        {R"({"equipped":{"head":1}})", "invalid type: integer `1`, expected a string"},
        {R"({"visible":null})", "invalid type: null, expected a boolean"},
        {R"({"claim":{"state":"open"}})", "missing field `items`"},
        // Purchases may mix the two forms.
        {R"({"uuid":"u","name":"n","owned":["cap"],"equipped":{},"claim":{"state":"open","items":[]},"purchases":[["t1","cap",-150,"USD","paid",0],{"at":5,"status":"refunded","currency":"EUR","amount":0,"item":"founder_set","transaction_id":"t2"}]})",
         two},
        {R"({"purchases":[["t1","cap",1,"USD","paid",0],{"transaction_id":"t2"}]})", "missing field `item`"},
        {R"({"purchases":[5]})", "invalid type: integer `5`, expected struct Purchase"},
        {R"(null)", "invalid type: null, expected struct Me"},
        {R"(12)", "invalid type: integer `12`, expected struct Me"},
    };
    support::run_read_cases<wardrobe::Me>(cases);
}

TEST(Me, EquippedSlotsAreKeptInKeyOrderWithTheLaterItem) {
    auto me = json::decode_text<wardrobe::Me>(
        R"({"uuid":"u","name":"n","owned":[],"equipped":{"back":"cape","aura":"glow","back":"wings"},"claim":["open",[],null,null]})");
    ASSERT_TRUE(me.has_value()) << me.error().message;
    ASSERT_EQ(me->equipped.size(), 2u);
    EXPECT_EQ(me->equipped.begin()->first, "aura");
    EXPECT_EQ(me->equipped.at("back"), "wings");
}

TEST(Me, ArrayAndObjectEntryPointsTakeTheirElements) {
    auto four = wardrobe::Me::from_json_array({"u", "n", json::Array{}, json::Object{}});
    ASSERT_FALSE(four.has_value());
    EXPECT_EQ(four.error().message, "invalid length 5, expected struct Me with 7 elements");

    auto claim = json::parse(R"({"state":"open","items":[]})");
    ASSERT_TRUE(claim.has_value());
    auto me = wardrobe::Me::from_json_object(
        {{"uuid", "u"}, {"name", "n"}, {"owned", json::Array{}}, {"equipped", json::Object{}}, {"claim", *claim}});
    ASSERT_TRUE(me.has_value()) << me.error().message;
    EXPECT_TRUE(me->visible);
    auto other_case = wardrobe::Me::from_json_object(
        {{"uuid", "u"}, {"name", "n"}, {"owned", json::Array{}}, {"equipped", json::Object{}}, {"Claim", *claim}});
    ASSERT_FALSE(other_case.has_value());
    EXPECT_EQ(other_case.error().message, "missing field `claim`");

    auto twice = wardrobe::Purchase::from_json_object({{"at", 1}, {"at", 2}});
    ASSERT_FALSE(twice.has_value());
    EXPECT_EQ(twice.error().message, "duplicate field `at`");
}

TEST(Player, ReadsByItsTable) {
    const ReadCase cases[] = {
        {R"(["u","n"])", R"({"uuid":"u","name":"n","owned":[]})"},
        {R"({"name":"n","uuid":"u","rank":[{"a":null}]})", R"({"uuid":"u","name":"n","owned":[]})"},
        {R"(["u","n",["cap","cape"]])", R"({"uuid":"u","name":"n","owned":["cap","cape"]})"},
        {R"(["u"])", "invalid length 1, expected struct Player with 3 elements"},
        {R"(["u","n",[],"x"])", "invalid length 4, expected fewer elements in array", ReadPath::Value},
        {R"({"uuid":"u","name":"n","owned":null})", "invalid type: null, expected a sequence"},
        // A bad value wins over the keys still missing.
        {R"({"owned":5})", "invalid type: integer `5`, expected a sequence"},
        {R"({"owned":[1]})", "invalid type: integer `1`, expected a string"},
        {R"({"uuid":"u"})", "missing field `name`"},
        {R"({"name":"n"})", "missing field `uuid`"},
        {R"("u")", R"(invalid type: string "u", expected struct Player)"},
    };
    support::run_read_cases<wardrobe::Player>(cases);

    auto four = wardrobe::Player::from_json_array({"u", "n", json::Array{}, "x"});
    ASSERT_FALSE(four.has_value());
    EXPECT_EQ(four.error().message, "invalid length 4, expected fewer elements in array");
}

TEST(Checkout, ReadsByItsTable) {
    const ReadCase cases[] = {
        {R"(["t","u"])", R"({"transaction_id":"t","uuid":"u"})"},
        {R"({"uuid":"u","transaction_id":"t","url":"https://pay"})", R"({"transaction_id":"t","uuid":"u"})"},
        {R"([])", "invalid length 0, expected struct Checkout with 2 elements"},
        {R"(["t"])", "invalid length 1, expected struct Checkout with 2 elements"},
        {R"({"transaction_id":"t"})", "missing field `uuid`"},
        {R"({"uuid":"u"})", "missing field `transaction_id`"},
        {R"({"uuid":null})", "invalid type: null, expected a string"},
        {R"(true)", "invalid type: boolean `true`, expected struct Checkout"},
    };
    support::run_read_cases<wardrobe::Checkout>(cases);
}

TEST(Purchase, ReadsAndWritesByItsTable) {
    const ReadCase cases[] = {
        {R"({"transaction_id":"t","item":"cap","amount":-150,"currency":"USD","status":"charged_back","at":0,"note":{"x":[]}})",
         R"({"transaction_id":"t","item":"cap","amount":-150,"currency":"USD","status":"charged_back","at":0})"},
        {R"(["t","cap",9223372036854775807,"USD","on hold",-9223372036854775808])",
         R"({"transaction_id":"t","item":"cap","amount":9223372036854775807,"currency":"USD","status":"on hold","at":-9223372036854775808})"},
        {R"({"transaction_id":"t","item":"cap","amount":12.5})", "invalid type: floating point `12.5`, expected i64"},
        {R"({"amount":5.0})", "invalid type: floating point `5.0`, expected i64"},
        {R"({"amount":1e3})", "invalid type: floating point `1000.0`, expected i64"},
        {R"({"amount":9223372036854775808})", "invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"amount":"5"})", R"(invalid type: string "5", expected i64)"},
        {R"({"amount":null})", "invalid type: null, expected i64"},
        {R"({"transaction_id":"t","item":"cap","Amount":1,"currency":"USD","status":"paid","at":0})",
         "missing field `amount`"},
        {R"({"transaction_id":"t","item":"cap","amount":1,"currency":"USD","status":"paid"})", "missing field `at`"},
        {R"(["t","cap",1,"USD","paid"])", "invalid length 5, expected struct Purchase with 6 elements"},
        {R"(["t","cap",1,"USD","paid",0,0])", "invalid length 7, expected fewer elements in array", ReadPath::Value},
    };
    support::run_read_cases<wardrobe::Purchase>(cases);
}

TEST(Purchase, KeysMatchExactly) {
    // Each key in capitals in turn: that field counts as missing, the capitalised key as unknown.
    const json::Object whole = {{"transaction_id", "t"}, {"item", "cap"}, {"amount", 1},
                                {"currency", "USD"},     {"status", "paid"}, {"at", 0}};
    ASSERT_TRUE(wardrobe::Purchase::from_json_object(whole).has_value());
    for (const auto& [key, value] : whole) {
        json::Object changed;
        for (const auto& [k, v] : whole) {
            std::string name = k;
            if (k == key)
                for (char& c : name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            changed.emplace_back(name, v);
        }
        auto read = wardrobe::Purchase::from_json_object(std::move(changed));
        ASSERT_FALSE(read.has_value()) << key;
        EXPECT_EQ(read.error().message, "missing field `" + key + "`");
    }
}

TEST(Purchase, ListFailsWholeOnItsFirstBadElement) {
    auto list = json::parse(
        R"([["t1","cap",1,"USD","paid",0],{"transaction_id":"t2","item":"cap","amount":1.5,"currency":"USD","status":"paid","at":0}])");
    ASSERT_TRUE(list.has_value());
    auto bad = wardrobe::Purchase::list_from_json_array(*list->as_array());
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().message, "invalid type: floating point `1.5`, expected i64");

    (*list->as_array())[1].set("amount", 3);
    auto good = wardrobe::Purchase::list_from_json_array(std::move(*list->as_array()));
    ASSERT_TRUE(good.has_value()) << good.error().message;
    ASSERT_EQ(good->size(), 2u);
    EXPECT_EQ((*good)[1].amount, 3);

    auto text = wardrobe::Purchase::from_json_text(R"({"transaction_id":"t","item":"i","amount":1,"currency":"USD","status":"paid","at":2} x)");
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().message, "trailing characters");
}

}  // namespace
