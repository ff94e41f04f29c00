#pragma once

#include <string>
#include <vector>

#include "base/event.h"
#include "platform/ui/graphics.h"

namespace Tavimor::Ui {

/// A second base for components that the player's pointer reaches. `point` is in the node's own coordinates.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual void OnPointerDown(Vec2 /*point*/) {}
  virtual void OnPointerUp(Vec2 /*point*/) {}
  virtual void OnPointerClick(Vec2 /*point*/) {}
  /// A press gave this node the input focus.
  virtual void OnSelected() {}
};

/// A widget that the player operates. Main thread only. Its events drop their handlers when it is destroyed, so the
/// window that holds it can subscribe with a plain `this`.
class Control : public Component, public PointerHandler {
 public:
  bool Interactable = true;

  void DeclareFields(Fields& fields) override;
};

class Button : public Control {
 public:
  Event<> Clicked;

  /// The first text on or below the button, shown or not; empty when it has none.
  Ref<Text> Label() const { return Owner().FirstBelow<Text>(Search::IncludeInactive); }

  void OnPointerClick(Vec2) override { Clicked.Raise(); }

 private:
  void Release() override { Clicked.Clear(); }
};

class Toggle : public Control {
 public:
  /// Raised by a click and by `SetOn`, when the state changes.
  Event<bool> Changed;

  bool IsOn() const { return on_; }
  void SetOn(bool on);

  void DeclareFields(Fields& fields) override;
  void OnPointerClick(Vec2) override { SetOn(!on_); }

 private:
  void Release() override { Changed.Clear(); }

  bool on_ = false;
};

/// A line that the player types. Its child "Text", if any, shows the line, and its child "Placeholder" shows while the
/// line is empty.
class InputField : public Control {
 public:
  /// Raised by typing and by `SetValue`, when the text changes.
  Event<std::string> Changed;
  /// Raised when the player has finished typing.
  Event<std::string> EditEnded;

  const std::string& Value() const { return value_; }
  void SetValue(std::string value);

  /// A masked field shows one "*" for each UTF-16 unit.
  bool IsMasked() const { return masked_; }
  void SetMasked(bool masked);
  /// The line as the player sees it.
  std::string Shown() const;

  Ref<Text> Label() const { return Find<Text>("Text"); }
  Ref<Text> Placeholder() const { return Find<Text>("Placeholder"); }
  /// Brings both children up to date. The setters do so themselves.
  void Redraw();

  void DeclareFields(Fields& fields) override;

 private:
  void OnCreate() override { Redraw(); }
  void Release() override;

  std::string value_;
  bool masked_ = false;
};

/// A choice from a list. Its child "Label", if any, shows the chosen option. Opening it copies its inactive child
/// "Template" as "List", in which each option gets a copy of "Viewport/Content/Item", after that hidden original.
class Dropdown : public Control {
 public:
  /// Raised with the index by a choice and by `Choose`, when the index changes.
  Event<int> Changed;

  const std::vector<std::string>& Options() const { return options_; }
  /// Keeps the index within the new list, and raises nothing.
  void SetOptions(std::vector<std::string> options);

  int Index() const { return index_; }
  /// An index outside the list means the nearest option.
  void Choose(int index);
  /// The text of the chosen option; empty when there is none.
  std::string Chosen() const;

  bool IsOpen() const { return static_cast<bool>(list_); }
  void Open();
  void Close();

  void DeclareFields(Fields& fields) override;
  void OnPointerClick(Vec2) override { IsOpen() ? Close() : Open(); }

 private:
  void OnCreate() override { MoveTo(index_); }
  void OnDisable() override { Close(); }
  void Release() override { Changed.Clear(); }
  void MoveTo(int index);
  void AddItem(const Node& original, int index);

  std::vector<std::string> options_;
  int index_ = 0;
  Ref<Node> list_;
};

}  // namespace Tavimor::Ui
