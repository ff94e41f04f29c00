/*
 * Each effect's OnImage sends the copy of the camera's image from source to destination through a
 * material, after setting whatever values that material needs. Tonemapping sets none and submits
 * its material as it is. Chromatic aberration splits its work: OnFrame selects the shader variant,
 * and OnImage sets the strength and the lookup texture. The materials are shared pointers, so the
 * values set here are seen by everything else that uses the same material.
 */
#include "gameside/camera/post_effects.h"

#include <glm/trigonometric.hpp>

#include "platform/scene/fields.h"

namespace Tavimor::GameSide {

using namespace Render;

Material& RequireMaterial(const std::shared_ptr<Material>& material, std::string_view field) {
  if (!material) throw MissingError("The material " + std::string(field) + " is not set.");
  return *material;
}

// Only stores the values; the next OnImage passes them on. ColorCount is used in both modes, the
// palette only in PaletteMixing.
void PostEffect_Dither::SetPaletteTexture(std::shared_ptr<Texture> t, int height, int mixedCount) {
  PaletteTexture = std::move(t);
  PaletteHeight = height;
  ColorCount = mixedCount;
}

void PostEffect_Dither::OnImage(const Surface& source, const Surface& destination) {
  // Only the material of the current mode has to be set; the other may stay null.
  const auto& chosen = mode == Mode::BayerOrdered ? ditherMat_Bayer : ditherMat_PaletteMixing;
  Material& material = RequireMaterial(chosen, "of the dither mode");
  if (mode == Mode::PaletteMixing) {
    material.Set("_PaletteHeight", static_cast<float>(PaletteHeight));
    material.Set("_PaletteTex", PaletteTexture);
  }
  // Both modes get all five counts, converted to float, so an RCount of 4 arrives as 4.0.
  for (const auto& [name, count] : {std::pair("_ColorCount", ColorCount),
                                    {"rcount", RCount},
                                    {"gcount", GCount},
                                    {"bcount", BCount},
                                    {"_DitherSize", DitherSize}}) {
    material.Set(name, static_cast<float>(count));
  }
  material.Set("_DitherTex", DitherTexture);
  Renderer::Instance().Submit(Copy{source, destination, chosen});
}

void PostEffect_Dither::DeclareFields(Fields& fields) {
  fields.Add("ditherMat_Bayer", ditherMat_Bayer).Add("ditherMat_PaletteMixing", ditherMat_PaletteMixing);
  fields.Add("mode", mode).Add("DitherSize", DitherSize).Add("DitherTexture", DitherTexture);
  fields.Add("PaletteTexture", PaletteTexture).Add("PaletteHeight", PaletteHeight).Add("ColorCount", ColorCount);
  fields.Add("RCount", RCount).Add("GCount", GCount).Add("BCount", BCount);
}

void PostEffect_Tonemapping::OnImage(const Surface& source, const Surface& destination) {
  Renderer::Instance().Submit(Copy{source, destination, tonemappingMat});
}

void PostEffect_Tonemapping::DeclareFields(Fields& fields) { fields.Add("tonemappingMat", tonemappingMat); }

void PostEffect_ChromaticAberration::OnFrame() {
  using enum ChromaticAberrationType;
  constexpr std::string_view kKeywords[] = {"CHROMATIC_ABERRATION_CUSTOM", "CHROMATIC_ABERRATION",
                                            "CHROMATIC_ABERRATION_LOW"};
  // A type other than Custom and Spectral takes the last keyword, so the index stays within the
  // table.
  const std::string_view enabled = kKeywords[type == Custom ? 0 : type == Spectral ? 1 : 2];

  Material& material = RequireMaterial(chromaticAberrationMat, "chromaticAberrationMat");
  // The wanted keyword goes on before the others go off, which leaves exactly one of the three
  // enabled whatever was set before. This runs each frame, so a change of type shows without
  // further calls.
  material.SetKeyword(std::string(enabled), true);
  for (const std::string_view keyword : kKeywords) {
    if (keyword != enabled) material.SetKeyword(std::string(keyword), false);
  }
  // The other types return here, and the material keeps the _Sample and _Delta it had.
  if (type != Custom) return;
  const float angle = glm::radians(Degree);
  material.Set("_Sample", sample);
  // A unit vector in the XY plane: 0 degrees gives (1, 0) and 90 degrees gives (0, 1), so Degree
  // changes the direction but not the length.
  material.Set("_Delta", glm::vec4(std::cos(angle), std::sin(angle), 0, 0));
}

void PostEffect_ChromaticAberration::OnImage(const Surface& source, const Surface& destination) {
  // Scales the setting down for the shader: the default amount of 2 is sent as 0.1.
  constexpr float kAmountScale = 0.05F;
  Material& material = RequireMaterial(chromaticAberrationMat, "chromaticAberrationMat");
  material.Set("_ChromaticAberration_Amount", ChromaticAberration_Amount * kAmountScale);
  material.Set("_ChromaticAberration_SpectralLut", ChromaticAberration_SpectralLut);
  Renderer::Instance().Submit(Copy{source, destination, chromaticAberrationMat});
}

void PostEffect_ChromaticAberration::DeclareFields(Fields& fields) {
  fields.Add("type", type).Add("chromaticAberrationMat", chromaticAberrationMat);
  // The stored names of these two begin with an underscore that the members lack. Renaming them to
  // match would cut the link to data already stored.
  fields.Add("_ChromaticAberration_Amount", ChromaticAberration_Amount);
  fields.Add("_ChromaticAberration_SpectralLut", ChromaticAberration_SpectralLut);
  fields.Add("Degree", Degree).Add("sample", sample);
}

}  // namespace Tavimor::GameSide
