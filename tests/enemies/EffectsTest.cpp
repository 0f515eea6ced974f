#include "audio/BKMusic.h"
#include "battle/GameLevel.h"
#include "battle/GameStaticsFixture.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/ExploControl.h"
#include "enemies/Fragment.h"
#include "enemies/Ground.h"
#include "enemies/MuzzleFlashAnimate.h"
#include "enemies/Prompt.h"
#include "enemies/SpecialEffect.h"
#include "enemies/TexAnima.h"
#include "enemies/TimedDestroy.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Reflect.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/TextLabel.h"
#include "player/Weapons.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>

using platform::Entity;
using platform::Log;
using platform::LogLevel;
using platform::Ref;
using State = OldUIManager::GameState;

// Battle states print by name in test listings; found by lookup in the enum's own namespace.
void PrintTo(State s, std::ostream* os) { *os << platform::enumName(s); }

namespace {

// Steps are powers of two so the game clock lands exactly on the boundaries under test.
constexpr float kStep = 0.0625f;

// A quarter turn about x that takes +z to +y; take() gives it to each object it draws from the
// pool.
glm::quat flat() { return glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)); }

// Compares axis by axis, not by distance: each component must differ by strictly less than eps. A
// NaN in either vector gives false.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps)));
}

class EffectsTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        // Set after the base fixture's SetUp, so this is the state a test body starts from.
        OldUIManager::gameState = State::run;
        world.createEntity("BKMusic").addComponent<BKMusic>();
    }
    // Builds a template from inline JSON, so a test can state just the components it needs.
    // Malformed text makes parse throw, which fails the test.
    Entity* proto(const char* json) {
        return world.templates().build(nlohmann::json::parse(json), "effects-test");
    }
    // A registry whose pool 0 holds `size` clones of the template.
    void makePool(Entity* templ, int size) {
        Entity& reg = world.createEntity("Registry");
        // The registry stays inactive until its buffer is filled in, so activation sees the
        // template and the size.
        reg.setActive(false);
        auto& ob = reg.addComponent<ObjectBuffer>();
        ob.buffer.resize(1);
        ob.buffer[0].template_ = templ;
        ob.buffer[0].bufferSize = size;
        reg.setActive(true);
    }
    // Draws from pool 0, the one makePool fills, at a fixed position. The result is a Ref, so a
    // test can tell an object that was destroyed from one that was only switched off.
    Ref<Entity> take() { return ObjectBuffer::InstantiateObject(0, {3, 0, 4}, flat()); }
    // Each frame is a full world step, so 24 frames at the default length advance the clock by 24
    // x 0.0625 = 1.5 s.
    void run(int frames, float dt = kStep) {
        for (int i = 0; i < frames; ++i) world.step(dt);
    }
    // Finds top-level entities by exact name and skips those already marked for destruction, which
    // can still be in the root list.
    std::vector<Entity*> roots(std::string_view name) const {
        std::vector<Entity*> out;
        for (Entity* e : world.roots())
            if (e->name() == name && !e->isDestroying()) out.push_back(e);
        return out;
    }

    platform::World world;
};

// --- Staged explosion -------------------------------------------------------------------

struct PartCase {
    // Seconds from the start of the explosion to the clone.
    float delay;
    // Whether the clone is expected to exist once the explosion is gone.
    bool cloned;
};

// Without this overload gtest would list the case as raw bytes.
void PrintTo(const PartCase& c, std::ostream* os) {
    *os << "delay " << c.delay << (c.cloned ? ", cloned" : "");
}
// Uses WithParamInterface because the test base class already comes in through EffectsTest;
// TestWithParam would bring in a second one.
class ExplosionPartTest : public EffectsTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(ExplosionPartTest, APartAppearsOnlyWhenItsDelayEndsBeforeTheExplosionIsGone) {
    Entity& boom = world.createEntity("Explosion");
    boom.transform().setPosition({10, 5, 0});
    // The explosion is turned so that a clone inheriting its rotation would fail the identity
    // check below.
    boom.transform().setRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
    auto& explo = boom.addComponent<ExploControl>();
    // The last value raises the clone, so from a height of 5 it is expected at 5 + 2 = 7.
    explo.ambientEmitters.push_back({proto(R"({"name": "Part"})"), GetParam().delay, false, 2.0f});
    const Ref<Entity> self(&boom);

    // Runs past the longest delay, 0.6 s, and the removal at 0.5 s. The bare part has no component
    // that could remove it, so if it is absent here it was never cloned.
    run(24); // 1.5 s
    EXPECT_FALSE(self) << "the explosion removes itself";
    const auto parts = roots("Part");
    ASSERT_EQ(parts.size(), GetParam().cloned ? 1u : 0u);
    if (GetParam().cloned) {
        EXPECT_TRUE(near(parts[0]->transform().position(), {10, 7, 0})) << "yOffset upwards";
        EXPECT_EQ(parts[0]->transform().rotation(), glm::quat(1, 0, 0, 0)) << "unrotated";
    }
}

// The delay of 0.45 s falls between the frames at 0.4375 s and 0.5 s, so its clone must appear on
// the very frame that ends the explosion. A delay of exactly 0.5 s is already too late.
INSTANTIATE_TEST_SUITE_P(Delays, ExplosionPartTest,
                         ::testing::Values(PartCase{0.0f, true}, PartCase{0.3f, true},
                                           PartCase{0.45f, true}, PartCase{0.5f, false},
                                           PartCase{0.6f, false}));

TEST_F(EffectsTest, AnExplosionSoundsOnceAndIsDestroyedHalfASecondAfterItStarts) {
    Entity& boom = world.createEntity("Explosion");
    boom.addComponent<ExploControl>();
    const Ref<Entity> self(&boom);
    world.step(kStep); // starts here
    EXPECT_TRUE(Log::contains("播放爆炸音效"));
    const auto sounds = world.findAllWithTag("TempSounds");
    ASSERT_EQ(sounds.size(), 1u);
    const auto* source = sounds[0]->getComponent<platform::AudioSource>();
    ASSERT_NE(source, nullptr);
    // Reads the clip through the component's registered serialisation, where it appears as a
    // resource path that can be compared with text.
    EXPECT_EQ(platform::ComponentRegistry::write(*source)["clip"], "Sounds/enemyExplosion");
    // Seven more frames are 7 x 0.0625 = 0.4375 s, the last boundary before the half second; the
    // single frame after them lands exactly on it.
    run(7);
    EXPECT_TRUE(self) << "0.4375 s after its start";
    run(1);
    EXPECT_FALSE(self) << "0.5 s after its start";
}

// --- Fading decal -----------------------------------------------------------------------

constexpr const char* kDecal = R"({"name": "Decal", "components": [
    {"type": "MeshRenderer", "mesh": "quad"}, {"type": "TexAnima"}]})";

class DecalFadeTest : public EffectsTest, public ::testing::WithParamInterface<State> {};

TEST_P(DecalFadeTest, FadesOverTenSecondsWhateverTheBattleStateThenGoesBackToItsPool) {
    OldUIManager::gameState = GetParam();
    makePool(proto(kDecal), 1);
    const Ref<Entity> decal = take();
    ASSERT_TRUE(decal);
    // Alpha drops by 0.1 per second, so 99 frames of 0.1 s should leave 1 - 9.9 x 0.1 = 0.01. The
    // step is not a power of two, hence the tolerance in the check below.
    run(99, 0.1f);
    ASSERT_TRUE(decal->activeSelf()) << "99 frames of 0.1 s";
    const auto* r = decal->getComponent<platform::MeshRenderer>();
    EXPECT_NEAR(r->drawnMaterial()->mainColor().w, 0.01f, 1e-4f);
    // Only alpha may fade; red, green and blue stay at full white.
    EXPECT_EQ(glm::vec3(r->drawnMaterial()->mainColor()), glm::vec3(1.0f));
    run(1, 0.1f);
    EXPECT_FALSE(decal->activeSelf()) << "handed back on the 100th frame";
    EXPECT_TRUE(decal) << "pooled, not destroyed";
    // Exactly zero is required, although a hundred rounded subtractions need not cancel out by
    // themselves.
    EXPECT_EQ(r->drawnMaterial()->mainColor().w, 0.0f);
}

// GameOver stands for a battle that is no longer running; the fade must take the same ten seconds
// there.
INSTANTIATE_TEST_SUITE_P(States, DecalFadeTest, ::testing::Values(State::run, State::GameOver));

TEST_F(EffectsTest, ADecalKeepsItsSheetCellAcrossReusesAndRestartsOpaque) {
    // Offsets of the nine cells of the 3 x 3 sheet, row by row from the top.
    const std::array<glm::vec2, 9> cells{{{0.0f, 0.67f},
                                          {0.33f, 0.67f},
                                          {0.66f, 0.67f},
                                          {0.0f, 0.34f},
                                          {0.33f, 0.34f},
                                          {0.66f, 0.34f},
                                          {0.0f, 0.01f},
                                          {0.33f, 0.01f},
                                          {0.66f, 0.01f}}};
    makePool(proto(kDecal), 1);
    const Ref<Entity> decal = take();
    run(1);
    const auto* anima = decal->getComponent<TexAnima>();
    const auto* r = decal->getComponent<platform::MeshRenderer>();
    // The index is checked before it is used on the array, where a value outside 0 to 8 would be
    // undefined behaviour.
    ASSERT_GE(anima->_currentIndex, 0);
    ASSERT_LT(anima->_currentIndex, 9);
    // The test accepts whichever cell the decal picked and derives the offset from it: index 4,
    // the middle cell, should give (0.33, 0.34).
    const glm::vec2 cell = cells[static_cast<std::size_t>(anima->_currentIndex)];
    EXPECT_EQ(r->drawnMaterial()->mainTextureScale(), glm::vec2(0.33f));
    EXPECT_NEAR(r->drawnMaterial()->mainTextureOffset().x, cell.x, 1e-5f);
    EXPECT_NEAR(r->drawnMaterial()->mainTextureOffset().y, cell.y, 1e-5f);

    // With the earlier frame the decal has faded for 41 frames, to about 0.74, so a reuse that
    // carried on the old fade would be clearly visible.
    run(40); // 2.5 s into its fade
    ObjectBuffer::DestroyBufferObject(decal.get());
    // Because the same entity comes back, the anima and r pointers fetched earlier still refer to
    // the object under test.
    ASSERT_EQ(take(), decal) << "the pool of one hands out the same decal";
    // Checked before another frame runs, so the reset has to happen as the decal is taken from the
    // pool.
    EXPECT_EQ(anima->a, 1.0f);
    run(1);
    // One frame into the new fade alpha is 1 - 0.1 x 0.0625 = 0.99375.
    EXPECT_NEAR(r->drawnMaterial()->mainColor().w, 1.0f - 0.1f * kStep, 1e-5f);
    EXPECT_NEAR(r->drawnMaterial()->mainTextureOffset().y, cell.y, 1e-5f) << "same cell";
}

// --- Pooled fragment and self-hiding prompt ---------------------------------------------

TEST_F(EffectsTest, AFragmentGoesBackToItsPoolThreeSecondsAfterEachEnable) {
    makePool(proto(R"({"name": "Blast", "components": [{"type": "Fragment"}]})"), 1);
    const Ref<Entity> blast = take();
    // The limit of 3 s is 48 frames of 0.0625 s, so 47 frames stop one short of it.
    run(47, kStep); // 2.9375 s
    EXPECT_TRUE(blast->activeSelf());
    run(1);
    EXPECT_FALSE(blast->activeSelf());
    EXPECT_TRUE(blast) << "pooled, not destroyed";

    // Handed back early by someone else and reused: the new use lasts its own 3 s.
    ASSERT_EQ(take(), blast);
    run(16); // 1 s
    // A hand-back still pending from this use would fall due 48 frames after its enable, which is
    // 16 frames into the next use. The 47 frames run there would expose it.
    ObjectBuffer::DestroyBufferObject(blast.get());
    run(16);
    ASSERT_EQ(take(), blast);
    run(47);
    EXPECT_TRUE(blast->activeSelf()) << "the earlier hand-back was dropped";
    run(1);
    EXPECT_FALSE(blast->activeSelf());
}

TEST_F(EffectsTest, APromptHidesItselfOnceTheGameClockPassesItsTime) {
    Entity& tip = world.createEntity("Tip");
    // Inactive while desTime is set, so enabling the prompt computes its deadline from 1.5 s and
    // not from the default.
    tip.setActive(false);
    tip.addComponent<Prompt>().desTime = 1.5f;
    tip.setActive(true);
    // The deadline comparison is strict: at exactly 1.5 s the prompt still shows, and the 25th
    // frame hides it.
    run(24); // exactly 1.5 s
    EXPECT_TRUE(tip.activeSelf()) << "not past its time yet";
    run(1);
    EXPECT_FALSE(tip.activeSelf());
    EXPECT_FALSE(tip.isDestroying()) << "only hidden";
    tip.setActive(true);
    // The clock stood at 1.5625 s when the prompt was enabled again, so these frames end exactly
    // on the new deadline of 3.0625 s.
    run(24);
    EXPECT_TRUE(tip.activeSelf()) << "each enable shows it for desTime again";
}

// --- Ground -----------------------------------------------------------------------------

struct GroundCase {
    int level;
    int material; // index into the four colours; -1 keeps the configured one
};

void PrintTo(const GroundCase& c, std::ostream* os) {
    *os << "level " << c.level << " -> material " << c.material;
}
class GroundTest : public EffectsTest {
protected:
    // The colours differ only in red, 0.1 to 0.4 for indices 0 to 3, and none equals kConfigured,
    // so the result shows which material was chosen.
    static glm::vec4 look(int i) { return {0.1f * static_cast<float>(i + 1), 0.5f, 0.2f, 1.0f}; }
    // Builds a ground with the given number of materials and returns the colour drawn after one
    // frame. Level, configured colour and material list are all in place before the entity is
    // activated, since the choice depends on them.
    glm::vec4 groundColour(int level, int mats) {
        GameLevel::current_level_id = level;
        Entity& e = world.createEntity("Ground");
        e.setActive(false);
        auto& r = e.addComponent<platform::MeshRenderer>();
        r.materialDesc.color = kConfigured;
        auto& ground = e.addComponent<Ground>();
        for (int i = 0; i < mats; ++i) {
            ground.mats.emplace_back();
            ground.mats.back().color = look(i);
        }
        e.setActive(true);
        world.step(kStep);
        return r.drawnMaterial()->mainColor();
    }
    static constexpr glm::vec4 kConfigured{0.9f, 0.9f, 0.9f, 1.0f};
};
class GroundLevelTest : public GroundTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundLevelTest, TakesTheMaterialOfTheLevelCyclingThroughFour) {
    const glm::vec4 c = groundColour(GetParam().level, 4);
    if (GetParam().material < 0) {
        EXPECT_EQ(c, kConfigured);
        EXPECT_TRUE(Log::contains("current_level_id"));
    } else {
        EXPECT_EQ(c, look(GetParam().material));
        // A valid level must not log an error; the other branch expects a message that names the
        // level variable.
        EXPECT_TRUE(Log::drain(LogLevel::Error).empty());
    }
}

// Levels count from 1, so the index is the level minus one, modulo four: level 5 gives 4 % 4 = 0
// and level 10 gives 9 % 4 = 1. Zero and negative levels have no material and keep the configured
// one.
INSTANTIATE_TEST_SUITE_P(Levels, GroundLevelTest,
                         ::testing::Values(GroundCase{1, 0}, GroundCase{4, 3}, GroundCase{5, 0},
                                           GroundCase{10, 1}, GroundCase{0, -1},
                                           GroundCase{-3, -1}));

TEST_F(GroundTest, FewerThanFourMaterialsKeepTheConfiguredOneWithAnError) {
    // Level 2 would want index 1, which a list of three does hold, so this shows that the whole
    // list is rejected when its size is wrong.
    EXPECT_EQ(groundColour(2, 3), kConfigured);
    EXPECT_TRUE(Log::contains("'mats' holds 3 materials"));
}

// --- Banners and labels -----------------------------------------------------------------

class BannerTest : public EffectsTest {
protected:
    // Returns the component before any frame has run, so a caller can still set its other fields
    // ahead of its start.
    SpecialEffect& banner(std::string type) {
        Entity& e = world.createEntity("Banner");
        auto& fx = e.addComponent<SpecialEffect>();
        fx.type = std::move(type);
        return fx;
    }
};

TEST_F(BannerTest, AWarnBannerIsGoneTwoSecondsAfterItStarts) {
    const Ref<SpecialEffect> warn(&banner("warn"));
    world.step(kStep); // starts here
    EXPECT_EQ(warn->transform().localPosition(), SpecialEffect::kWarnPosition);
    // Counted from the starting frame, 31 frames are 1.9375 s and the next one reaches 2 s.
    run(31);
    EXPECT_TRUE(warn) << "1.9375 s after its start";
    run(1);
    EXPECT_FALSE(warn);
}

class BossBannerTest : public BannerTest,
                       public ::testing::WithParamInterface<std::pair<State, bool>> {};

TEST_P(BossBannerTest, ABossBannerStaysUntilTheGameLeavesForTheMenus) {
    const Ref<SpecialEffect> boss(&banner("boss"));
    // Twice the lifetime of a warn banner, so a boss banner that shared that timer would be gone
    // by now.
    run(64); // 4 s of battle
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->transform().localPosition(), SpecialEffect::kBossPosition);
    OldUIManager::gameState = GetParam().first;
    run(1);
    // A Ref tests false once its object is destroyed, so !boss means the banner was removed.
    EXPECT_EQ(!boss, GetParam().second);
}

// Only the two menu states remove the banner; a won or lost battle leaves it in place.
INSTANTIATE_TEST_SUITE_P(States, BossBannerTest,
                         ::testing::Values(std::pair{State::MainMenu, true},
                                           std::pair{State::GameMenu, true},
                                           std::pair{State::GameOver, false},
                                           std::pair{State::GameWin, false},
                                           std::pair{State::run, false}));

TEST_F(BannerTest, AGoldLabelReadsPlusTenAndFollowsItsPointOnlyWhileTheBattleRuns) {
    Entity& cam = world.createEntity("Main Camera");
    // The tag marks this entity as the main camera.
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 60, -40});
    cam.transform().setEulerAngles({55, 0, 0});
    cam.addComponent<platform::Camera>();
    SpecialEffect& fx = banner("gold");
    // The text is a child of the banner entity, which is the one that moves; the component reaches
    // the label through its gold field.
    auto& label = world.createEntity("Text", &fx.entity()).addComponent<platform::TextLabel>();
    fx.gold = &label;
    fx.createPos = {12, 0, 8};
    world.step(kStep);
    EXPECT_EQ(label.text(), "+10");
    // The banner takes x and y from createPos, but its z is the fixed kLabelDepth instead of 8.
    EXPECT_TRUE(near(fx.transform().position(), {12, 0, SpecialEffect::kLabelDepth}, 1e-2f));

    OldUIManager::gameState = State::GameOver;
    // Moved far away, so a label that kept following would leave its old position at once.
    fx.createPos = {-20, 0, 30};
    run(1);
    EXPECT_TRUE(near(fx.transform().position(), {12, 0, SpecialEffect::kLabelDepth}, 1e-2f))
        << "stands still outside a running battle";
}

// --- Muzzle flash -----------------------------------------------------------------------

class MuzzleFlashTest : public EffectsTest {
protected:
    // Builds a flash whose renderer starts switched off, so a test has to enable fireRender before
    // any animation is expected.
    MuzzleFlashAnimate& flash(std::string axis, int tankType = 0) {
        Entity& e = world.createEntity("Flash");
        e.transform().setLocalEulerAngles(kStart);
        auto& r = e.addComponent<platform::MeshRenderer>();
        r.setEnabled(false);
        auto& fx = e.addComponent<MuzzleFlashAnimate>();
        fx.fireRender = &r;
        fx.rotationAxis = std::move(axis);
        fx.tankType = tankType;
        return fx;
    }
    // Three different angles, so a mix-up between axes shows.
    static constexpr glm::vec3 kStart{10.0f, 20.0f, 30.0f};
};

struct GateCase {
    State state;
    // Whether the renderer that gates the animation is enabled.
    bool fireRenderOn;
    // Whether scale or rotation is expected to leave its starting value.
    bool animates;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << "state " << int(c.state) << (c.fireRenderOn ? ", fire render on" : "");
}
class MuzzleFlashGateTest : public MuzzleFlashTest,
                            public ::testing::WithParamInterface<GateCase> {};

TEST_P(MuzzleFlashGateTest, AnimatesOnlyWhileItsRendererIsOnInARunningBattle) {
    MuzzleFlashAnimate& fx = flash("z");
    OldUIManager::gameState = GetParam().state;
    fx.fireRender->setEnabled(GetParam().fireRenderOn);
    const platform::Transform& t = fx.transform();
    // Collected over 20 frames, because a single redraw could land close to the starting values;
    // one visible change is enough.
    bool changed = false;
    for (int i = 0; i < 20; ++i) {
        run(1);
        const float s = t.localScale().x;
        // These range checks hold for the idle cases too, as an untouched scale of 1 lies within
        // 0.5 to 1.5.
        EXPECT_EQ(t.localScale(), glm::vec3(s)) << "uniform";
        EXPECT_GE(s, 0.5f);
        EXPECT_LE(s, 1.5f);
        changed = changed || s != 1.0f || !near(t.localEulerAngles(), kStart);
    }
    EXPECT_EQ(changed, GetParam().animates);
}

// The first case opens both gates. Each of the others closes just one, either the renderer or the
// battle state, so each gate is shown to stop the animation by itself.
INSTANTIATE_TEST_SUITE_P(Gates, MuzzleFlashGateTest,
                         ::testing::Values(GateCase{State::run, true, true},
                                           GateCase{State::run, false, false},
                                           GateCase{State::GameOver, true, false},
                                           GateCase{State::Init, true, false}));

// Which local angle is redrawn from 0..90 (index), the others kept; -1 for none.
class MuzzleFlashAxisTest : public MuzzleFlashTest,
                            public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(MuzzleFlashAxisTest, RedrawsOneLocalAngleAndKeepsTheOthers) {
    MuzzleFlashAnimate& fx = flash(GetParam().first);
    fx.fireRender->setEnabled(true);
    // An expected index of -1 matches no k in the loop below, so in those cases all three angles
    // must stay at kStart.
    const int axis = GetParam().second;
    for (int i = 0; i < 20; ++i) {
        run(1);
        const glm::vec3 e = fx.transform().localEulerAngles();
        for (int k = 0; k < 3; ++k) {
            if (k == axis) {
                // The small margin at both ends absorbs rounding when the angles are read back
                // from the transform.
                EXPECT_GE(e[k], -1e-3f);
                EXPECT_LE(e[k], 90.0f + 1e-3f);
            } else {
                EXPECT_NEAR(e[k], kStart[k], 1e-2f) << "angle " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, MuzzleFlashAxisTest,
                         ::testing::Values(std::pair{"z", 2}, std::pair{"x", 0}, std::pair{"y", -1},
                                           std::pair{"", -1}));

TEST_F(MuzzleFlashTest, ABillboardFlashFacesTheMainCamera) {
    Entity& cam = world.createEntity("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 50, -50});
    cam.addComponent<platform::Camera>();
    MuzzleFlashAnimate& fx = flash("z", MuzzleFlashAnimate::kBillboard);
    fx.transform().setPosition({5, 2, 10});
    fx.fireRender->setEnabled(true);
    run(3);
    // From the flash to the camera this is (-5, 48, -60) before normalising. A roll about the
    // forward axis leaves that axis unchanged, so the redrawn spin angle cannot disturb the
    // comparison.
    const glm::vec3 toCamera = glm::normalize(glm::vec3(0, 50, -50) - glm::vec3(5, 2, 10));
    EXPECT_TRUE(near(fx.transform().forward(), toCamera)) << "the spin is about the view axis";
}

// A pause must not shift the battle's random numbers: paused frames draw what running ones
// would, yet leave the flash as it stands.
TEST_F(MuzzleFlashTest, APausedFlashHoldsStillYetDrawsItsNumbers) {
    auto nextAfter = [&](float timeScale) {
        platform::Random::seed(11);
        MuzzleFlashAnimate& fx = flash("z");
        fx.fireRender->setEnabled(true);
        run(1); // starts it
        const glm::vec3 scale = fx.transform().localScale();
        const glm::vec3 angles = fx.transform().localEulerAngles();
        world.time().timeScale = timeScale;
        run(5);
        world.time().timeScale = 1.0f;
        if (timeScale == 0.0f) {
            EXPECT_EQ(fx.transform().localScale(), scale);
            EXPECT_TRUE(near(fx.transform().localEulerAngles(), angles));
        }
        world.destroy(fx.entity());
        run(1);
        return platform::Random::range(0, 1 << 30);
    };
    const int running = nextAfter(1.0f);
    EXPECT_EQ(nextAfter(0.0f), running);
}

// --- Shipped content --------------------------------------------------------------------

class ShippedEffectsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // TANK_RESOURCE_DIR is a macro that must be defined when this is compiled. The root is set
        // here so that the template and scene lookups in the test bodies find the shipped content.
        world.resources().setRoot(TANK_RESOURCE_DIR);
    }
};

class ShippedExplosionTest : public ShippedEffectsTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedExplosionTest, ShowsEveryStageAndLeavesNothingBehind) {
    // Counted before the explosion is created, so the final comparison also covers the sound
    // entity it leaves among the roots.
    const std::size_t before = world.roots().size();
    Entity* boom = world.instantiate(GetParam());
    ASSERT_NE(boom, nullptr);
    const auto* explo = boom->getComponent<ExploControl>();
    ASSERT_NE(explo, nullptr);
    ASSERT_FALSE(explo->ambientEmitters.empty());
    std::size_t stages = 0;
    for (const ExplosionPart& part : explo->ambientEmitters) {
        ASSERT_TRUE(part.partTemplate);
        EXPECT_LT(part.delay, ExploControl::kLifeSeconds) << "a later stage never shows";
        // A stage is cloned as an entity of its own and outlives the explosion, so it needs its
        // own timer to be cleaned up.
        EXPECT_NE(part.partTemplate->getComponent<TimedDestroy>(), nullptr)
            << part.partTemplate->name() << " must remove itself";
        ++stages;
    }
    // By id, so a stage seen over several frames counts once.
    const Ref<Entity> self(boom);
    // Index and generation together identify an entity; the index alone could be reused by a later
    // one and hide a stage.
    std::set<std::pair<std::uint32_t, std::uint32_t>> clones;
    for (int i = 0; i < 64; ++i) { // 4 s
        world.step(kStep);
        // The rfind call with position 0 is a starts-with test, so a stage is counted only if its
        // template's name begins with "Explosion". The explosion itself matches too and is
        // excluded through self.
        for (const Entity* e : world.roots())
            if (!e->isDestroying() && e != self.get() && e->name().rfind("Explosion", 0) == 0)
                clones.emplace(e->id().index, e->id().generation);
    }
    // Fewer clones than stages means one never showed; more means one was cloned repeatedly or
    // something else shares the name prefix.
    EXPECT_EQ(clones.size(), stages);
    EXPECT_EQ(world.roots().size(), before) << "stages, sound and explosion all removed";
    EXPECT_TRUE(Log::drain(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedExplosionTest,
                         ::testing::Values("Prefabs/Effects/Explosion",
                                           "Prefabs/Effects/TNTExplosion",
                                           "Prefabs/Effects/TankExplosion"));

TEST_F(ShippedEffectsTest, EveryTankMuzzleFlickersWithTheRendererItsWeaponsSwitch) {
    for (const char* path : {"Prefabs/Tanks/Tank0", "Prefabs/Tanks/Tank1"}) {
        // Examines the template itself; nothing is instantiated or stepped, so the renderers are
        // seen in their authored state.
        const Entity* tank = world.templates().get(path);
        ASSERT_NE(tank, nullptr) << path;
        const auto* weapons = tank->getComponent<Weapons>();
        ASSERT_NE(weapons, nullptr) << path;
        for (const Attribute& model : weapons->attribute) {
            ASSERT_FALSE(model.muzzle.empty()) << path;
            for (const auto& r : model.muzzle) {
                ASSERT_TRUE(r) << path;
                EXPECT_FALSE(r->enabled()) << "shown only while a firing cycle runs";
                const auto* fx = r->entity().getComponent<MuzzleFlashAnimate>();
                ASSERT_NE(fx, nullptr) << r->entity().path();
                // Compares addresses: the flash must be gated by the very renderer that the
                // weapon's muzzle list refers to, or it would not animate when that one is
                // switched on.
                EXPECT_EQ(fx->fireRender.get(), r.get()) << "a nested flash keeps its own renderer";
            }
        }
    }
    EXPECT_TRUE(Log::drain(LogLevel::Error).empty());
}

TEST_F(ShippedEffectsTest, TheBattleScenesPooledEffectsAndGroundCarryTheirBehaviour) {
    const auto* roots = world.templates().scene("GameScene");
    ASSERT_NE(roots, nullptr);
    const ObjectBuffer* pools = nullptr;
    const Ground* ground = nullptr;
    // Only the scene's root entities are searched, and the first match of each type wins.
    for (const Entity* e : *roots) {
        if (!pools) pools = e->getComponent<ObjectBuffer>();
        if (!ground) ground = e->getComponent<Ground>();
    }
    ASSERT_NE(pools, nullptr);
    // At least 30 pools are needed because indices up to 29 are read below without a bounds check.
    ASSERT_GE(pools->buffer.size(), 30u);
    auto pool = [&](int i) { return pools->buffer[static_cast<std::size_t>(i)].template_.get(); };
    ASSERT_NE(pool(12), nullptr);
    EXPECT_NE(pool(12)->getComponent<Fragment>(), nullptr);
    for (int i : {28, 29}) {
        ASSERT_NE(pool(i), nullptr);
        EXPECT_NE(pool(i)->getComponent<TexAnima>(), nullptr) << "pool " << i;
        // The renderer may sit on a child of the pooled template, so the search goes below the
        // root.
        const auto* r = pool(i)->getComponentInChildren<platform::MeshRenderer>(true);
        ASSERT_NE(r, nullptr) << "pool " << i;
        EXPECT_TRUE(r->sharedMaterial()->mainTexture()) << "a sheet to pick cells from";
    }
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->mats.size(), 4u);
    // Each look is the texture with its red, green and blue; alpha is left out. The set merges
    // equal looks, so a size of four proves that no two materials match.
    std::set<std::tuple<std::string, float, float, float>> looks;
    for (const auto& m : ground->mats)
        looks.emplace(m.mainTexture, m.color.x, m.color.y, m.color.z);
    EXPECT_EQ(looks.size(), 4u) << "four distinct ground looks";
    EXPECT_TRUE(Log::drain(LogLevel::Error).empty());
}

} // namespace
