/*
 * Turns input events into single lines of text and back again. FormatInputEvent writes the type's
 * word from kTypeNames and then the fields that type uses; ParseInputEvent splits a line with
 * Words, looks the first word up in the same table and reads the rest in the same order. The two
 * switches therefore have to change together: a field added to one and not the other makes written
 * lines unreadable. No state is kept between calls, and problems come back as a false result with
 * a message that quotes the input through Printable.
 */
#include "engine/input/input_event.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

struct TypeName {
  InputEventType type;
  std::string_view name;
};

// Both directions use this table, and the words are what recordings contain, so renaming one makes
// existing recordings unreadable. A new event type needs a row here as well as a case in both
// switches.
constexpr TypeName kTypeNames[] = {
    {InputEventType::KeyDown, "key_down"},
    {InputEventType::KeyUp, "key_up"},
    {InputEventType::MouseMove, "mouse_move"},
    {InputEventType::MouseDown, "mouse_down"},
    {InputEventType::MouseUp, "mouse_up"},
    {InputEventType::TouchBegan, "touch_began"},
    {InputEventType::TouchMoved, "touch_moved"},
    {InputEventType::TouchEnded, "touch_ended"},
    {InputEventType::TouchCanceled, "touch_canceled"},
    {InputEventType::Resize, "resize"},
    {InputEventType::ControllerAxisMoved, "axis"},
    {InputEventType::ControllerButtonDown, "button_down"},
    {InputEventType::ControllerButtonUp, "button_up"},
    {InputEventType::ControllerConnected, "controller_connected"},
    {InputEventType::ControllerDisconnected, "controller_disconnected"},
    {InputEventType::FocusLost, "focus_lost"},
    {InputEventType::AccelerometerSample, "accel"},
};

std::string_view NameOf(InputEventType type) {
  for (const auto& t : kTypeNames) {
    if (t.type == type) return t.name;
  }
  // Reached for a type without a row in the table; ParseInputEvent would refuse the resulting
  // line, since no row is named "?".
  return "?";
}

// Nine significant digits read back to the same float.
std::string Num(float v) {
  // Nine digits with sign, point and exponent, as in "-1.17549435e-38", take 15 characters, so 32
  // bytes cannot cut a number short.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Splits at spaces, tabs and carriage returns; a run of them counts as one gap, so "key_down  W\r"
// gives two words. The views point into `line`, so they are valid just as long as its characters
// are.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Trailing blanks leave start at the end of the line; without this test they would add an
    // empty word and upset the word counts in ParseInputEvent.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A finite number: "inf" and "nan" are refused like numbers out of a float's range.
bool ReadFloat(std::string_view word, float& out) {
  // Parsing has to stop exactly at the end of the word, so "12px" is refused although 12 was read.
  // `out` may already be overwritten when the result is false.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

bool ReadInt(std::string_view word, int& out) {
  // "1.5" stops at the point and is refused, and a value beyond the range of int comes back as an
  // error code.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could be negative, pass
    // the < 0x20 test and index outside kHex. As unsigned values they are copied through
    // unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High half first, then low: the escape byte 0x1b becomes \x1b.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::string FormatInputEvent(const InputEvent& e) {
  std::string out(NameOf(e.type));
  auto add = [&out](const std::string& word) {
    out += ' ';
    out += word;
  };
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      add(std::string(KeyName(e.key)));
      break;
    case InputEventType::MouseMove:
      add(Num(e.position.x));
      add(Num(e.position.y));
      break;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
    case InputEventType::TouchBegan:
    case InputEventType::TouchMoved:
    case InputEventType::TouchEnded:
    case InputEventType::TouchCanceled:
      add(std::to_string(e.id));
      add(Num(e.position.x));
      add(Num(e.position.y));
      break;
    case InputEventType::Resize:
      add(Num(e.position.x));
      add(Num(e.position.y));
      break;
    case InputEventType::ControllerAxisMoved: {
      // A negative id wraps to a huge index, so the one comparison below catches ids on either
      // side of the names, and such an id is written as a plain number.
      auto index = static_cast<std::size_t>(e.id);
      add(index < std::size(EnumNames<ControllerAxis>::names) ? std::string(EnumNames<ControllerAxis>::names[index])
                                                               : std::to_string(e.id));
      add(Num(e.value));
      break;
    }
    case InputEventType::AccelerometerSample:
      add(Num(e.position.x));
      add(Num(e.position.y));
      // The third component of the sample travels in `value`, because position holds just two.
      add(Num(e.value));
      break;
    case InputEventType::ControllerButtonDown:
    case InputEventType::ControllerButtonUp: {
      auto index = static_cast<std::size_t>(e.id);
      add(index < kControllerButtonCount ? std::string(EnumNames<ControllerButton>::names[index]) : std::to_string(e.id));
      break;
    }
    case InputEventType::ControllerConnected:
      // Old recordings have no rumble flag; it is written only when set.
      if (e.value != 0) add("rumble");
      break;
    case InputEventType::ControllerDisconnected:
    case InputEventType::FocusLost:
      break;
  }
  return out;
}

// Everything is read into a local event that is copied out at the very end, so a refused line
// leaves the caller's event as it was. `error` is written on failure and not cleared on success.
bool ParseInputEvent(std::string_view line, InputEvent& event, std::string& error) {
  std::vector<std::string_view> w = Words(line);
  if (w.empty()) {
    error = "empty line, expected an input event";
    return false;
  }
  const TypeName* found = nullptr;
  for (const auto& t : kTypeNames) {
    if (t.name == w[0]) found = &t;
  }
  if (found == nullptr) {
    error = "unknown input event '" + Printable(w[0]) + "'";
    return false;
  }
  InputEvent e;
  e.type = found->type;
  // Counts the words after the event name. It has to pass before w[1] and beyond are read, because
  // the indexing itself is unchecked.
  auto expect = [&](std::size_t words, const char* shape) {
    if (w.size() == words + 1) return true;
    error = "'" + Printable(w[0]) + "' expects " + shape;
    return false;
  };
  // Reads x from word `at` and y from the word after it, so both must exist: call expect first, as
  // the && chains below do.
  auto position = [&](std::size_t at) {
    if (ReadFloat(w[at], e.position.x) && ReadFloat(w[at + 1], e.position.y)) return true;
    error = "'" + Printable(w[0]) + "': expected two numbers, found '" + Printable(w[at]) + " " +
            Printable(w[at + 1]) + "'";
    return false;
  };
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      if (!expect(1, "a key name")) return false;
      e.key = KeyFromName(w[1]);
      // Key::None doubles as the "not found" answer, so a key event without a real key cannot be
      // read from text.
      if (e.key == Key::None) {
        error = "unknown key '" + Printable(w[1]) + "'";
        return false;
      }
      break;
    case InputEventType::MouseMove:
    case InputEventType::Resize:
      if (!expect(2, "x and y") || !position(1)) return false;
      break;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
    case InputEventType::TouchBegan:
    case InputEventType::TouchMoved:
    case InputEventType::TouchEnded:
    case InputEventType::TouchCanceled:
      if (!expect(3, "an id, x and y")) return false;
      if (!ReadInt(w[1], e.id)) {
        error = "'" + Printable(w[0]) + "': expected a whole-number id, found '" + Printable(w[1]) + "'";
        return false;
      }
      // The id takes word 1, so the position starts at word 2: "touch_began 2 640 360" gives id 2,
      // x 640 and y 360.
      if (!position(2)) return false;
      break;
    case InputEventType::ControllerAxisMoved: {
      if (!expect(2, "an axis name and a reading")) return false;
      // -1 marks "no match", since 0 is a valid index (LeftX). Count has no entry among the names,
      // so it cannot be read as an axis.
      int axis = -1;
      for (std::size_t i = 0; i < std::size(EnumNames<ControllerAxis>::names); ++i) {
        if (EnumNames<ControllerAxis>::names[i] == w[1]) axis = static_cast<int>(i);
      }
      if (axis < 0) {
        error = "unknown controller axis '" + Printable(w[1]) + "'";
        return false;
      }
      e.id = axis;
      if (!ReadFloat(w[2], e.value)) {
        error = "'axis': expected a number, found '" + Printable(w[2]) + "'";
        return false;
      }
      break;
    }
    case InputEventType::AccelerometerSample:
      // Words 1 and 2 go to position and word 3 to `value`, mirroring the order in which
      // FormatInputEvent writes them.
      if (!expect(3, "x, y and z") || !position(1)) return false;
      if (!ReadFloat(w[3], e.value)) {
        error = "'accel': expected a number, found '" + Printable(w[3]) + "'";
        return false;
      }
      break;
    case InputEventType::ControllerButtonDown:
    case InputEventType::ControllerButtonUp: {
      if (!expect(1, "a controller button name")) return false;
      e.id = -1;
      for (std::size_t i = 0; i < kControllerButtonCount; ++i) {
        if (EnumNames<ControllerButton>::names[i] == w[1]) e.id = static_cast<int>(i);
      }
      if (e.id < 0) {
        error = "unknown controller button '" + std::string(w[1]) + "'";
        return false;
      }
      break;
    }
    case InputEventType::ControllerConnected:
      // The optional word is tried first; any other extra word falls through to expect(0), whose
      // message names both accepted forms. Without "rumble", `value` keeps its default 0, meaning
      // no rumble.
      if (w.size() == 2 && w[1] == "rumble") {
        e.value = 1;
        break;
      }
      if (!expect(0, "nothing more, or 'rumble'")) return false;
      break;
    case InputEventType::ControllerDisconnected:
    case InputEventType::FocusLost:
      if (!expect(0, "nothing more")) return false;
      break;
  }
  event = e;
  return true;
}

}  // namespace engine
