#!/usr/bin/env python3
"""Writes the window's icons into assets/icons from their two MIT sets.

The drawings come from pixelarticons (the pixel family) and @tabler/icons (the
line family of the glass look), fetched with `npm ci --ignore-scripts` from the
committed lockfile in assets/icons/source into a cache outside the tree. Each
file is copied under the name the window asks for and brought to its family's
frame; discord and github are our own filled marks (QtSvg draws no <mask>, so
their cut-outs are even-odd holes). Run it again after changing the lockfile.
"""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "icons"
SOURCE = OUT / "source"

PIXEL = ["archive", "arrow-left", "book-open", "box", "bug", "check", "chevron-down", "chevron-right", "clock",
         "close", "download", "external-link", "folder", "gamepad", "globe", "heart", "home", "image", "info-box",
         "message", "monitor", "notes", "package", "play", "plus", "reload", "search", "server", "sliders", "star",
         "terminal", "trash", "user", "zap"]

# Our name -> the tabler outline drawing it is made from.
GLASS = [("ai-chat-02", "message-chatbot"), ("arrow-down-01", "chevron-down"), ("arrow-right-01", "chevron-right"),
         ("cancel-01", "x"), ("color-picker", "color-picker"), ("computer", "device-desktop"),
         ("computer-terminal-01", "terminal-2"), ("copy-01", "copy"), ("dashboard-square-01", "layout-dashboard"),
         ("delete-02", "trash"), ("discord", None), ("download-04", "download"), ("earth", "world"),
         ("favourite", "heart"), ("folder-01", "folder"), ("game-controller-01", "device-gamepad-2"),
         ("github", None), ("globe-02", "world-latitude"), ("image-01", "photo"),
         ("information-circle", "info-circle"), ("link-01", "link"), ("minus-sign", "minus"),
         ("more-horizontal", "dots"), ("more-vertical", "dots-vertical"), ("package-01", "package"),
         ("pencil-edit-02", "pencil"), ("play", "player-play"), ("plus-sign", "plus"), ("puzzle", "puzzle"),
         ("refresh", "refresh"), ("search-01", "search"), ("sliders-horizontal", "adjustments-horizontal"),
         ("stop", "player-stop"), ("tick-02", "check"), ("upload-04", "upload"), ("user", "user"),
         ("user-add-01", "user-plus"), ("user-multiple-02", "users"), ("view", "eye"), ("view-off-slash", "eye-off")]

STROKE = 'stroke="currentColor" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"'

# A rounded pad with two eyes cut out.
DISCORD = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="currentColor">\n'
           '  <path fill-rule="evenodd" d="M7 4.5c-1.8.3-3.3.9-4.5 1.8C1 9 .6 12.6 1 16.8c1.6 1.3 3.4 2.2 5.3 2.7'
           'l1.2-1.9c-.7-.3-1.4-.6-2-1l.5-.4c4 1.8 8 1.8 12 0l.5.4c-.6.4-1.3.7-2 1l1.2 1.9c1.9-.5 3.7-1.4 5.3-2.7'
           '.5-4.8-.4-8.4-1.9-10.5-1.2-.9-2.7-1.5-4.5-1.8l-.6 1.2c-1.9-.3-3.1-.3-5 0ZM8.7 10.8a1.8 2 0 1 0 0 4'
           'a1.8 2 0 1 0 0-4Zm6.6 0a1.8 2 0 1 0 0 4a1.8 2 0 1 0 0-4Z"/>\n'
           '</svg>\n')
# A filled circle of radius 11 with a cat's head cut out.
GITHUB = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="currentColor">\n'
          '  <path fill-rule="evenodd" d="M12 1a11 11 0 1 0 0 22a11 11 0 1 0 0-22ZM7 9.5L7.2 6L9.3 7.3'
          'Q12 6.6 14.7 7.3L16.8 6L17 9.5Q18 10.8 17.6 12.6Q17 15.6 13.8 16.2Q14.6 17 14.5 18.5V21.5H9.5V19.5'
          'Q7 20 6 18Q5.6 17.2 5 16.9Q6.2 16.8 6.8 17.8Q7.6 18.8 9.5 18.3Q9.4 17 10.2 16.2Q7 15.6 6.4 12.6'
          'Q6 10.8 7 9.5Z"/>\n'
          '</svg>\n')


def fetch(cache: Path) -> Path:
    cache.mkdir(parents=True, exist_ok=True)
    for name in ("package.json", "package-lock.json"):
        shutil.copy(SOURCE / name, cache / name)
    subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund", "--silent"], cwd=cache, check=True)
    return cache / "node_modules"


def pixel_icon(text: str) -> str:
    # The pixel family keeps its drawing; its lines end in CR LF.
    lines = text.strip().replace("\r\n", "\n").split("\n")
    return "\r\n".join(lines) + ("\r\n" if len(lines) > 1 else "")


def glass_icon(text: str, name: str) -> str:
    paths = []
    for attrs in re.findall(r"<path\s([^>]*?)/?>", text, re.S):
        if 'stroke="none"' in attrs:  # the drawing's empty frame square
            continue
        d = re.search(r'd="([^"]*)"', attrs)
        if not d:
            sys.exit(f"{name}: a path without data")
        paths.append(f'  <path d="{d.group(1)}" {STROKE} />')
    if re.search(r"<(circle|rect|line|polyline|polygon|ellipse)\b", text):
        sys.exit(f"{name}: a shape other than a path")
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none">\n'
            + "\n".join(paths) + "\n</svg>\n")


def main() -> None:
    cache = Path(os.environ.get("TORVANE_ICON_CACHE",
                                Path(os.environ.get("XDG_CACHE_HOME", Path.home() / ".cache"))
                                / "torvane-launcher-build" / "icons"))
    modules = fetch(cache)
    pixel_dir = modules / "pixelarticons" / "svg"
    tabler_dir = modules / "@tabler" / "icons" / "icons" / "outline"
    (OUT / "glass").mkdir(parents=True, exist_ok=True)
    for name in PIXEL:
        (OUT / f"{name}.svg").write_bytes(pixel_icon((pixel_dir / f"{name}.svg").read_text()).encode())
    for name, drawing in GLASS:
        if drawing is None:
            text = DISCORD if name == "discord" else GITHUB
        else:
            text = glass_icon((tabler_dir / f"{drawing}.svg").read_text(), name)
        (OUT / "glass" / f"{name}.svg").write_text(text)
    shutil.copy(modules / "pixelarticons" / "LICENSE", OUT / "LICENSE-pixelarticons")
    shutil.copy(modules / "@tabler" / "icons" / "LICENSE", OUT / "LICENSE-tabler-icons")


if __name__ == "__main__":
    main()
