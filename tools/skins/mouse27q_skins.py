#!/usr/bin/env python3
"""Writes the 27Q and 27Q Driver page skins (res/Skin/XML/MousePage_27Q.xml and
MousePage_27Q_Driver.xml).

Both pages share one layout in the dark look of the 4820 page and differ in their control-name
suffix and in the parts only the 27Q has (press types, brightness, speed, LED special keys,
fire keys). The desktop pointer panel is taken from the 4820 skin, so the pages stay alike.
Run it after changing the layout: tools/skins/mouse27q_skins.py
"""
import os
import re

# The palette and output folder of the other page skins.
from keyedit_skins import BORDER, DIM, DISABLED, FIELD, OUT, PANEL, TEXT

# The DPI text of slider positions 0-238 (50 DPI apart from 100), each followed by a comma.
DPI_TABLE = "".join(f"{100 + 50 * p}," for p in range(239))

# label, button text of the factory function
BUTTONS = [("Left", "Left button"), ("Right", "Right button"), ("Middle", "Middle button"),
           ("Back", "Back"), ("Forward", "Forward"), ("DPI", "DPI cycle"), ("DPI +", "DPI up"),
           ("DPI &#8722;", "DPI down"), ("Fire", "Fire")]
LED_EFFECTS = [("rainbow", "Rainbow"), ("random_leisure", "Random: leisure"),
               ("random_sleep", "Random: sleep"), ("random_sport", "Random: sport"),
               ("DPI_color_breath", "DPI colour breathing"), ("DPI_light_on", "DPI colour, steady"),
               ("off", "Off")]
SPECIAL_KEYS = [("B4CPI", "Light the DPI key"), ("LCPI", "Light the DPI level"),
                ("FireFn", "Light the fire key"), ("SaveKey", "Light the save key")]

FAMILIES = [
    {"code": "27Q", "file": "MousePage_27Q.xml", "root": "device_Mouse_27q_page",
     "title": "27Q mouse", "about": "Two key modes, seven DPI stages, lighting and fire keys.",
     "full": True},
    {"code": "27Q_Driver", "file": "MousePage_27Q_Driver.xml",
     "root": "device_Mouse_27Q_Driver_page", "title": "27Q Driver mouse",
     "about": "Two key modes, seven DPI stages and lighting.", "full": False},
]


def label(text, extra="", dim=False):
    colour = DIM if dim else TEXT
    return f'<Label text="{text}" {extra} textcolor="{colour}" disabledtextcolor="{DISABLED}"/>'


def heading(text):
    return label(text, 'font="4" height="26"')


def note(text, extra='height="20"'):
    return label(text, f'font="2" {extra}', dim=True)


def panel(attrs, children, indent):
    pad = " " * indent
    inner = "\n".join(pad + "  " + c for c in children)
    return (f'<VerticalLayout {attrs} bkcolor="{PANEL}" bordercolor="{BORDER}" bordersize="1" '
            f'borderround="8,8">\n{inner}\n{pad}</VerticalLayout>')


def tab(name, text):
    return (f'<Button name="{name}" text="{text}" width="112" align="center" font="3" '
            f'textcolor="{DIM}" hottextcolor="{TEXT}" disabledtextcolor="{DISABLED}" '
            "normalimage=\"file='Image\\tab_normal.png' corner='4,4,4,4'\" "
            "hotimage=\"file='Image\\tab_selected.png' corner='4,4,4,4'\" "
            "pushedimage=\"file='Image\\tab_selected.png' corner='4,4,4,4'\"/>")


def button(name, text, extra='height="32"', accent=False):
    kind = "button_accent" if accent else "button"
    return (f'<Button name="{name}" text="{text}" {extra} align="center" textcolor="{TEXT}" '
            f'disabledtextcolor="{DISABLED}" '
            f"normalimage=\"file='Image\\{kind}_normal.png' corner='5,5,5,5'\" "
            f"hotimage=\"file='Image\\{kind}_hot.png' corner='5,5,5,5'\" "
            f"pushedimage=\"file='Image\\{kind}_pushed.png' corner='5,5,5,5'\" "
            "disabledimage=\"file='Image\\button_accent_disabled.png' corner='5,5,5,5'\"/>")


def toggle(kind, element, name, text, extra, group=None, selected=False):
    grp = f' group="{group}"' if group else ""
    sel = ' selected="true"' if selected else ""
    images = " ".join(
        f"{state}image=\"file='Image\\{kind}_{img}.png' dest='0,4,16,20'\""
        for state, img in [("normal", "normal"), ("hot", "hot"), ("selected", "selected"),
                           ("selectedhot", "selected_hot"), ("disabled", "disabled"),
                           ("selecteddisabled", "selected_disabled")])
    return (f'<{element} name="{name}"{grp} text="{text}" {extra}{sel} textcolor="{TEXT}" '
            f'disabledtextcolor="{DISABLED}" textpadding="24,0,0,0" {images}/>')


def option(name, text, group, extra='height="24"', selected=False):
    return toggle("option", "Option", name, text, extra, group, selected)


def check(name, text, extra='height="24"'):
    return toggle("check", "CheckBox", name, text, extra)


def slider(name, lo, hi, value, extra='height="20" padding="0,2,0,2"'):
    return (f'<Slider name="{name}" min="{lo}" max="{hi}" value="{value}" {extra} '
            "thumbsize=\"16,16\" bkimage=\"file='Image\\slider_track.png' corner='3,0,3,0'\" "
            "foreimage=\"file='Image\\slider_fill.png' corner='3,0,3,0'\" "
            'thumbimage="Image\\slider_thumb_normal.png" thumbhotimage="Image\\slider_thumb_hot.png" '
            'thumbpushedimage="Image\\slider_thumb_pushed.png" '
            'thumbdisabledimage="Image\\slider_thumb_disabled.png" '
            "foredisabledimage=\"file='Image\\slider_fill_disabled.png' corner='3,0,3,0'\"/>")


def edit(name, text, extra):
    return (f'<Edit name="{name}" text="{text}" {extra} textcolor="{TEXT}" '
            f'disabledtextcolor="{DISABLED}" textpadding="8,0,8,0" bkcolor="{FIELD}" '
            f'bordercolor="{BORDER}" focusbordercolor="#FF3D8BFD" bordersize="1" borderround="6,6"/>')


def row(children, extra='height="32" childpadding="12"'):
    return f'<HorizontalLayout {extra}>' + "".join(children) + "</HorizontalLayout>"


def combo(name, items):
    elements = "".join(f'<ListLabelElement text="{i}" height="28"/>' for i in items)
    return (f'<Combo name="{name}" width="84" dropboxsize="0,200" textcolor="{TEXT}" '
            f'disabledtextcolor="{DISABLED}" textpadding="10,0,28,0" '
            "normalimage=\"file='Image\\combo_normal.png' corner='5,5,24,5'\" "
            "hotimage=\"file='Image\\combo_hot.png' corner='5,5,24,5'\" "
            "pushedimage=\"file='Image\\combo_pushed.png' corner='5,5,24,5'\" "
            "disabledimage=\"file='Image\\combo_disabled.png' corner='5,5,24,5'\" "
            f'itemtextpadding="10,0,4,0" itemtextcolor="{TEXT}" itembkcolor="{PANEL}" '
            'itemhotbkcolor="#FF363C47" itemselectedbkcolor="#FF2A6FD6" '
            f'itemselectedtextcolor="#FFFFFFFF">{elements}</Combo>')


def pointer_panel(code):
    """The desktop pointer panel of the 4820 skin with this family's suffix."""
    with open(os.path.join(OUT, "MousePage_4820.xml"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next(i for i, l in enumerate(lines) if 'width="440"' in l and "VerticalLayout" in l)
    indent = lines[start][: len(lines[start]) - len(lines[start].lstrip())]
    end = next(i for i in range(start + 1, len(lines)) if lines[i] == indent + "</VerticalLayout>")
    text = "\n".join(l[len(indent):] for l in lines[start:end + 1])
    return re.sub(r'_4820"', f'_{code}"', text).replace('width="440"', 'width="400"')


def buttons_section(code):
    keys = [row([note("Key mode", 'width="80" padding="0,4,0,0"'),
                 option(f"option_profile1_{code}", "1", f"key_mode_{code}", 'width="60" height="24"',
                        True),
                 option(f"option_profile2_{code}", "2", f"key_mode_{code}", 'width="60" height="24"')],
                'height="26" childpadding="8"')]
    key_rows = []
    for n, (name, text) in enumerate(BUTTONS, start=1):
        key_rows.append(row([
            label(name, 'width="86"', dim=True),
            f'<Button name="profile_key_icon_{code}_{n}" width="28" height="28" padding="0,5,0,5" '
            'tooltip="Assign" normalimage="Image\\key_icon_normal.png" '
            'hotimage="Image\\key_icon_hot.png" pushedimage="Image\\key_icon_hot.png" '
            'disabledimage="Image\\key_icon_disabled.png"/>',
            f'<Button name="profile_key_{code}_{n}" text="{text}" textpadding="12,0,12,0" '
            f'endellipsis="true" align="left" textcolor="{TEXT}" disabledtextcolor="{DISABLED}" '
            "normalimage=\"file='Image\\button_normal.png' corner='5,5,5,5'\" "
            "hotimage=\"file='Image\\button_hot.png' corner='5,5,5,5'\" "
            "pushedimage=\"file='Image\\button_pushed.png' corner='5,5,5,5'\" "
            "disabledimage=\"file='Image\\button_accent_disabled.png' corner='5,5,5,5'\"/>"],
            'height="38" childpadding="8"'))
    # Every button row shows: 38 pixels each, 5 between.
    key_list = (f'<VerticalLayout name="profile_page_{code}" userdata="{len(BUTTONS)}" '
                f'height="{43 * len(BUTTONS) - 5}" childpadding="5">' + "".join(key_rows) + "</VerticalLayout>")
    left = panel('width="410" inset="16,12,16,12" childpadding="8"',
                 [row([label("Buttons", 'font="4" width="200"'),
                       note("Click to assign", 'align="right"')], 'height="26"')] + keys +
                 [key_list, "<Control/>"], 10)
    stages = [row([label("DPI stages", 'font="4"'),
                   note("Stages", 'width="60" align="right" padding="0,4,0,0"'),
                   combo(f"result_DPI_count_setting_{code}", range(2, 8))],
                  'height="28" childpadding="10"'),
              row([note("Stage", 'width="64"'), note("Resolution"), note("DPI", 'width="84"'),
                   note("Colour", 'width="44"')], 'height="18" childpadding="12"'),
              "<!-- The first edit's text is the DPI step table: slider position p shows value p. -->"]
    for n in range(1, 8):
        stages.append(row([
            option(f"result_DPI{n}_check_{code}", str(n), f"dpi_stage_{code}",
                   'width="64" height="24" padding="0,5,0,5"', n == 1),
            slider(f"result_DPI{n}_slider_{code}", 0, 238, 0, 'height="20" padding="0,7,0,7"'),
            edit(f"result_DPI{n}_edit_{code}", DPI_TABLE if n == 1 else "",
                 'readonly="true" width="84" height="28" padding="0,3,0,3"'),
            f'<Button name="result_DPI{n}_color_{code}" width="24" height="24" padding="10,5,10,5" '
            'tooltip="Stage colour" bkcolor="#FF3D8BFD" bordercolor="#FF556072" bordersize="1" '
            'borderround="5,5" normalimage="" hotimage="Image\\swatch_hot.png" '
            'pushedimage="Image\\swatch_hot.png" disabledimage="Image\\swatch_disabled.png"/>'],
            'height="34" childpadding="12"'))
    stages.append(note("Changes stay in the program until you press Write to mouse.",
                       'height="24" padding="0,6,0,0"'))
    stages.append("<Control/>")
    right = panel('inset="16,12,16,12" childpadding="6"', stages, 10)
    return ("<!-- 0: buttons of the current key mode, DPI stages. -->\n"
            '        <HorizontalLayout childpadding="12">\n          ' + left + "\n          " +
            right + "\n        </HorizontalLayout>")


def advanced_section(family):
    code = family["code"]
    fire = [heading("Rapid fire"), note("Shots per press 1&#8211;255 and the interval, up to 255."),
            row([label("Shots", 'width="110"', dim=True),
                 edit(f"result_fire_count_{code}", "1",
                      'numberonly="true" maxchar="3" width="80" height="28" padding="0,2,0,2"')]),
            row([label("Interval", 'width="110"', dim=True),
                 edit(f"result_fire_time_{code}", "0",
                      'numberonly="true" maxchar="3" width="80" height="28" padding="0,2,0,2"')]),
            check(f"result_fire_continue_{code}", "Fire continuously while held", 'height="24"')]
    if family["full"]:
        fire += ['<Control height="1" padding="0,6,0,6" bkcolor="#FF3B424E"/>',
                 heading("Press types"),
                 note("Checked: the key acts while it is held."),
                 check(f"result_middle_key_switch_pro_{code}", "Middle key: hold"),
                 check(f"result_cpi_key_switch_pro_{code}", "DPI key: hold"),
                 check(f"result_gun_key_switch_pro_{code}", "Fire key: hold to repeat")]
    fire.append("<Control/>")
    config = [heading("Configuration"), note("Restore a factory configuration")]
    config += [button(f"reset_data_{code}_{n}", f"Restore default {n}") for n in (1, 2, 3)]
    config += [note("Settings file", 'height="20" padding="0,8,0,0"'),
               button(f"save_data_{code}", "Save to file&#8230;"),
               button(f"import_data_{code}", "Import file&#8230;"), "<Control/>"]
    return ("<!-- 2: advanced: rapid fire, press types, desktop pointer, configuration. -->\n"
            '        <HorizontalLayout childpadding="12">\n          ' +
            panel('width="400" inset="16,12,16,16" childpadding="8"', fire, 10) + "\n          " +
            pointer_panel(code).replace("\n", "\n          ") + "\n          " +
            panel('inset="16,12,16,16" childpadding="8"', config, 10) +
            "\n        </HorizontalLayout>")


def lighting_section(family):
    code = family["code"]
    effects = [heading("Effect")]
    effects += [option(f"result_LED_mode_{name}_{code}", text, f"led_mode_{code}",
                       'height="24" padding="0,4,0,4"', name == "rainbow")
                for name, text in LED_EFFECTS]
    effects.append("<Control/>")
    other = [heading("Lighting"),
             row([option(f"result_LED_status_on_{code}", "On", f"led_status_{code}",
                         'width="100"', True),
                  option(f"result_LED_status_off_{code}", "Off", f"led_status_{code}",
                         'width="100"')], 'height="24" childpadding="24"')]
    if family["full"]:
        other += ['<Control height="8"/>', heading("Brightness"),
                  row([option(f"result_LED_light_all_{code}", "Full", f"led_light_{code}",
                              'width="100"', True),
                       option(f"result_LED_light_half_{code}", "Half", f"led_light_{code}",
                              'width="100"')], 'height="24" childpadding="24"'),
                  '<Control height="8"/>', heading("Speed"),
                  row([note("Slow", 'width="40"'), slider(f"result_mode_speed_{code}", 0, 10, 5),
                       note("Fast", 'width="40" align="right"')], 'height="24" childpadding="10"'),
                  "<!-- Sliders the page only mirrors into their labels while they move. -->",
                  row([slider(f"led_light_{code}", 0, 255, 0), label("0", f'name="led_light_display_{code}" width="40"'),
                       slider(f"led_Speed_{code}", 0, 255, 0), label("0", f'name="led_Speed_dispaly_{code}" width="40"')],
                      'height="24" childpadding="10" visible="false"')]
    other.append("<Control/>")
    panels = [panel('width="410" inset="16,12,16,16" childpadding="6"', effects, 10),
              panel('width="410" inset="16,12,16,16" childpadding="8"', other, 10)]
    if family["full"]:
        keys = [heading("Key lights"), note("Which keys light up on the mouse.")]
        keys += [check(f"result_{name}_On_Off_{code}", text) for name, text in SPECIAL_KEYS]
        keys.append("<Control/>")
        panels.append(panel('inset="16,12,16,16" childpadding="8"', keys, 10))
    else:
        panels.append("<Control/>")
    return ("<!-- 3: lighting. -->\n"
            '        <HorizontalLayout height="360" childpadding="12">\n          ' +
            "\n          ".join(panels) + "\n        </HorizontalLayout>")


def macro_section(code):
    return ("<!-- 1: macro manager (a panel the page creates). -->\n"
            '        <VerticalLayout bkcolor="#FF22262D" bordercolor="#FF3B424E" bordersize="1" '
            'borderround="8,8" inset="20,14,20,20" childpadding="8">\n          ' +
            heading("Macros") + "\n          " +
            note("Create, record, edit, import and export macros; assign them on the Key mode "
                 "tabs. A macro on a button reaches the mouse with Write to mouse.") +
            '\n          <VerticalLayout bkcolor="#FF16181D" bordercolor="#FF3B424E" bordersize="1" '
            f'borderround="6,6" inset="1,1,1,1">\n            <MacroSettingFilePage_{code} '
            f'name="macro_file_panel_{code}"/>\n          </VerticalLayout>\n        </VerticalLayout>')


def fire_section(code):
    return ("<!-- 4: fire keys (a panel the page creates). -->\n"
            '        <VerticalLayout bkcolor="#FF22262D" bordercolor="#FF3B424E" bordersize="1" '
            'borderround="8,8" inset="20,14,20,20" childpadding="8">\n          ' +
            heading("Fire keys") + "\n          " +
            note("Recoil presets that a fire-macro button plays while it is held.") +
            '\n          <VerticalLayout bkcolor="#FF16181D" bordercolor="#FF3B424E" bordersize="1" '
            f'borderround="6,6" inset="1,1,1,1">\n            <FireMacroSettingPage_{code} '
            f'name="fire_key_panel_{code}"/>\n          </VerticalLayout>\n        </VerticalLayout>')


def page(family):
    code = family["code"]
    tabs = [tab(f"profile1_{code}", "Key mode 1"), tab(f"profile2_{code}", "Key mode 2"),
            '<Control width="1" padding="6,8,6,8" bkcolor="#FF3B424E"/>',
            tab(f"macro_manager_{code}", "Macros"), tab(f"advanced_Settings_{code}", "Advanced"),
            tab(f"led_Settings_{code}", "Lighting")]
    sections = [buttons_section(code), macro_section(code), advanced_section(family),
                lighting_section(family)]
    if family["full"]:
        tabs.append(tab(f"fire_macro_Settings_{code}", "Fire keys"))
        sections.append(fire_section(code))
    tabs += ["<Control/>", button(f"write_data_{code}", "Write to mouse", 'width="150"', True)]
    order = "0 buttons and DPI stages   1 macros   2 advanced   3 lighting" + (
        "   4 fire keys" if family["full"] else "")
    return f"""<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/skins/mouse27q_skins.py; change the script, not this file.
     Page of the {family["title"]}. Header: title and connection state. Below it "{family["root"]}",
     disabled while the mouse is away: the section tabs (two key modes, macros, advanced, lighting{", fire keys" if family["full"] else ""}),
     the write button, and the TabLayout "Setting_switch_{code}", whose children the page selects:
       {order}
     Every change goes to the mouse's library at once and reaches the mouse with "write_data_{code}". -->
<Window>
  <VerticalLayout inset="24,12,24,14" childpadding="10">
    <HorizontalLayout height="32" childpadding="14">
      {label(family["title"], f'name="page_title_{code}" font="1" width="250"')}
      {note(family["about"], 'padding="0,4,0,0"')}
      <Label name="state_connected_{code}" text="&#9679; Connected" textcolor="#FF3D8BFD" disabledtextcolor="{DISABLED}" width="180" align="right" visible="false"/>
      <Label name="state_disconnected_{code}" text="&#9675; Not connected" textcolor="#FFE5484D" disabledtextcolor="{DISABLED}" width="180" align="right"/>
    </HorizontalLayout>
    <VerticalLayout name="{family["root"]}" childpadding="10">
      <HorizontalLayout height="36" childpadding="6">
        {(chr(10) + "        ").join(tabs)}
      </HorizontalLayout>
      <TabLayout name="Setting_switch_{code}" selectedid="0">
        {(chr(10) + "        ").join(sections)}
      </TabLayout>
    </VerticalLayout>
  </VerticalLayout>
</Window>
"""


def main():
    for family in FAMILIES:
        with open(os.path.join(OUT, family["file"]), "w", encoding="utf-8", newline="\n") as f:
            f.write(page(family))


if __name__ == "__main__":
    main()
