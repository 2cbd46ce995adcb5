#pragma once

#include <string>

namespace game {

// The numbers of the economy, as pure functions of the stored levels, so the
// battle controller, the panels and the tests all compute exactly the same
// amounts. Every result is a 32-bit amount; the few curves that could pass
// the 32-bit range are worked in 64 bits and held inside it (GoldMath).
class Formulas {
public:
    Formulas() = delete;

    // A hero's attack at an upgrade level.
    static int Att(int index, int level);
    // The price of raising hero `index` from `level` to `level` + 1.
    static int UpgradePrice(int index, int level);
    static int PopulationUpgradePrice(int level);
    static int SummonUpgradePrice(int level);
    // The most cards a board may hold at a population level.
    static int MaxPopulation(int populationLevel);
    // The plain reward of the gold-teeth and game-over popups.
    static int GoldTeethReward(int stage);
    // The plain reward for making a hero index for the first time.
    static int UnlockReward(int index);
    // What a reward popup's advertised button pays: three times its plain
    // reward.
    static int TripleReward(int reward);
    // The display name of a hero index, in Korean: a message id, shown
    // through engine::Message so it reads in the player's language.
    static std::string UnitName(int index);

    // The better hero index a summon can give at a summon level, and its
    // chance in tenths.
    static int SummonPossibleUnit(int summonLevel);
    static int SummonPossibility(int summonLevel);
    // The hero index of a summon for a draw r in 0..9.
    static int SummonIndex(int summonLevel, int draw);
};

}  // namespace game
