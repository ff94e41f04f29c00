/*
 * Finds the link under a point by matching positions in the markup to vertices. A new value or
 * preprocessor refreshes drawn_, from which LinkAt has the mesher make four vertices for each
 * drawn character. Counting the drawn characters before a link's start and end gives its slice of
 * the mesh, so the mesher and CountDrawnCharacters must agree on what is drawn.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <span>

#include "base/pattern.h"
#include "base/text.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Ui {
namespace {

struct Patterns {
  static const Patterns& Instance() { return Runtime::Current().Get<Patterns>(); }

  const Pattern Tag{"<[^<>]+>"};
  // The lookahead leaves the next tag unread, so a link left open stops where another begins, and
  // that one can still match.
  const Pattern Link{R"re((?s)<link\s*=\s*"?([^<>]*?)"?\s*>(.*?)(?=</?link\b|\z))re"};
};

class SquareMesher final : public TextMesher {
 public:
  std::vector<Vec2> Mesh(const Text& label, std::string_view markup) const override {
    const Ref<Rect> rect = label.Find<Rect>();
    const Vec2 area = rect ? rect->Size() : Vec2(0);
    // The node's origin is the pivot: an area of 100 by 40 with pivot 0.5 starts at (-50, 20).
    const Vec2 origin = rect ? area * (Vec2(0, 1) - rect->Pivot) : Vec2(0);
    const float side = label.FontSize;
    // Without room for even one character, wrapping would break the line before each of them.
    const bool wraps = label.Wrap && area.x >= side;

    std::vector<Vec2> vertices;
    Vec2 pen(0);
    for (const char32_t character : ToCodePoints(WithoutTags(markup))) {
      if (character == '\n' || (wraps && pen.x + side > area.x)) pen = {0, pen.y - side * label.LineSpacing};
      if (!IsWhiteSpace(character)) {
        for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, -1), Vec2(0, -1)}) {
          vertices.push_back(origin + pen + corner * side);
        }
      }
      if (character != '\n') pen.x += side;
    }
    return vertices;
  }
};

/// Whether `point` lies on one of these characters, or between two of them on a line.
bool Covers(std::span<const Vec2> vertices, Vec2 point) {
  float left = 0;
  for (size_t at = 0; at + kVerticesPerCharacter <= vertices.size(); at += kVerticesPerCharacter) {
    const Vec2 top_left = vertices[at], bottom_right = vertices[at + 2];
    // A character begins a line if it is not to the right of the one before, or if its top is no
    // higher than that one's bottom.
    if (at == 0 || top_left.x <= vertices[at - kVerticesPerCharacter].x || top_left.y <= vertices[at - 1].y) {
      left = top_left.x;  // a new line
    }
    // Measured from the start of the line, not of this character, which takes in the blanks
    // between them.
    if (point.x >= left && point.x <= bottom_right.x && point.y >= bottom_right.y && point.y <= top_left.y) return true;
  }
  return false;
}

}  // namespace

std::string WithoutTags(std::string_view markup) { return Patterns::Instance().Tag.ReplaceAll(markup, ""); }

int CountDrawnCharacters(std::string_view markup) {
  return static_cast<int>(std::ranges::count_if(ToCodePoints(WithoutTags(markup)), std::not_fn(IsWhiteSpace)));
}

TextMesher& TextMesher::Instance() { return Runtime::Current().Get<TextMesher>(); }

std::shared_ptr<TextMesher> TextMesher::MakeDefault() { return std::make_shared<SquareMesher>(); }

void RichText::SetPreprocessor(std::shared_ptr<TextPreprocessor> preprocessor) {
  preprocessor_ = std::move(preprocessor);
  RichText::OnValueChanged();
}

void RichText::OnValueChanged() { drawn_ = preprocessor_ ? preprocessor_->PreprocessText(Value()) : Value(); }

std::optional<RichText::Link> RichText::LinkAt(Vec2 point) const {
  const std::vector<Vec2> mesh = TextMesher::Instance().Mesh(*this, drawn_);
  const auto vertex_at = [&](size_t offset) {
    const int characters = CountDrawnCharacters(std::string_view(drawn_).substr(0, offset));
    // If 2 drawn characters precede a link and it holds 1, its offsets give vertices 8 and 12. The
    // limit keeps the iterators within the mesh when a mesher returns fewer vertices.
    return mesh.begin() +
           std::min<std::ptrdiff_t>(characters * std::ptrdiff_t{kVerticesPerCharacter}, std::ssize(mesh));
  };
  for (const Pattern::Match& link : Patterns::Instance().Link.FindAll(drawn_)) {
    if (Covers({vertex_at(link.Offset), vertex_at(link.End())}, point)) {
      return Link{std::string(link.Groups[1]), WithoutTags(link.Groups[2])};
    }
  }
  return std::nullopt;
}

}  // namespace Tavimor::Ui
