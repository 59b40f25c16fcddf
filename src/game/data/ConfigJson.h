#pragma once

// The JSON mapping of the config tables' records, for the code that reads the tables; the
// records themselves are plain structs that need no JSON.
#include "game/data/CarConfig.h"
#include "game/data/CheckConfig.h"
#include "game/data/JsonRecord.h"
#include "game/data/RewardConfig.h"
#include "game/data/SecretStoreConfig.h"
#include "game/data/ShowConfig.h"
#include "game/data/UpgradeConfig.h"
#include "game/data/WeaponConfig.h"
#include "game/data/WorldBossConfig.h"

// data/CarConfig.h
ZORVIK_JSON_RECORD(PointType, one, two, three)
ZORVIK_JSON_RECORD(BuyCar, _id, purchase, price, pointType)
ZORVIK_JSON_RECORD(BringWeapon, bringWeaponSite, bringWeaponID)
ZORVIK_JSON_RECORD(BonusValue, id, value)
ZORVIK_JSON_RECORD(CarAll, id, life, weight, defense, speed, bring, bringWeapon, specialAttributes,
                   introduce, bonusValue)
ZORVIK_JSON_RECORD(CarUnlock, taskId, openTask, carId, nextTaskId)
ZORVIK_JSON_RECORD(CarConfig, buyCar, carAll, carUnlock)

// data/CheckConfig.h
ZORVIK_JSON_RECORD(EW, weaponPoint, weaponID, attack)
ZORVIK_JSON_RECORD(CheckPoin, id, carID, life, defense, attack, weight, pointType, name, pointCount, ew,
                   time, map, awardid, award, debris, buy, buyMoney)
ZORVIK_JSON_RECORD(Map, id, mapName, existMapBuff, mapIntroduce, attack)
ZORVIK_JSON_RECORD(CheckConfig, checkPoin, map)

// data/RewardConfig.h
ZORVIK_JSON_RECORD(AwardList, id, awardType, awardID)
ZORVIK_JSON_RECORD(Buff, id, buffType, chinaBuffName, buffName, buffIcon, buffEffect)
ZORVIK_JSON_RECORD(EnemyName, id, name)
ZORVIK_JSON_RECORD(RewardConfig, awardList, buff, name)

// data/SecretStoreConfig.h
ZORVIK_JSON_RECORD(secretStoren, id, buyType, moneyPrice, videoPrice, label, labelIcon)
ZORVIK_JSON_RECORD(SecretStoreConfig, SecretStoren)

// data/ShowConfig.h
ZORVIK_JSON_RECORD(WeaponShow, id, reveal, weaponType)
ZORVIK_JSON_RECORD(carShow, id, reveal)
ZORVIK_JSON_RECORD(ShowConfig, weaponShow, carShow)

// data/UpgradeConfig.h
ZORVIK_JSON_RECORD(Property, propertyType, level, upgradeType, upgradeValue, expenditure)
ZORVIK_JSON_RECORD(WeaponUpgrade, weaponID, level, upgradeType, upgradeAttack, expenditure)
ZORVIK_JSON_RECORD(BuffWeaponUpgrade, buffWeaponID, level, buffUpgradeType, buffUpgradeAttack, buffExpenditure)
ZORVIK_JSON_RECORD(UpgradeConfig, property, buffWeaponUpgrade, weaponUpgrade)

// data/WeaponConfig.h
ZORVIK_JSON_RECORD(BuffAttributes, id, duration)
ZORVIK_JSON_RECORD(BuffWeapon, _id, buffType, cd, introduce, buffAttributes)
ZORVIK_JSON_RECORD(SpecialAttributes, id, value, duration, probability)
ZORVIK_JSON_RECORD(Weapon, _id, special, introduce, specialAttributes)
ZORVIK_JSON_RECORD(BuyWeapon, _id, purchase, price)
ZORVIK_JSON_RECORD(WeaponConfig, buffWeapon, weapon, buyWeapon)

// data/WorldBossConfig.h
ZORVIK_JSON_RECORD(WorldBoss, bossId, life, defense, name, pointCount, ew, time, map, awardType, award,
                   rewardType, rewardID)
ZORVIK_JSON_RECORD(WorldBossConfig, worldBoss)
