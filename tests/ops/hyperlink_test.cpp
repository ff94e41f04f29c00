/*
 * Checks two kinds of label that turn link markup into clickable text, and the preprocessor that
 * gives links generated ids. Labels are built with square character cells of a known size, so a
 * click can be aimed at one character. Clicking along a line yields a string with one mark for
 * each cell, which is compared with the text: a dot means that no link answered, another character
 * is the first of the link's address.
 */
#include <gmock/gmock.h>

#include "ops/text/hyperlink_glyf.h"
#include "ops/text/hyperlink_text.h"
#include "platform/ui/input.h"
#include "support/rows.h"
#include "support/test_runtime.h"

namespace Tavimor {
namespace {

using namespace Testing;
using namespace Utils::GlyfExtension;
using testing::ElementsAre;

// The font size and thereby the side of a cell, which makes the third character of a line run from
// x = 20 to x = 30.
constexpr float kSide = 10;

template <typename Label>
Ref<Label> MakeLabel(std::string text) {
  const Ref<Label> label = Node::Create("Label")->Add<Label>();
  label->FontSize = kSide;
  label->SetValue(std::move(text));
  return label;
}

/// Clicks the middle of each cell of a line, and gives one character for each: the first of what `heard` then holds.
std::string ClickAlong(Component& label, std::string& heard, int cells, float line = 0) {
  std::string marks;
  for (int cell = 0; cell < cells; ++cell) {
    heard = ".";
    Ui::Click(label.Owner(), Vec2(static_cast<float>(cell) + 0.5f, -line - 0.5f) * kSide);
    marks += heard.front();
  }
  return marks;
}

TEST(HyperlinkText, DrawsEachLinkAsItsTextInTheLinkColour) {
  TestRuntime runtime;
  const auto label = MakeLabel<TavimorHyperlinkText>(R"(A B<a href="terms.html">Terms</a>C<a href=a b>no</a>)");
  // The second link stays as plain text, since its unquoted address contains a space.
  EXPECT_EQ(label->Drawn(), "A B<color=#4376e2>Terms</color>C<a href=a b>no</a>");
  ASSERT_EQ(label->Links().size(), 1);
  EXPECT_EQ(label->Links()[0].linkUrl, R"("terms.html")");
  // Positions count four for each drawn character and leave out the space: A and B come before the
  // link, so it starts at 2 * 4 = 8, and with the five letters of Terms it ends at 7 * 4 = 28.
  EXPECT_EQ(std::pair(label->Links()[0].startIndex, label->Links()[0].endIndex), std::pair(8, 28));

  // The alpha is ignored, and 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex.
  label->SetHyperLinkColorHtml({1, 0, 0.5f, 0});
  label->SetValue("<a href=x>y</a>");
  EXPECT_EQ(label->Drawn(), "<color=#FF0080>y</color>");
}

TEST(HyperlinkText, ReportsClicksOnExactlyTheCharactersOfALink) {
  TestRuntime runtime;
  std::string heard;
  const auto label = MakeLabel<TavimorHyperlinkText>("");
  label->onHrefClick->Add([&](const auto& link) { heard = link.linkUrl; });

  // Spaces inside a link do not answer, tags take up no cell, and a lone "<" is drawn as a
  // character and does.
  for (const auto& [text, marks] :
       Rows<std::string, std::string>{{"<a href=1>a b c</a>,<a href=2>de</a>fg", "1.1.1.22.."},
                                      {"<size = 10>同意</size> <a href=1><b>协议</b></a>。", "...11....."},
                                      {"a < b <a href=1>c</a>d", "......1..."}}) {
    label->SetValue(text);
    EXPECT_EQ(ClickAlong(*label, heard, 10), marks) << text;
  }

  label->SetValue("a<a href=1>bcd</a>e");
  const Ref<Ui::Rect> rect = Ui::Rect::Of(label->Owner());
  rect->Pivot = {0, 1};
  // Three cells wide, so "abcde" breaks after c and the second line begins with d, the last
  // character of the link.
  rect->SetSize(Vec2(3 * kSide));
  EXPECT_EQ(ClickAlong(*label, heard, 3, 1), "1..") << "the boxes follow the layout";
  // x = 20 is the border between b and c. Both belong to the link, yet neither takes the click.
  Ui::Click(label->Owner(), {2 * kSide, -kSide / 2});
  EXPECT_EQ(heard, ".") << "an edge is no hit";
}

TEST(GlyfPreprocessor, TurnsEachLinkIntoOneWithAGeneratedId) {
  TestRuntime runtime;
  TavimorGlyfTextPreprocessor preprocessor;
  for (const auto& [text, drawn, addresses] : Rows<std::string, std::string, std::string>{
           {R"(<a href="x">Privacy</a>!)", R"(<link="tvlink_0">Privacy</link>!)", "x -"},
           {"<tvlink = “x”>A</tvlink><tvlink 'y'>B\nC", "<link=\"tvlink_0\">A</link><link=\"tvlink_1\">B</link>\nC",
            "x y"},
           {"<a href=x>A</a> <a href=x>AB</a>", R"(<link="tvlink_0">A</link> <link="tvlink_1">AB</link>)", "x x"},
           {"<align=left><a href=x><alpha=#80>A</a></align>",
            R"(<align=left><link="tvlink_0"><alpha=#80>A</link></align>)", "x -"},
           {"", "", "- -"}}) {
    // The ids start again from 0 with each text and the earlier addresses are forgotten, as the
    // empty last row shows. A link that is not closed ends at the line break.
    EXPECT_EQ(preprocessor.PreprocessText(text), drawn);
    EXPECT_EQ(preprocessor.GetLinkInfoByLinkId("tvlink_0").value_or("-") + " " +
                  preprocessor.GetLinkInfoByLinkId("tvlink_1").value_or("-"),
              addresses);
  }
  EXPECT_TRUE(runtime.Log().Lines(LogLevel::Error).empty());
  preprocessor.PreprocessText("<link='tvlink_5'>A</link>");
  EXPECT_TRUE(runtime.Log().Contains("linkid不可以tvlink_开头"));
}

TEST(HyperLinkGlyf, ReportsTheAddressOfTheLinkUnderThePointer) {
  TestRuntime runtime;
  std::string heard;
  const auto label = MakeLabel<HyperLinkGlyf>("a <a href='1'><b>b</b> c</a> <link=2>de\n f</link>g");
  label->onHyperLinkClick.Add([&](const auto& link) { heard = link.linkUrl; });
  // Here the space inside the first link answers too, unlike in the other label.
  EXPECT_EQ(ClickAlong(*label, heard, 9), "..111.22.");
  EXPECT_EQ(ClickAlong(*label, heard, 4, 1), ".2..");

  const HyperLinkGlyf::Listener warn = [](const auto& link) { Log::Warning(link.linkText); };
  label->AddHyperLinkClickListener(warn);
  // Adding the same listener twice has the effect of adding it once: the one click that hits, on
  // cell 2, gives one warning.
  label->AddHyperLinkClickListener(warn);
  ClickAlong(*label, heard, 3);
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Warning), ElementsAre("b c"));
}

}  // namespace
}  // namespace Tavimor
