#!/usr/bin/env python3
"""Writes the balance tables: assets/Config/*.json (the standard set) and
assets/ModifiedLine/*.json (the set that replaces it once the player has paid).

The documents are the source the game reads; this script is how they are made, so a change of
curve is one edit here and a re-run:   python3 tools/make_config_tables.py
docs/balance.md explains the numbers.
"""

import json
import math
import os
import sys

from generated_mark import mark

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

STAGES = 8
GATES_PER_STAGE = 15
MAX_WEAPON_LEVEL = 10
MAX_PROPERTY_LEVEL = 15

# ---------------------------------------------------------------------------------------------
# Cars. life: health points; weight: mass in world mass units; defense: flat points taken off
# every ordinary hit; speed: drive stat (the push per physics step is (speed - 10) / 10 + 1).

PLAYER_CARS = [
    # id, how obtained (purchase, price), mount points, life, weight, defense, speed, bonus, brings, intro
    dict(id=10001, purchase=0, price=0, points=(1, 1, 0), life=1000, weight=4, defense=5, speed=12,
         bonus=[], bring=[], reveal=True, intro="null"),
    dict(id=10002, purchase=2, price=3, points=(1, 1, 1), life=1100, weight=4, defense=6, speed=14,
         bonus=[], bring=[], reveal=True, intro="null"),
    dict(id=10003, purchase=4, price=5, points=(1, 0, 1), life=1300, weight=5, defense=8, speed=12,
         bonus=[(17, 10)], bring=[], reveal=True,
         intro="Armoured plates: takes 10% less damage."),
    dict(id=10004, purchase=3, price=3, points=(1, 1, 1), life=1200, weight=4, defense=6, speed=16,
         bonus=[(18, 15)], bring=[(0, 10004)], reveal=False,
         intro="Comes with its spinner. Spiked hull: reflects 15% of melee damage."),
    dict(id=10005, purchase=4, price=10, points=(1, 1, 1), life=1400, weight=5, defense=9, speed=14,
         bonus=[(19, 15)], bring=[], reveal=True,
         intro="Mirror plating: reflects 15% of ranged damage."),
    dict(id=10006, purchase=2, price=6, points=(1, 1, 1), life=1500, weight=6, defense=10, speed=13,
         bonus=[(17, 15)], bring=[], reveal=True,
         intro="Heavy armour: takes 15% less damage."),
    dict(id=10007, purchase=3, price=2, points=(1, 1, 1), life=1700, weight=6, defense=12, speed=15,
         bonus=[(18, 20), (17, 10)], bring=[], reveal=False,
         intro="Spiked heavy armour: takes 10% less damage and reflects 20% of melee damage."),
    dict(id=10008, purchase=4, price=20, points=(1, 1, 1), life=1600, weight=5, defense=10, speed=18,
         bonus=[(19, 20)], bring=[(2, 10008)], reveal=False,
         intro="Comes with its random buff generator. Reflects 20% of ranged damage."),
    dict(id=10009, purchase=4, price=25, points=(1, 1, 1), life=2000, weight=7, defense=14, speed=12,
         bonus=[], bring=[(1, 10009)], reveal=False,
         intro="null"),
]

# Enemy-only cars: the material-gate cars, the bonus-round target and the bosses.
ENEMY_CARS = [
    dict(id=20001, life=1000, weight=5, defense=0, speed=10),   # coin gate car ("Cashblast")
    dict(id=20002, life=1000, weight=5, defense=0, speed=10),   # material gate car ("materialblast")
    dict(id=20003, life=10000, weight=10, defense=0, speed=0),  # bonus-round target
    dict(id=30001, life=3000, weight=10, defense=10, speed=0),
    dict(id=30002, life=3000, weight=8, defense=10, speed=0),
    dict(id=30003, life=3000, weight=10, defense=10, speed=0),
    dict(id=30004, life=3000, weight=8, defense=10, speed=0),
    dict(id=30005, life=3000, weight=8, defense=10, speed=0),
    dict(id=30006, life=3000, weight=12, defense=10, speed=0),
]

# The car-unlock task chain: one car after another, by wins while its task is open.
UNLOCK_CHAIN = [10003, 10005, 10008, 10009]

# ---------------------------------------------------------------------------------------------
# Weapons. type: 0 Front, 1 Roof, 2 Rear (buff, percent), 3 special Rear (damage).
# base: the attack at level 0 (damage per hit; percent for type 2; damage for type 3).
# purchase: 0 starting weapon, 1 money, 2 videos, 3 reached gate. reveal: listed in the garage
# from the first run (the rest come from the mystery shop, gate rewards and the world boss).

WEAPONS = [
    # Front: saws hit every 0.2 s of contact, rams once per ~2.7 s charge, gears once per touch.
    # The player's gear touches with its turning edge about once a second; an enemy's strikes
    # with its hub, once a touch, and reads ENEMY_LADDERS.
    dict(id=50001, type=0, base=12, purchase=0, price=0, reveal=True),
    dict(id=50002, type=0, base=15, purchase=1, price=2000, reveal=True),
    dict(id=50003, type=0, base=120, purchase=3, price=20, reveal=True),
    dict(id=50004, type=0, base=65, purchase=1, price=6000, reveal=True),
    dict(id=50005, type=0, base=14, purchase=1, price=6000, reveal=False,
         special=(13, 50, 0.0, 25), intro="Armour piercer: 1 hit in 4 ignores half the defence."),
    dict(id=50006, type=0, base=18, purchase=1, price=15000, reveal=False,
         special=(13, 70, 0.0, 30), intro="Heavy armour piercer: 3 hits in 10 ignore 70% of the defence."),
    dict(id=50007, type=0, base=80, purchase=1, price=9000, reveal=False,
         special=(13, 30, 3.0, 35), intro="Crusher: may lower the rival's defence by 30% for 3 s."),
    dict(id=50008, type=0, base=150, purchase=1, price=15000, reveal=False,
         special=(11, 30, 0.0, 100), intro="Leech ram: heals 30% of the damage it deals."),
    dict(id=50009, type=0, base=160, purchase=2, price=6, reveal=False,
         special=(14, 25, 3.0, 40), intro="Stun ram: may lower the rival's attack by 25% for 3 s."),
    dict(id=10004, type=0, base=12, purchase=1, price=30000, reveal=False,
         intro="Spinner: its hits ignore defence."),
    # Roof: 60001 every 0.575 s, 60003 every 3 s, 60005 every 1.325 s, 10009 every 0.83 s,
    # launchers 10 shots a second, jet every 0.2 s within 5 units, lightning ~1.4 strikes a second.
    dict(id=60001, type=1, base=20, purchase=1, price=1500, reveal=True),
    dict(id=60002, type=1, base=8, purchase=3, price=30, reveal=True),
    dict(id=60003, type=1, base=100, purchase=1, price=5000, reveal=True),
    dict(id=60004, type=1, base=9, purchase=1, price=7000, reveal=False),
    dict(id=60005, type=1, base=45, purchase=2, price=6, reveal=False,
         special=(14, 20, 2.0, 30), intro="Shock rounds: may lower the rival's attack by 20% for 2 s."),
    dict(id=60006, type=1, base=9, purchase=1, price=18000, reveal=False,
         special=(8, 150, 0.0, 20), intro="Overcharged rockets: 1 in 5 deals one and a half times the damage."),
    dict(id=60007, type=1, base=30, purchase=2, price=10, reveal=False,
         intro="Lightning: strikes the rival directly, wherever it is."),
    dict(id=10009, type=1, base=30, purchase=1, price=30000, reveal=False),
    # Rear buff weapons: the value is a percent (heal of the starting health, attack or defence up).
    dict(id=70001, type=2, base=8.0, purchase=1, price=3000, reveal=True, cd=8.0,
         buffs=[(11, 1)], intro="Repair drone: heals a share of the car's health every 8 s."),
    dict(id=70002, type=2, base=20.0, purchase=2, price=3, reveal=True, cd=6.0,
         buffs=[(8, 4)], intro="War drum: raises attack for 4 s, every 6 s."),
    dict(id=70003, type=2, base=30.0, purchase=1, price=8000, reveal=False, cd=7.0,
         buffs=[(9, 5)], intro="Shield generator: raises defence for 5 s, every 7 s."),
    dict(id=10008, type=2, base=15.0, purchase=1, price=30000, reveal=False, cd=5.0,
         buffs=[(11, 1), (8, 4), (9, 4)], intro="Random buff: heal, attack up or defence up every 5 s."),
    # Rear special weapons: the value is damage.
    dict(id=70004, type=3, base=40.0, purchase=3, price=40, reveal=True, cd=4.0,
         buffs=[(1, 3)], intro="Poison mortar: a shell every 4 s that keeps hurting for 3 s."),
    dict(id=70005, type=3, base=60.0, purchase=1, price=20000, reveal=False, cd=5.0,
         buffs=[(24, 0)], intro="Shock cannon: a ray every 5 s whose damage ignores defence."),
]

# Boss-only weapons with upgrade rows: the sting of boss 30001 (its 11001 entry), the spinner of
# boss 30004 (which takes 10004's rows whatever the id), the world boss's lightning.
BOSS_WEAPONS = [
    dict(id=11001, type=1, base=40),
    dict(id=30004, type=0, base=14),
    dict(id=30006, type=1, base=40),
]

# The enemies' own ladders (the weapon's id + 1000; the game falls back to the weapon's ladder
# where there is none): an enemy's gear, which strikes once a touch (boss 30001 carries 50004,
# stages 3 to 6 field both gears), keeps the hit it was tuned with.
ENEMY_LADDERS = [
    dict(id=51004, type=0, base=60),
    dict(id=51007, type=0, base=75),
]

# Attack growth per level: x1.12 per level for damage (level 10 is about 3.1 times level 0).
# Buff percentages grow by a tenth of their base per level (level 10 doubles them).
def attack_at(weapon, level):
    if weapon["type"] == 2:
        return round(weapon["base"] * (1 + 0.1 * level), 1)
    if weapon["type"] == 3:
        return float(round(weapon["base"] * 1.12 ** level))
    return int(round(weapon["base"] * 1.12 ** level))


# Material price of the step to a level; every fourth level is free after a rewarded video.
def weapon_step(level, price_scale):
    if level == 0:
        return 0, 0
    if level % 4 == 0:
        return 1, 0
    return 0, int(round(30 * 1.25 ** (level - 1) * price_scale))


# ---------------------------------------------------------------------------------------------
# Player properties: percent at each level and the money price of the step to it; every third
# level is free after a rewarded video.
PROPERTY_GROWTH = {1: 10, 2: 8, 3: 4, 4: 10}   # Life, Defend, Weight, Earnings: percent per level


def property_step(level, price_scale):
    if level == 0:
        return 0, 0
    if level % 3 == 0:
        return 1, 0
    return 0, int(round(150 * 1.22 ** (level - 1) * price_scale / 10.0)) * 10


# ---------------------------------------------------------------------------------------------
# Arenas. BG_3, BG_5 and BG_6 carry the rules; attack: BG_5 poison per second, BG_6 turret shot.
MAPS = [
    dict(id=1, mapName="BG_1", attack=0, intro="null"),
    dict(id=2, mapName="BG_2", attack=0, intro="null"),
    dict(id=3, mapName="BG_3", attack=0, intro="Low gravity: knock-backs throw cars higher."),
    dict(id=4, mapName="BG_4", attack=0, intro="null"),
    dict(id=5, mapName="BG_5", attack=6, intro="Toxic fog: both cars lose 6 health every second."),
    dict(id=6, mapName="BG_6", attack=30, intro="Low gravity and a turret that fires at both cars."),
]

# Per stage: the arenas its gates rotate through, its boss and the boss's arena.
STAGE_PLAN = [
    dict(maps=[1, 2], boss=30001, boss_map=1),
    dict(maps=[1, 2, 3], boss=30003, boss_map=2),
    dict(maps=[2, 3, 4], boss=30002, boss_map=4),
    dict(maps=[3, 4, 5], boss=30004, boss_map=5),
    dict(maps=[4, 5, 6], boss=30005, boss_map=5),
    dict(maps=[1, 3, 5, 6], boss=30006, boss_map=4),
    dict(maps=[2, 4, 5, 6], boss=30003, boss_map=6),
    dict(maps=[3, 4, 5, 6], boss=30004, boss_map=5),
]

BOSS_NAMES = {30001: "Stinger", 30002: "Roller", 30003: "Fortress", 30004: "Juggernaut",
              30005: "Grinder", 30006: "Overlord"}

# Enemy line-up by stage: cars and the weapon pools they draw from, in turn.
ENEMY_CARS_BY_STAGE = [
    [10001, 10002], [10001, 10002, 10003], [10002, 10003, 10005], [10003, 10005, 10006, 10009],
    [10004, 10005, 10006, 10009], [10004, 10006, 10007, 10008, 10009],
    [10004, 10006, 10007, 10008, 10009], [10004, 10006, 10007, 10008, 10009],
]
FRONT_BY_STAGE = [[50001], [50001, 50002], [50002, 50003, 50004], [50002, 50004, 50005],
                  [50005, 50003, 50007], [50006, 50008, 50007], [50006, 50009, 10004],
                  [50006, 50008, 50009, 10004]]
ROOF_BY_STAGE = [[60001], [60001, 60002], [60001, 60003], [60002, 60004, 60005],
                 [60003, 60005, 60004], [60006, 60005, 60007], [60006, 60007, 10009],
                 [60006, 60007, 10009]]
REAR_BY_STAGE = [[], [70001, 70002], [70002, 70003], [70003, 70004], [70004, 70001],
                 [70005, 70002], [70005, 70004, 10008], [70005, 70004, 10008]]

# The one fixed reward of each stage (a stage grants at most one, and never one the player
# already holds): gate number -> AwardList row. awardType 2 car fragment, 6 whole car, 7 whole
# weapon. A whole car or weapon sits on the stage's boss row, where the boss-defeat screen and
# the fight's reward hint show it as the prize of a win; fragments at the stage's eighth gate.
STAGE_REWARDS = [
    (15, 7, 50002),   # stage 1 boss: the better saw (the first gun is every player's gift at gate 2)
    (23, 2, 10004),   # stage 2..4: the three fragments of the spinner car
    (38, 2, 10004),
    (53, 2, 10004),
    (75, 6, 10006),   # stage 5 boss: a whole car
    (83, 2, 10007),   # stage 6, 7: the two fragments of the heavy car
    (98, 2, 10007),
    (120, 7, 60007),  # stage 8 boss: the lightning gun
]

# Mystery shop stock: (weapon, buyType 0 money / 1 videos / 2 either, money, videos, label).
MYSTERY = [
    (50005, 0, 6000, 4, "label_Hot"), (50006, 1, 15000, 5, "label_New"),
    (50007, 2, 9000, 5, "label_Hot"), (50008, 0, 15000, 6, "label_Limited"),
    (50009, 1, 14000, 6, "label_New"), (60004, 0, 7000, 4, "label_Hot"),
    (60005, 1, 12000, 6, "label_New"), (60006, 2, 18000, 8, "label_Limited"),
    (70003, 0, 8000, 5, "label_Hot"), (70005, 1, 20000, 8, "label_Limited"),
]

ENEMY_NAMES = ["Rusty", "Bolt", "Scrapper", "Dent", "Nitro", "Crank", "Piston", "Sparky", "Gravel",
               "Torque", "Wrench", "Clunker", "Diesel", "Hubcap", "Rivet", "Smasher", "Fender",
               "Muffler", "Axle", "Chassis"]

# The 24 buff kinds: (id, Chinese name, English name, icon, effect). Only heal, attack up and
# defence up play an effect; the others have "null".
BUFFS = [
    (1, "中毒", "Poison", "icon_buff_Poison", "null"),
    (2, "燃烧", "Burn", "icon_buff_Burn", "null"),
    (3, "流血", "Bleed", "icon_buff_Bleed", "null"),
    (4, "重力减少", "Low Gravity", "icon_buff_LowGravity", "null"),
    (5, "固定中毒", "Fixed Poison", "icon_buff_Poison", "null"),
    (6, "固定燃烧", "Fixed Burn", "icon_buff_Burn", "null"),
    (7, "固定流血", "Fixed Bleed", "icon_buff_Bleed", "null"),
    (8, "攻击上升", "Attack Up", "icon_buff_AttackUp", "Buff_AttackUp"),
    (9, "防御上升", "Defence Up", "icon_buff_DefenseUp", "Buff_DefenseUp"),
    (10, "速度上升", "Speed Up", "icon_buff_SpeedUp", "null"),
    (11, "治愈", "Heal", "icon_buff_Heal", "Buff_Heal"),
    (12, "持续治疗", "Regeneration", "icon_buff_Heal", "Buff_Heal"),
    (13, "防御下降", "Defence Down", "icon_buff_DefenseDown", "null"),
    (14, "攻击下降", "Attack Down", "icon_buff_AttackDown", "null"),
    (15, "速度下降", "Speed Down", "icon_buff_SpeedDown", "null"),
    (16, "重伤", "Grievous Wound", "icon_buff_Wound", "null"),
    (17, "减伤", "Damage Reduction", "icon_buff_DamageReduction", "null"),
    (18, "近战反伤", "Melee Thorns", "icon_buff_MeleeThorns", "null"),
    (19, "远战反伤", "Ranged Thorns", "icon_buff_RangedThorns", "null"),
    (20, "反伤", "Thorns", "icon_buff_Thorns", "null"),
    (21, "抗火", "Fire Resistance", "icon_buff_FireResist", "null"),
    (22, "抗毒", "Poison Resistance", "icon_buff_PoisonResist", "null"),
    (23, "抗流血", "Bleed Resistance", "icon_buff_BleedResist", "null"),
    (24, "真实伤害", "True Damage", "icon_buff_TrueDamage", "null"),
]

WORLD_BOSS = dict(bossId=30006, life=60000, defense=15, name="World Overlord", map=4,
                  awardType=1, award=20000, rewardType=1, rewardID=60007,
                  ew=[("one", 50006, 5), ("two", 60006, 5), ("three", 70005, 5), ("four", 30006, 60)])

# ---------------------------------------------------------------------------------------------
# The difficulty curve, by gate number g (1..120) and position p in its stage (1..15).

# Ordinary enemies' health by stage, on top of the gate curve: the garage makes the player
# stronger fastest in stages 2 to 4 (the better saw, the unlocked cars, the first strengthened
# levels), so those stages' enemies are tougher; the last stages' ease off a little, for a player
# whose material has run out before the weapons are at their top levels.
STAGE_LIFE = [1.15, 1.75, 1.95, 1.75, 1.65, 1.4, 1.2, 1.0]

# Each boss's health against the stage's last ordinary car, by how well the fight goes: the
# rolling bosses are hard to reach with a saw, the driving one is hard to pin down.
BOSS_LIFE = {30001: 0.85, 30002: 0.15, 30003: 1.0, 30004: 0.6, 30005: 0.7, 30006: 1.0}


def enemy_life(g, p, kind, car=0):
    # 1.5% more per gate (x5.9 over 120 gates), a gentle dip at each new stage so that a stage
    # opens a little easier than the last one closed. The first gates already take the starter
    # saw and gun about 20 s: a fight is a fight from gate 1, not a few seconds of contact.
    stage = (g - 1) // GATES_PER_STAGE
    life = 960 * 1.015 ** (g - 1) * (0.92 + 0.08 * (p - 1) / 14) * STAGE_LIFE[stage]
    if kind == 1:
        life *= BOSS_LIFE[car]   # the boss's own weapons make the fight
    elif kind in (2, 3):
        life *= 1.4   # unarmed, but must be chased down
    return int(round(life / 10.0)) * 10


def enemy_defense(g, kind):
    # Defence is taken off every hit, so it stays well under the player's attack per hit: the
    # fast weapons (saws 5 hits a second, launchers 10) would otherwise stop hurting.
    defense = 1 + g // 10
    return defense + 3 if kind == 1 else defense


def enemy_weapon_level(g, kind):
    # One level every 12 gates; a boss fights at the level of its stage's cars.
    return min(MAX_WEAPON_LEVEL, (g - 1) // 12)


def gate_award(g, kind, reward_scale):
    if kind == 1:
        amount = 100 + 40 * ((g - 1) // GATES_PER_STAGE + 1)     # material
    elif kind == 3:
        amount = 40 + 15 * ((g - 1) // GATES_PER_STAGE + 1)      # material
    elif kind == 2:
        amount = 3 * (80 + 6 * g)                                # money
    else:
        amount = 80 + 6 * g                                      # money
    return int(round(amount * reward_scale))


def gate_kind(p):
    return {5: 2, 10: 3, 15: 1}.get(p, 0)


def boss_weapons(boss, level):
    if boss == 30001:   # fixed sting boss: its 11001 entry is the sting, the rest is mounted
        return [("one", 50004, level), ("two", 60001, level), ("two", 11001, level)]
    if boss == 30002:
        return [("two", 60003, level)]
    if boss == 30003:
        return [("one", 50001, level), ("two", 60002, level), ("three", 70004, level)]
    if boss == 30004:   # its front weapon takes 10004's attack rows; it drives, so it hits
        # more often than the fixed bosses: three levels below its stage's cars
        low = max(0, level - 3)
        return [("one", 30004, low), ("two", 60005, low), ("three", 70003, low)]
    if boss == 30005:
        return [("two", 60004, level)]
    if boss == 30006:   # "four" is a built-in weapon whose attack is the damage itself
        # Four weapons at once: two levels below its stage's cars.
        low = max(0, level - 2)
        return [("one", 50006, low), ("two", 60006, low), ("three", 70005, low),
                ("four", 30006, 20 + 4 * low)]
    raise ValueError(boss)


def car_points(car_id):
    for car in PLAYER_CARS:
        if car["id"] == car_id:
            return car["points"]
    return (1, 1, 1)


def make_gates(reward_scale):
    rewards = {gate: index + 1 for index, (gate, _, _) in enumerate(STAGE_REWARDS)}
    rows = []
    for stage in range(1, STAGES + 1):
        plan = STAGE_PLAN[stage - 1]
        for p in range(1, GATES_PER_STAGE + 1):
            g = (stage - 1) * GATES_PER_STAGE + p
            kind = gate_kind(p)
            level = enemy_weapon_level(g, kind)
            boss_attack = 0
            if kind == 1:
                car = plan["boss"]
                ew = boss_weapons(car, level)
                arena = plan["boss_map"]
                name = BOSS_NAMES[car]
                time = 90
                if car in (30002, 30005):
                    boss_attack = int(round(50 * 1.10 ** level))   # the rolling gear's damage
            elif kind in (2, 3):
                car = 20001 if kind == 2 else 20002
                ew = []   # material enemies are unarmed
                arena = plan["maps"][p % len(plan["maps"])]
                name = "Cash Cart" if kind == 2 else "Ore Hauler"
                time = 45
            else:
                cars = ENEMY_CARS_BY_STAGE[stage - 1]
                car = cars[(p - 1) % len(cars)]
                one, two, three = car_points(car)
                ew = []
                front = FRONT_BY_STAGE[stage - 1]
                roof = ROOF_BY_STAGE[stage - 1]
                rear = REAR_BY_STAGE[stage - 1]
                if one:
                    ew.append(("one", front[(p - 1) % len(front)], level))
                if two and g >= 4:
                    ew.append(("two", roof[(p - 1) % len(roof)], level))
                if three and rear and p >= 6:
                    ew.append(("three", rear[(p - 1) % len(rear)], level))
                arena = plan["maps"][(p - 1) % len(plan["maps"])]
                name = "null"
                time = 60
            base_weight = next(c["weight"] for c in PLAYER_CARS + ENEMY_CARS if c["id"] == car)
            rows.append(dict(
                id=g, carID=car, life=enemy_life(g, p, kind, car), defense=enemy_defense(g, kind),
                attack=boss_attack, weight=base_weight + min(2, (stage - 1) // 3), pointType=kind,
                name=name, pointCount=0,
                ew=[dict(weaponPoint=point, weaponID=wid, attack=lvl) for point, wid, lvl in ew],
                time=time, map=arena, awardid=1 if kind in (1, 3) else 0,
                award=gate_award(g, kind, reward_scale), debris=rewards.get(g, 0), buy=0, buyMoney=0))
    return rows


# ---------------------------------------------------------------------------------------------

def all_weapons():
    return WEAPONS + BOSS_WEAPONS + ENEMY_LADDERS


def car_config():
    buy = [dict(_id=c["id"], purchase=c["purchase"], price=c["price"],
                pointType=dict(one=bool(c["points"][0]), two=bool(c["points"][1]),
                               three=bool(c["points"][2])))
           for c in PLAYER_CARS]
    cars = []
    for c in PLAYER_CARS:
        cars.append(dict(id=c["id"], life=c["life"], weight=c["weight"], defense=c["defense"],
                         speed=c["speed"], bring=bool(c["bring"]),
                         bringWeapon=[dict(bringWeaponSite=site, bringWeaponID=wid)
                                      for site, wid in c["bring"]],
                         specialAttributes=1 if c["bonus"] else 0, introduce=c["intro"],
                         bonusValue=[dict(id=i, value=v) for i, v in c["bonus"]]))
    for c in ENEMY_CARS:
        cars.append(dict(id=c["id"], life=c["life"], weight=c["weight"], defense=c["defense"],
                         speed=c["speed"], bring=False, bringWeapon=[], specialAttributes=0,
                         introduce="null", bonusValue=[]))
    chain = [dict(taskId=i + 1, openTask=(i == 0), carId=car,
                  nextTaskId=i + 2 if i + 1 < len(UNLOCK_CHAIN) else -1)
             for i, car in enumerate(UNLOCK_CHAIN)]
    return dict(buyCar=buy, carAll=cars, carUnlock=chain)


def check_config(reward_scale):
    maps = [dict(id=m["id"], mapName=m["mapName"], existMapBuff=m["attack"] > 0,
                 mapIntroduce=m["intro"], attack=m["attack"]) for m in MAPS]
    return dict(checkPoin=make_gates(reward_scale), map=maps)


def reward_config():
    awards = [dict(id=i + 1, awardType=kind, awardID=target)
              for i, (_, kind, target) in enumerate(STAGE_REWARDS)]
    buffs = [dict(id=i, buffType=i, chinaBuffName=cn, buffName=en, buffIcon=icon, buffEffect=effect)
             for i, cn, en, icon, effect in BUFFS]
    names = [dict(id=i + 1, name=n) for i, n in enumerate(ENEMY_NAMES)]
    return dict(awardList=awards, buff=buffs, name=names)


def show_config():
    weapons = [dict(id=w["id"], reveal=w["reveal"], weaponType=w["type"]) for w in WEAPONS]
    cars = [dict(id=c["id"], reveal=c["reveal"]) for c in PLAYER_CARS]
    return dict(weaponShow=weapons, carShow=cars)


def weapon_config():
    buff = [dict(_id=w["id"], buffType=w["buffs"][0][0], cd=w["cd"], introduce=w["intro"],
                 buffAttributes=[dict(id=i, duration=d) for i, d in w["buffs"]])
            for w in WEAPONS if w["type"] in (2, 3)]
    plain = []
    for w in all_weapons():
        if w["type"] not in (0, 1):
            continue
        special = w.get("special")
        plain.append(dict(_id=w["id"], special=1 if special else 0, introduce=w.get("intro", "null"),
                          specialAttributes=[dict(id=special[0], value=special[1],
                                                  duration=special[2], probability=special[3])]
                          if special else []))
    buy = [dict(_id=w["id"], purchase=w["purchase"], price=w["price"]) for w in WEAPONS]
    return dict(buffWeapon=buff, weapon=plain, buyWeapon=buy)


def upgrade_config(price_scale):
    properties = []
    for kind in (1, 2, 3, 4):
        for level in range(0, MAX_PROPERTY_LEVEL + 1):
            step_type, price = property_step(level, price_scale)
            properties.append(dict(propertyType=kind, level=level, upgradeType=step_type,
                                   upgradeValue=100 + PROPERTY_GROWTH[kind] * level, expenditure=price))
    buff_rows = []
    plain_rows = []
    for w in all_weapons():
        for level in range(0, MAX_WEAPON_LEVEL + 1):
            step_type, price = weapon_step(level, price_scale)
            if w["type"] in (2, 3):
                buff_rows.append(dict(buffWeaponID=w["id"], level=level, buffUpgradeType=step_type,
                                      buffUpgradeAttack=attack_at(w, level), buffExpenditure=price))
            else:
                plain_rows.append(dict(weaponID=w["id"], level=level, upgradeType=step_type,
                                       upgradeAttack=attack_at(w, level), expenditure=price))
    return dict(property=properties, buffWeaponUpgrade=buff_rows, weaponUpgrade=plain_rows)


def secret_store_config(price_scale):
    return dict(SecretStoren=[dict(id=wid, buyType=kind,
                                   moneyPrice=int(round(money * price_scale / 100.0)) * 100,
                                   videoPrice=videos, label=index % 3, labelIcon=label)
                              for index, (wid, kind, money, videos, label) in enumerate(MYSTERY)])


def world_boss_config():
    b = WORLD_BOSS
    return dict(worldBoss=[dict(bossId=b["bossId"], life=b["life"], defense=b["defense"],
                                name=b["name"], pointCount=0,
                                ew=[dict(weaponPoint=p, weaponID=w, attack=a) for p, w, a in b["ew"]],
                                time=0.0, map=b["map"], awardType=b["awardType"], award=b["award"],
                                rewardType=b["rewardType"], rewardID=b["rewardID"])])


# One row per line: readable, and a balance change shows as the rows it touches.
def dump(document):
    lines = ["{", "  \"generated\": %s," % json.dumps(mark(__file__))]
    keys = list(document.keys())
    for k_index, key in enumerate(keys):
        rows = document[key]
        lines.append("  %s: [" % json.dumps(key))
        for r_index, row in enumerate(rows):
            comma = "," if r_index + 1 < len(rows) else ""
            lines.append("    " + json.dumps(row, ensure_ascii=False) + comma)
        lines.append("  ]" + ("," if k_index + 1 < len(keys) else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"


def write_set(folder, reward_scale, price_scale):
    documents = {
        "CarConfig": car_config(),
        "CheckConfig": check_config(reward_scale),
        "RewardConfig": reward_config(),
        "ShowConfig": show_config(),
        "WeaponConfig": weapon_config(),
        "UpgradeConfig": upgrade_config(price_scale),
        "SecretStoreConfig": secret_store_config(price_scale),
        "WorldBossConfig": world_boss_config(),
    }
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    for name, document in documents.items():
        with open(os.path.join(ROOT, folder, name + ".json"), "w", encoding="utf-8") as out:
            out.write(dump(document))


def main():
    write_set("Config", reward_scale=1.0, price_scale=1.0)
    # After any purchase: gate rewards 30% larger, upgrades and mystery-shop money prices 20%
    # cheaper. The enemies stay as they are.
    write_set("ModifiedLine", reward_scale=1.3, price_scale=0.8)
    return 0


if __name__ == "__main__":
    sys.exit(main())
