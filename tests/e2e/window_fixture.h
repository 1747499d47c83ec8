// Helpers of the window tests: skipping without a display, reading screenshots back,
// and the pieces of the small scenes the tests build in code.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace limo::e2e {

/// True when SDL can open windows on a real display (X11 or Wayland, Xvfb included).
bool HaveDisplay();

/// Reads a PNG file into an image; empty when it cannot.
engine::RenderedImage ReadPng(const std::filesystem::path& path);

/// A file name in this test program's own temporary folder (gone when it exits); any file
/// already there by that name is removed first.
std::filesystem::path TempFile(const std::string& name);

/// The camera of the test scenes: at (0, 1.5, 0) looking along +Z, 60 degrees of view,
/// tagged MainCamera, with a Skybox of `sky` (none when null).
engine::GameObject* AddCamera(engine::World& world, std::shared_ptr<engine::Material> sky);
/// A 200 × 200 m unlit ground of `color` at y = 0.
engine::GameObject* AddGround(engine::World& world, engine::Color color);

/// The sky of the tests: blue overhead, warm white at the horizon.
std::shared_ptr<engine::Material> TestSky();

/// The channel difference, in 0..255 steps, between two colours (the largest channel).
int ColorDistance(engine::Color a, engine::Color b);

}  // namespace limo::e2e
