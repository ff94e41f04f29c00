/*
 * Builds the SDK's overlays on first use and keeps them in one `Overlays` record held by the
 * current runtime. Pop-ups and a newly made spinner ask for the canvas first, so it comes into
 * being on the way. Pop-ups are fresh copies of a cached template and close themselves, while the
 * spinner is a single object that is hidden and shown again.
 */
#include "sdkkit/ui/common_ui.h"

#include "platform/runtime/runtime.h"
#include "sdkkit/ui/pop_window_view.h"

namespace ViviRor {
namespace {

constexpr std::string_view kCanvasPath = "Prefabs/SDKCanvas";
constexpr std::string_view kPopWindowPath = "Prefabs/TV_PopWindow";
constexpr std::string_view kSpinnerPath = "AnimatedLoading/Prefabs/Spinner/Spinner 1";

struct Overlays {
  static Overlays& Instance() { return Runtime::Current().Get<Overlays>(); }

  Ref<Ui::Canvas> Canvas;
  // Read when a canvas is created, so a value set earlier waits here for it.
  int canvasSortingOrder = 32767;
  Template PopWindow;
  Ref<LoadingManager> Spinner;
};

Ref<TVPopWindowView> NewPopWindow() {
  const Ref<Ui::Canvas> canvas = CommonUIUtils::GetSDKCanvas();
  return CommonUIUtils::GetPrefab().Instantiate(canvas->Owner())->Require<TVPopWindowView>();
}

}  // namespace

Ref<Ui::Canvas> CommonUIUtils::GetSDKCanvas() {
  Overlays& overlays = Overlays::Instance();
  // A destroyed canvas tests as empty too, so the next caller gets a new one with the order set by
  // then.
  if (!overlays.Canvas) {
    overlays.Canvas = Instantiate<Ui::Canvas>(kCanvasPath);
    overlays.Canvas->SortingOrder = overlays.canvasSortingOrder;
  }
  return overlays.Canvas;
}

Ref<Ui::Canvas> CommonUIUtils::SDKCanvas() { return Overlays::Instance().Canvas; }

void CommonUIUtils::SetCanvasSortingOrder(int order) { Overlays::Instance().canvasSortingOrder = order; }

Template CommonUIUtils::GetPrefab() {
  // Bound by reference, so that the template loaded below lands in the record and is loaded once.
  Template& prefab = Overlays::Instance().PopWindow;
  if (!prefab) prefab = Template::Require(kPopWindowPath);
  return prefab;
}

void CommonUIUtils::ShowWindowOneButton(std::string title, std::string content, std::string confirmText,
                                        std::function<void()> cb) {
  // `SingleOption` makes the window hide its cancel button when it starts, so the empty text and
  // the null action are never used.
  NewPopWindow()->Init(std::move(title), std::move(content), std::move(confirmText), "", PopWindowType::SingleOption,
                       std::move(cb), nullptr);
}

void CommonUIUtils::ShowWindowTwoButton(std::string title, std::string content, std::string confirmText,
                                        std::string cancelText, std::function<void()> confirmcb,
                                        std::function<void()> cancelcb) {
  NewPopWindow()->Init(std::move(title), std::move(content), std::move(confirmText), std::move(cancelText),
                       PopWindowType::DoubleOption, std::move(confirmcb), std::move(cancelcb));
}

Ref<LoadingManager> LoadingManager::Instance() {
  if (const Ref<LoadingManager>& spinner = Overlays::Instance().Spinner) return spinner;
  // Nothing is stored here: the added component enters itself in the record in `OnCreate`.
  return Instantiate(kSpinnerPath, CommonUIUtils::GetSDKCanvas()->Owner())->Add<LoadingManager>();
}

Ref<LoadingManager> LoadingManager::Show(const Ref<Node>& parent) {
  // Without a parent the spinner stays where the last call put it, which is the SDK canvas at
  // first.
  if (parent) Owner().SetParent(parent);
  Owner().SetActive(true);
  return Overlays::Instance().Spinner;
}

Ref<LoadingManager> LoadingManager::Hide() {
  // Reads the record directly, because `Instance` would create a spinner just to hide it. The
  // hidden one stays recorded, and `Show` can wake it again.
  Ref<LoadingManager> spinner = Overlays::Instance().Spinner;
  if (spinner) spinner->Owner().SetActive(false);
  return spinner;
}

void LoadingManager::OnCreate() { Overlays::Instance().Spinner = *this; }

void SDKUIManager::OnCreate() { Owner().KeepAcrossScenes(); }

void SDKUIManager::OnQuit() {
  Log::Info("Application is quitting - Destroying SDKUIManager");
  Owner().Destroy();
}

}  // namespace ViviRor
