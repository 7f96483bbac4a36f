#!/usr/bin/env python3
"""Moves each machine prefab's drawn "Model" into the model library (content/prefabs/models/)
and gives its parts what they are made of: painted panels with cut edges, glass, rubber
tyres with hubs, steel, and a dust trail behind the machine. Names are kept, since levels
and components refer to some parts by name. Machines whose Model already comes from the
library are left alone."""
import colorsys, json, os, sys
root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
machines = os.path.join(root, 'content', 'prefabs', 'machines')
models = os.path.join(root, 'content', 'prefabs', 'models')
os.makedirs(models, exist_ok=True)

def sized(o, c):
    s = c.get('size', [1, 1, 1]); k = o.get('scale', [1, 1, 1])
    return [abs(a * b) for a, b in zip(s, k)]

def dress(o):
    name = o['name'].lower()
    for c in o.get('components', []):
        if c['type'] != 'MeshRenderer' or 'surface' in c: continue
        col = c.get('color', [0.8, 0.8, 0.8, 1]); col = list(col) + [1] * (4 - len(col))
        h, l, s = colorsys.rgb_to_hls(*col[:3])
        dims = sized(o, c)
        if any(w in name for w in ('glass', 'windscreen', 'window', 'screen')):
            c['surface'] = 'glass'
        elif any(w in name for w in ('wheel', 'tire', 'tyre', 'bbc')) and c.get('mesh') == 'cylinder' and 'drum' not in name:
            c['surface'] = 'rubber'; c['color'] = [0.13, 0.13, 0.13, col[3]]
            o.setdefault('children', []).append({"name": "Hub", "components": [{"type": "MeshRenderer", "mesh": "cylinder",
                "size": [0.58, 1.06, 0.58], "color": [0.72, 0.72, 0.7, 1], "surface": "metal"}]})
        elif 'track' in name:
            c['surface'] = 'rubber'
        elif s < 0.2 and l < 0.45:
            c['surface'] = 'metal'
        else:
            c['surface'] = 'paint'
            if c.get('mesh', 'box') in ('box', 'cube') and min(dims) >= 0.35 and col[3] >= 0.999:
                c['mesh'] = 'bevel'
    for ch in o.get('children', []):
        if ch.get('prefab'): continue
        dress(ch)

def walk_models(o, top):
    for ch in o.get('children', []):
        if ch['name'] == 'Model' and not ch.get('prefab'):
            dress(ch)
        elif not ch.get('prefab'):
            walk_models(ch, False)

for f in sorted(os.listdir(machines)):
    path = os.path.join(machines, f)
    d = json.load(open(path))
    kids = d.get('children', [])
    top = next((c for c in kids if c['name'] == 'Model'), None)
    if top is None or top.get('prefab'): continue
    dress(top)
    length = 4.0
    for c in d.get('components', []):
        if c['type'] == 'BoxCollider' and not c.get('isTrigger'):
            length = c.get('size', [1, 1, 4])[2]; break
    top.setdefault('children', []).append({"name": "Dust", "position": [0, 0.1, round(-length / 2, 2)],
                                           "components": [{"type": "DustTrail"}]})
    walk_models(d, True)
    name = f[:-5]
    lib = dict(top); lib['name'] = 'Model'
    json.dump(lib, open(os.path.join(models, f), 'w'), indent=1)
    top.clear(); top.update({"name": "Model", "prefab": "models/" + name})
    json.dump(d, open(path, 'w'), indent=1)
    print('modelled', name)
