#pragma once

#include "platform/render/renderer.h"

// Components on a camera that pass its image through a material. The look lives in the game's shaders, which rely on
// the names and the order of what is set. Main thread only.
namespace Tavimor::GameSide {

/// Reduces the colours by ordered dithering, to levels of each channel or to a palette.
class PostEffect_Dither : public Component, public Render::ImageEffect {
 public:
  enum class Mode { BayerOrdered = 0, PaletteMixing = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(Mode, BayerOrdered, PaletteMixing)

  std::shared_ptr<Render::Material> ditherMat_Bayer;
  std::shared_ptr<Render::Material> ditherMat_PaletteMixing;
  Mode mode = Mode::PaletteMixing;
  int DitherSize = 8;
  std::shared_ptr<Render::Texture> DitherTexture;
  std::shared_ptr<Render::Texture> PaletteTexture;
  int PaletteHeight = 64;
  int ColorCount = 1;
  int RCount = 4;
  int GCount = 4;
  int BCount = 4;

  void SetPaletteTexture(std::shared_ptr<Render::Texture> t, int height, int mixedCount);

  void OnImage(const Render::Surface& source, const Render::Surface& destination) override;
  void DeclareFields(Fields& fields) override;
};

class PostEffect_Tonemapping : public Component, public Render::ImageEffect {
 public:
  std::shared_ptr<Render::Material> tonemappingMat;

  void OnImage(const Render::Surface& source, const Render::Surface& destination) override;
  void DeclareFields(Fields& fields) override;
};

/// Fringes edges with colour.
class PostEffect_ChromaticAberration : public Component, public Render::ImageEffect {
 public:
  enum class ChromaticAberrationType { Custom = 0, Spectral = 1, Fast = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(ChromaticAberrationType, Custom, Spectral, Fast)

  ChromaticAberrationType type = ChromaticAberrationType::Custom;
  std::shared_ptr<Render::Material> chromaticAberrationMat;
  float ChromaticAberration_Amount = 2;
  std::shared_ptr<Render::Texture> ChromaticAberration_SpectralLut;
  /// The direction of the fringe, and the number of samples along it; for `Custom` only.
  float Degree = 0;
  int sample = 3;

  void OnImage(const Render::Surface& source, const Render::Surface& destination) override;
  void DeclareFields(Fields& fields) override;

 private:
  void OnFrame() override;
};

/// Throws `MissingError`, which names `field`, when the material is not set.
Render::Material& RequireMaterial(const std::shared_ptr<Render::Material>& material, std::string_view field);

}  // namespace Tavimor::GameSide
