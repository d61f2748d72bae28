"""The pictures of file kinds: a page with a coloured band naming the kind, shown for a file a page
links to (a SMART attachment, a dropped film or sound). Loaded by draw_icons.py, which hands over
its own module. The Flash film's picture is the classic style's."""

FAMILIES = {
    "#7b57c8": ("avi", "mp4", "mpeg", "mpg", "mkv", "ogm", "ogv", "mov", "wmv"),  # films
    "#2fb86b": ("ogg", "wav", "mp3", "wma"),                                      # sounds
    "#e5484d": ("fla", "flv", "f4v", "pdf"),                                      # Flash, PDF
    "#2f6fd1": ("doc", "odt", "text"),                                            # words
    "#1f9d55": ("xls", "ods"),                                                    # sheets
    "#e07b24": ("ppt", "odp"),                                                    # slides
    "#4a6d8c": ("html", "htm"),                                                   # web pages
    "#02a3c7": ("iwb", "notebook", "galleryitem", "gallery", "flipchart", "oxal"),  # boards
    "#8a8f99": ("default",),
}


def register(d):
    path, filled_rect, text = d.path, d.filled_rect, d.text

    def page(colour, label):
        # the page, its folded corner and a band with the kind's name, shrunk to fit
        x, y, w, h, fold = 12, 6, 40, 52, 11
        sheet = path("M%g %g H%g L%g %g V%g H%g Z" % (x, y, x + w - fold, x + w, y + fold, y + h, x),
                     d.DARK, 3, fill="#ffffff")
        corner = path("M%g %g V%g H%g" % (x + w - fold, y, y + fold, x + w), d.DARK, 3)
        size = 11 if len(label) <= 4 else max(5.0, 27.0 / len(label) * 1.6)
        band = filled_rect(6, 34, 52, 16, colour, 3)
        return sheet + corner + band + text(32, 42 + size * 0.36, size, label.upper(), "#ffffff")

    for colour, kinds in FAMILIES.items():
        for kind in kinds:
            label = "" if kind == "default" else kind
            d.icon("icons/fileFormats/" + kind)(lambda colour=colour, label=label: page(colour, label))
