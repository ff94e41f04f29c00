/*
 * Looks the term up on creation, on a new term and whenever the table raises Changed, and writes
 * what it finds into the label.
 */
#include "platform/ui/localized_text.h"

#include "platform/scene/fields.h"
#include "platform/ui/graphics.h"
#include "platform/ui/localization_table.h"

namespace Tavimor::Ui {

void LocalizedText::SetTerm(std::string term) {
  term_ = std::move(term);
  Refresh();
}

void LocalizedText::DeclareFields(Fields& fields) { fields.Add("term", term_); }

void LocalizedText::OnCreate() {
  changes_ = LocalizationTable::Instance().Changed.Subscribe([this] { Refresh(); });
  Refresh();
}

// The handler captures this, so it must not outlive the component.
void LocalizedText::OnDestroy() { changes_ = {}; }

void LocalizedText::Refresh() {
  const Ref<Text> label = Find<Text>();
  auto text = LocalizationTable::Instance().Translate(term_);
  if (label && text) label->SetValue(std::move(*text));
}

}  // namespace Tavimor::Ui
