/*
 * Draws links in colour and finds out which one a click hits. SetVerticesDirty has GetDealedText
 * rewrite the markup and note each link's vertex range, then OnPopulateMesh lays the text out and
 * turns those ranges into boxes. OnPointerClick refreshes the boxes and raises the event for a
 * link that contains the point. This works only while the ranges count characters just as the
 * mesher draws them.
 */
#include "ops/text/hyperlink_text.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "base/pattern.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/rich_text.h"

namespace Tavimor {
namespace {

constexpr int perCharVerCount = Ui::kVerticesPerCharacter;
constexpr std::string_view colorEndStr = "</color>";

struct LinkMarkup {
  const Pattern s_HrefRegex{R"((?s)<a href=([^>\n\s]+)>(.*?)(</a>))"};
};

// Clamping keeps each channel within two hex digits: 0.5 gives 128, and anything above 1 gives
// 255.
long ChannelByte(float channel) { return std::lround(std::clamp(channel, 0.f, 1.f) * 255); }

}  // namespace

void TavimorHyperlinkText::SetHyperLinkColorHtml(Color color) {
  colorStartStr =
      fmt::format("<color=#{:02X}{:02X}{:02X}>", ChannelByte(color.R), ChannelByte(color.G), ChannelByte(color.B));
}

void TavimorHyperlinkText::SetVerticesDirty() {
  colorAddedStr = GetDealedText(Value());
  OnPopulateMesh();
}

std::string TavimorHyperlinkText::GetDealedText(const std::string& originText) {
  hrefInfos.clear();
  std::string rewritten;
  size_t index = 0;
  int vertex = 0;
  for (const Pattern::Match& link : Runtime::Current().Get<LinkMarkup>().s_HrefRegex.FindAll(originText)) {
    const std::string_view before = std::string_view(originText).substr(index, link.Offset - index);
    const std::string_view address = link.Groups[1], text = link.Groups[2];
    // Only drawn characters take up vertices. In `ab<a href=u>cd</a>` the link starts at 2 times
    // perCharVerCount and ends before 4 times it.
    const int start = vertex + perCharVerCount * Ui::CountDrawnCharacters(before);
    vertex = start + perCharVerCount * Ui::CountDrawnCharacters(text);
    hrefInfos.push_back({start, vertex, std::string(text), std::string(address)});
    rewritten.append(before).append(colorStartStr).append(text).append(colorEndStr);
    index = link.End();
  }
  return rewritten.append(originText, index);
}

void TavimorHyperlinkText::OnPopulateMesh() {
  const std::vector<Vec2> mesh = Ui::TextMesher::Instance().Mesh(*this, colorAddedStr);
  for (HyperlinkInfo& link : hrefInfos) {
    link.clickAreas.clear();
    const int end = std::min(link.endIndex, static_cast<int>(mesh.size()));  // a clipped text has fewer vertices
    for (int at = link.startIndex; at + perCharVerCount <= end; at += perCharVerCount) {
      // Two opposite corners are enough for the box. The y axis points up, so the bottom corner
      // gives yMin.
      const Vec2 topLeft = mesh[at], bottomRight = mesh[at + 2];
      // One box per character, so that a link wrapped over two lines does not claim the empty
      // space beside it.
      link.clickAreas.push_back({topLeft.x, bottomRight.x, bottomRight.y, topLeft.y});
    }
  }
}

void TavimorHyperlinkText::OnPointerClick(Vec2 point) {
  OnPopulateMesh();  // the rectangle or the font may have changed since the text did

  // Copies, because a listener may change the text or destroy the label.
  const auto event = onHrefClick;
  for (const HyperlinkInfo& link : std::vector(hrefInfos)) {
    if (std::ranges::any_of(link.clickAreas, [&](const ClickAreas& box) { return box.Contains(point); })) {
      event->Raise(link);
    }
  }
}

}  // namespace Tavimor
