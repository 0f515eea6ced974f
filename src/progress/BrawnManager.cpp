#include "progress/BrawnManager.h"

#include "platform/core/StaticState.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <climits>

using platform::PrefsStore;

namespace {

// Wallet sums stop at the limits of int instead of wrapping (and signed overflow is undefined).
int saturatingAdd(int a, int b) {
    // The sum is formed in long long, so it cannot overflow before the clamp: INT_MAX + 1 becomes
    // 2147483648 and is cut back to 2147483647.
    return static_cast<int>(std::clamp(static_cast<long long>(a) + b,
                                       static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

} // namespace

TANK_STATIC_STATE(BrawnManager, instance);

BrawnManager& BrawnManager::Instance() {
    if (!instance) instance = std::make_unique<BrawnManager>();
    return *instance;
}

void BrawnManager::ResetStatics() { platform::StaticStates::reset("BrawnManager"); }

void BrawnManager::storeInt(const std::string& key, int value) {
    PrefsStore::instance().setInt(key, value);
}

void BrawnManager::storeFloat(const std::string& key, float value) {
    PrefsStore::instance().setFloat(key, value);
}

void BrawnManager::loadCoins() {
    // A real balance of 0 looks like the marker, so it is fetched again on each call until the
    // balance changes.
    if (coins == 0) coins = PrefsStore::instance().getInt(CoinsPPName);
}

void BrawnManager::loadBrawns() {
    if (brawns == -1) brawns = PrefsStore::instance().getInt(BrawnsPPName, 0, INT_MAX);
}

void BrawnManager::loadLevels() {
    if (levels == 1) levels = PrefsStore::instance().getInt(levelSaveName, 0, kLevelsMax);
}

int BrawnManager::Coins() {
    loadCoins();
    return coins;
}

void BrawnManager::Coins(int value) {
    coins = value;
    storeInt(CoinsPPName, coins);
}

void BrawnManager::AddCoins(int coinsNum) {
    loadCoins();
    coins = saturatingAdd(coins, coinsNum);
    storeInt(CoinsPPName, coins);
}

void BrawnManager::DelCoins(int coinsNum) {
    loadCoins();
    // INT_MIN has no positive counterpart in int and negating it would overflow, so INT_MAX stands
    // in for it.
    coins = saturatingAdd(coins, coinsNum == INT_MIN ? INT_MAX : -coinsNum);
    storeInt(CoinsPPName, coins);
}

bool BrawnManager::Purchase(int price, const std::string& key, int value) {
    loadCoins();
    const int left = saturatingAdd(coins, price == INT_MIN ? INT_MAX : -price);
    if (!PrefsStore::instance().setInts({{CoinsPPName, left}, {key, value}})) return false;
    coins = left;
    return true;
}

int BrawnManager::Brawns() {
    loadBrawns();
    return brawns;
}

void BrawnManager::Brawns(int value) {
    brawns = value;
    storeInt(BrawnsPPName, brawns);
}

void BrawnManager::AddBrawns(int brawnNum) {
    loadBrawns();
    brawns = saturatingAdd(brawns, brawnNum);
    storeInt(BrawnsPPName, brawns);
}

void BrawnManager::AddBrawnByTime(int brawnNum) {
    loadBrawns();
    // With BrawnsMax at 10, 8 plus 2 is stored as 10, while 9 plus 2 leaves 9 and writes nothing.
    if (saturatingAdd(brawns, brawnNum) > BrawnsMax) return;
    brawns = saturatingAdd(brawns, brawnNum);
    storeInt(BrawnsPPName, brawns);
}

std::string BrawnManager::GetBrawnsTime() {
    // While the cached text is empty, each call asks the store again.
    if (getBrawnsTime.empty()) getBrawnsTime = PrefsStore::instance().getString(BrawnsTimePPName);
    return getBrawnsTime;
}

void BrawnManager::GetBrawnsTime(const std::string& value) {
    getBrawnsTime = value;
    PrefsStore::instance().setString(BrawnsTimePPName, getBrawnsTime);
}

float BrawnManager::MusicValue() {
    musicValue = PrefsStore::instance().getFloat(MusicPPName, 0.0f, 1.0f);
    return musicValue;
}

void BrawnManager::MusicValue(float value) {
    musicValue = value;
    storeFloat(MusicPPName, musicValue);
}

float BrawnManager::SoundValue() {
    soundValue = PrefsStore::instance().getFloat(SoundPPName, 0.0f, 1.0f);
    return soundValue;
}

void BrawnManager::SoundValue(float value) {
    soundValue = value;
    storeFloat(SoundPPName, soundValue);
}

void BrawnManager::ChangeMusicValue(int value) {
    // The change starts from the stored volume, because musicValue is just its initial 1.0 until
    // something reads or sets it.
    musicValue =
        PrefsStore::instance().getFloat(MusicPPName, 0.0f, 1.0f) + static_cast<float>(value);
    storeFloat(MusicPPName, musicValue);
}

void BrawnManager::ChangeSoundValue(int value) {
    soundValue =
        PrefsStore::instance().getFloat(SoundPPName, 0.0f, 1.0f) + static_cast<float>(value);
    storeFloat(SoundPPName, soundValue);
}

int BrawnManager::Levels() {
    loadLevels();
    return levels;
}

void BrawnManager::Levels(int value) {
    levels = value;
    storeInt(levelSaveName, levels);
}

void BrawnManager::NextLevel() {
    loadLevels();
    levels = saturatingAdd(levels, 1);
    storeInt(levelSaveName, levels);
}

int BrawnManager::PackGetState() {
    packGetState = PrefsStore::instance().getInt(SavePackGetState);
    return packGetState;
}

void BrawnManager::PackGetState(int value) {
    packGetState = value;
    storeInt(SavePackGetState, packGetState);
}

void BrawnManager::GetPack() {
    // IsGetPack tests for exactly this 1, so any other stored number counts as unclaimed.
    packGetState = 1;
    storeInt(SavePackGetState, 1);
}

bool BrawnManager::IsGetPack() {
    packGetState = PrefsStore::instance().getInt(SavePackGetState);
    return packGetState == 1;
}
