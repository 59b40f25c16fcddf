#pragma once

// The two balances of the wallet.
enum class CurrencyType {
    Money = 0,          // coins
    strongFossil = 1,   // upgrade material
};
