/*
 * Shows announcements as a column of title buttons with the text of the selected one, and records
 * which have been opened. ShowMessage fills and sorts the entries, CreateBtn fits the buttons to
 * them, and Select marks an entry as read and passes its text to ShowMsg. Buttons find their entry
 * by position, so entries and buttons must be set up before a selection. The record is merged with
 * the stored one when a list is built and when the panel is disabled, which is also when it is
 * saved. The red point follows from that record.
 */
#include "boot/ui/bulletin_panel.h"

#include <algorithm>

#include "base/json/json.h"
#include "base/text.h"
#include "boot/localization/localization_text.h"
#include "boot/utils.h"
#include "platform/runtime/frame_waits.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/fields.h"
#include "platform/storage/preferences.h"
#include "platform/ui/layout.h"

namespace Tavimor::Boot {
namespace {

// A type of its own, because the runtime finds the flag by its type.
struct RedPointFlag : ReactiveBool {};

// Anything but a JSON object is shown as it stands: "42" parses, but is no object, so the text is
// 42. An object without "meshPro" is shown whole.
std::string ContentOf(const std::string& payload) {
  const std::optional<Json::Value> json = Json::TryParse(payload);
  if (!json || !json->IsObject()) {
    Log::Info(payload);
    return payload;
  }
  const Json::Value* richText = json->Find("meshPro");
  return richText ? richText->ToString() : payload;
}

void ReplaceListener(Ui::Button& button, std::function<void()> listener) {
  // Buttons are used again for other entries, so without this a click would also run the earlier
  // listeners.
  button.Clicked.Clear();
  button.Clicked.Add(std::move(listener));
}

}  // namespace

void ReactiveBool::SetValue(bool value) {
  // The new value is stored before the event, so a handler that asks for Value() gets it. Setting
  // the same value again raises nothing.
  if (std::exchange(value_, value) != value) changed_.Raise(value);
}

Subscription ReactiveBool::Subscribe(std::function<void(bool)> handler) {
  // Must come before the move below, which hands the handler away.
  handler(value_);
  return changed_.Subscribe(std::move(handler));
}

// A title

void BulletinTitleBtn::Init(std::string title, bool isRead) {
  Title->SetValue(std::move(title));
  titleBg->Picture = onExitBg;
  RedPoint->SetActive(!isRead);
}

void BulletinTitleBtn::OnClick(Node& marker) {
  // The selected title cannot be clicked again until OnExit frees it.
  titleBtn->Interactable = false;
  marker.SetParent(IconPos);
  marker.Position = Vec3(0);
  titleBg->Picture = onClickBg;
  RedPoint->SetActive(false);
}

void BulletinTitleBtn::OnExit() {
  titleBtn->Interactable = true;
  titleBg->Picture = onExitBg;
}

void BulletinTitleBtn::DeclareFields(Fields& fields) {
  fields.Add("Title", Title).Add("IconPos", IconPos).Add("titleBtn", titleBtn).Add("RedPoint", RedPoint);
  fields.Add("onClickBg", onClickBg).Add("onExitBg", onExitBg).Add("titleBg", titleBg);
}

// The board

void BulletinPanel::ShowMessage(const Announcements& announcements, int /*index*/, std::function<void()> OnClose,
                                std::optional<BulletinData> extra, Ref<Render::Camera> camera) {
  Owner().SetActive(true);
  Camera = std::move(camera);
  // With nothing to list, only the close button's action is replaced; entries and selection stay.
  if (!extra && announcements.empty()) return CloseWith(std::move(OnClose));

  onClose = std::move(OnClose);
  bulletinDatas.clear();
  if (extra) bulletinDatas.push_back(std::move(*extra));
  for (const auto& announcement : announcements) {
    bulletinDatas.push_back({.Id = announcement.Id,
                             .Payload = announcement.Payload,
                             .Title = announcement.Title.value_or(""),
                             .AnnouncementKind = announcement.AnnouncementKind});
  }
  // Lower kinds come first. For the kinds -1 and 2 the result is 0 - 1 = -1, which puts the -1 in
  // front.
  Utils::Sort(bulletinDatas, [](const BulletinData& a, const BulletinData& b) {
    return (a.AnnouncementKind > b.AnnouncementKind) - (a.AnnouncementKind < b.AnnouncementKind);
  });
  CreateBtn();
  Select(0);
}

void BulletinPanel::ShowMsg(std::string_view tips, bool showTitle, std::string titleStr) {
  contentText->AddHyperLinkClickListener(Utils::OpenUrl, Camera);
  // Turns HTML links into coloured link tags. Only the start of the opening tag is replaced, so
  // the address and bracket that follow it complete the new one.
  contentText->SetValue(ReplaceAll(ReplaceAll(tips, "<a href=", "<color=#7AEBFF><link="), "</a>", "</link></color>"));
  rightTitleText->SetValue(std::move(titleStr));
  contentText->Owner().SetActive(true);
  title->SetActive(showTitle);
  Owner().SetActive(true);
  // Passes a copy and keeps the member, since each selection comes through here and sets the
  // callback again.
  CloseWith(onClose);
  if (showTitle) Run(&BulletinPanel::UpdateContentWidth);
}

void BulletinPanel::ShowForceUpdatePanel(const Announcements& announcements, std::string url) {
  // The button stays hidden for later messages too, until ShowCloseBtn(true).
  ShowCloseBtn(false);
  const std::string confirm = GetLocalization_AOT(Localization_AOTID::Other_UpdateComfirm);
  // Kind -1 sorts the notice ahead of announcements whose kind is 0 or more. Its new id matches no
  // stored one.
  ShowMessage(announcements, 0, {},
              BulletinData{.Id = Guid::NewGuid(),
                           .Payload = GetLocalization_AOT(Localization_AOTID::Other_UpdateTip),
                           .Title = confirm,
                           .AnnouncementKind = -1,
                           .isShowBtn = true,
                           .BtnText = confirm,
                           .BtnAction = [url = std::move(url)] { Utils::OpenUrl(url); }});
}

void BulletinPanel::DeclareFields(Fields& fields) {
  fields.Add("contentText", contentText).Add("btnClose", btnClose).Add("exBtn", exBtn).Add("exBtnText", exBtnText);
  fields.Add("rightTitleText", rightTitleText).Add("title", title).Add("titleBtnPrefab", titleBtnPrefab);
  fields.Add("titleContent", titleContent).Add("bulletinIcon", bulletinIcon);
}

void BulletinPanel::CreateBtn() {
  MergeStoredReadState();
  // Buttons are added but never removed. With five from an earlier list and three entries now, the
  // first three are set up again and the last two are hidden below.
  for (size_t i = 0; i < bulletinDatas.size(); ++i) {
    if (i == Btns.size()) Btns.push_back(titleBtnPrefab.Instantiate(titleContent)->Require<BulletinTitleBtn>());
    // The lookup adds an unknown id as false, and that is what makes a new announcement count as
    // unread.
    SetTitleBtn(bulletinDatas[i].Title, i, ReadBulletinState[bulletinDatas[i].Id]);
  }
  for (size_t i = 0; i < Btns.size(); ++i) Btns[i]->Owner().SetActive(i < bulletinDatas.size());
}

void BulletinPanel::SetTitleBtn(std::string text, size_t index, bool isRead) {
  Btns[index]->Init(std::move(text), isRead);
  ReplaceListener(*Btns[index]->titleBtn, [this, index] { Select(index); });
}

void BulletinPanel::Select(size_t index) {
  // The old title is released before the new one is marked. Both can be the same, as when a new
  // list selects 0 again, and the other order would leave it looking unselected.
  if (currentBtnIndex) Btns[*currentBtnIndex]->OnExit();
  currentBtnIndex = index;
  Btns[index]->OnClick(*bulletinIcon);

  // A copy, because those who watch the red point may show other entries.
  const BulletinData entry = bulletinDatas[index < bulletinDatas.size() ? index : 0];
  OfferAction(entry);
  ReadBulletinState[entry.Id] = true;
  CheckRedPoint();
  // Without a payload the entry's own title is not used either: the general heading stands over an
  // empty text.
  if (!entry.Payload) return ShowMsg("", true, GetLocalization_AOT(Localization_AOTID::Other_Bulletin));
  ShowMsg(ContentOf(*entry.Payload), true, entry.Title);
}

void BulletinPanel::OfferAction(const BulletinData& entry) {
  // The button needs a payload, the flag and an action; if one is missing, it is hidden and keeps
  // its old listener.
  const bool offered = entry.Payload && entry.isShowBtn && entry.BtnAction;
  exBtn->Owner().SetActive(offered);
  if (!offered) return;
  ReplaceListener(*exBtn, entry.BtnAction);
  exBtnText->SetValue(entry.BtnText);
}

void BulletinPanel::CloseWith(std::function<void()> afterwards) {
  ReplaceListener(*btnClose, [this, afterwards = std::move(afterwards)] {
    // Hidden first, so that the callback may show the panel again.
    Owner().SetActive(false);
    if (afterwards) afterwards();
  });
}

Task<> BulletinPanel::UpdateContentWidth(CancellationToken token) {
  co_await NextFrame(token);
  Ui::Rect::Of(*title)->RebuildLayout();
}

void BulletinPanel::OnDestroy() {
  bulletinDatas.clear();
  onClose = nullptr;
}

// What has been read

ReactiveBool& BulletinPanel::isShowRedPoint() { return Runtime::Current().Get<RedPointFlag>(); }

void BulletinPanel::MergeStoredReadState() {
  const std::string stored = Preferences::Instance().GetString(BULLETIN_READ_STATE);
  if (stored.empty()) return;
  try {
    // The "or" only ever adds read marks: true here or in the store gives true, so a stored false
    // cannot undo an opening.
    for (const auto& [id, isRead] : Json::Read<OrderedMap<Guid, bool>>(stored)) ReadBulletinState[id] |= isRead;
  } catch (const FormatError& error) {
    Log::Warning("The stored read state of the bulletins is dropped: {}", error.what());
  }
}

void BulletinPanel::CheckRedPoint() const {
  // False for an empty record.
  isShowRedPoint().SetValue(std::ranges::any_of(ReadBulletinState, [](const auto& entry) { return !entry.second; }));
}

void BulletinPanel::OnDisable() {
  // Merged once more before the write, so that marks stored since the list was built are not
  // overwritten.
  MergeStoredReadState();
  CheckRedPoint();
  Preferences::Instance().SetString(BULLETIN_READ_STATE, Json::Write(ReadBulletinState));
}

}  // namespace Tavimor::Boot
