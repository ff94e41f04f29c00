#pragma once

#include <filesystem>
#include <vector>

#include "platform/render/renderer.h"
#include "sdkkit/common.h"

/// Takes pictures of what cameras see. Main thread only.
namespace ViviRor::Util::CameraCapturer {

/// In pixels from the lower left corner; fractions are cut off.
struct Area {
  float X = 0, Y = 0, Width = 0, Height = 0;
};

/// Draws the cameras over each other, in order, and leaves them drawing to the screen. Without cameras it takes the
/// screen as it is.
Render::Picture CaptureCamera(const Area& rect, const std::vector<Ref<Render::Camera>>& cameras);

/// Also writes it as a PNG file, if the path lies in the persistent data folder.
Render::Picture CaptureCameraAndSave(const std::filesystem::path& filePath, const Area& rect,
                                     const std::vector<Ref<Render::Camera>>& cameras);

}  // namespace ViviRor::Util::CameraCapturer
