#include "tools/imagegen/icons.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>

namespace imagegen {

namespace {

/// What a shape puts at one point: brightness (0 black … 1 white) and coverage.
struct Paint {
  float value = 1;
  float alpha = 0;
};

/// Points are normalised: x 0 left … 1 right, y 0 bottom … 1 top.
using Shader = std::function<Paint(float x, float y)>;

struct P {
  float x, y;
};

constexpr float kPi = std::numbers::pi_v<float>;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

/// Signed distance to a convex polygon given counter-clockwise: exact inside, the
/// largest edge distance outside (corners come out mitred, which suits an outline).
float ConvexDistance(P p, std::initializer_list<P> corners) {
  const std::vector<P> v(corners);
  float d = -1e9f;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const P a = v[i];
    const P b = v[(i + 1) % v.size()];
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float len = Length(ex, ey);
    // Outward normal of a counter-clockwise edge.
    const float nx = ey / len, ny = -ex / len;
    d = std::max(d, (p.x - a.x) * nx + (p.y - a.y) * ny);
  }
  return d;
}

/// Signed distance to a rectangle with rounded corners centred at (cx, cy).
float RoundedRectDistance(P p, float cx, float cy, float halfW, float halfH, float radius) {
  const float qx = std::abs(p.x - cx) - halfW + radius;
  const float qy = std::abs(p.y - cy) - halfH + radius;
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// Distance to the segment from a to b.
float SegmentDistance(P p, P a, P b) {
  const float abx = b.x - a.x, aby = b.y - a.y;
  const float t = std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
  return Length(p.x - (a.x + t * abx), p.y - (a.y + t * aby));
}

Paint Solid(bool inside, float value = 1) { return inside ? Paint{value, 1} : Paint{}; }

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

/// Draws `shader` over a `width` × `height` icon, 16 samples a pixel. Colours are
/// averaged by coverage, so that edges blend into the transparent ground cleanly; a
/// pixel no shape covers is transparent white.
Icon DrawRgba(std::string name, int width, int height, const std::function<Rgba(float x, float y)>& shader) {
  constexpr int kGrid = 4;
  Icon icon{std::move(name), width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      Rgba sum;
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          const float x = (static_cast<float>(col) + (static_cast<float>(sx) + 0.5f) / kGrid) / static_cast<float>(width);
          const float y = 1.0f - (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kGrid) / static_cast<float>(height);
          const Rgba p = shader(x, y);
          sum.r += p.r * p.a;
          sum.g += p.g * p.a;
          sum.b += p.b * p.a;
          sum.a += p.a;
        }
      }
      const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      const auto channel = [&](float lit) { return byte(sum.a > 0 ? lit / sum.a : 1.0f); };
      std::uint8_t* px = &icon.pixels[static_cast<std::size_t>((row * width + col) * 4)];
      px[0] = channel(sum.r);
      px[1] = channel(sum.g);
      px[2] = channel(sum.b);
      px[3] = byte(sum.a / (kGrid * kGrid));
    }
  }
  return icon;
}

/// A white-on-transparent icon: the Image that shows it tints it with its colour.
Icon Draw(std::string name, int width, int height, const Shader& shader) {
  return DrawRgba(std::move(name), width, height, [&](float x, float y) {
    const Paint p = shader(x, y);
    return Rgba{p.value, p.value, p.value, p.alpha};
  });
}

/// A button's or panel's face: a rounded square whose corners keep their size however
/// the face is stretched (a 16-pixel border round the 12.8-pixel corners).
Icon ButtonFace() {
  Icon face = Draw("Button", 64, 64, [](float x, float y) { return Solid(RoundedRectDistance({x, y}, 0.5f, 0.5f, 0.5f, 0.5f, 0.2f) < 0); });
  face.border = 16;
  return face;
}

/// A pedal: a rounded plate with grip ribs across its lower part.
Icon Pedal() {
  return Draw("Pedal", 96, 128, [](float x, float y) {
    if (RoundedRectDistance({x, y}, 0.5f, 0.5f, 0.5f, 0.5f, 0.14f) >= 0) return Paint{};
    const bool rib = y > 0.08f && y < 0.34f && x > 0.16f && x < 0.84f && std::fmod(y - 0.08f, 0.065f) < 0.03f;
    return Paint{rib ? 0.72f : 1.0f, 1};
  });
}

/// A steering button's arrow, pointing left or right.
Icon SteerArrow(std::string name, bool left) {
  return Draw(std::move(name), 64, 64, [left](float x, float y) {
    const float px = left ? x : 1.0f - x;
    // Counter-clockwise in the mirrored frame.
    return Solid(ConvexDistance({px, y}, {{0.22f, 0.5f}, {0.74f, 0.16f}, {0.74f, 0.84f}}) < 0 ||
                 ConvexDistance({px, y}, {{0.22f, 0.5f}, {0.74f, 0.84f}, {0.74f, 0.16f}}) < 0);
  });
}

/// The route arrow: a broad arrow pointing up, with a dark rim so it reads on any
/// street.
Icon RouteArrow() {
  return Draw("RouteArrow", 128, 128, [](float x, float y) {
    const P p{x, y};
    const float head = ConvexDistance(p, {{0.5f, 0.94f}, {0.1f, 0.5f}, {0.9f, 0.5f}});
    const float shaft = ConvexDistance(p, {{0.34f, 0.08f}, {0.66f, 0.08f}, {0.66f, 0.52f}, {0.34f, 0.52f}});
    const float d = std::min(head, shaft);
    if (d < 0) return Paint{1, 1};
    if (d < 0.05f) return Paint{0.08f, 1};
    return Paint{};
  });
}

/// The revolution dial: a dark face with a ring and ticks over the needle's sweep, which
/// runs clockwise from straight down, through left and up, to the right.
Icon Dial() {
  return Draw("Dial", 128, 128, [](float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float r = Length(dx, dy);
    if (r > 0.49f) return Paint{};
    // Angle anticlockwise from the right, 0 … 2π.
    float a = std::atan2(dy, dx);
    if (a < 0) a += 2 * kPi;
    const bool onSweep = a <= 1.5f * kPi + 0.01f;
    if (onSweep && r > 0.41f && r < 0.46f) return Paint{1, 1};
    if (onSweep && r > 0.29f && r <= 0.41f) {
      for (int k = 0; k <= 10; ++k) {
        const float t = 1.5f * kPi * static_cast<float>(k) / 10.0f;
        const float inner = k % 2 == 0 ? 0.29f : 0.34f;
        if (SegmentDistance({dx, dy}, {inner * std::cos(t), inner * std::sin(t)}, {0.41f * std::cos(t), 0.41f * std::sin(t)}) < 0.018f) {
          return Paint{1, 1};
        }
      }
    }
    if (r < 0.05f) return Paint{1, 1};
    return Paint{0.1f, 0.85f};
  });
}

/// The timer's clock: a rim, two hands and the winder on top.
Icon Clock() {
  return Draw("Clock", 64, 64, [](float x, float y) {
    const P c{0.5f, 0.46f};
    const float r = Length(x - c.x, y - c.y);
    const bool rim = r > 0.31f && r < 0.41f;
    const bool hands = SegmentDistance({x, y}, c, {0.5f, 0.7f}) < 0.045f || SegmentDistance({x, y}, c, {0.67f, 0.46f}) < 0.045f;
    const bool winder = std::abs(x - 0.5f) < 0.07f && y > 0.86f && y < 0.95f;
    return Solid(rim || hands || winder);
  });
}

/// A padlock: the shackle's arc over a rounded body with a keyhole.
Icon Lock() {
  return Draw("Lock", 64, 64, [](float x, float y) {
    const float r = Length(x - 0.5f, y - 0.6f);
    const bool shackle = y > 0.45f && r > 0.14f && r < 0.23f && (y > 0.6f || std::abs(x - 0.5f) > 0.14f);
    const bool body = RoundedRectDistance({x, y}, 0.5f, 0.32f, 0.3f, 0.24f, 0.06f) < 0;
    const bool keyhole = Length(x - 0.5f, y - 0.36f) < 0.06f || (std::abs(x - 0.5f) < 0.025f && y > 0.2f && y < 0.36f);
    return Solid(shackle || (body && !keyhole));
  });
}

/// A check box, ticked or empty.
Icon CheckBox(std::string name, bool ticked) {
  return Draw(std::move(name), 64, 64, [ticked](float x, float y) {
    const float box = RoundedRectDistance({x, y}, 0.5f, 0.5f, 0.42f, 0.42f, 0.1f);
    const bool rim = box < 0 && box > -0.07f;
    const bool tick = ticked && (SegmentDistance({x, y}, {0.27f, 0.52f}, {0.44f, 0.32f}) < 0.06f ||
                                 SegmentDistance({x, y}, {0.44f, 0.32f}, {0.76f, 0.72f}) < 0.06f);
    return Solid(rim || tick);
  });
}

/// A switch: a pill with its knob at the right (on, the pill filled) or at the left (off,
/// the pill's outline only).
Icon Switch(std::string name, bool on) {
  return Draw(std::move(name), 128, 64, [on](float x, float y) {
    const P p{x * 2, y};
    const float pill = RoundedRectDistance(p, 1.0f, 0.5f, 0.92f, 0.36f, 0.36f);
    const float knob = Length(p.x - (on ? 1.56f : 0.44f), p.y - 0.5f) - 0.27f;
    if (knob < 0) return Paint{on ? 1.0f : 0.85f, 1};
    if (on && pill < 0) return Paint{0.55f, 1};
    return Solid(pill < 0 && pill > -0.07f, 0.85f);
  });
}

/// A coin with a raised rim, for the cash balance and prices.
Icon Coin() {
  return Draw("Coin", 64, 64, [](float x, float y) {
    const float r = Length(x - 0.5f, y - 0.5f);
    if (r > 0.46f) return Paint{};
    if (r > 0.38f || r < 0.06f) return Paint{1, 1};
    return Paint{0.8f, 1};
  });
}

/// The loading spinner: a ring of twelve dots that fade round the circle, so that it
/// reads as turning when the image spins.
Icon Spinner() {
  return Draw("Spinner", 96, 96, [](float x, float y) {
    for (int k = 0; k < 12; ++k) {
      const float t = 2 * kPi * static_cast<float>(k) / 12.0f;
      if (Length(x - 0.5f - 0.36f * std::cos(t), y - 0.5f - 0.36f * std::sin(t)) < 0.07f) {
        return Paint{1, 0.25f + 0.75f * static_cast<float>(k) / 11.0f};
      }
    }
    return Paint{};
  });
}

/// A joystick seen from above: the base's ring and the knob off its centre.
Icon Joystick() {
  return Draw("Joystick", 64, 64, [](float x, float y) {
    const float r = Length(x - 0.5f, y - 0.5f);
    const bool ring = r > 0.38f && r < 0.46f;
    const bool knob = Length(x - 0.6f, y - 0.6f) < 0.18f;
    return Solid(ring || knob);
  });
}

/// A five-pointed star, for the lucky race.
Icon Star() {
  return Draw("Star", 64, 64, [](float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.48f;
    const float r = Length(dx, dy);
    // The star's edge at this angle: 0.46 at a point, 0.19 between two points.
    float a = std::atan2(dx, dy);
    if (a < 0) a += 2 * kPi;
    const float sector = 2 * kPi / 5;
    const float f = std::abs(std::fmod(a, sector) - sector / 2) / (sector / 2);
    return Solid(r < 0.19f + (0.46f - 0.19f) * f * f);
  });
}

/// A gift: a box with a ribbon across it and a bow on top.
Icon Gift() {
  return Draw("Gift", 64, 64, [](float x, float y) {
    const bool box = RoundedRectDistance({x, y}, 0.5f, 0.36f, 0.36f, 0.28f, 0.04f) < 0;
    const bool lid = RoundedRectDistance({x, y}, 0.5f, 0.68f, 0.4f, 0.07f, 0.03f) < 0;
    const bool ribbon = std::abs(x - 0.5f) < 0.06f;
    const bool bow = Length(x - 0.38f, y - 0.84f) < 0.09f || Length(x - 0.62f, y - 0.84f) < 0.09f;
    if (ribbon && (box || lid)) return Paint{0.6f, 1};
    return Solid(box || lid || bow);
  });
}

/// Paints `top` over `under` by its coverage.
Rgba Over(Rgba top, Rgba under) {
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

/// The application icon at one point (x, y normalised, y up): a yellow tile, a black
/// limousine with a long cabin, tinted windows and two wheels with grey hubs.
Rgba AppIconAt(float x, float y) {
  Rgba out;
  const float tile = RoundedRectDistance({x, y}, 0.5f, 0.5f, 0.47f, 0.47f, 0.16f);
  if (tile < 0) out = Over(Rgba{1.0f, 0.80f - 0.18f * (1 - y), 0.16f, 1}, out);
  const bool body = RoundedRectDistance({x, y}, 0.5f, 0.43f, 0.40f, 0.085f, 0.05f) < 0;
  const bool cabin = ConvexDistance({x, y}, {{0.22f, 0.5f}, {0.80f, 0.5f}, {0.72f, 0.63f}, {0.29f, 0.63f}}) < 0;
  if (body || cabin) out = Over(Rgba{0.07f, 0.08f, 0.10f, 1}, out);
  const bool windows = ConvexDistance({x, y}, {{0.27f, 0.52f}, {0.76f, 0.52f}, {0.70f, 0.605f}, {0.31f, 0.605f}}) < 0 &&
                       std::abs(x - 0.43f) > 0.012f && std::abs(x - 0.59f) > 0.012f;
  if (windows) out = Over(Rgba{0.45f, 0.62f, 0.78f, 1}, out);
  for (float wheel : {0.26f, 0.74f}) {
    const float r = Length(x - wheel, y - 0.34f);
    if (r < 0.085f) out = Over(Rgba{0.02f, 0.02f, 0.02f, 1}, out);
    if (r < 0.04f) out = Over(Rgba{0.62f, 0.64f, 0.66f, 1}, out);
  }
  return out;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<Icon> DrawIcons() {
  std::vector<Icon> icons;
  icons.push_back(ButtonFace());
  icons.push_back(Pedal());
  icons.push_back(SteerArrow("SteerLeft", true));
  icons.push_back(SteerArrow("SteerRight", false));
  icons.push_back(RouteArrow());
  icons.push_back(Dial());
  icons.push_back(Clock());
  icons.push_back(Lock());
  icons.push_back(CheckBox("CheckOn", true));
  icons.push_back(CheckBox("CheckOff", false));
  icons.push_back(Switch("SwitchOn", true));
  icons.push_back(Switch("SwitchOff", false));
  icons.push_back(Coin());
  icons.push_back(Spinner());
  icons.push_back(Joystick());
  icons.push_back(Star());
  icons.push_back(Gift());
  return icons;
}

Icon DrawAppIcon(int size) { return DrawRgba("limo-" + std::to_string(size), size, size, AppIconAt); }

std::vector<std::uint8_t> EncodePng(const Icon& icon) {
  std::vector<std::uint8_t> bytes;
  stbi_write_png_to_func(AppendBytes, &bytes, icon.width, icon.height, 4, icon.pixels.data(), icon.width * 4);
  return bytes;
}

namespace {

bool WritePng(const Icon& icon, const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot make " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  const std::vector<std::uint8_t> png = EncodePng(icon);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteAppIcons(const std::filesystem::path& folder, std::string& error) {
  for (int size : kAppIconSizes) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    if (!WritePng(DrawAppIcon(size), folder / dir / "apps" / "limo.png", error)) return false;
  }
  return true;
}

bool WriteImages(const std::filesystem::path& contentRoot, std::string& error) {
  for (const Icon& icon : DrawIcons()) {
    if (!WritePng(icon, contentRoot / "images" / (icon.name + ".png"), error)) return false;
    const std::string settings = SettingsText(icon);
    if (settings.empty()) continue;
    const std::filesystem::path settingsFile = contentRoot / "images" / (icon.name + ".json");
    std::ofstream text(settingsFile, std::ios::trunc);
    text << settings;
    if (!text) {
      error = "cannot write " + settingsFile.string();
      return false;
    }
  }
  return true;
}

std::string SettingsText(const Icon& icon) {
  return icon.border > 0 ? "{\"border\": " + std::to_string(icon.border) + "}\n" : std::string();
}

}  // namespace imagegen
