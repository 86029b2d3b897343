// The rules that turn USDA descriptions and household measures into the
// delivered names, comments and values.
#include <gtest/gtest.h>

#include "food/keywords.h"
#include "naming.h"
#include "usda.h"

namespace {

struct NameCase {
  const char* group;
  const char* usda;
  const char* name;
};

TEST(DeliveredNames, FollowTheNamingRules) {
  const NameCase cases[] = {
      // Filler words go; what a person types comes first.
      {"0500", "Chicken, broilers or fryers, breast, meat only, cooked, roasted", "Chicken, breast, roasted"},
      {"0500", "Chicken, broilers or fryers, thigh, meat only, cooked, fried", "Chicken, thigh, fried"},
      {"1100", "Broccoli, cooked, boiled, drained, without salt", "Broccoli, boiled"},
      {"1100", "Broccoli, cooked, boiled, drained, with salt", "Broccoli, boiled, salted"},
      {"1200", "Nuts, almonds", "Almonds"},
      {"0200", "Spices, pepper, black", "Pepper, black"},
      {"1400", "Alcoholic beverage, wine, table, red", "Wine, table, red"},
      {"1500", "Fish, tuna, light, canned in water, drained solids", "Tuna, light, canned in water"},
      // What the USDA does not know ("NS as to form") is not said.
      {"1100", "Potatoes, NS as to form, baked", "Potatoes, baked"},
      // Notes in parentheses go.
      {"0900", "Apples, raw, with skin (Includes foods for USDA's Food Distribution Program)",
       "Apples, raw, with skin"},
      // "Kind, food" becomes "Food kind".
      {"0100", "Cheese, cheddar", "Cheddar cheese"},
      {"0600", "Soup, chicken noodle, canned, condensed", "Chicken noodle soup, canned"},
      {"0400", "Oil, olive, salad or cooking", "Olive oil"},
      {"1100", "Beans, snap, green, cooked, boiled, drained, without salt", "Snap beans, green, boiled"},
      // Names people use.
      {"1100", "Catsup", "Ketchup, catsup"},
      {"0700", "Frankfurter, beef, unheated", "Hot dog, beef, frankfurter"},
      {"1000", "Pork, cured, bacon, cooked, baked", "Bacon, baked"},
      {"1300", "Beef, ground, 85% lean meat / 15% fat, patty, cooked, broiled", "Ground beef, 85% lean, broiled"},
      // A short abbreviation among the three key words is written out when
      // the name has the room ("reg." is the key REG., not the REGUL of
      // regular), kept when writing it out would cost a word of the name.
      {"0800", "Cereals, oats, regular and quick, not fortified, dry", "Oatmeal, regular & quick, dry"},
      {"1400", "Beverages, almond milk, chocolate, ready-to-drink", "Almond milk chocolate, bottled"},
      {"0100", "Cheese, mozzarella, part skim milk", "Mozz. cheese, part skim milk"},
      // A primal cut gives way to the exact cut; trim and grade are details.
      {"1300",
       "Beef, short loin, t-bone steak, separable lean only, trimmed to 1/8\" fat, choice, cooked, broiled",
       "Beef, t-bone steak, broiled"},
      // Makers go last, in ordinary capitals.
      {"0800", "Cereals ready-to-eat, KELLOGG'S APPLE JACKS", "Apple Jacks, cereal, Kellogg's"},
      {"2100", "WENDY'S, french fries", "French fries, Wendy's"},
      {"3600", "Restaurant, Chinese, lemon chicken", "Lemon chicken, Chinese"},
      // Too long: abbreviations, then the food's own words cut.
      {"0300", "Babyfood, fruit, bananas with apples and pears, strained", "Baby food, bananas w/ apples"},
      {"1800", "English muffins, raisin-cinnamon (includes apple-cinnamon)", "English muffins, raisin-cinna."},
      {"0100", "Milk, whole, 3.25% milkfat, with added vitamin D", "Milk, whole, 3.25% milkfat"},
      // A dressing is named by its kind, the words the search reads first.
      {"0400", "Salad dressing, thousand island dressing, reduced fat", "Thousand island dressing"},
      {"0400", "Margarine-like spread with yogurt, 70% fat, stick", "Margarine-like spread, 70% fat"},
      // Names that would mislead: cooked is not raw, a made-up mix is not dry.
      {"0900", "Apples, raw, without skin, cooked, boiled", "Apples, no skin, boiled"},
      {"1900", "Puddings, banana, dry mix, regular, prepared with 2% milk", "Puddings, banana, w/ 2% milk"},
      // Boneless is the usual case of a grilled breast; the inch sign is spelt out.
      {"0500", "Chicken, broiler or fryers, breast, skinless, boneless, meat only, cooked, grilled",
       "Chicken, breast, grilled"},
      {"1300", "Beef, brisket, flat half, separable lean only, trimmed to 0\" fat, all grades, raw",
       "Beef, brisket, flat half, raw"},
      {"1000", "Pork, cured, ham -- water added, rump, bone-in, separable lean only, heated, roasted",
       "Ham, water added, roasted"},
  };
  for (const auto& c : cases) {
    const std::string name = naming::MakeName(c.usda, c.group);
    EXPECT_EQ(name, c.name) << c.usda;
    EXPECT_LE(name.size(), naming::kNameLimit) << c.usda;
  }
}

TEST(DeliveredNames, FirstKeywordsAreTheTypedWords) {
  // Only the first three keywords are searched.
  EXPECT_EQ(MakeKeywords(naming::MakeName("Chicken, broilers or fryers, breast, meat only, cooked, roasted", "0500")),
            (Keywords{"CHICK", "BREAS", "ROAST"}));
  EXPECT_EQ(MakeKeywords(naming::MakeName("Cheese, cheddar", "0100")), (Keywords{"CHEDD", "CHEES", ""}));
  EXPECT_EQ(MakeKeywords(naming::MakeName("Milk, whole, 3.25% milkfat, with added vitamin D", "0100")),
            (Keywords{"MILK", "WHOLE", "3.25%"}));
}

TEST(DeliveredNames, AsciiOnly) {
  EXPECT_EQ(naming::ToAscii("Entr\xC3\xA9" "e"), "Entree");
  EXPECT_EQ(naming::ToAscii("a\tb"), "a b");
  EXPECT_EQ(naming::ToAscii("x\xE2\x82\xACy"), "xy");  // an unknown letter is left out
}

TEST(DeliveredNames, ComposeForcesAndDemotesParts) {
  const auto d = naming::Analyse("Chicken, broilers or fryers, breast, meat and skin, cooked, roasted", "0500");
  // Without room the skin is left out; forced, it is said where it fits
  // and handed back where it does not.
  std::vector<int> marks(d.parts.size(), naming::kPlain);
  EXPECT_EQ(naming::Compose(d, marks), "Chicken, breast, roasted");
  for (size_t i = 0; i < d.parts.size(); ++i)
    if (d.parts[i].full == "with skin") marks[i] = naming::kForced;
  std::vector<std::string> leftover;
  EXPECT_EQ(naming::Compose(d, marks, &leftover), "Chicken, breast, roasted");
  EXPECT_EQ(leftover, (std::vector<std::string>{"w/ skin"}));
  leftover.clear();
  EXPECT_EQ(naming::Compose(d, marks, &leftover, 40), "Chicken, breast, with skin, roasted");
  EXPECT_TRUE(leftover.empty());
  // A usual-case part is said only when forced.
  for (size_t i = 0; i < d.parts.size(); ++i)
    if (d.parts[i].full == "broiler") marks[i] = naming::kForced;
  EXPECT_EQ(naming::Compose(d, marks, nullptr, 60), "Chicken, broiler, breast, with skin, roasted");
}

struct PortionCase {
  const char* amount;
  const char* measure;
  const char* grams;
  const char* comment;
};

TEST(PortionComments, GiveTheFirstMeasureWithItsWeight) {
  const PortionCase cases[] = {
      {"1", "cup", "244", "1 cup (244 g)"},
      {".5", "cup, chopped", "78", "1/2 cup, chopped (78 g)"},
      {".25", "cup", "32", "1/4 cup (32 g)"},
      {".333", "cup", "40", "1/3 cup (40 g)"},
      {"1.5", "cup", "360", "1.5 cup (360 g)"},
      {".35", "oz", "10", "0.35 oz (10 g)"},
      {"1", "tbsp", "14.2", "1 tbsp (14.2 g)"},
      {"1", "pat (1\" sq, 1/3\" high)", "5.0", "1 pat (1\" sq, 1/3\" high) (5 g)"},
      {"1", "serving ( 3 oz )", "85", "1 serving (3 oz) (85 g)"},
      {"1", "cup (1 NLEA serving)", "30", "1 cup (30 g)"},
      {"1", "unit (yield from 1 lb ready-to-cook chicken)", "47", "1 unit (47 g)"},
      {"1", "cup spaghetti not packed", "124", "1 cup spaghetti (124 g)"},
      {"1", "fruit without refuse, 2-1/4\" high x 2-1/2\" dia", "122", "1 fruit without refuse (122 g)"},
      {"1", "spray , about 1/3 second (1 NLEA serving)", "0.3", "1 spray (0.3 g)"},
      // USDA's cross-references go; a cut never leaves a number or "fl" without its unit.
      {".5", "cup From 19191", "147", "1/2 cup (147 g)"},
      {"1", "serving child 12 fl oz", "258", "1 serving child (258 g)"},
  };
  for (const auto& c : cases) {
    usda::Portion p;
    p.amount = c.amount;
    p.measure = c.measure;
    p.grams = c.grams;
    const std::string comment = usda::PortionComment(&p, 30);
    EXPECT_EQ(comment, c.comment) << c.measure;
    EXPECT_LE(comment.size(), 30u);
  }
  usda::Portion fluid;
  fluid.amount = "1";
  fluid.measure = "fl oz";
  fluid.grams = "30.8";
  for (const auto& form : usda::PortionForms(&fluid, 30)) EXPECT_EQ(form.find(" fl ("), std::string::npos) << form;
  EXPECT_EQ(usda::PortionComment(nullptr, 30), "100 g");
  usda::Portion tight;
  tight.amount = "1";
  tight.measure = "serving";
  tight.grams = "85";
  EXPECT_EQ(usda::PortionComment(&tight, 8), "85 g");
}

TEST(PortionValues, AreRoundedExactly) {
  // kcal per 100 g x grams / 100, half up.
  EXPECT_EQ(usda::PerPortion("717", "5", 0), 36000);     // 35.85
  EXPECT_EQ(usda::PerPortion("50", "1", 0), 1000);       // 0.5
  EXPECT_EQ(usda::PerPortion("49", "1", 0), 0);          // 0.49
  EXPECT_EQ(usda::PerPortion("81.11", "14.2", 2), 11520);  // 11.51762
  EXPECT_EQ(usda::PerPortion("0.15", "10", 2), 20);      // 0.015: the half goes up
  EXPECT_EQ(usda::PerPortion("38758", "5717", 0), 2215795000);
  EXPECT_FALSE(usda::PerPortion("1.2345", "1", 0));
  EXPECT_FALSE(usda::PerPortion("", "1", 0));
  EXPECT_EQ(usda::FormatThousandths(11520), "11.52");
  EXPECT_EQ(usda::FormatThousandths(36000), "36");
  EXPECT_EQ(usda::FormatThousandths(20), "0.02");
}

TEST(UsdaPortions, AWordSaidTwiceInARowIsSaidOnce) {
  std::vector<usda::Portion> portions;
  std::string error;
  ASSERT_TRUE(usda::ParsePortions("ndb_number,seq,amount,measure_desc,gram_weight\n"
                                  "14416,2,1,can can 12 fl oz,355\n"
                                  "21105,1,1,thigh thigh without skin,83\n"
                                  "09040,1,1,\"cup, sliced\",150\n",
                                  portions, error))
      << error;
  ASSERT_EQ(portions.size(), 3u);
  EXPECT_EQ(portions[0].measure, "can 12 fl oz");
  EXPECT_EQ(portions[1].measure, "thigh without skin");
  EXPECT_EQ(portions[2].measure, "cup, sliced");
}

}  // namespace
