"""The characters' colours: warm clothes against the night-blue winter town."""

OUTLINE = "#2a2345"      # a deep plum-navy, softer than black
SHADOW = "#1b2148"

SKIN = "#f7d3ba"
SKIN_SHADE = "#e9b097"
SKIN_LINE = "#c98a73"
BLUSH = "#f0857f"
EYE = "#2b2340"
WHITE = "#ffffff"

VIZER = {
    "coat": "#e8603a", "coat_light": "#f58a55", "coat_dark": "#b8402c", "coat_line": "#7e2a26",
    "trim": "#fbf1e2", "trim_shade": "#dcd3ea",
    "toggle": "#f6e2b8",
    "knit": "#f4b43f", "knit_light": "#ffd774", "knit_dark": "#d08a27", "knit_line": "#8f5a1e",
    "bobble": "#fff7ea", "bobble_shade": "#e3dcef",
    "hair": "#7c4330", "hair_light": "#a0603f", "hair_dark": "#55291f",
    "band": "#e8603a",
    "legs": "#38447a", "legs_light": "#4a5994", "legs_dark": "#262f5a",
    "boot": "#7b3f30", "boot_light": "#9d5641", "boot_dark": "#4b2521", "sole": "#3b1f1d",
}

RIDAVID = {
    "coat": "#2f8f88", "coat_light": "#46ada3", "coat_dark": "#1f6769", "coat_line": "#124446",
    "zip": "#d6efe6", "collar": "#f1e7d8", "collar_shade": "#d5cbd9",
    "beanie": "#c9473f", "beanie_light": "#e2665a", "beanie_dark": "#9a3236", "beanie_line": "#66202a",
    "mitten": "#c9473f", "mitten_light": "#e2665a", "mitten_dark": "#9a3236",
    "hair": "#3e2b27", "hair_light": "#5b4037", "hair_dark": "#271a19",
    "legs": "#3b4462", "legs_light": "#4d5878", "legs_dark": "#282f47",
    "boot": "#5a3a2e", "boot_light": "#7a5040", "boot_dark": "#35221d", "sole": "#241716",
    "lace": "#e9d7b5",
}

SNOW = "#ffffff"
SNOW_SHADE = "#cfdaf3"


def materials(C):
    """The colour sets of one character's clothes: light, base, dark and line colours for
    the coat, the knitwear (mittens), the legs and the boots."""
    from svgkit import shade
    hands = "knit" if "knit" in C else "mitten"
    line = C["knit_line"] if hands == "knit" else C["beanie_line"]
    return {
        "coat": {"light": C["coat_light"], "base": C["coat"], "dark": C["coat_dark"], "line": C["coat_line"]},
        "hands": {"light": C[hands + "_light"], "base": C[hands], "dark": C[hands + "_dark"], "line": line},
        "legs": {"light": C["legs_light"], "base": C["legs"], "dark": C["legs_dark"], "line": shade(C["legs_dark"], -0.3)},
        "boots": {"light": C["boot_light"], "base": C["boot"], "dark": C["boot_dark"], "line": shade(C["boot_dark"], -0.3),
                  "sole": C["sole"]},
    }
