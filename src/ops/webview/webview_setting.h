#pragma once

#include <string>

#include <boost/describe/enum.hpp>

#include "platform/webview/web_view.h"

namespace Tavimor::Webview {

/// How the game itself is turned.
BOOST_DEFINE_ENUM_CLASS(GameOrientation, Portrait, PortraitAuto, LandscapeLeft, LandscapeAuto)

/// How a page wants the screen turned; `None` follows the screen.
BOOST_DEFINE_ENUM_CLASS(WebviewOrientation, None, Portrait, LandscapeLeft)

/// What holds for every page of a `WebViewClient`.
struct WebviewSetting {
  /// Whether host names may be resolved through HTTPDNS.
  bool OpenPdns = true;
  /// The orientation and the toolbar apply only to a full screen.
  bool IsFullScreen = true;
  bool IsShowToolBar = true;
  /// The place of a view that neither fills the screen nor follows `ReferenceRectTransform`.
  Web::Frame Frame;
  Webview::WebviewOrientation WebviewOrientation = Webview::WebviewOrientation::None;
  Ref<Ui::Rect> ReferenceRectTransform;
  bool IsAllowInlinePlay = false;
  bool IsAutoPlay = false;
  bool IsUseWideViewPort = false;
  bool IsShowSpinnerWhileLoading = true;
  Color BackGroundColor;
  bool IsCalloutEnabled = true;
  bool IsFade = false;
  /// Appended to the browser's own, with nothing in between.
  std::string UserAgent;
};

/// What differs for one showing of a page.
struct OverrideWebviewSetting {
  bool OpenPdns = true;
  Webview::WebviewOrientation WebviewOrientation = Webview::WebviewOrientation::None;
  bool IsFade = false;
  bool IsShowToolBar = true;
};

}  // namespace Tavimor::Webview
