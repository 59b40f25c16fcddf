/*
 * Names the in-app products by constant strings, so that purchase code need not spell out an id.
 */
#pragma once

// The in-app product ids, as the store lists them.
class GoodsID {
public:
    // This id lacks the "ios" that the others carry before the dot, so the ids share no common
    // prefix to build from.
    static constexpr const char* RemoveAds = "zorvikmoto.ads";
    static constexpr const char* LimitedOfferPack = "zorvikmotoios.limited999";
    static constexpr const char* Package1 = "zorvikmotoios.pack2999";
    static constexpr const char* EnhanceGift1 = "zorvikmotoios.enhance2999";
    static constexpr const char* Package2 = "zorvikmotoios.pack799";
    static constexpr const char* EnhanceGift2 = "zorvikmotoios.enhance1999";
    // From here the packages say "coin" instead of "pack"; the constant's number does not
    // determine the id.
    static constexpr const char* Package3 = "zorvikmotoios.coin999";
    static constexpr const char* EnhanceGift3 = "zorvikmotoios.enhance999";
    static constexpr const char* Package4 = "zorvikmotoios.coin499";
    static constexpr const char* EnhanceGift4 = "zorvikmotoios.enhance499";
    static constexpr const char* CoinGift = "zorvikmotoios.coin099";
    static constexpr const char* EnhanceGift = "zorvikmotoios.enhance099";
};
