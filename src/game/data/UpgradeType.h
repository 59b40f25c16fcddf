#pragma once

// How a property step is paid (Property.upgradeType).
enum class UpgradeType {
    Money = 0,
    Video = 1,
};
