/*
 * Keeps the audio buttons in step with the stored volumes and fits the dialog to the host's
 * channel. Init asks the host for its channel options and binds the buttons; the answer goes to
 * ApplyChannel. The music switch goes through BKMusic when there is a player, and otherwise
 * straight into BrawnManager. After either way showSoundState reads the stored sound value again,
 * so it has to run after the change.
 */
#include "ui/panels/SettingPanel.h"

#include "audio/BKMusic.h"
#include "host/AdShow.h"
#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "language/LanguageManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/log/Log.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"
#include "ui/panels/ExitPanel.h"
#include "ui/panels/LogoutPanel.h"

namespace {

// Switches the whole entity that carries the component, not the component alone. An unset
// reference is skipped, so callers need no null check.
template <class T>
void show(const platform::Ref<T>& ref, bool on) {
    if (T* c = ref.get()) c->entity().setActive(on);
}

bool hostOwnsSound(Channel c) {
    return c == Channel::oppo || c == Channel::oppo_rpk || c == Channel::oppo_o_rpk;
}

} // namespace

void SettingPanel::Init() {
    // ApplyChannel is the one place that sets hostOwnsAudio_; until the answer comes the flag is
    // false and the sound row follows the stored value.
    ClientIdeSystem::Control(
        ClientIde::ChannelInfo, [this](const ChannelObj& o) { ApplyChannel(o); }, this);
    PanelButtons::Bind(*this, closeBtn, "closeBtn",
                       [] { UIManager::Instance().HidePanel<SettingPanel>(); });
    PanelButtons::Bind(*this, exitBtn, "exitBtn", [] {
        // Shown by calling the panel itself; when the manager yields no exit panel the press does
        // nothing.
        if (auto* exit = UIManager::Instance().GetPanel<ExitPanel>()) exit->ShowPanel();
    });
    PanelButtons::Bind(*this, logoutBtn, "logoutBtn",
                       [] { UIManager::Instance().ShowPanel<LogoutPanel>(); });
    PanelButtons::Bind(*this, musicOpenBtn, "musicOpenBtn", [this] { OpenAudio(); });
    PanelButtons::Bind(*this, musicCloseBtn, "musicCloseBtn", [this] { CloseAudio(); });
}

void SettingPanel::ShowPanel() {
    BasePanel::ShowPanel();
    BrawnManager& wallet = BrawnManager::Instance();
    // Only exactly 0 counts as off: a stored 0.2 gives musicOn = true and shows the button that
    // turns audio off.
    const bool musicOn = wallet.MusicValue() != 0.0f;
    show(musicOpenBtn, !musicOn);
    show(musicCloseBtn, musicOn);
    showSoundState();
    AdShow::AdWin();
}

void SettingPanel::showSoundState() {
    // ApplyChannel has hidden the sound row for good on such a channel; without this return the
    // next ShowPanel would bring one of its buttons back.
    if (hostOwnsAudio_) return;
    const bool soundOn = BrawnManager::Instance().SoundValue() != 0.0f;
    show(soundOpenBtn, !soundOn);
    show(soundCloseBtn, soundOn);
}

void SettingPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void SettingPanel::ApplyChannel(const ChannelObj& o) {
    show(logoutBtn, o.showLogout);
    show(email, o.showMail);
    // The text is put together when the answer arrives, so its prefix follows the language set at
    // that moment.
    if (platform::TextLabel* label = email.get())
        label->setText((LanguageManager::mLanguage == Language::Chinese ? "客服邮箱:" : "Email:") +
                       o.mail);
    if (hostOwnsSound(o.initChannel)) {
        hostOwnsAudio_ = true;
        show(musicOpenBtn, false);
        show(musicCloseBtn, false);
        show(soundOpenBtn, false);
        show(soundCloseBtn, false);
    }
}

void SettingPanel::OpenAudio() {
    show(musicCloseBtn, true);
    show(musicOpenBtn, false);
    if (BKMusic* music = BKMusic::Instance()) {
        music->OpenSounds();
    } else {
        // No player in this world: the choice is still the stored one.
        BrawnManager::Instance().MusicValue(1.0f);
        BrawnManager::Instance().SoundValue(1.0f);
    }
    showSoundState(); // the switch turned the effects on as well
}

void SettingPanel::CloseAudio() {
    // The music pair is swapped by the press itself, without reading the stored value; the sound
    // pair is redrawn from the store at the end.
    show(musicCloseBtn, false);
    show(musicOpenBtn, true);
    if (BKMusic* music = BKMusic::Instance()) {
        music->StopSounds();
    } else {
        BrawnManager::Instance().MusicValue(0.0f);
        BrawnManager::Instance().SoundValue(0.0f);
    }
    showSoundState();
}

TANK_REGISTER_COMPONENT(SettingPanel)
