/*
 * Renders a list of cameras into one off-screen target, copies an area of it into a picture and
 * can save that as PNG.
 */
#include "sdkkit/util/camera_capturer.h"

#include "base/scope_exit.h"
#include "sdkkit/files/file_util.h"

namespace ViviRor::Util::CameraCapturer {

Render::Picture CaptureCamera(const Area& rect, const std::vector<Ref<Render::Camera>>& cameras) {
  // The casts cut towards zero, so a width of 100.9 gives 100 pixels.
  Render::Picture picture(static_cast<int>(rect.Width), static_cast<int>(rect.Height));
  const auto target = std::make_shared<Render::RenderTarget>(picture.Width, picture.Height);
  // Set up before the first camera is redirected, so that the cameras are released even if a later
  // step throws.
  const ScopeExit back_to_screen([&] {
    for (const auto& camera : cameras) {
      if (camera) camera->Target = nullptr;
    }
  });
  for (const auto& camera : cameras) {
    // All share one target, which is what lets a later camera draw over an earlier one.
    camera->Target = target;
    camera->Render();
  }
  // A null target stands for the screen. The read comes before the guard takes the target away
  // from the cameras.
  Render::Renderer::Instance().ReadPixels(cameras.empty() ? nullptr : target.get(), static_cast<int>(rect.X),
                                          static_cast<int>(rect.Y), picture);
  return picture;
}

Render::Picture CaptureCameraAndSave(const std::filesystem::path& filePath, const Area& rect,
                                     const std::vector<Ref<Render::Camera>>& cameras) {
  Render::Picture picture = CaptureCamera(rect, cameras);
  FileUtil::WriteByte(filePath, picture.EncodePng());
  return picture;
}

}  // namespace ViviRor::Util::CameraCapturer
