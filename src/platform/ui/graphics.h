#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/ui/layout.h"

namespace Tavimor::Render {
class Material;
}

namespace Tavimor::Ui {

/// The name of a picture; empty for none.
using Sprite = std::string;

/// A label, which may hold rich-text tags. Main thread only.
class Text : public Component {
 public:
  const std::string& Value() const { return value_; }
  void SetValue(std::string value);

  Color Tint;
  Alignment Align = Alignment::UpperLeft;
  float FontSize = 14;
  float LineSpacing = 1;
  /// Whether a long line breaks at the edge of the rectangle.
  bool Wrap = true;

  void DeclareFields(Fields& fields) override;

 protected:
  /// After `SetValue` changed the text. The text of a template is there by `OnCreate`, without this call.
  virtual void OnValueChanged() {}

 private:
  std::string value_;
};

/// A picture. Main thread only.
class Image : public Component {
 public:
  Sprite Picture;
  Color Tint;
  /// How much of it is drawn, from 0 to 1.
  float Fill = 1;
  /// Null for the usual one.
  std::shared_ptr<Render::Material> Material;

  void DeclareFields(Fields& fields) override;
};

}  // namespace Tavimor::Ui
