#!/usr/bin/env python3
"""Plans a walk from Ashgrove to Kingsford along the road as an input script: walk_to_kingsford.script
beside this file.

The walk starts where a new world puts the player at the crossroads town's east edge, where the road to
Kingsford leaves it: the seed is the first from 1 that does, and the script names it. The run is fixed by
that seed and --frame-time 0.05, so the game replays a script exactly; the planner steers by replaying the
script so far headless and reading --report. Run it again when the world or the walk changes:

    tests/game/world/plan_walk.py build/ci/bin/ashgrove
"""
import json, math, os, shutil, subprocess, sys, tempfile

GAME = sys.argv[1] if len(sys.argv) > 1 else 'build/ci/bin/ashgrove'
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'walk_to_kingsford.script')
SCENE = os.path.join(HERE, '..', '..', '..', 'data', 'Scenes', 'Game.json')
WORK = tempfile.mkdtemp()
DEGREES_PER_UNIT = 0.4  # mouse look
KINGSFORD = (640, 120)

with open(SCENE) as f:
    world = json.load(f)['objects'][0]
roads = next(c for c in world['children'] if c['name'] == 'Roads')
road = [(s['position'][0], s['position'][2]) for s in next(r for r in roads['children'] if r['name'] == 'Road2')['children']]

steps = []
SEED = 1


def at(frame, *lines):
    steps.extend('%d %s' % (frame, line) for line in lines)


def state(frames):
    data = os.path.join(WORK, 'data')
    shutil.rmtree(data, ignore_errors=True)
    script, report = os.path.join(WORK, 'plan.script'), os.path.join(WORK, 'report.json')
    with open(script, 'w') as f:
        f.write('\n'.join(steps) + '\n')
    subprocess.run([GAME, '--headless', '--seed', str(SEED), '--frame-time', '0.05', '--frames', str(frames), '--world', 'Walk',
                    '--input-script', script, '--data-dir', data, '--report', report],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(report) as f:
        return json.load(f)


def at_the_east_edge(p):
    return p.get('alive') and 130 < p['position'][0] < 170 and abs(p['position'][2] - 75) < 25


while not at_the_east_edge(state(300)['player'] or {}):
    SEED += 1
    if SEED > 100:
        sys.exit('no seed starts the player at the east edge of the crossroads town')
f = 100
while not (state(f)['player'] or {}).get('alive'):
    f += 20

# Walk, each time towards the road three segments ahead of the one nearest the player.
at(f, 'press W')
while True:
    f += 80
    p = state(f)['player']
    if not p['alive']:
        sys.exit('the walker died at frame %d' % f)
    x, z = p['position'][0], p['position'][2]
    if math.hypot(x - KINGSFORD[0], z - KINGSFORD[1]) < 40:
        break
    nearest = min(range(len(road)), key=lambda i: math.hypot(road[i][0] - x, road[i][1] - z))
    tx, tz = road[min(nearest + 3, len(road) - 1)]
    if nearest + 3 >= len(road) or road[nearest][0] > KINGSFORD[0]:
        tx, tz = KINGSFORD
    want = math.degrees(math.atan2(tx - x, tz - z))
    turn = (want - p['yaw'] + 540) % 360 - 180
    if abs(turn) > 1:
        at(f + 1, 'look %.1f 0' % (turn / DEGREES_PER_UNIT))
    if f > 4000:
        sys.exit('lost on the way at %s' % ((x, z),))
at(f + 1, 'release W')
f += 20

with open(OUT, 'w') as out:
    out.write('# A walk from Ashgrove to Kingsford along the road, for --seed %d --frame-time 0.05 and a new world.\n'
              '# Made by plan_walk.py: plan again, do not edit. It ends at frame %d.\n' % (SEED, f))
    out.write('\n'.join(steps) + '\n')
shutil.rmtree(WORK)
print('planned %d frames into %s' % (f, OUT))
