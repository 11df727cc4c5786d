#!/usr/bin/env python3
"""Plans the newcomer's first minutes as an input script: newcomer.script beside this file.

The run is fixed by its seed and --frame-time 0.05, so the game replays a script exactly; the seed is the
first from 1 whose new world puts the player at the edge of the crossroads town, and the script names it. The planner
steers by replaying the script so far headless and reading --report: where the player stands and looks,
the hotbar, the nearest zombie. Run it again when the world, the menus or the zombies change:

    tests/game/frontend/plan_newcomer.py build/ci/bin/ashgrove
"""
import json, math, os, shutil, subprocess, sys, tempfile

GAME = sys.argv[1] if len(sys.argv) > 1 else 'build/ci/bin/ashgrove'
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'newcomer.script')
WORK = tempfile.mkdtemp()
DEGREES_PER_UNIT = 0.4  # mouse look
AXE = (63.4, -1.1)       # the fire axe on the warehouse floor
ROUTE = [(48, -2), (61.6, -1.1)]  # up the south road to the warehouse door, then in to the axe

steps = []
SEED = 1


def at(frame, *lines):
    steps.extend('%d %s' % (frame, line) for line in lines)


def click(frame, x, y):
    at(frame, 'move %d %d' % (x, y))
    at(frame + 1, 'button 0 down')
    at(frame + 2, 'button 0 up')


def state(frames):
    data = os.path.join(WORK, 'data')
    shutil.rmtree(data, ignore_errors=True)
    script, report = os.path.join(WORK, 'plan.script'), os.path.join(WORK, 'report.json')
    with open(script, 'w') as f:
        # a headless game has no pictures to take, and a picture that cannot be taken fails the run
        f.write('\n'.join(s for s in steps if ' screenshot ' not in s) + '\n')
    subprocess.run([GAME, '--headless', '--seed', str(SEED), '--frame-time', '0.05', '--frames', str(frames),
                    '--input-script', script, '--data-dir', data, '--report', report],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(report) as f:
        return json.load(f)


def turn_towards(player, x, z):
    px, _, pz = player['position']
    want = math.degrees(math.atan2(x - px, z - pz))
    return (want - player['yaw'] + 540) % 360 - 180


def first_frame_with_player(frame):
    while not (state(frame)['player'] or {}).get('alive'):
        frame += 5
    return frame


# The menu: Play, New world, a name, Create and play.
def menu():
    steps.clear()
    at(10, 'screenshot menu.png')
    click(11, 250, 426)
    click(19, 1066, 70)
    at(25, 'type First Steps')
    at(28, 'screenshot name.png')
    click(29, 760, 171)
    at(33, 'screenshot loading.png')


# The first seed whose new world starts the player at the edge of the crossroads town.
menu()
while True:
    p = state(400)['player'] or {}
    if p.get('alive') and math.hypot(p['position'][0] - 40, p['position'][2] - 60) < 130:
        break
    SEED += 1
    if SEED > 100:
        sys.exit('no seed starts the player at the crossroads town')
f = first_frame_with_player(40) + 5
at(f, 'screenshot world.png')

# Sprint along the route, steering at every check.
at(f + 1, 'press W', 'press LeftShift')
f += 1
for i, (x, z) in enumerate(ROUTE):
    last = i == len(ROUTE) - 1
    while True:
        p = state(f)['player']
        d = math.hypot(x - p['position'][0], z - p['position'][2])
        if d < (0.4 if last else 3):
            break
        t = turn_towards(p, x, z)
        if abs(t) > 1:
            at(f + 1, 'look %.1f 0' % (t / DEGREES_PER_UNIT))
        f += 20 if d > 12 else (5 if d > 3 else 2)
        if f > 2000:
            sys.exit('lost on the way to %s' % ((x, z),))
at(f + 1, 'release W', 'release LeftShift')
f += 15

# Look down at the axe (its middle, 0.4 m up, from eyes 1.6 m up), take it, and take it in hand.
p = state(f)['player']
down = math.degrees(math.atan2(1.2, math.hypot(AXE[0] - p['position'][0], AXE[1] - p['position'][2])))
at(f + 1, 'look %.1f %.1f' % (turn_towards(p, *AXE) / DEGREES_PER_UNIT, -down / DEGREES_PER_UNIT))
at(f + 15, 'press F')
at(f + 16, 'release F')
at(f + 20, 'press Alpha1')
at(f + 21, 'release Alpha1')
at(f + 22, 'look 0 %.1f' % (down / DEGREES_PER_UNIT))
at(f + 25, 'screenshot picked.png')
f += 26
assert state(f)['player']['hotbar'][0] == 'Fire Axe', 'the axe was not taken'

# The nearest zombie: walk up to it, stop short, face it and swing until it falls.
walking, swung = False, -100
while True:
    s = state(f)
    p, zombies = s['player'], s['zombies']
    if zombies['killed'] >= 1:
        break
    if not p['alive'] or f > 3000:
        sys.exit('the fight was lost at frame %d' % f)
    zx, _, zz = zombies['nearest']['position']
    d = math.hypot(zx - p['position'][0], zz - p['position'][2])
    t = turn_towards(p, zx, zz)
    pitch = -p['pitch']
    if abs(t) > 2 or abs(pitch) > 2:
        at(f + 1, 'look %.1f %.1f' % (t / DEGREES_PER_UNIT, pitch / DEGREES_PER_UNIT))
    if (d > 3.2) != walking:
        walking = not walking
        at(f + 1, 'press W' if walking else 'release W')
    if d < 2.3 and abs(t) < 15 and f - swung >= 12:
        at(f + 2, 'button 0 down')
        at(f + 3, 'button 0 up')
        swung = f
    f += 4 if d < 6 else 10
if walking:
    at(f + 1, 'release W')
at(f + 2, 'look 0 %.1f' % (-20 / DEGREES_PER_UNIT))  # down at the body, where it bleeds
at(f + 10, 'screenshot killed.png')
f += 12

# Escape, back to the menu, Play: the world is listed; enter it again.
at(f, 'press Escape')
at(f + 1, 'release Escape')
at(f + 6, 'screenshot paused.png')
click(f + 8, 640, 260)
click(f + 20, 250, 426)
at(f + 28, 'screenshot list.png')
click(f + 29, 820, 509)
f = first_frame_with_player(f + 40) + 10
at(f, 'screenshot again.png')
final = state(f)
assert final['player']['hotbar'][0] == 'Fire Axe', final['player']

with open(OUT, 'w') as out:
    out.write('# The newcomer\'s first minutes, for --seed %d --frame-time 0.05 in a 1280x720 window; pointer\n'
              '# positions from the bottom-left corner. Made by plan_newcomer.py: plan again, do not edit.\n' % SEED)
    out.write('\n'.join(sorted(steps, key=lambda l: int(l.split()[0]))) + '\n')
shutil.rmtree(WORK)
print('planned %d frames into %s' % (f + 1, OUT))
