#include "ui/SoundEffects.h"

#include <QUrl>

#include "ui/ImageExtensions.h"
#include "platform/Modules.h"
#include "ui/SoundKit.h"

namespace {
// The bundle keeps every sound as a WAV file under the name the screens use.
QString bundleFileFor(const QString &name) { return name + QStringLiteral(".wav"); }

QUrl bundleUrl(const QString &file) { return QUrl(QStringLiteral("qrc") + Bundle::resourcePath(file)); }

// Loaded with the first sound; null (and every sound silent) when the module cannot be loaded.
SoundKit *soundKit() {
    static SoundKit *kit = Modules::load<SoundKit>(QStringLiteral("lanqi_sounds"));
    return kit;
}

bool audioOutputExists() { return soundKit() && soundKit()->hasAudioOutput(); }
}  // namespace

LQAudioManagement &LQAudioManagement::sharedManager() {
    static LQAudioManagement *instance = new LQAudioManagement;  // lives for the process
    return *instance;
}

LQAudioManagement::LQAudioManagement() : m_hasOutput(audioOutputExists()) {}

LQAudioManagement::~LQAudioManagement() { cleanUp(); }

void LQAudioManagement::playAudio(const QString &name, const QString &) {
    if (m_soundDictionary.contains(name)) return;
    const QString file = bundleFileFor(name);
    // A missing file leaves the name unloaded: later plays are silent.
    if (!Bundle::exists(file)) return;
    Sound sound;
    if (m_hasOutput) sound.player = soundKit()->createPlayer(bundleUrl(file));
    m_bufferStorageArray.append(file);
    m_soundDictionary.insert(name, sound);
}

void LQAudioManagement::playSound(const QString &name) {
    auto it = m_soundDictionary.find(name);
    if (it == m_soundDictionary.end()) return;
    m_plays[name] += 1;
    if (SoundPlayer *player = it->player) player->play();  // a sound still playing starts again
}

void LQAudioManagement::stopSound(const QString &name) {
    auto it = m_soundDictionary.find(name);
    if (it != m_soundDictionary.end() && it->player) it->player->stop();
}

void LQAudioManagement::playAddlikeAudio() {
    SystemSound::play(QStringLiteral("addlike"), QStringLiteral("caf"));
}

void LQAudioManagement::cleanUp() {
    for (Sound &sound : m_soundDictionary) delete sound.player;
    m_soundDictionary.clear();
    m_bufferStorageArray.clear();
    m_plays.clear();
}

namespace SystemSound {
bool play(const QString &name, const QString &) {
    const QString file = bundleFileFor(name);
    if (!Bundle::exists(file)) return false;
    if (audioOutputExists()) soundKit()->playOnce(bundleUrl(file));
    return true;
}
}  // namespace SystemSound
