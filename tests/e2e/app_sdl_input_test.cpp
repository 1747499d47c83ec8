/*
 * Feeds hand-made SDL events to the translator and compares the results with the engine's own
 * input events. Translate also takes the scale from window to drawable pixels, which mouse
 * positions are multiplied by, and the drawable size, which turns a finger's 0 to 1 position into
 * pixels. An event that is not input gives an empty result. The translator remembers which fingers
 * are down, so the tests each make their own and the order of the finger calls matters.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/app/sdl_input.h"

namespace engine {
namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

struct KeyCase {
  SDL_Keycode sym;
  Key key;
  // Names the key in a failure message instead of dumping the struct's bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << KeyName(c.key); }
};

class SdlKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeyTest, KeysAreKnownByTheirLabel) { EXPECT_EQ(KeyFromSdl(GetParam().sym), GetParam().key); }

// Two SDL codes lead to Escape, the second being the back button of a phone; a key the game does
// not know gives None.
INSTANTIATE_TEST_SUITE_P(Keys, SdlKeyTest,
                         ::testing::Values(KeyCase{SDLK_a, Key::A}, KeyCase{SDLK_g, Key::G}, KeyCase{SDLK_z, Key::Z},
                                           KeyCase{SDLK_0, Key::Digit0}, KeyCase{SDLK_9, Key::Digit9},
                                           KeyCase{SDLK_F1, Key::F1}, KeyCase{SDLK_F12, Key::F12},
                                           KeyCase{SDLK_ESCAPE, Key::Escape}, KeyCase{SDLK_AC_BACK, Key::Escape},
                                           KeyCase{SDLK_KP_ENTER, Key::Enter}, KeyCase{SDLK_RSHIFT, Key::RightShift},
                                           KeyCase{SDLK_CAPSLOCK, Key::None}));

TEST(SdlInput, KeyRepeatsAndUnknownKeysAreNotInput) {
  SdlInputTranslator t;
  EXPECT_EQ(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_w), {1, 1}, {640, 360}), InputEvent::KeyDown(Key::W));
  // A repeat count of 1 marks the system's auto-repeat of a held key, which must not look like a
  // second press.
  EXPECT_FALSE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_w, 1), {1, 1}, {640, 360}));
  EXPECT_EQ(t.Translate(KeyEvent(SDL_KEYUP, SDLK_w), {1, 1}, {640, 360}), InputEvent::KeyUp(Key::W));
  EXPECT_FALSE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), {1, 1}, {640, 360}));
}

TEST(SdlInput, TheMouseIsThePointerInDrawablePixels) {
  SdlInputTranslator t;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_RIGHT;
  down.button.x = 100;
  down.button.y = 50;
  // The right button is 1 here though SDL numbers it 3, and the scale of 2 takes (100, 50) to
  // (200, 100).
  EXPECT_EQ(t.Translate(down, {2, 2}, {1280, 720}), InputEvent::MouseDown(1, {200, 100}));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 20;
  EXPECT_EQ(t.Translate(move, {1, 1}, {640, 360}), InputEvent::MouseMove({10, 20}));
  // SDL can report a touch a second time as mouse movement under this id; passing it on would
  // count the finger twice.
  move.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(t.Translate(move, {1, 1}, {640, 360})) << "a finger is not also the mouse";
  down.button.button = SDL_BUTTON_X1;
  EXPECT_FALSE(t.Translate(down, {1, 1}, {640, 360}));
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlInput, FingersGetTheLowestFreeIdAndTheirPositionInPixels) {
  SdlInputTranslator t;
  const Vec2 size{1000, 500};
  // SDL's finger ids are arbitrary numbers, so 9001 becomes 0 and 42 becomes 1; half of 1000 × 500
  // is (500, 250).
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f), {1, 1}, size), InputEvent::TouchBegan(0, {500, 250}));
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.2f), {1, 1}, size), InputEvent::TouchBegan(1, {100, 100}));
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERMOTION, 9001, 0.6f, 0.5f), {1, 1}, size), InputEvent::TouchMoved(0, {600, 250}));
  // Lifting this finger frees id 0, which the next one down takes instead of 2.
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERUP, 9001, 0.6f, 0.5f), {1, 1}, size), InputEvent::TouchEnded(0, {600, 250}));
  // The first finger's id is free again; the second keeps its own.
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 7, 0, 0), {1, 1}, size), InputEvent::TouchBegan(0, {0, 0}));
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERMOTION, 42, 0.1f, 0.2f), {1, 1}, size),
            InputEvent::TouchMoved(1, {100, 100}));
}

TEST(SdlInput, ControllerSticksAndTriggersReadInTheirRanges) {
  SdlInputTranslator t;
  auto axis = [&](Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    return t.Translate(e, {1, 1}, {640, 360});
  };
  EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), InputEvent::ControllerAxisMoved(ControllerAxis::LeftX, 1.0f));
  // The negative end of a 16-bit axis reaches one step further than the positive, yet both must
  // read exactly full: -32768 divided by 32767 would fall just below -1.
  EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), InputEvent::ControllerAxisMoved(ControllerAxis::LeftY, -1.0f));
  EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0),
            InputEvent::ControllerAxisMoved(ControllerAxis::RightTrigger, 0.0f));
  auto half = axis(SDL_CONTROLLER_AXIS_RIGHTX, 16384);
  // Stops here on an empty result, since the next line dereferences it.
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->value, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
