"""The ad manager: its template (content/templates/AdManager.json: the AdManager with its
numbered sequence table, one AdSequence per child) and the placement a scene puts at its root.

A scene that may be the first of a run holds the manager; the first one created lives for the
whole run and the ones of later scenes give way to it, so every such scene places the same
template:

    from contentgen.ads import ad_manager
    scene["objects"].append(ad_manager())                      # the shipped settings
    scene["objects"].append(ad_manager(admobBanner=False))     # with a setting of this scene

Settings are the AdManager's fields (ad unit ids, banner use, size and positions); the
sequence table is the same everywhere, since its numbers are fixed (0 menu screens, 1 mission
screens, 2 the rewarded video, 3 result screens, 4 leaving the game).
"""
from contentgen.common import CONTENT, ref, write_json
from contentgen.mission_hud import label, push_button
from contentgen.ui_gallery import rect

TEMPLATE = "AdManager"

# The sequence table by number: the networks tried in rotation, the fail-over, and whether the
# first request of the run shows nothing (a player who just arrived is not met by an ad; a
# rewarded video asked for by the player always plays).
SEQUENCES = [
    ("Menu", ["ADMOBINTERSTITIAL", "FACEBOOKINTERSTITIAL"], "PELLARADS", True),
    ("LevelScreen", ["ADMOBINTERSTITIAL", "PELLARADS", "FACEBOOKINTERSTITIAL"],
     "ADMOBINTERSTITIAL", True),
    # Only the rewarded-video networks pay, so this sequence holds nothing else.
    ("Rewarded", ["ADMOBREWARDEDVIDEO", "PELLARADSREWARDEDVIDEO"], "PELLARADSREWARDEDVIDEO",
     False),
    ("LevelFailedComplete", ["FACEBOOKINTERSTITIAL", "ADMOBINTERSTITIAL"], "PELLARADS", False),
    ("ExitGame", ["ADMOBINTERSTITIAL"], "FACEBOOKINTERSTITIAL", False),
]

# The shipped settings: the ids our simulated networks answer to, an adaptive banner at the
# bottom, the rectangle at the bottom left (clear of the pause panel's buttons in the middle).
SETTINGS = {
    "admobBanner": True,
    "admobBannerSize": "AdaptiveBanner",
    "admobBannerPosition": "Bottom",
    "admobBannerPosition02": "Top",
    "admobBannerRectanglePosition": "BottomLeft",
    "aSAdmobBannerID": "kestrel-banner-main",
    "aSAdmobBannerID02": "kestrel-banner-second",
    "aSAdmobRectangleBannerID": "kestrel-banner-rectangle",
    "aSAdmobInterstitialID": "kestrel-interstitial",
    "aSAdmobRewardedID": "kestrel-rewarded-video",
    "aSPellarAdsID": "kestrel-pellar-game",
    "FbInterstitialID": "kestrel_fb_interstitial",
}


def sequence_name(number):
    return f"Sequence {number} {SEQUENCES[number][0]}"


def ad_manager_template():
    children = [{"name": sequence_name(n), "components": [{"type": "AdSequence", "fields": {
        "adSequence": networks, "failOver": fail_over, "skipFirst": skip_first}}]}
        for n, (_, networks, fail_over, skip_first) in enumerate(SEQUENCES)]
    fields = dict(SETTINGS)
    fields["adSequences"] = [ref(sequence_name(n)) for n in range(len(SEQUENCES))]
    return {"name": TEMPLATE, "components": [{"type": "AdManager", "fields": fields}],
            "children": children}


def ad_manager(**settings):
    """The manager placed at a scene's root; `settings` override the shipped AdManager fields."""
    unknown = set(settings) - set(SETTINGS)
    if unknown:
        raise ValueError(f"not AdManager settings: {sorted(unknown)}")
    placed = {"template": TEMPLATE, "name": TEMPLATE}
    if settings:
        placed["set"] = [{"object": ".", "type": "AdManager", "fields": settings}]
    return placed


def write_ad_manager_template():
    write_json(CONTENT / "templates" / f"{TEMPLATE}.json", ad_manager_template())


# ---- the Ads Gallery: every ad the game shows, one button each ----------------------------------

GALLERY_BUTTONS = [
    # (label, OnClickAd fields)
    ("Menu interstitial", {"adType": "Menu"}),
    ("Mission interstitial", {"adType": "LevelScreen"}),
    ("Rewarded video", {"adType": "OnPause"}),
    ("Result interstitial", {"adType": "LevelFailedComplete"}),
    ("Exit interstitial", {"adType": "ExitGame"}),
    ("Show banner", {"adCategory": "Banner", "adType": "ShowBanner"}),
    ("Hide banner", {"adCategory": "Banner", "adType": "HideBanner"}),
]
GALLERY_COLUMN_X = 380  # from the centre of a 1280 x 720 canvas, clear of the rectangle banner
GALLERY_TOP_Y = -190
GALLERY_STEP = 62


def gallery_button_centre(index, screen=(1280, 720)):
    """Where button `index` sits on the screen, in pixels from the top left."""
    return (screen[0] / 2 + GALLERY_COLUMN_X, screen[1] / 2 + GALLERY_TOP_Y + GALLERY_STEP * index)


def ads_gallery_scene():
    """The ads as the player meets them, each on its own button (OnClickAd on its click), with
    the rectangle banner and a mission-screen request when the scene starts (EnableAds)."""
    buttons = []
    for n, (words, fields) in enumerate(GALLERY_BUTTONS):
        name = f"Button {n}"
        own = ref(f"Canvas/Safe/{name}")
        buttons.append(push_button(
            name, words, (GALLERY_COLUMN_X, GALLERY_TOP_Y + GALLERY_STEP * n),
            [{"target": own, "operation": "OnClick"}], size=(300, 52), font=22,
            extra=({"type": "OnClickAd", "fields": fields},)))
    return {"name": "Ads Gallery", "objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {
            "clearColor": [0.16, 0.18, 0.23, 1]}}]},
        ad_manager(admobBannerPosition="Top"),
        {"name": "Ads here", "components": [{"type": "EnableAds"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Safe", "components": [rect((0, 0), (1, 1), safe=True)], "children": [
                label("Title", "Ads Gallery", (GALLERY_COLUMN_X, -245), (420, 44), 30),
                *buttons]}]},
    ]}


def write_ads_gallery():
    write_json(CONTENT / "scenes" / "ads_gallery.json", ads_gallery_scene())
    return "scenes/ads_gallery.json"
