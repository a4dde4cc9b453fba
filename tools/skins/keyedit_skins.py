#!/usr/bin/env python3
"""Writes the key dialogs' skins (res/Skin/XML/KeyEdit_*.xml and the keyboard's KeyEdit.xml).

The five mouse dialogs share one layout and differ in their control-name suffix, optional
parts and the codes their lists carry; writing them from one description keeps the six
files in step. Run it after changing the layout or a list: tools/skins/keyedit_skins.py
"""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "res", "Skin", "XML")

TEXT = "#FFE6E9EF"
DIM = "#FF9AA3B2"
DISABLED = "#FF5C6370"
PANEL = "#FF22262D"
FIELD = "#FF16181D"
BORDER = "#FF3B424E"
ACCENT = "#FF2A6FD6"


def four(t, a=0, b=0, c=0):
    """A four-byte function as the signed decimal the 48xx lists carry."""
    v = (t << 24) | (a << 16) | (b << 8) | c
    return v - (1 << 32) if v >= 1 << 31 else v


def three(t, a=0, b=0):
    return (t << 16) | (a << 8) | b


MOUSE = [(256, "*054"), (512, "*055"), (1024, "*056"), (2048, "*079"), (4096, "*078")]
MULTIMEDIA = [0xB5, 0xB6, 0xB7, 0xCD, 0xE2, 0xE9, 0xEA]
MULTIMEDIA_TEXT = ["*019", "*020", "*021", "*022", "*023", "*024", "*025"]
WEB = [(0x0221, "*030"), (0x0223, "*031"), (0x0224, "*032"), (0x0225, "*033"),
       (0x0226, "*034"), (0x0227, "*035"), (0x022A, "*036")]
PC = [(0x018A, "*027"), (0x0192, "*028"), (0x0194, "*029")]
GUNS = ["*100", "*101", "*102", "*103", "*104", "*105", "*106"]
# Built-in left-click macro of each 48xx family (type 16, its id, param3 255).
LEFT_CLICK = {"4820": four(16, 7, 16, 255), "4870": four(16, 6, 160, 255),
              "4890": four(16, 1, 48, 255)}


def special_48xx(suffix):
    items = [(four(9, 0), "*089"), (four(9, 1), "*090"), (four(9, 2), "*091"),
             (four(8, 0), "*092"), (four(5), "*093"), (four(14), "*094"),
             (four(4, 1), "*119"), (four(4, 2), "*120"), (four(4, 3), "*121"),
             (four(7, 0x80), "*115"), (four(7, 0x81), "*116"), (four(7, 0x82), "*127"),
             (four(10, 0), "*125"), (four(10, 1), "*126"), (four(12), "*128"),
             (four(8, 1), "*129"),
             ("FireKey", "*122"), ("FireKey", "*123"), ("FireKey", "*124"),
             (LEFT_CLICK[suffix], "*130")]
    if suffix == "4890":
        items.append((four(11, 143, 1, 0), "*131"))
    items.append((four(0), "*095"))
    return items


SPECIAL_27Q = [(three(5), "*089"), (three(7), "*090"), (three(8), "*091"), (three(9), "*092"),
               (three(10), "*093"), (three(13), "*098"), (three(15), "*096"),
               (three(16), "*094"), (three(6, 0, 240), "*097"), (three(0), "*095")]
# 27Q fire presets: type 12 with the record number plus one.
FIRE_27Q = [(three(12, n), text) for n, text in zip([1, 2, 3, 4, 5, 6, 8], GUNS)]


def families():
    rows = []
    for suffix in ("4820", "4870", "4890"):
        rows.append(dict(
            suffix=suffix, cls="KeyEdit_" + suffix, current="current_value", modes=True,
            chords=True,
            fire=True, led=suffix == "4820",
            mouse=MOUSE, special=special_48xx(suffix),
            multimedia=[(four(3, 0, u), t) for u, t in zip(MULTIMEDIA, MULTIMEDIA_TEXT)],
            web=[(four(3, u >> 8, u & 0xFF), t) for u, t in WEB],
            pc=[(four(3, u >> 8, u & 0xFF), t) for u, t in PC] + [(four(2, 8, 7, 0), "*099")],
            fire_items=[("", t) for t in GUNS]))
    for suffix in ("27Q", "27Q_Driver"):
        rows.append(dict(
            suffix=suffix, cls="KeyEdit_" + suffix, current="current_value_" + suffix,
            chords=False,
            # The Driver page has no fire key section to edit presets with.
            modes=False, fire=suffix == "27Q", led=False,
            mouse=MOUSE, special=SPECIAL_27Q,
            multimedia=[(u, t) for u, t in zip(MULTIMEDIA, MULTIMEDIA_TEXT)],
            web=list(WEB),
            pc=[(three(3, u >> 8, u & 0xFF), t) for u, t in PC] + [(three(2, 8, 7), "*099")],
            fire_items=FIRE_27Q))
    return rows


LIST_LOOK = (f'bkcolor="{FIELD}" bordercolor="{BORDER}" bordersize="1" borderround="6,6" '
             f'inset="1,1,1,1" vscrollbar="true" itemtextpadding="12,0,8,0" '
             f'itemtextcolor="{TEXT}" itemhotbkcolor="#FF363C47" '
             f'itemselectedbkcolor="{ACCENT}" itemselectedtextcolor="#FFFFFFFF"')
OPTION_LOOK = (f'height="34" align="left" textpadding="14,0,8,0" font="3" textcolor="{DIM}" '
               f'hottextcolor="{TEXT}" selectedtextcolor="#FFFFFFFF" '
               f'selectedbkcolor="{ACCENT}" hotbkcolor="#FF2C313A" borderround="6,6"')
CHECK_LOOK = (f'width="92" height="28" textpadding="30,0,0,0" textcolor="{TEXT}" '
              "normalimage=\"file='Image\\check_normal.png' dest='0,5,18,23'\" "
              "hotimage=\"file='Image\\check_hot.png' dest='0,5,18,23'\" "
              "selectedimage=\"file='Image\\check_selected.png' dest='0,5,18,23'\" "
              "selectedhotimage=\"file='Image\\check_selected_hot.png' dest='0,5,18,23'\"")


def items(rows, userdata=True):
    out = []
    for value, text in rows:
        data = f' userdata="{value}"' if userdata and value != "" else ""
        out.append(f'          <ListLabelElement text="{text}" resourcetext="true"{data} '
                   f'height="30"/>')
    return "\n".join(out)


def result_list(name, rows, visible=False, userdata=True):
    vis = "" if visible else ' visible="false"'
    return (f'        <List name="{name}"{vis} {LIST_LOOK}>\n{items(rows, userdata)}\n'
            f'        </List>')


def skin(f):
    s = f["suffix"]
    opts = [("user_defined_setting", "Keyboard key"), ("base_macro_setting", "Stored macro"),
            ("multimedia_setting", "Multimedia"), ("standard_mouse_keys_setting", "Mouse button"),
            ("special_keys_setting", "Special"), ("web_setting", "Web"),
            ("pc_setting", "PC")]
    if f["fire"]:
        opts.append(("fire_macro_setting", "Fire preset"))
    lines = []
    lines.append('<?xml version="1.0" encoding="utf-8"?>')
    lines.append(f'<!-- Key dialog {f["cls"]} (written by tools/skins/keyedit_skins.py; edit the '
                 'script, not this file). Left: the categories (one option group); right: the '
                 'current function and the one result control of the chosen category. Every '
                 'list item carries its complete function code as user data. -->')
    lines.append('<Window size="760,520" caption="0,0,0,44">')
    lines.append('  <Font id="0" name="DejaVu Sans" size="14" default="true"/>')
    lines.append('  <Font id="1" name="DejaVu Sans" size="17" bold="true"/>')
    lines.append('  <Font id="2" name="DejaVu Sans" size="12"/>')
    lines.append('  <Font id="3" name="DejaVu Sans" size="14"/>')
    lines.append(f'  <Default name="Label" value="textcolor=&quot;{TEXT}&quot; '
                 f'disabledtextcolor=&quot;{DISABLED}&quot;"/>')
    lines.append(f'  <Default name="Button" value="align=&quot;center&quot; textcolor=&quot;{TEXT}&quot; '
                 "normalimage=&quot;file='Image\\button_normal.png' corner='5,5,5,5'&quot; "
                 "hotimage=&quot;file='Image\\button_hot.png' corner='5,5,5,5'&quot; "
                 "pushedimage=&quot;file='Image\\button_pushed.png' corner='5,5,5,5'&quot;\"/>")
    lines.append(f'  <VerticalLayout bkcolor="{PANEL}" bordercolor="{BORDER}" bordersize="1">')
    lines.append('    <HorizontalLayout height="44" inset="18,6,4,4">')
    lines.append('      <Label text="Assign a function" font="1"/>')
    lines.append(f'      <Button name="btn_colse_{s}" width="40" height="32" '
                 'normalimage="Image\\caption_close_normal.png" '
                 'hotimage="Image\\caption_close_hot.png" '
                 'pushedimage="Image\\caption_close_pushed.png"/>')
    lines.append('    </HorizontalLayout>')
    lines.append('    <HorizontalLayout inset="18,4,18,0" childpadding="16">')
    lines.append(f'      <VerticalLayout width="200" childpadding="4">')
    if f["modes"]:
        lines.append(f'        <Label name="key_game_mode_element" text="Game profile" font="2" '
                     f'height="20" textcolor="{DIM}"/>')
    for i, (name, text) in enumerate(opts):
        sel = ' selected="true"' if name == "standard_mouse_keys_setting" else ""
        lines.append(f'        <Option name="{name}_{s}" group="key_category_{s}" '
                     f'text="{text}"{sel} {OPTION_LOOK}/>')
    if f["led"]:
        lines.append(f'        <Option name="led_switch_setting_{s}" group="key_category_{s}" '
                     f'userdata="{four(12)}" text="LED switch" {OPTION_LOOK}/>')
    if f["modes"]:
        lines.append(f'        <Label name="key_office_mode_element" text="Rapid fire and fire '
                     f'presets play in this profile." font="2" height="36" '
                     f'textcolor="{DIM}" wordbreak="true"/>')
    lines.append('      </VerticalLayout>')
    lines.append('      <VerticalLayout childpadding="10">')
    lines.append(f'        <HorizontalLayout height="40" bkcolor="{FIELD}" borderround="6,6" '
                 'inset="14,0,14,0">')
    lines.append(f'          <Label text="Now:" width="50" textcolor="{DIM}"/>')
    lines.append(f'          <Label name="{f["current"]}" font="1"/>')
    lines.append('        </HorizontalLayout>')
    # Keyboard category: the captured key and the modifier boxes.
    lines.append(f'        <Label name="result_key_value_{s}" visible="false" height="64" '
                 f'font="1" align="center" bkcolor="{FIELD}" bordercolor="{BORDER}" '
                 'bordersize="1" borderround="6,6" text=""/>')
    lines.append(f'        <VerticalLayout name="check_layout_{s}" visible="false" '
                 'height="96" childpadding="8">')
    lines.append('          <HorizontalLayout height="32" childpadding="8">')
    for word in ("ctrl", "alt", "shift", "win"):
        lines.append(f'            <CheckBox name="{word}_check_{s}" text="{word.capitalize()}" '
                     f'{CHECK_LOOK}/>')
    lines.append('          </HorizontalLayout>')
    hint = ("Press a key on your keyboard" +
            (", or two keys within half a second for a chord." if f["chords"] else ".") +
            " Tick the modifiers the key is sent with.")
    lines.append(f'          <Label text="{hint}" font="2" height="44" wordbreak="true" '
                 f'textcolor="{DIM}"/>')
    lines.append('        </VerticalLayout>')
    lines.append(f'        <List name="result_macro_file_value_{s}" visible="false" {LIST_LOOK}/>')
    lines.append(f'        <TreeView name="result_macro_folder_value_{s}" visible="false" '
                 f'{LIST_LOOK}>')
    lines.append(f'          <TreeNode name="result_macro_value_sample_{s}" visible="false" '
                 f'height="30" itemtextcolor="{TEXT}" itemhottextcolor="#FFFFFFFF" '
                 'selitemtextcolor="#FFFFFFFF" text=""/>')
    lines.append('        </TreeView>')
    lines.append(result_list(f"result_multimedia_value_{s}", f["multimedia"]))
    lines.append(result_list(f"result_standard_mouse_keys_value_{s}", f["mouse"], visible=True))
    lines.append(result_list(f"result_special_keys_value_{s}", f["special"]))
    lines.append(result_list(f"result_web_value_{s}", f["web"]))
    lines.append(result_list(f"result_pc_value_{s}", f["pc"]))
    lines.append(result_list(f"result_fire_macro_value_{s}", f["fire_items"]))
    if f["led"]:
        lines.append(f'        <VerticalLayout name="led_switch_lists_{s}" visible="false" '
                     'childpadding="6">')
        lines.append(f'          <Label text="Effect each strip slot plays" font="2" height="20" '
                     f'textcolor="{DIM}"/>')
        lines.append('          <HorizontalLayout childpadding="4">')
        for n in range(1, 9):
            rows = "\n".join(f'                <ListLabelElement text="{e}" height="26"/>'
                             for e in range(1, 33))
            lines.append('            <VerticalLayout childpadding="4">')
            lines.append(f'              <Label text="Slot {n}" font="2" height="18" align="center" '
                         f'textcolor="{DIM}"/>')
            lines.append(f'              <List name="result_led_switch_{s}_{n}" {LIST_LOOK}>\n'
                         f'{rows}\n              </List>')
            lines.append('            </VerticalLayout>')
        lines.append('          </HorizontalLayout>')
        lines.append('        </VerticalLayout>')
    lines.append('      </VerticalLayout>')
    lines.append('    </HorizontalLayout>')
    lines.append('    <HorizontalLayout height="64" inset="18,14,18,18" childpadding="10">')
    lines.append(f'      <Button name="btn_reset_{s}" text="Apply and close" width="140"/>')
    lines.append('      <Control/>')
    lines.append(f'      <Button name="btn_cancel_{s}" text="Cancel" width="110"/>')
    lines.append(f'      <Button name="btn_ok_{s}" text="OK" width="110" '
                 "normalimage=\"file='Image\\button_accent_normal.png' corner='5,5,5,5'\" "
                 "hotimage=\"file='Image\\button_accent_hot.png' corner='5,5,5,5'\" "
                 "pushedimage=\"file='Image\\button_accent_pushed.png' corner='5,5,5,5'\"/>")
    lines.append('    </HorizontalLayout>')
    lines.append('  </VerticalLayout>')
    lines.append('</Window>')
    return "\n".join(lines) + "\n"


# The keyboard's multimedia functions: key map codes 160 to 183 and their names.
KEYBOARD_MULTIMEDIA = ["Scan Next Track", "Scan Previous Track", "Stop", "Play/Pause ", "Mute",
                       "Bass Boost", "Loudness", "Volume Increment", "Volume Decrement",
                       "Bass Increment", "Bass Decrement", "Treble Increment",
                       "Treble Decrement", "Media Select", "Mail", "Calculator", "My Computer",
                       "WWW Search ", "WWW Home", "WWW Back", "WWW Forward", "WWW Stop",
                       "WWW Refresh", "WWW Favorites"]


def keyboard_skin():
    """The K58 keyboard's dialog: key, stored macro or multimedia for one key record."""
    lines = []
    lines.append('<?xml version="1.0" encoding="utf-8"?>')
    lines.append('<!-- Key dialog of the K58 keyboard, KeyEdit (written by '
                 'tools/skins/keyedit_skins.py; edit the script, not this file). Left: the '
                 'categories and, for the Fn layer, its twelve keys; right: the current '
                 'function and the result control of the chosen category. Multimedia items '
                 'carry their key map code as user data. -->')
    lines.append('<Window size="760,520" caption="0,0,0,44">')
    lines.append('  <Font id="0" name="DejaVu Sans" size="14" default="true"/>')
    lines.append('  <Font id="1" name="DejaVu Sans" size="17" bold="true"/>')
    lines.append('  <Font id="2" name="DejaVu Sans" size="12"/>')
    lines.append('  <Font id="3" name="DejaVu Sans" size="14"/>')
    lines.append(f'  <Default name="Label" value="textcolor=&quot;{TEXT}&quot; '
                 f'disabledtextcolor=&quot;{DISABLED}&quot;"/>')
    lines.append(f'  <Default name="Button" value="align=&quot;center&quot; textcolor=&quot;{TEXT}&quot; '
                 "normalimage=&quot;file='Image\\button_normal.png' corner='5,5,5,5'&quot; "
                 "hotimage=&quot;file='Image\\button_hot.png' corner='5,5,5,5'&quot; "
                 "pushedimage=&quot;file='Image\\button_pushed.png' corner='5,5,5,5'&quot;\"/>")
    lines.append(f'  <VerticalLayout bkcolor="{PANEL}" bordercolor="{BORDER}" bordersize="1">')
    lines.append('    <HorizontalLayout height="44" inset="18,6,4,4">')
    lines.append('      <Label text="Assign a key" font="1"/>')
    lines.append('      <Button name="btn_colse" width="40" height="32" '
                 'normalimage="Image\\caption_close_normal.png" '
                 'hotimage="Image\\caption_close_hot.png" '
                 'pushedimage="Image\\caption_close_pushed.png"/>')
    lines.append('    </HorizontalLayout>')
    lines.append('    <HorizontalLayout inset="18,4,18,0" childpadding="16">')
    lines.append('      <VerticalLayout width="200" childpadding="4">')
    for name, text in (("key_setting", "Keyboard key"), ("macro_setting", "Stored macro"),
                       ("multimedia_setting", "Multimedia")):
        sel = ' selected="true"' if name == "key_setting" else ""
        lines.append(f'        <Option name="{name}" group="key_category" text="{text}"{sel} '
                     f'{OPTION_LOOK}/>')
    fn = "\n".join(f'          <ListLabelElement text="Fn + F{n}" height="26"/>'
                   for n in range(1, 13))
    lines.append('        <VerticalLayout name="fn_key_panel" childpadding="4">')
    lines.append(f'          <Label text="Fn layer" font="2" height="24" textcolor="{DIM}"/>')
    lines.append(f'          <List name="FN_key_setting" {LIST_LOOK}>\n{fn}\n          </List>')
    lines.append('        </VerticalLayout>')
    lines.append('      </VerticalLayout>')
    lines.append('      <VerticalLayout childpadding="10">')
    lines.append(f'        <HorizontalLayout height="40" bkcolor="{FIELD}" borderround="6,6" '
                 'inset="14,0,14,0">')
    lines.append(f'          <Label text="Now:" width="50" textcolor="{DIM}"/>')
    lines.append('          <Label name="current_value" font="1"/>')
    lines.append('        </HorizontalLayout>')
    lines.append(f'        <Label name="result_key_value" height="64" '
                 f'font="1" align="center" bkcolor="{FIELD}" bordercolor="{BORDER}" '
                 'bordersize="1" borderround="6,6" text=""/>')
    lines.append('        <VerticalLayout name="check_layout" height="96" childpadding="8">')
    lines.append('          <HorizontalLayout height="32" childpadding="8">')
    for word in ("ctrl", "alt", "shift", "win"):
        lines.append(f'            <CheckBox name="{word}_check" text="{word.capitalize()}" '
                     f'{CHECK_LOOK}/>')
    lines.append('          </HorizontalLayout>')
    hint = ("Press a key on your keyboard, or two keys within half a second for a "
            "combination. Tick modifiers first to send the key with them.")
    lines.append(f'          <Label text="{hint}" font="2" height="44" wordbreak="true" '
                 f'textcolor="{DIM}"/>')
    lines.append('        </VerticalLayout>')
    lines.append(f'        <List name="result_macro_value" visible="false" {LIST_LOOK}/>')
    lines.append(result_list("result_mulitmedia_value",
                             [(160 + i, t) for i, t in enumerate(KEYBOARD_MULTIMEDIA)])
                 .replace(' resourcetext="true"', ''))
    lines.append('      </VerticalLayout>')
    lines.append('    </HorizontalLayout>')
    lines.append('    <HorizontalLayout height="64" inset="18,14,18,18" childpadding="10">')
    lines.append('      <Button name="btn_reset" text="Restore default" width="140"/>')
    lines.append('      <Control/>')
    lines.append('      <Button name="btn_cancel" text="Cancel" width="110"/>')
    lines.append('      <Button name="btn_ok" text="OK" width="110" '
                 "normalimage=\"file='Image\\button_accent_normal.png' corner='5,5,5,5'\" "
                 "hotimage=\"file='Image\\button_accent_hot.png' corner='5,5,5,5'\" "
                 "pushedimage=\"file='Image\\button_accent_pushed.png' corner='5,5,5,5'\"/>")
    lines.append('    </HorizontalLayout>')
    lines.append('  </VerticalLayout>')
    lines.append('</Window>')
    return "\n".join(lines) + "\n"


def main():
    for f in families():
        path = os.path.join(OUT, f["cls"] + ".xml")
        with open(path, "w", encoding="utf-8") as out:
            out.write(skin(f))
        print(path)
    path = os.path.join(OUT, "KeyEdit.xml")
    with open(path, "w", encoding="utf-8") as out:
        out.write(keyboard_skin())
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
