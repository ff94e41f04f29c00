#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"

// What a scene shows, as state for the app to draw. Main thread only.
namespace Tavimor::Render {

class Material;

struct Mesh {
  /// Gives each vertex the mean direction of the triangles around it, weighted by their areas.
  void RecalculateNormals();

  std::vector<Vec3> Vertices;
  /// Three indices of `Vertices` for each.
  std::vector<int> Triangles;
  std::vector<Vec3> Normals;
};

/// The app's sorting layers, from back to front. The process has one list.
struct SortingLayers {
  std::vector<std::string> Names{"Default"};
};

/// Something drawn, and its place in the drawing order.
class Drawn : public Component {
 public:
  std::string SortingLayer = "Default";
  int SortingOrder = 0;

  void DeclareFields(Fields& fields) override;
};

class MeshHolder : public Component {
 public:
  Mesh Content;
};

/// Draws the mesh of the `MeshHolder` on its node.
class MeshRenderer : public Drawn {
 public:
  std::shared_ptr<Material> SharedMaterial;
};

class SpriteRenderer : public Drawn {
 public:
  /// The name of a picture.
  std::string Sprite;

  void DeclareFields(Fields& fields) override;
};

class Light : public Component {
 public:
  float Intensity = 1;

  void DeclareFields(Fields& fields) override;
};

struct VideoClip {
  std::string Name;
  double Seconds = 0;
};

class VideoPlayer : public Component {
 public:
  enum class State { Idle, Prepared, Playing };

  const std::shared_ptr<VideoClip>& Clip() const { return clip_; }
  State Status() const { return state_; }

  void SetClip(std::shared_ptr<VideoClip> clip);
  void Prepare() { state_ = State::Prepared; }
  void Play() { state_ = State::Playing; }

 private:
  std::shared_ptr<VideoClip> clip_;
  State state_ = State::Idle;
};

}  // namespace Tavimor::Render
