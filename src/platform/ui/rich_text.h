#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphics.h"

/// Where the characters of a label with rich-text tags end up. Main thread only.
namespace Tavimor::Ui {

/// Each drawn character has these: top left, top right, bottom right, bottom left.
inline constexpr int kVerticesPerCharacter = 4;

/// `markup` without its tags. A "<" that no ">" follows before the next "<" is plain text.
std::string WithoutTags(std::string_view markup);

/// Tags and white space are not drawn.
int CountDrawnCharacters(std::string_view markup);

/// Lays texts out as the app draws them.
class TextMesher {
 public:
  /// The one that the app provided. The default has no font: each character is a square of the font's size, and the
  /// lines run from the upper left corner of the label's rectangle, or else from its origin.
  static TextMesher& Instance();
  static std::shared_ptr<TextMesher> MakeDefault();

  virtual ~TextMesher() = default;

  /// The vertices of `markup` in the style of `label`, and in its node's coordinates.
  virtual std::vector<Vec2> Mesh(const Text& label, std::string_view markup) const = 0;
};

/// Rewrites a label's text before it is drawn.
class TextPreprocessor {
 public:
  virtual ~TextPreprocessor() = default;

  virtual std::string PreprocessText(const std::string& text) = 0;
};

/// A label whose text may be preprocessed, and may hold links: `<link="id">text</link>`.
class RichText : public Text {
 public:
  struct Link {
    std::string Id;
    /// Without tags.
    std::string Text;
  };

  /// The markup that is drawn.
  const std::string& Drawn() const { return drawn_; }

  const std::shared_ptr<TextPreprocessor>& Preprocessor() const { return preprocessor_; }
  void SetPreprocessor(std::shared_ptr<TextPreprocessor> preprocessor);

  /// The link at a point in the node's coordinates. The blanks between its words are part of it.
  std::optional<Link> LinkAt(Vec2 point) const;

 protected:
  void OnCreate() override { OnValueChanged(); }
  void OnValueChanged() override;

 private:
  std::shared_ptr<TextPreprocessor> preprocessor_;
  std::string drawn_;
};

}  // namespace Tavimor::Ui
