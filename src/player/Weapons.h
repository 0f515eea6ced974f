#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "player/Attribute.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

class MaterialFlash;

// The tank's own actions while the player steers: aims the turret, fires pooled volleys and
// guided missiles, shows the power-up effects and the models matching the upgrade levels.
class Weapons : public platform::Component {
    TANK_COMPONENT(Weapons)
public:
    static constexpr int kVolleys = 5;
    static constexpr double kCyclePause = 0.2;   // seconds after the last volley
    static constexpr int kGuidedLevel = 12;      // weapons level that adds missiles
    static constexpr double kGuidedPeriod = 2.0; // seconds between missiles of one launcher
    static constexpr double kSecondLauncherLag = 1.0;
    static constexpr int kSkillPool = 27;
    static constexpr int kSkillPoints = 8;
    static constexpr double kSkillDropGap = 0.15; // seconds between the drop-point bombs
    static constexpr double kSkillEnemyGap = 0.2; // after each bomb on an ordinary enemy
    static constexpr float kSkillHeight = 50.0f;  // bombs on enemies start this high above them
    static constexpr int kModelCount = 4;         // models 0, 1 and 3 are chosen

    template <class V>
    void describe(V& v) {
        v("attribute", attribute);
        v("weapons", weapons);
        v("armors", armors);
        v("bulletPos", bulletPos);
        v("guide", guide);
        v("startShoot", startShoot);
        v("skillPos", skillPos);
        v("shield", shield);
        v("magnetAnima", magnetAnima);
        v("magnetRender", magnetRender);
        v("WeaponsIndex", WeaponsIndex);
        v("ArmorsIndex", ArmorsIndex);
        v("playSpeedProp", playSpeedProp);
        v("fireMat", fireMat);
        v("playFireProp", playFireProp);
        v("bulletClip", bulletClip);
        v("bomb", bomb);
        v("bombTime", bombTime);
    }

    // Model of a lowest upgrade level and the turret/hull scale that goes with it.
    static int ModelForLevel(int minLevel);
    static float ScaleForLevel(int minLevel);

    void start() override;
    void onEnable() override;
    void update() override;

    void AutoOrientation();
    void Shoot();
    platform::Routine Shoot1(float fireinterval, int bullet, int index);
    void SendGuided();
    void Shield();
    void GoldAdsorb();
    void FireProp();
    void SpeedProp();
    void WeaponsChange();
    void ArmorsChange();
    void ChangeWeapons();
    void ChangeArmor();
    void ChangeFireProp();
    void ChangeSpeedProp();
    // Starts the skill volley.
    void Skill();
    platform::Routine SendSkill();

    std::vector<Attribute> attribute;
    platform::Ref<platform::Entity> weapons;                // turret
    platform::Ref<platform::Entity> armors;                 // hull
    std::vector<platform::Ref<platform::Entity>> bulletPos; // missile launchers 0 and 1
    int guide = -1;                                         // missile pool
    bool startShoot = true;
    platform::Ref<platform::Entity> _thisTransform;
    platform::Ref<MaterialFlash> _flash;
    std::vector<platform::Ref<platform::Entity>> skillPos;
    std::array<glm::vec3, kSkillPoints> pos{};
    double guidedTimel = 0.0; // game clock of the first launcher's next missile
    double guidedTimer = 0.0; // game clock of the second launcher's next missile
    platform::Ref<platform::MeshRenderer> shield;
    platform::Ref<platform::Animation> magnetAnima;
    std::vector<platform::Ref<platform::MeshRenderer>> magnetRender;
    int WeaponsIndex = 0;
    int ArmorsIndex = 0;
    bool playSpeedProp = false;
    // Renderer whose shared material is the fire-power glow; its texture scrolls.
    platform::Ref<platform::MeshRenderer> fireMat;
    bool playFireProp = true;
    std::vector<std::string> bulletClip; // declared, not read
    int bomb = 0;                        // declared, not read
    float bombTime = 0.0f;               // declared, not read

private:
    Attribute* model(int index);
    void setCycleEffects(int index, bool on);
    void setGlows(bool on);
    void launch(int launcher);

    // The turn speed last logged: it is logged when it changes, not on every frame.
    float loggedTurnSpeed_ = -1.0f;
};
