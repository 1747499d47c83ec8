/*
 * Supplies the window tests with a display check, throwaway file paths, PNG reading, scene pieces
 * and a colour measure. A test builds its world from the camera, sky and ground, has a picture
 * written to a temporary path, then reads it back as RGBA and compares pixels by their largest
 * channel gap. The scene objects live in the world passed in, so the returned pointers must not
 * outlive it.
 */
#include "window_fixture.h"

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skybox.h"
#include "support/temp_folder.h"

namespace limo::e2e {

bool HaveDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL's dummy and offscreen drivers initialise too, so a successful init alone proves no
  // display; the name has to be checked before the subsystem closes.
  bool real = driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

engine::RenderedImage ReadPng(const std::filesystem::path& path) {
  engine::RenderedImage image;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (data == nullptr) return {};
  // stb was asked for 4 channels, so a pixel takes 4 bytes whatever the file stores.
  image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  stbi_image_free(data);
  return image;
}

std::filesystem::path TempFile(const std::string& name) {
  static const limo::testing::TempFolder folder("limo-e2e");
  std::filesystem::path path = folder / name;
  // Otherwise a leftover picture could pass for the one the test was meant to write.
  std::filesystem::remove(path);
  return path;
}

engine::GameObject* AddCamera(engine::World& world, std::shared_ptr<engine::Material> sky) {
  engine::GameObject* o = world.CreateObject("Main Camera");
  o->tag = "MainCamera";
  o->transform().SetPosition({0, 1.5f, 0});
  auto* camera = o->AddComponent<engine::Camera>();
  camera->fieldOfView = 60;
  camera->farClipPlane = 500;
  if (sky) o->AddComponent<engine::Skybox>()->material = std::move(sky);
  return o;
}

engine::GameObject* AddGround(engine::World& world, engine::Color color) {
  engine::GameObject* o = world.CreateObject("Ground");
  o->transform().SetLocalScale({20, 1, 20});
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->shape = engine::PrimitiveShape::Plane;
  r->material = engine::Material::Solid(color, "Ground");
  r->material->unlit = true;
  return o;
}

std::shared_ptr<engine::Material> TestSky() {
  auto sky = std::make_shared<engine::Material>();
  sky->name = "TestSky";
  sky->skyTop = {0.0f, 0.2f, 1.0f};
  sky->skyHorizon = {1.0f, 0.9f, 0.6f};
  sky->skyBottom = {0.0f, 0.0f, 0.0f};
  sky->skyExponent = 1.0f;
  return sky;
}

int ColorDistance(engine::Color a, engine::Color b) {
  // Alpha is left out. Channel gaps of 0.2, 0.1 and 0 give 0.2, which is 51 steps.
  float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  return static_cast<int>(std::lround(d * 255.0f));
}

}  // namespace limo::e2e
