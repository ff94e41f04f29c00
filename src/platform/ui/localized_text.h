#pragma once

#include <string>

#include "base/subscription.h"
#include "platform/scene/component.h"

namespace Tavimor::Ui {

/// Keeps the `Text` on its node showing a term of the localization table in the current language. Where there is no
/// translation the label stays as it is. Main thread only.
class LocalizedText : public Component {
 public:
  const std::string& Term() const { return term_; }
  void SetTerm(std::string term);

  void DeclareFields(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Refresh();

  std::string term_;
  Subscription changes_;
};

}  // namespace Tavimor::Ui
