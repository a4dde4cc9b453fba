#!/usr/bin/env python3
"""Writes the K58 keyboard page's skin (res/Skin/XML/KeyboardPage.xml).

The page draws the keyboard as one floating Button per key inside "key_button_container";
the buttons' child order is the order of the keyboard's key map ("KB_%02X" = position), so
the rows below list the keys exactly in that order. Each key is (legend, x, y, width,
height) in key units. Run it after changing the layout: tools/skins/keyboard_page_skin.py
"""
import os
from xml.sax.saxutils import quoteattr

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "res", "Skin", "XML", "KeyboardPage.xml")

UNIT = 52  # pixels per key unit
GAP = 3    # pixels between neighbouring keys
NAV = 15.25  # left edge of the navigation block
PAD = 18.5   # left edge of the number pad

TEXT = "#FFE6E9EF"
DIM = "#FF9AA3B2"
DISABLED = "#FF5C6370"


def row(y, x, legends, width=1.0):
    keys = []
    for legend in legends:
        keys.append((legend, x, y, width, 1.0))
        x += width
    return keys


def keyboard():
    k = []
    # Esc, F1-F12, Print Screen, Scroll Lock, Pause
    k += [("Esc", 0, 0, 1, 1)]
    k += row(0, 2, ["F1", "F2", "F3", "F4"])
    k += row(0, 6.5, ["F5", "F6", "F7", "F8"])
    k += row(0, 11, ["F9", "F10", "F11", "F12"])
    k += row(0, NAV, ["PrtSc", "ScrLk", "Pause"])
    # ` 1-0 - = Backspace, Insert, Home, Page Up, Num Lock, / * -
    k += row(1.25, 0, ["`", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "="])
    k += [("Backspace", 13, 1.25, 2, 1)]
    k += row(1.25, NAV, ["Ins", "Home", "PgUp"])
    k += row(1.25, PAD, ["Num", "/", "*", "-"])
    # Tab Q-P [ ] \, Delete, End, Page Down, 7 8 9 +
    k += [("Tab", 0, 2.25, 1.5, 1)]
    k += row(2.25, 1.5, ["Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]"])
    k += [("\\", 13.5, 2.25, 1.5, 1)]
    k += row(2.25, NAV, ["Del", "End", "PgDn"])
    k += row(2.25, PAD, ["7", "8", "9"])
    k += [("+", PAD + 3, 2.25, 1, 2)]
    # Caps Lock A-L ; ' Enter, 4 5 6
    k += [("Caps", 0, 3.25, 1.75, 1)]
    k += row(3.25, 1.75, ["A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'"])
    k += [("Enter", 12.75, 3.25, 2.25, 1)]
    k += row(3.25, PAD, ["4", "5", "6"])
    # Left Shift Z-M , . / Right Shift, Up, 1 2 3 Enter
    k += [("Shift", 0, 4.25, 2.25, 1)]
    k += row(4.25, 2.25, ["Z", "X", "C", "V", "B", "N", "M", ",", ".", "/"])
    k += [("Shift", 12.25, 4.25, 2.75, 1)]
    k += [("\u2191", NAV + 1, 4.25, 1, 1)]
    k += row(4.25, PAD, ["1", "2", "3"])
    k += [("Enter", PAD + 3, 4.25, 1, 2)]
    # Left Ctrl, Win, Left Alt, Space, Right Alt, Fn, Applications, Right Ctrl, arrows, 0 .
    k += row(5.25, 0, ["Ctrl", "Win", "Alt"], 1.25)
    k += [("", 3.75, 5.25, 6.25, 1)]
    k += row(5.25, 10, ["Alt", "Fn", "Menu", "Ctrl"], 1.25)
    k += row(5.25, NAV, ["\u2190", "\u2193", "\u2192"])
    k += [("0", PAD, 5.25, 2, 1), (".", PAD + 2, 5.25, 1, 1)]
    assert len(k) == 104, len(k)
    return k


def px(units):
    return int(round(units * UNIT))


def key_buttons():
    lines = []
    for i, (legend, x, y, w, h) in enumerate(keyboard()):
        left, top = px(x), px(y)
        right, bottom = px(x + w) - GAP, px(y + h) - GAP
        lines.append(
            f'        <Button name="KB_{i:02X}" float="true" pos="{left},{top},{right},{bottom}" '
            f'text={quoteattr(legend)} font="2" textcolor="{TEXT}" disabledtextcolor="{DISABLED}" '
            f'normalimage="file=\'Image\\key_normal.png\' corner=\'6,6,6,8\'" '
            f'hotimage="file=\'Image\\key_hot.png\' corner=\'6,6,6,8\'" '
            f'textpadding="6,0,4,6" endellipsis="true"/>')
    return lines


def option(name, text, group="", selected=False, width=110):
    grp = f' group="{group}"' if group else ""
    sel = ' selected="true"' if selected else ""
    return (f'<Option name="{name}"{grp}{sel} text="{text}" width="{width}" height="24" '
            f'padding="0,6,0,6" textcolor="{TEXT}" disabledtextcolor="{DISABLED}" '
            f'textpadding="24,0,0,0" '
            f'normalimage="file=\'Image\\option_normal.png\' dest=\'0,4,16,20\'" '
            f'hotimage="file=\'Image\\option_hot.png\' dest=\'0,4,16,20\'" '
            f'selectedimage="file=\'Image\\option_selected.png\' dest=\'0,4,16,20\'" '
            f'selectedhotimage="file=\'Image\\option_selected_hot.png\' dest=\'0,4,16,20\'" '
            f'disabledimage="file=\'Image\\option_disabled.png\' dest=\'0,4,16,20\'" '
            f'selecteddisabledimage="file=\'Image\\option_selected_disabled.png\' '
            f'dest=\'0,4,16,20\'"/>')


def check(name, text, width=90):
    return (f'<Option name="{name}" text="{text}" width="{width}" height="24" padding="0,6,0,6" '
            f'textcolor="{TEXT}" disabledtextcolor="{DISABLED}" textpadding="24,0,0,0" '
            f'normalimage="file=\'Image\\check_normal.png\' dest=\'0,4,16,20\'" '
            f'hotimage="file=\'Image\\check_hot.png\' dest=\'0,4,16,20\'" '
            f'selectedimage="file=\'Image\\check_selected.png\' dest=\'0,4,16,20\'" '
            f'selectedhotimage="file=\'Image\\check_selected_hot.png\' dest=\'0,4,16,20\'" '
            f'disabledimage="file=\'Image\\check_disabled.png\' dest=\'0,4,16,20\'" '
            f'selecteddisabledimage="file=\'Image\\check_selected_disabled.png\' '
            f'dest=\'0,4,16,20\'"/>')


def slider(name, maximum, display):
    return (f'<Slider name="{name}" min="0" max="{maximum}" value="0" width="150" height="20" '
            f'padding="0,8,0,8" thumbsize="16,16" '
            f'bkimage="file=\'Image\\slider_track.png\' corner=\'3,0,3,0\'" '
            f'foreimage="file=\'Image\\slider_fill.png\' corner=\'3,0,3,0\'" '
            f'foredisabledimage="file=\'Image\\slider_fill_disabled.png\' corner=\'3,0,3,0\'" '
            f'thumbimage="Image\\slider_thumb_normal.png" '
            f'thumbhotimage="Image\\slider_thumb_hot.png" '
            f'thumbpushedimage="Image\\slider_thumb_pushed.png" '
            f'thumbdisabledimage="Image\\slider_thumb_disabled.png"/>\n'
            f'          <Label name="{display}" text="0" width="34" align="right" '
            f'textcolor="#FF3D8BFD" disabledtextcolor="{DISABLED}"/>')


def button(name, text, width=110, accent=False):
    images = ""
    if accent:
        images = (' normalimage="file=\'Image\\button_accent_normal.png\' corner=\'5,5,5,5\'" '
                  'hotimage="file=\'Image\\button_accent_hot.png\' corner=\'5,5,5,5\'" '
                  'pushedimage="file=\'Image\\button_accent_pushed.png\' corner=\'5,5,5,5\'" '
                  'disabledimage="file=\'Image\\button_accent_disabled.png\' corner=\'5,5,5,5\'"')
    else:
        images = (' disabledimage="file=\'Image\\button_accent_disabled.png\' '
                  'corner=\'5,5,5,5\'"')
    return f'<Button name="{name}" text="{text}" width="{width}" height="32" align="center"{images}/>'


# LED types of the keyboard, in item order (the item number is the LED record's type byte).
LED_TYPES = ["Off", "Static", "Breathing", "Wave", "Ripple", "Reactive", "Rainbow", "Spectrum"]


def combo():
    items = "\n".join(f'            <ListLabelElement text="{t}" height="28"/>' for t in LED_TYPES)
    return (f'<Combo name="led_type_combo" width="140" height="30" dropboxsize="0,240" '
            f'textcolor="{TEXT}" disabledtextcolor="{DISABLED}" textpadding="10,0,28,0" '
            f'normalimage="file=\'Image\\combo_normal.png\' corner=\'5,5,24,5\'" '
            f'hotimage="file=\'Image\\combo_hot.png\' corner=\'5,5,24,5\'" '
            f'pushedimage="file=\'Image\\combo_pushed.png\' corner=\'5,5,24,5\'" '
            f'disabledimage="file=\'Image\\combo_disabled.png\' corner=\'5,5,24,5\'" '
            f'itemtextpadding="10,0,4,0" itemtextcolor="{TEXT}" itembkcolor="#FF22262D" '
            f'itemhotbkcolor="#FF363C47" itemselectedbkcolor="#FF2A6FD6" '
            f'itemselectedtextcolor="#FFFFFFFF">\n{items}\n          </Combo>')


def skin():
    keys = keyboard()
    width = max(px(x + w) for _, x, _, w, _ in keys) - GAP
    height = max(px(y + h) for _, _, y, _, h in keys) - GAP
    label = f'textcolor="{DIM}" disabledtextcolor="{DISABLED}"'
    out = [
        '<?xml version="1.0" encoding="utf-8"?>',
        '<!-- Written by tools/skins/keyboard_page_skin.py; change the script, not this file.',
        '     Page of the K58 keyboard: the keyboard drawn as one Button per key in',
        '     "key_button_container" (child i is "KB_%02X", the key map\'s order), the profiles,',
        '     the FN layer, the macro manager, the lighting of the current profile and the',
        '     write and configuration file buttons. -->',
        '<Window>',
        '  <VerticalLayout inset="28,16,28,16" childpadding="10">',
        '    <HorizontalLayout height="34">',
        '      <Label name="page_title_K58" text="K58 keyboard" font="1" width="420"/>',
        '      <Control/>',
        '      <Label name="state_connected_K58" text="&#9679; Connected" textcolor="#FF3D8BFD" width="200" align="right"/>',
        '      <Label name="state_disconnected_K58" text="&#9675; Not connected" textcolor="#FFE5484D" width="200" align="right"/>',
        '    </HorizontalLayout>',
        '    <VerticalLayout name="device_keyboard_page" bkcolor="#FF22262D" bordercolor="#FF3B424E" bordersize="1" borderround="8,8" inset="20,14,20,14" childpadding="12">',
        '      <HorizontalLayout height="32" childpadding="10">',
        f'        <Label text="Profile" width="60" {label}/>',
        '        ' + option("profile0", "Profile 1", "keyboard_profile", True),
        '        ' + option("profile1", "Profile 2", "keyboard_profile"),
        '        <Label name="profile_value_K58" visible="false"/>',
        '        <Control/>',
        '        ' + button("FN_Setting", "FN layer", 110),
        '        ' + button("macro_manager", "Macro manager", 140),
        '      </HorizontalLayout>',
        f'      <HorizontalLayout height="{height}">',
        '        <Control/>',
        f'        <Container name="key_button_container" width="{width}" height="{height}">',
    ]
    out += key_buttons()
    out += [
        '        </Container>',
        '        <Control/>',
        '      </HorizontalLayout>',
        '      <Control/>',
        '      <HorizontalLayout height="32" childpadding="10">',
        f'        <Label text="Lighting" width="70" {label}/>',
        '        ' + combo(),
        f'        <Label text="Brightness" width="80" align="right" {label}/>',
        '        ' + slider("led_light", 10, "led_light_display"),
        f'        <Label text="Speed" width="50" align="right" {label}/>',
        '        ' + slider("led_Speed", 5, "led_Speed_dispaly"),
        '        ' + check("led_sync", "Sync", 80),
        '        <Control/>',
        '      </HorizontalLayout>',
        '      <HorizontalLayout height="32" childpadding="10">',
        '        ' + button("reset_data_K58", "Restore defaults", 150),
        '        ' + button("save_data_K58", "Save to file&#8230;", 140),
        '        ' + button("import_data_K58", "Import file&#8230;", 140),
        '        <Control/>',
        '        <GifAnim name="loading_gif" visible="false" autoplay="false" width="32" height="32" bkimage="Image\\loading.gif"/>',
        '        ' + button("write_data_K58", "Write to keyboard", 170, accent=True),
        '      </HorizontalLayout>',
        '    </VerticalLayout>',
        '  </VerticalLayout>',
        '</Window>',
        '',
    ]
    return "\n".join(out)


if __name__ == "__main__":
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(skin())
    print(OUT)
