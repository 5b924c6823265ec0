#pragma once
#include <memory>
#include <string>

namespace engine {
class Material;
class Mesh;
class Shader;
class Texture;
}  // namespace engine

// How a tile looks: one surface, a cube whose every side shows the body's picture with the face
// picture inset in it, so any side the player sees names the tile, and a selection look drawn
// over both. Body and face are the tile's two materials (the face is the one past the cube's
// only submesh), drawn together in one pass by the tile shader; the face material's picture is
// the face already framed by the body (TileFacePicture), so each pixel reads one picture.
namespace resources {

// The tile shader. Its parameters: "_Highlight", the selection look (0 to 1); "_Inset", of the
// face's material, how far the face picture sits inside each side, as a fraction of the side.
std::shared_ptr<const engine::Shader> TileShader();

// A material of the tile shader showing `picture` (or its colour alone, when null); selected,
// it has the selection look. Its face picture sits `margin` inside a side of `edge`.
std::shared_ptr<engine::Material> TileMaterial(const std::string& name, std::shared_ptr<engine::Texture> picture,
                                               bool selected, float edge, float margin);

// The picture a tile's side shows: `faceFile` framed by `bodyFile`, `margin` inside a side of
// `edge`.
std::shared_ptr<engine::Texture> TileFacePicture(const std::string& name, const std::string& faceFile,
                                                 const std::string& bodyFile, float edge, float margin);

// The tile's cube of the given edge.
std::shared_ptr<engine::Mesh> TileMesh(float edge);

}  // namespace resources
