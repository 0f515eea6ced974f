#pragma once

#include <chrono>
#include <memory>
#include <string>

// The wallet and progress store: coins, stamina ("brawns") and its refill time, unlocked
// levels, the gift pack and the volumes. Values live in the engine's prefs store; each change
// is written through and flushed before the operation returns. Cached values carry a marker
// meaning "not loaded yet" (coins 0, brawns -1, levels 1, refill time empty); a read that
// finds the marker loads from the store.
class BrawnManager {
public:
    static BrawnManager& Instance();
    // Forgets the instance and its caches (test fixtures); the store is left alone.
    static void ResetStatics();

    int Coins();
    void Coins(int value);
    void AddCoins(int coinsNum);
    // No lower bound: the spending panels check the balance first.
    void DelCoins(int coinsNum);
    // Takes `price` coins and stores `value` under `key` (an upgrade level, an item count) in
    // one write: both or neither. False, with nothing changed, when the store refuses it.
    [[nodiscard]] bool Purchase(int price, const std::string& key, int value);

    int Brawns();
    void Brawns(int value);
    // No upper bound: rewards may take stamina above BrawnsMax.
    void AddBrawns(int brawnNum);
    // All or nothing: nothing at all happens when the result would pass BrawnsMax.
    void AddBrawnByTime(int brawnNum);

    // Text of the local date and time of the last refill (LocalClock::ToText form).
    std::string GetBrawnsTime();
    void GetBrawnsTime(const std::string& value);

    // Volumes are read from the store on every read.
    float MusicValue();
    void MusicValue(float value);
    float SoundValue();
    void SoundValue(float value);
    void ChangeMusicValue(int value);
    void ChangeSoundValue(int value);

    int Levels();
    void Levels(int value);
    void NextLevel();

    int PackGetState();
    void PackGetState(int value);
    void GetPack();
    bool IsGetPack();

    int coins = 0;
    const std::string CoinsPPName = "TestCoins";
    int brawns = -1;
    const std::string BrawnsPPName = "TestBrawns";
    int BrawnsMax = 10;                        // the timed refill fills up to this
    int BrawnsTime = 300;                      // seconds per stamina point of the timed refill
    std::chrono::seconds nextGetBrawnsTime{0}; // elapsed since the last refill, as last computed
    std::string getBrawnsTime;
    const std::string BrawnsTimePPName = "TestBrawnsTime";
    float musicValue = 1.0f;
    const std::string MusicPPName = "GameMusicValue";
    float soundValue = 1.0f;
    const std::string SoundPPName = "GameSoundValue";
    int tempLevelId = 1; // level number 1..20 being played; not stored
    int tempModeId = 0;
    const std::string levelSaveName = "TestLevels";
    int levels = 1;
    const std::string SavePackGetState = "TestPackGetState";
    int packGetState = 0;                                // 1 = claimed
    const std::string SaveItemNum = "ItemNum";           // + item index 0..3
    const std::string SaveUpgradeNum = "TankUpgradeNum"; // + attribute id 0..5
    int UpgradeMax = 15;
    // Unlocked levels once all twenty are won; a stored count is held to 0..kLevelsMax.
    static constexpr int kLevelsMax = 21;

private:
    void loadCoins();
    void loadBrawns();
    void loadLevels();
    static void storeInt(const std::string& key, int value);
    static void storeFloat(const std::string& key, float value);

    static std::unique_ptr<BrawnManager> instance;
};
