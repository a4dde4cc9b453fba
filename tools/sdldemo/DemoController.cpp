// Event handling of the demo scene.
#include "tools/sdldemo/DemoController.h"

#include <algorithm>

#include "toolkit/KeyCodes.h"
#include "toolkit/sdl/TextLayout.h"

namespace korvane::tools {
namespace {

using toolkit::InputEventType;
using toolkit::MouseButton;

// Byte offset of the code point before `pos`.
size_t PrevCodePoint(const std::string& s, size_t pos) {
  if (pos == 0) return 0;
  --pos;
  while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

}  // namespace

// Only a real change of focus goes through, so a second press inside the edit sends no repeated
// "setfocus" and does not call the text_input hook again.
void DemoController::SetEditFocus(bool focused, DemoState& st, std::vector<DemoNotification>& out) {
  if (st.edit_focused == focused) return;
  st.edit_focused = focused;
  if (hooks_.text_input) hooks_.text_input(focused);
  out.push_back({focused ? "setfocus" : "killfocus", kEdit, ""});
}

bool DemoController::HandleKey(const toolkit::InputEvent& e, DemoState& st,
                               std::vector<DemoNotification>& out) {
  // Escape closes the drop list before the edit gets the key, so it works whether or not the edit
  // has the focus.
  if (e.key_code == toolkit::kVkEscape && st.combo_open) {
    st.combo_open = false;
    return true;
  }
  // Every other key matters only to a focused edit; returning false means nothing changed and no
  // repaint is needed.
  if (!st.edit_focused) return false;
  const bool ctrl = (e.modifiers & toolkit::kModControl) != 0;
  switch (e.key_code) {
    case toolkit::kVkBack:
      // At caret 0 nothing is erased, but the key still counts as handled.
      if (st.caret > 0) {
        // Erases the whole code point before the caret, not just one byte. For "aé" (61 C3 A9)
        // with the caret at 3, start is 1, so two bytes go and the caret becomes 1.
        const size_t start = PrevCodePoint(st.edit_text, st.caret);
        st.edit_text.erase(start, st.caret - start);
        st.caret = start;
        out.push_back({"textchanged", kEdit, st.edit_text});
      }
      return true;
    case toolkit::kVkLeft:
      st.caret = PrevCodePoint(st.edit_text, st.caret);
      return true;
    case toolkit::kVkRight:
      // Moves past the code point that begins at the caret, using the byte length TextLayout
      // reports for it.
      st.caret += toolkit::sdl::TextLayout::CodePointLength(st.edit_text, st.caret);
      return true;
    // Key code of the letter C, counted from kVkA. Copy changes nothing on screen, so it returns
    // false. A plain C without Control also reaches here and does nothing, because typed text
    // arrives as kTextInput.
    case toolkit::kVkA + ('C' - 'A'):
      if (ctrl && hooks_.copy) hooks_.copy(st.edit_text);
      return false;
    case toolkit::kVkA + ('V' - 'A'):
      // Paste inserts at the caret's byte offset and moves the caret past all inserted bytes.
      if (ctrl && hooks_.paste) {
        const std::string text = hooks_.paste();
        st.edit_text.insert(st.caret, text);
        st.caret += text.size();
        out.push_back({"textchanged", kEdit, st.edit_text});
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool DemoController::Handle(const toolkit::InputEvent& e, DemoState& st,
                            std::vector<DemoNotification>& out) {
  switch (e.type) {
    case InputEventType::kMouseDown:
    case InputEventType::kMouseDoubleClick: {
      // A right press reports "menu" with the edit as sender when it is inside the edit, otherwise
      // with an empty sender. It changes no state, so it returns false.
      if (e.button == MouseButton::kRight) {
        out.push_back({"menu", DemoScene::EditRect().Contains(e.point) ? kEdit : "", ""});
        return false;
      }
      if (e.button != MouseButton::kLeft) return false;
      // While the drop list is open, a left press never reaches the other controls. A press on a
      // row selects it, and any press closes the list.
      if (st.combo_open) {
        for (int i = 0; i < DemoScene::kComboItems; ++i) {
          if (DemoScene::ComboItemRect(i).Contains(e.point)) {
            st.combo_index = i;
            out.push_back({"itemselect", kCombo, DemoScene::ComboText(i)});
          }
        }
        st.combo_open = false;
        return true;
      }
      // Focus moves before the hit tests below: a press inside the edit focuses it, and a press
      // anywhere else takes the focus away.
      SetEditFocus(DemoScene::EditRect().Contains(e.point), st, out);
      // A press only marks the button pushed; "click" is sent on the release.
      if (DemoScene::ButtonRect().Contains(e.point)) {
        st.button_pushed = true;
      } else if (DemoScene::ComboRect().Contains(e.point)) {
        st.combo_open = true;
        out.push_back({"dropdown", kCombo, ""});
      } else if (DemoScene::SliderRect().Contains(e.point)) {
        // The press starts a drag and jumps the value without a notification. Moves then send
        // "movevaluechanged" and the release sends "valuechanged".
        slider_drag_ = true;
        st.slider_value = DemoScene::SliderValueAt(e.point.x);
      } else if (DemoScene::CheckRect().Contains(e.point)) {
        st.checked = !st.checked;
        out.push_back({"selectchanged", "check_snap", st.checked ? "1" : "0"});
      }
      return true;
    }
    case InputEventType::kMouseMove: {
      if (!slider_drag_) return false;
      const int value = DemoScene::SliderValueAt(e.point.x);
      // A move that lands on the same value sends nothing and asks for no repaint.
      if (value == st.slider_value) return false;
      st.slider_value = value;
      out.push_back({"movevaluechanged", kSlider, std::to_string(value)});
      return true;
    }
    case InputEventType::kMouseUp: {
      if (e.button != MouseButton::kLeft) return false;
      // The drag ends wherever the button is released, even outside the track, because
      // SliderValueAt clamps x.
      if (slider_drag_) {
        slider_drag_ = false;
        st.slider_value = DemoScene::SliderValueAt(e.point.x);
        out.push_back({"valuechanged", kSlider, std::to_string(st.slider_value)});
        return true;
      }
      // Releasing outside the button sends no "click", but it still repaints so the button is
      // drawn unpushed.
      if (st.button_pushed) {
        st.button_pushed = false;
        if (DemoScene::ButtonRect().Contains(e.point)) out.push_back({"click", kButton, ""});
        return true;
      }
      return false;
    }
    case InputEventType::kMouseWheel: {
      if (!DemoScene::SliderRect().Contains(e.point)) return false;
      // One notch is 120, so a delta of -240 moves 40 to 38. A delta below 120 truncates to no
      // change but still sends "valuechanged".
      st.slider_value = std::clamp(st.slider_value + e.wheel_delta / 120, 0, DemoScene::kSliderMax);
      out.push_back({"valuechanged", kSlider, std::to_string(st.slider_value)});
      return true;
    }
    case InputEventType::kTextInput: {
      if (!st.edit_focused) return false;
      st.edit_text.insert(st.caret, e.text);
      st.caret += e.text.size();
      out.push_back({"textchanged", kEdit, st.edit_text});
      return true;
    }
    case InputEventType::kKeyDown:
      return HandleKey(e, st, out);
    case InputEventType::kFocusLost:
      // Losing the window focus closes an open drop list.
      if (st.combo_open) {
        st.combo_open = false;
        return true;
      }
      return false;
    case InputEventType::kExpose:
      return true;
    default:
      return false;
  }
}

}  // namespace korvane::tools
