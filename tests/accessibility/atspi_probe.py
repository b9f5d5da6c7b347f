#!/usr/bin/python3
"""Reads a running program through the AT-SPI bus, as a screen reader does.

  atspi_probe.py tree APP    prints the application's accessible tree as one JSON document
  atspi_probe.py listen APP  prints, a JSON line each, the events a screen reader is told of
                             (names, descriptions and texts that change, focus that moves);
                             "ready" once listening
"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def find_app(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and (app.get_name() or "").lower() == name.lower():
            return app
    return None


def states(obj):
    state_set = obj.get_state_set()
    return sorted(Atspi.StateType(s).value_nick for s in state_set.get_states())


def text_of(obj):
    if "Text" not in obj.get_interfaces():
        return None
    return Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj))


def attributes(obj):
    try:
        return dict(obj.get_attributes() or {})
    except GLib.Error:
        return {}


def node(obj, depth):
    entry = {
        "role": obj.get_role_name(),
        "name": obj.get_name() or "",
        "description": obj.get_description() or "",
        "states": states(obj),
        "depth": depth,
        "path": obj.path or "",
    }
    text = text_of(obj)
    if text is not None:
        entry["text"] = text
    if "Value" in obj.get_interfaces():
        entry["value"] = Atspi.Value.get_current_value(obj)
    locale = attributes(obj).get("language") or ""
    if locale:
        entry["language"] = locale
    return entry


def walk(obj, depth, out):
    out.append(node(obj, depth))
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1, out)


def tree(name):
    app = find_app(name)
    if app is None:
        print(json.dumps({"error": "no application named " + name}))
        return 1
    out = []
    walk(app, 0, out)
    print(json.dumps({"objects": out}, ensure_ascii=False))
    return 0


EVENTS = [
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:text-changed:insert",
    "object:state-changed:focused",
    "object:announcement",
    "window:activate",
]


def listen(name):
    def on_event(event):
        source = event.source
        try:
            if source.get_application().get_name().lower() != name.lower():
                return
        except (GLib.Error, AttributeError):
            return
        try:
            entry = {
                "type": event.type,
                "role": source.get_role_name(),
                "name": source.get_name() or "",
                "detail1": event.detail1,
                "path": source.path or "",
            }
        except GLib.Error:  # gone before it could be asked
            return
        if isinstance(event.any_data, str):
            entry["data"] = event.any_data
        print(json.dumps(entry, ensure_ascii=False), flush=True)

    listener = Atspi.EventListener.new(on_event)
    for kind in EVENTS:
        listener.register(kind)
    print("ready", flush=True)
    Atspi.event_main()
    return 0


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("tree", "listen"):
        print(__doc__, file=sys.stderr)
        return 2
    Atspi.init()
    return tree(sys.argv[2]) if sys.argv[1] == "tree" else listen(sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
