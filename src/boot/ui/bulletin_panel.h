#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/guid.h"
#include "base/ordered_map.h"
#include "ops/clients/announcement_client.h"
#include "ops/text/hyperlink_glyf.h"
#include "platform/scene/template.h"
#include "platform/ui/controls.h"

namespace Tavimor::Boot {

/// A flag that can be watched. Main thread only.
class ReactiveBool {
 public:
  bool Value() const { return value_; }
  void SetValue(bool value);
  /// `handler` gets the present value at once, and then each change.
  Subscription Subscribe(std::function<void(bool)> handler);

 private:
  bool value_ = false;
  Event<bool> changed_;
};

/// One entry in the bulletin board's column of titles. Main thread only.
class BulletinTitleBtn : public Component {
 public:
  void Init(std::string title, bool isRead);
  /// Shows it as selected, with `marker` moved onto it.
  void OnClick(Node& marker);
  void OnExit();

  void DeclareFields(Fields& fields) override;

  Ref<Ui::Text> Title;
  Ref<Node> IconPos;
  Ref<Ui::Button> titleBtn;
  Ui::Sprite onClickBg;
  Ui::Sprite onExitBg;
  Ref<Ui::Image> titleBg;
  Ref<Node> RedPoint;
};

/// The bulletin board, which also carries the notice of a forced update. It remembers across starts which announcements
/// the player has opened. Main thread only.
class BulletinPanel : public Component {
 public:
  using Announcements = std::vector<Announcement::V1::AnnouncementOpenAPIModel>;

  static constexpr std::string_view BULLETIN_READ_STATE = "BulletinReadState";

  struct BulletinData {
    Guid Id;
    /// Rich text, or a JSON object whose member "meshPro" holds it.
    std::optional<std::string> Payload;
    std::string Title;
    /// For the game's own use.
    std::string topTitle;
    int AnnouncementKind = 0;
    bool isShowBtn = false;
    std::string BtnText;
    std::function<void()> BtnAction;
  };

  /// Whether an announcement that was ever listed has not been opened.
  static ReactiveBool& isShowRedPoint();

  /// Lists the entries by their kind and selects the first, whatever `index` says. With none to list, the panel shows
  /// what it showed before.
  void ShowMessage(const Announcements& announcements, int index = 0, std::function<void()> OnClose = {},
                   std::optional<BulletinData> extra = std::nullopt, Ref<Render::Camera> camera = {});
  /// Shows a text directly.
  void ShowMsg(std::string_view tips, bool showTitle = true, std::string titleStr = {});
  void ShowCloseBtn(bool show) { btnClose->Owner().SetActive(show); }
  /// The board cannot be closed, and its first entry has a button that opens `url`.
  void ShowForceUpdatePanel(const Announcements& announcements, std::string url);

  void DeclareFields(Fields& fields) override;

  Ref<Utils::GlyfExtension::HyperLinkGlyf> contentText;
  Ref<Ui::Button> btnClose;
  Ref<Ui::Button> exBtn;
  Ref<Ui::Text> exBtnText;
  Ref<Ui::Text> rightTitleText;
  Ref<Node> title;
  Template titleBtnPrefab;
  Ref<Node> titleContent;
  Ref<Node> bulletinIcon;
  Ref<Render::Camera> Camera;

 private:
  void CreateBtn();
  void SetTitleBtn(std::string text, size_t index, bool isRead);
  void Select(size_t index);
  void OfferAction(const BulletinData& entry);
  void CloseWith(std::function<void()> afterwards);
  Task<> UpdateContentWidth(CancellationToken token);
  void MergeStoredReadState();
  void CheckRedPoint() const;

  void OnDisable() override;
  void OnDestroy() override;

  std::vector<Ref<BulletinTitleBtn>> Btns;
  std::optional<size_t> currentBtnIndex;
  std::vector<BulletinData> bulletinDatas;
  std::function<void()> onClose;
  OrderedMap<Guid, bool> ReadBulletinState;
};

}  // namespace Tavimor::Boot
