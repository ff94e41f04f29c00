/*
 * Builds the list of agreements from one template row. OnCreate hides the template, and OnStart
 * copies it for each agreement outside the general consent, then fills the template itself with
 * the joined names of the rest.
 */
#include "ops/privacy/privacy_sum_window.h"

#include "base/text.h"
#include "ops/privacy/privacy_view_manager.h"

namespace Tavimor::Privacy {
namespace {

// Joins without separators, putting a conjunction before the last name: A and B give "A和B", while
// A, B and C give "AB以及C". A single name stays as it is.
std::string JoinNames(std::vector<std::string> names) {
  if (names.size() > 1) names.back().insert(0, names.size() == 2 ? "和" : "以及");
  return Join(names, "");
}

}  // namespace

void PrivacySumWindow::OnCreate() {
  unitBtn = Require("bg/Scroll View/Viewport/Content/item");
  unitBtn->SetActive(false);
  Require<Ui::Button>("bg/close")->Clicked.Add([this] {
    RunCloseCallback();
    Owner().Destroy();
  });
}

void PrivacySumWindow::OnStart() {
  const Json::Value set = AgreementSet();
  // Returning here leaves the template row hidden, so the list shows no rows.
  if (!set["agreements"].IsArray()) return Log::Error("下发的隐私json中，不存在字段agreements的值{}", set.ToString());

  std::vector<std::string> authorizedNames;
  for (const AgreementEntry& agreement : AgreementsOf(set)) {
    if (agreement.IsAuthorized) {
      authorizedNames.push_back(agreement.Name);
      continue;
    }
    // Copies are taken before the template gets its own text and handler after the loop. They
    // start inactive like it, and FillRow activates them.
    const Ref<Node> row = unitBtn->Clone(unitBtn->Parent());
    row->Scale = Vec3(1);
    // The handler owns a copy of the address, because the list of agreements is gone by the time
    // of a click.
    FillRow(*row, agreement.Name, [url = agreement.Url] { OpenAgreement(url, true); });
  }
  FillRow(*unitBtn, JoinNames(std::move(authorizedNames)), [] { PrivacyViewManager::Instance().ShowPopWindow(); });
}

void PrivacySumWindow::FillRow(Node& row, std::string text, std::function<void()> onClick) {
  row.Require<Ui::Text>("Text")->SetValue(std::move(text));
  row.Require<Ui::Button>()->Clicked.Add(std::move(onClick));
  row.SetActive(true);
}

}  // namespace Tavimor::Privacy
