#pragma once

#include <string>
#include <vector>

// A reward a gate can grant once.
struct AwardList {
    int id = 0;
    int awardType = 0;   // 2 car fragment, 6 car, 7 weapon
    int awardID = 0;     // car or weapon id
};

// One buff kind (its id is a BuffEnum value).
struct Buff {
    int id = 0;
    int buffType = 0;
    std::string chinaBuffName{};
    std::string buffName{};
    std::string buffIcon{};     // sprite under "UI/Buff"
    std::string buffEffect{};   // effect under "Effect/Buff"
};

// A name for enemies without one of their own.
struct EnemyName {
    int id = 0;
    std::string name{};
};

// Root of "RewardConfig".
struct RewardConfig {
    std::vector<AwardList> awardList{};
    std::vector<Buff> buff{};
    std::vector<EnemyName> name{};
};
