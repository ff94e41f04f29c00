/*
 * Stores a label's text, calling the `OnValueChanged` hook only when the text differs, and
 * declares the named fields of labels and pictures.
 */
#include "platform/ui/graphics.h"

#include "platform/scene/fields.h"

namespace Tavimor::Ui {

void Text::SetValue(std::string value) {
  if (value == value_) return;
  value_ = std::move(value);
  OnValueChanged();
}

void Text::DeclareFields(Fields& fields) {
  fields.Add("text", value_).Add("color", Tint).Add("align", Align);
  fields.Add("fontSize", FontSize).Add("lineSpacing", LineSpacing).Add("wrap", Wrap);
}

void Image::DeclareFields(Fields& fields) { fields.Add("sprite", Picture).Add("color", Tint).Add("fill", Fill); }

}  // namespace Tavimor::Ui
