/*
 * Toggle, InputField and Dropdown store a new state before raising its event, so a handler that
 * reads the widget sees the new state. InputField and Dropdown also bring their child labels up to
 * date first. An open dropdown is a clone held in `list_`; picking an item closes that clone and
 * then goes through `Choose`, as a call from code does.
 */
#include "platform/ui/controls.h"

#include <algorithm>

#include "base/text.h"
#include "platform/scene/fields.h"

namespace Tavimor::Ui {

void Control::DeclareFields(Fields& fields) { fields.Add("interactable", Interactable); }

void Toggle::SetOn(bool on) {
  // A handler that sets the same state again ends here, without a second event.
  if (std::exchange(on_, on) != on) Changed.Raise(on);
}

void Toggle::DeclareFields(Fields& fields) { Control::DeclareFields(fields.Add("on", on_)); }

void InputField::SetValue(std::string value) {
  if (value == value_) return;
  value_ = value;
  Redraw();
  Changed.Raise(value);  // not the member, which a handler may set again
}

void InputField::SetMasked(bool masked) {
  masked_ = masked;
  Redraw();
}

std::string InputField::Shown() const { return masked_ ? std::string(Utf16Length(value_), '*') : value_; }

void InputField::Redraw() {
  if (const auto label = Label()) label->SetValue(Shown());
  if (const auto placeholder = Placeholder()) placeholder->SetEnabled(value_.empty());
}

void InputField::DeclareFields(Fields& fields) {
  Control::DeclareFields(fields.Add("text", value_).Add("masked", masked_));
}

void InputField::Release() {
  Changed.Clear();
  EditEnded.Clear();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  MoveTo(index_);
}

void Dropdown::Choose(int index) {
  const int before = index_;
  MoveTo(index);
  // Compared after clamping: with three options, `Choose(9)` at index 2 stays at 2 and raises
  // nothing.
  if (const int after = index_; after != before) Changed.Raise(after);
}

std::string Dropdown::Chosen() const { return index_ >= 0 && index_ < std::ssize(options_) ? options_[index_] : ""; }

void Dropdown::MoveTo(int index) {
  // The cast comes before the subtraction, since an unsigned 0 - 1 would wrap. An empty list gives
  // -1, which the outer `max` lifts to 0.
  index_ = std::max(0, std::min(index, static_cast<int>(options_.size()) - 1));
  if (const auto label = Find<Text>("Label")) label->SetValue(Chosen());
}

void Dropdown::Open() {
  const Ref<Node> original = Find("Template");
  if (IsOpen() || !IsLive() || !original) return;
  list_ = original->Clone(Owner());
  list_->SetName("List");
  const Ref<Node> item = list_->Require("Viewport/Content/Item");
  item->SetActive(false);
  for (int index = 0; index < std::ssize(options_); ++index) AddItem(*item, index);
  // Shown only once every option has its item.
  list_->SetActive(true);
}

void Dropdown::AddItem(const Node& original, int index) {
  const Ref<Node> item = original.Clone(original.Parent());
  item->SetName("Item " + std::to_string(index));
  item->SetActive(true);
  const Ref<Button> button = item->FindOrAdd<Button>();
  if (const auto label = button->Label()) label->SetValue(options_[index]);
  button->Clicked.Add([this, index] {
    Close();
    Choose(index);
  });
}

void Dropdown::Close() {
  // `list_` is emptied before the destruction, so `IsOpen` is already false during it and a
  // repeated `Close` does nothing.
  if (const Ref<Node> list = std::exchange(list_, {})) list->Destroy();
}

void Dropdown::DeclareFields(Fields& fields) {
  Control::DeclareFields(fields.Add("options", options_).Add("index", index_));
}

}  // namespace Tavimor::Ui
